#pragma once

#include <vector>

// Count tables over card lists and list intersection / difference.
// The count tables ignore values that are not real cards (outside 0..51).
class GameRuleHelper {
  public:
    // Zeroed tables: 52 card flags, 13 rank counts, 4 suit counts.
    static std::vector<int> initListCardFlag();
    static std::vector<int> initListCardRank();
    static std::vector<int> initListCardSuit();

    // Entry i is 1 when card i is in the list (a card listed twice still gives 1).
    static std::vector<int> initListCardFlagAndCount(const std::vector<int>& cards);
    // Entry r is the number of cards of rank r in the list.
    static std::vector<int> initListCardRankAndCount(const std::vector<int>& cards);
    // Entry s is the number of cards of suit s in the list.
    static std::vector<int> initListCardSuitAndCount(const std::vector<int>& cards);

    // The elements of a that are in b / not in b.
    //   mode 0: a's order and a's repeated values kept (linear search in b);
    //   mode 2: sorted-range operation on ascending copies, result sorted descending;
    //   any other mode: as mode 2, result ascending.
    static std::vector<int> getSameTwoVector(const std::vector<int>& a, const std::vector<int>& b,
                                             int mode);
    static std::vector<int> getDifferenceTwoVector(const std::vector<int>& a,
                                                   const std::vector<int>& b, int mode);

  private:
    // The zeroed templates, built on first use and only copied afterwards.
    static const std::vector<int>& _listCardFlag();  // 52 zeros
    static const std::vector<int>& _listCardRank();  // 13 zeros
    static const std::vector<int>& _listCardSuit();  // 4 zeros
};
