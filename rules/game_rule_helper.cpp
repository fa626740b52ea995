#include "rules/game_rule_helper.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

#include "rules/card_mask.h"

using cardmask::isCard;
using cardmask::rankOf;
using cardmask::suitOf;

// The zeroed templates are built on first use, so a count table asked for while other files are
// still being initialised never copies a template that does not exist yet.
const std::vector<int>& GameRuleHelper::_listCardFlag() {
    static const std::vector<int> zeros(cardmask::kCardCount, 0);
    return zeros;
}

const std::vector<int>& GameRuleHelper::_listCardRank() {
    static const std::vector<int> zeros(cardmask::kRankCount, 0);
    return zeros;
}

const std::vector<int>& GameRuleHelper::_listCardSuit() {
    static const std::vector<int> zeros(cardmask::kSuitCount, 0);
    return zeros;
}

std::vector<int> GameRuleHelper::initListCardFlag() {
    return _listCardFlag();
}

std::vector<int> GameRuleHelper::initListCardRank() {
    return _listCardRank();
}

std::vector<int> GameRuleHelper::initListCardSuit() {
    return _listCardSuit();
}

std::vector<int> GameRuleHelper::initListCardFlagAndCount(const std::vector<int>& cards) {
    std::vector<int> flags = _listCardFlag();
    for (int card : cards) {
        if (isCard(card)) {
            flags[card] = 1;
        }
    }
    return flags;
}

namespace {

// The zeroed table with one added at entry key(card) for every real card of the list (a card
// listed twice counts twice).
std::vector<int> countRealCards(std::vector<int> table, const std::vector<int>& cards,
                                int (*key)(int)) {
    for (int card : cards) {
        if (isCard(card)) {
            ++table[key(card)];
        }
    }
    return table;
}

}  // namespace

std::vector<int> GameRuleHelper::initListCardRankAndCount(const std::vector<int>& cards) {
    return countRealCards(_listCardRank(), cards, rankOf);
}

std::vector<int> GameRuleHelper::initListCardSuitAndCount(const std::vector<int>& cards) {
    return countRealCards(_listCardSuit(), cards, suitOf);
}

namespace {

// Modes other than 0: the sorted-range operation op on ascending copies of a and b; mode 2 then
// orders the result strongest first.
template <typename SortedRangeOp>
std::vector<int> sortedRangeOperation(const std::vector<int>& a, const std::vector<int>& b,
                                      int mode, SortedRangeOp op) {
    std::vector<int> sa = a;
    std::vector<int> sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    std::vector<int> out;
    op(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(out));
    if (mode == 2) {
        std::sort(out.begin(), out.end(), std::greater<int>());
    }
    return out;
}

// Mode 0: a in its own order, each element kept when its presence in b equals keepWhenInB.
// The lists are nearly always cards: then b is read once into a presence mask.
std::vector<int> filterByPresence(const std::vector<int>& a, const std::vector<int>& b,
                                  bool keepWhenInB) {
    std::vector<int> out;
    out.reserve(a.size());
    std::uint64_t inB = 0;
    const bool small = std::all_of(b.begin(), b.end(), [&inB](int value) {
        if (value < 0 || value >= 64) {
            return false;
        }
        inB |= std::uint64_t{1} << value;
        return true;
    });
    for (int value : a) {
        const bool present = small ? value >= 0 && value < 64 && ((inB >> value) & 1U) != 0
                                   : std::find(b.begin(), b.end(), value) != b.end();
        if (present == keepWhenInB) {
            out.push_back(value);
        }
    }
    return out;
}

}  // namespace

std::vector<int> GameRuleHelper::getSameTwoVector(const std::vector<int>& a,
                                                  const std::vector<int>& b, int mode) {
    if (mode == 0) {
        return filterByPresence(a, b, true);
    }
    return sortedRangeOperation(a, b, mode,
                                [](auto first1, auto last1, auto first2, auto last2, auto out) {
                                    std::set_intersection(first1, last1, first2, last2, out);
                                });
}

std::vector<int> GameRuleHelper::getDifferenceTwoVector(const std::vector<int>& a,
                                                        const std::vector<int>& b, int mode) {
    if (mode == 0) {
        return filterByPresence(a, b, false);
    }
    return sortedRangeOperation(a, b, mode,
                                [](auto first1, auto last1, auto first2, auto last2, auto out) {
                                    std::set_difference(first1, last1, first2, last2, out);
                                });
}
