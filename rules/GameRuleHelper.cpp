/*
 * Turns card lists into fixed-size tallies and compares integer lists. The tallies start as copies
 * of shared zero-filled templates, so callers can change their result freely. Values outside 0 to
 * 51 are skipped when tallying, while the list comparisons accept any integer.
 */
#include "rules/GameRuleHelper.h"

#include <algorithm>
#include <functional>
#include <iterator>

const std::vector<int> GameRuleHelper::_listCardFlag(52, 0);
const std::vector<int> GameRuleHelper::_listCardRank(13, 0);
const std::vector<int> GameRuleHelper::_listCardSuit(4, 0);

namespace {

bool isCard(int card) {
    return card >= 0 && card < 52;
}

}  // namespace

std::vector<int> GameRuleHelper::initListCardFlag() {
    return _listCardFlag;
}

std::vector<int> GameRuleHelper::initListCardRank() {
    return _listCardRank;
}

std::vector<int> GameRuleHelper::initListCardSuit() {
    return _listCardSuit;
}

std::vector<int> GameRuleHelper::initListCardFlagAndCount(const std::vector<int>& cards) {
    std::vector<int> flags = _listCardFlag;
    for (int card : cards) {
        if (isCard(card)) {
            // Set rather than incremented, so a repeated card still reads 1.
            flags[card] = 1;
        }
    }
    return flags;
}

std::vector<int> GameRuleHelper::initListCardRankAndCount(const std::vector<int>& cards) {
    std::vector<int> ranks = _listCardRank;
    for (int card : cards) {
        if (isCard(card)) {
            // Four consecutive indexes share a rank: 51 / 4 is 12, the last slot.
            ++ranks[card / 4];
        }
    }
    return ranks;
}

std::vector<int> GameRuleHelper::initListCardSuitAndCount(const std::vector<int>& cards) {
    std::vector<int> suits = _listCardSuit;
    for (int card : cards) {
        if (isCard(card)) {
            // The remainder picks the suit: cards 3 and 51 both count in slot 3.
            ++suits[card % 4];
        }
    }
    return suits;
}

// Mode 0 keeps the order of a, 2 sorts descending, and any other value sorts ascending.
std::vector<int> GameRuleHelper::getSameTwoVector(const std::vector<int>& a,
                                                  const std::vector<int>& b, int mode) {
    std::vector<int> out;
    if (mode == 0) {
        for (int value : a) {
            if (std::find(b.begin(), b.end(), value) != b.end()) {
                out.push_back(value);
            }
        }
        return out;
    }
    std::vector<int> sa = a;
    std::vector<int> sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    // Needs both inputs sorted. Duplicates pair off one to one: {5,5} with {5} gives {5}, whereas
    // mode 0 gives {5,5}.
    std::set_intersection(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(out));
    if (mode == 2) {
        std::sort(out.begin(), out.end(), std::greater<int>());
    }
    return out;
}

// Keeps what a has and b lacks, so swapping the arguments changes the result; modes order it as in
// getSameTwoVector.
std::vector<int> GameRuleHelper::getDifferenceTwoVector(const std::vector<int>& a,
                                                        const std::vector<int>& b, int mode) {
    std::vector<int> out;
    if (mode == 0) {
        for (int value : a) {
            if (std::find(b.begin(), b.end(), value) == b.end()) {
                out.push_back(value);
            }
        }
        return out;
    }
    std::vector<int> sa = a;
    std::vector<int> sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    // Each element of b cancels one equal element of a: {5,5} minus {5} leaves {5}, whereas mode 0
    // leaves nothing.
    std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(out));
    if (mode == 2) {
        std::sort(out.begin(), out.end(), std::greater<int>());
    }
    return out;
}
