/*
 * Splits a hand into combinations that compete with no other use of their cards, working from
 * per-rank counts and card bit masks. One shared test decides whether a rank sits in three
 * consecutive present ranks; singles, pairs and threes are taken only where it fails, or for 2s.
 * The search takes singles, then pairs, threes and straights, shrinking the caller's list after
 * each step. What stays behind is contested, such as a run in which some rank holds a pair, or is
 * a four of a kind.
 */
#include "ai/tien_len_ai_collection_non_overlapping.h"

#include <algorithm>

#include "ai/ai_cards.h"
#include "rules/game_rule_helper.h"

using namespace cardmask;
using namespace aicards;

namespace {

// The upper bound is the ace, so a 2 never counts as part of a straight.
bool present(const RankCounts& counts, int r) {
    return r >= 0 && r <= kAceRank && counts[r] >= 1;
}

// Removes every occurrence of the mask's cards from the list, order kept, in place.
void eraseCards(std::vector<int>& cards, CardMask gone) {
    // Values that are no card are kept; isCard comes first so that hasCard is asked only about
    // real cards.
    std::erase_if(cards, [gone](int c) { return isCard(c) && hasCard(gone, c); });
}

// Tries r as the top, the bottom and the middle of a window. With only ranks 4, 5 and 6 present, 6
// passes the first test, 4 the second and 5 the third.
bool inStraightArea(const RankCounts& counts, int r) {
    if (r < 0 || r > kAceRank) {
        return false;
    }
    if (r >= 2 && present(counts, r - 2) && present(counts, r - 1) && present(counts, r)) {
        return true;
    }
    if (r <= 9 && present(counts, r) && present(counts, r + 1) && present(counts, r + 2)) {
        return true;
    }
    if (r >= 1 && r <= 10 && present(counts, r - 1) && present(counts, r) &&
        present(counts, r + 1)) {
        return true;
    }
    return false;
}

}  // namespace

bool TienLenAiCollectionNonOverlapping::haveStraightInTheSurroundingArea(
    const std::vector<int>& rankCounts, int r) {
    RankCounts counts{};
    // A shorter input leaves the missing ranks at zero, and entries past the last rank are
    // ignored.
    for (int i = 0; i < kRankCount && i < static_cast<int>(rankCounts.size()); ++i) {
        counts[i] = rankCounts[i];
    }
    return inStraightArea(counts, r);
}

std::vector<int> TienLenAiCollectionNonOverlapping::getAllHighCardNonOverlapping(
    const std::vector<int>& cards) {
    std::vector<int> out;
    if (cards.empty()) {
        return out;
    }
    const auto isolated = [](const RankCounts& counts, int r) {
        return counts[r] == 1 && !inStraightArea(counts, r);
    };
    for (const auto& single : rankGroupsFromTop(cards, isolated)) {
        out.push_back(single.front());
    }
    return out;
}

std::vector<std::vector<int>> TienLenAiCollectionNonOverlapping::getAllSameSuitCardsNonOverlapping(
    const std::vector<int>& cards, int n) {
    // Zero must be refused, since a count of 0 would match every absent rank.
    if (static_cast<int>(cards.size()) < n || n <= 0) {
        return {};
    }
    return rankGroupsFromTop(cards, [n](const RankCounts& counts, int r) {
        // The count must match exactly, so three cards of a rank are never reported as a pair.
        return counts[r] == n && (r == kTwoRank || !inStraightArea(counts, r));
    });
}

std::vector<std::vector<int>> TienLenAiCollectionNonOverlapping::getAllStraight(
    const std::vector<int>& cards) {
    std::vector<std::vector<int>> out;
    if (cards.size() < 3) {
        return out;
    }
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    // The run covers r down to low + 1, so r = 6 and low = 2 give four ranks. One rank with two
    // cards rejects the whole run, even if three single ranks remain beside it.
    forEachRankRunFromAces(counts, 1, [&](int r, int low) {
        bool single = true;
        for (int k = r; k > low; --k) {
            single = single && counts[k] == 1;
        }
        if (r - low >= 3 && single) {
            std::vector<int> straight;
            for (int k = r; k > low; --k) {
                straight.push_back(strongestOfRank(set, k));
            }
            out.push_back(std::move(straight));
        }
    });
    // Stability keeps runs of equal length in the order they were found.
    std::stable_sort(
        out.begin(), out.end(),
        [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
    return out;
}

void TienLenAiCollectionNonOverlapping::removeElementsFromOther(
    std::vector<int>& cards, const std::vector<std::vector<int>>& lists) {
    CardMask gone = 0;
    // A mask can hold only real cards, so a single other value sends the whole removal to the
    // list-based path.
    bool allCards = true;
    for (const auto& list : lists) {
        for (int c : list) {
            allCards = allCards && isCard(c);
            gone |= isCard(c) ? cardBit(c) : 0;
        }
    }
    if (allCards) {
        eraseCards(cards, gone);
        return;
    }
    std::vector<int> removed;
    for (const auto& list : lists) {
        removed.insert(removed.end(), list.begin(), list.end());
    }
    removeElementsFromOther1(cards, removed);
}

void TienLenAiCollectionNonOverlapping::removeElementsFromOther1(std::vector<int>& cards,
                                                                 const std::vector<int>& list) {
    if (std::all_of(list.begin(), list.end(), [](int c) { return isCard(c); })) {
        eraseCards(cards, maskOfCards(list));
        return;
    }
    cards = GameRuleHelper::getDifferenceTwoVector(cards, list, 0);
}

CombinationMap TienLenAiCollectionNonOverlapping::find(std::vector<int>& cards) {
    CombinationMap map;
    // Creating the entry here makes key 1 exist even when no single is found.
    auto& singles = map[1];
    // The isolated singles, as getAllHighCardNonOverlapping finds them.
    if (!cards.empty()) {
        const CardTally tally = tallyOfCards(cards);
        CardMask high = 0;
        for (int r = kTwoRank; r >= 0; --r) {
            if (tally.counts[static_cast<std::size_t>(r)] == 1 &&
                !inStraightArea(tally.counts, r)) {
                const int c = strongestOfRank(tally.mask, r);
                singles.push_back({c});
                high |= cardBit(c);
            }
        }
        // Erasing these cards breaks no straight, because their ranks lie in no window of three;
        // the later steps therefore judge the other ranks as before.
        eraseCards(cards, high);
    }

    if (cards.size() >= 2) {
        auto pairs = getAllSameSuitCardsNonOverlapping(cards, 2);
        if (!pairs.empty()) {
            // Removal has to come before the move, which empties the local list.
            removeElementsFromOther(cards, pairs);
            map[2] = std::move(pairs);
        }
    }
    if (cards.size() >= 3) {
        auto threes = getAllSameSuitCardsNonOverlapping(cards, 3);
        if (!threes.empty()) {
            removeElementsFromOther(cards, threes);
            map[3] = std::move(threes);
        }
    }
    if (cards.size() >= 3) {
        auto straights = getAllStraight(cards);
        if (!straights.empty()) {
            removeElementsFromOther(cards, straights);
            map[4] = std::move(straights);
        }
    }
    return map;
}
