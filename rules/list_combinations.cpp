/*
 * Builds element choices and products whose output order callers can rely on. One generator
 * recurses, one level per chosen element; the other counts through step positions without
 * recursion.
 */
#include "rules/list_combinations.h"

#include <cstddef>
#include <utility>

void ListCombinations::choose(const std::vector<int>& list, int k, int start,
                              std::vector<int> combo, int length, Lists& out) {
    if (k == 0) {
        out.push_back(combo);
        return;
    }
    if (k < 0 || start < 0 || length - k < 0) {
        return;
    }
    const int size = static_cast<int>(list.size());
    const std::size_t position = static_cast<std::size_t>(length - k);
    // Stopping at size - k leaves enough later elements for the k - 1 still to choose: with 3
    // elements and k 2, i takes 0 and 1 only.
    for (int i = start; i <= size - k; ++i) {
        // Once the slot exists, later passes overwrite it; combo is this call's own copy, so the
        // caller's stays unchanged.
        if (position < combo.size()) {
            combo[position] = list[static_cast<std::size_t>(i)];
        } else {
            combo.push_back(list[static_cast<std::size_t>(i)]);
        }
        choose(list, k - 1, i + 1, combo, length, out);
    }
}

ListCombinations::Lists ListCombinations::product(const Lists& lists, int last,
                                                  const std::function<bool(int)>& fromTheBack) {
    if (last < 0) {
        return {{}};
    }
    if (static_cast<std::size_t>(last) >= lists.size()) {
        return {};
    }
    const std::size_t wheels = static_cast<std::size_t>(last) + 1;
    std::vector<bool> backwards(wheels);
    std::size_t total = 1;
    for (std::size_t w = 0; w < wheels; ++w) {
        // One empty list leaves nothing to combine, so the whole product is empty.
        if (lists[w].empty()) {
            return {};
        }
        backwards[w] = fromTheBack(static_cast<int>(w));
        total *= lists[w].size();
    }
    // The element of wheel w at step s of its own walk.
    auto element = [&](std::size_t w, std::size_t s) {
        const std::vector<int>& list = lists[w];
        return backwards[w] ? list[list.size() - 1 - s] : list[s];
    };
    Lists out;
    out.reserve(total);
    std::vector<std::size_t> steps(wheels, 0);
    for (std::size_t n = 0; n < total; ++n) {
        std::vector<int> combination;
        combination.reserve(wheels);
        for (std::size_t w = 0; w < wheels; ++w) {
            combination.push_back(element(w, steps[w]));
        }
        out.push_back(std::move(combination));
        // The carry: sizes 2 and 3 give steps (0,0), (1,0), (0,1) and so on, 6 products in all.
        for (std::size_t w = 0; w < wheels; ++w) {
            if (++steps[w] < lists[w].size()) {
                break;
            }
            steps[w] = 0;
        }
    }
    return out;
}
