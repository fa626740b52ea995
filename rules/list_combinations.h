#pragma once

#include <functional>
#include <vector>

// The two generators over lists of ints that the card rules and the hand assistance share:
// choices of k elements of one list and products of several lists (one element of each).
class ListCombinations {
  public:
    using Lists = std::vector<std::vector<int>>;

    // Appends to out every choice of k elements of list at positions start and above, written into
    // combo from position length - k on (appended where combo is shorter), and so, called with
    // start 0, an empty combo and length k, every k-element choice: elements in list order,
    // choices in the lexicographic order of their positions. k 0 appends combo as it is; k below
    // 0, start below 0 or length below k append nothing.
    static void choose(const std::vector<int>& list, int k, int start, std::vector<int> combo,
                       int length, Lists& out);

    // Every way to take one element from each of lists[0..last], in the order of an odometer
    // whose fastest wheel is list 0: the last list changes slowest. List i is walked from its
    // last element to its first when fromTheBack(i) holds, else from its first to its last. A
    // last below 0 gives one empty product, a last past the end of lists none.
    static Lists product(const Lists& lists, int last, const std::function<bool(int)>& fromTheBack);
};
