// Tap-to-select: the entry, the empty-table rules and the lookups shared with the rules against
// a table (AutoPickUpCardsNextTurn.cpp).

#include "ai/auto_pick_up_cards.h"

#include <algorithm>

#include "ai/ai_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_non_overlapping.h"
#include "ai/tien_len_ai_collection_overlap.h"

using namespace cardmask;
using namespace aicards;

// Shared empty results; functions return them by value, so a caller gets a copy and cannot change
// these.
const std::vector<int> AutoPickUpCards::_emptyList;
const std::vector<std::vector<int>> AutoPickUpCards::_emptyList2;

namespace {

// Reduces the recogniser's answer to its type number; the rules below compare it with 4 for a
// straight and 6 for a run of pairs.
int recognisedType(const std::vector<int>& cards) {
    return TienLenGameRuleHelper::getHighestTienLenCombination(cards).type;
}

// Walks the combinations under one key in map order and returns the first that passes every
// filter, so the order in the map decides between several matches. An absent key and a key without
// a match both give the empty list.
std::vector<int> lookup(const CombinationMap& map, int key, std::size_t size, int tapped,
                        const std::vector<int>& hand, bool pigsOnly) {
    auto it = map.find(key);
    if (it == map.end()) {
        return AutoPickUpCards::_emptyList;
    }
    for (const auto& combo : it->second) {
        // The key alone does not fix the length: key 6 is asked for 6 cards (three pairs) as well
        // as for 8 (four pairs).
        if (combo.size() != size || !listContains(combo, tapped)) {
            continue;
        }
        if (pigsOnly && !AutoPickUpCards::isPigPairs(combo)) {
            continue;
        }
        if (AutoPickUpCards::isLegal(hand, combo)) {
            return combo;
        }
    }
    return AutoPickUpCards::_emptyList;
}

// Rule 2: a stretch of the grouped display that is a straight holding the selection.
std::vector<int> straightFromDisplay(const std::vector<int>& hand,
                                     const std::vector<int>& selected) {
    // Cuts the hand, in screen order, into stretches that do not overlap; each stretch begins
    // where the one before it ended, so a card is looked at in one stretch only.
    std::size_t begin = 0;
    while (begin < hand.size()) {
        std::size_t end = begin + 1;
        // Each card must be exactly one rank above its left neighbour. A repeated rank ends the
        // stretch: ranks 0 1 2 2 3 split into 0 1 2 and 2 3, and the second is too short to count.
        while (end < hand.size() && rankOf(hand[end]) == rankOf(hand[end - 1]) + 1) {
            ++end;
        }
        const std::vector<int> stretch(hand.begin() + static_cast<std::ptrdiff_t>(begin),
                                       hand.begin() + static_cast<std::ptrdiff_t>(end));
        // The whole selection must lie inside the stretch; a straight elsewhere in the hand is no
        // answer to this tap.
        if (stretch.size() >= 3 &&
            std::all_of(selected.begin(), selected.end(),
                        [&](int c) { return listContains(stretch, c); }) &&
            recognisedType(stretch) == 4) {
            return stretch;
        }
        begin = end;
    }
    return {};
}

// Rule 4: completes the selection into a run of three or four pairs of the hand without 2s.
std::vector<int> completeRunOfPairs(const std::vector<int>& hand, const std::vector<int>& noPigs,
                                    const std::vector<int>& selected) {
    const RankCounts selectedCounts = rankCounts(selected);
    // Looks only at the lowest rank with two or more selected cards: exactly two lets the rule go
    // on, three or four end it. Extra cards of higher ranks are left to the size and legality test
    // below.
    for (int r = 0; r < kRankCount; ++r) {
        if (selectedCounts[r] >= 2) {
            if (selectedCounts[r] != 2) {
                return {};
            }
            break;
        }
    }
    const RankCounts counts = rankCounts(noPigs);
    const CardMask set = maskOfCards(noPigs);
    int r = 0;
    while (r <= kAceRank) {
        if (counts[r] < 2) {
            ++r;
            continue;
        }
        // Widens to the longest run of ranks that hold at least two cards each. It stops at the
        // aces, since a run of pairs has no 2s.
        int high = r;
        while (high + 1 <= kAceRank && counts[high + 1] >= 2) {
            ++high;
        }
        if (high - r + 1 >= 3) {
            // Starts from the whole selection, so a selected card outside this run stays in the
            // candidate and makes the final test refuse it.
            std::vector<int> candidate = selected;
            for (int k = r; k <= high; ++k) {
                int held = 0;
                for (int c : candidate) {
                    if (isCard(c) && rankOf(c) == k) {
                        ++held;
                    }
                }
                if (held == 2) {
                    continue;
                }
                // Fills the rank up to two cards, weakest suit first. With two cards of rank 0 and
                // one of rank 1 selected, and pairs of ranks 0 to 2 in the hand, it adds one card
                // of rank 1 and two of rank 2, which makes 6.
                for (int s = 0; s < 4 && held < 2; ++s) {
                    const int c = cardOf(k, s);
                    if (hasCard(set, c) && !listContains(candidate, c)) {
                        candidate.push_back(c);
                        ++held;
                    }
                }
            }
            // The run is taken at its full length, so five neighbouring pairs give 10 cards and
            // are refused rather than shortened to four pairs.
            if ((candidate.size() == 6 || candidate.size() == 8) &&
                AutoPickUpCards::isLegal(hand, candidate)) {
                return candidate;
            }
        }
        r = high + 1;
    }
    return {};
}

// Rule 5: the tapped card is cut off from the rest of the selection by a rank without cards.
bool gapToSelection(int tapped, const std::vector<int>& selected, const RankCounts& noPigCounts) {
    const int tr = rankOf(tapped);
    // Starting values beyond both ends of the rank range, so the first other card sets both
    // limits. The tapped card is left out, because it is what the rest is compared with.
    int lowest = kRankCount;
    int highest = -1;
    bool any = false;
    for (int c : selected) {
        if (c == tapped) {
            continue;
        }
        any = true;
        lowest = std::min(lowest, rankOf(c));
        highest = std::max(highest, rankOf(c));
    }
    if (!any) {
        return false;
    }
    // The 2s count as empty, so a 2 and lower cards are cut off from each other even when the hand
    // holds every rank up to the aces.
    auto empty = [&](int r) { return r > kAceRank || noPigCounts[r] == 0; };
    // Only a tap outside the range of the other cards can be cut off. With others of ranks 0 and
    // 1, a tap of rank 4 and no card of rank 2 in the hand, the second loop meets the empty rank 2
    // and answers true.
    if (tr < lowest) {
        for (int r = tr + 1; r <= lowest; ++r) {
            if (empty(r)) {
                return true;
            }
        }
    }
    if (tr > highest) {
        for (int r = highest + 1; r <= tr; ++r) {
            if (empty(r)) {
                return true;
            }
        }
    }
    return false;
}

// Rule 7: two selected cards of different ranks inside a run of exactly three present ranks.
std::vector<int> straightFromTwo(const std::vector<int>& hand, const std::vector<int>& noPigs,
                                 const std::vector<int>& selected) {
    // Reads two entries without a size check; the caller makes sure the selection has exactly two
    // cards of different ranks.
    const int lo = std::min(rankOf(selected[0]), rankOf(selected[1]));
    const int hi = std::max(rankOf(selected[0]), rankOf(selected[1]));
    const RankCounts counts = rankCounts(noPigs);
    const CardMask set = maskOfCards(noPigs);
    // The range test comes before the table access, and it is also what ends the downward loops
    // below rank 0.
    auto present = [&](int r) { return r >= 0 && r <= kAceRank && counts[r] > 0; };

    // Counts present ranks from the lower card to the higher one, then below, then above, and
    // gives up past three. With ranks 2 and 3 selected and rank 1 held, the count is 3 when rank 0
    // is missing and 4, so no answer, when it is held.
    int counted = 0;
    for (int r = lo; r <= hi && present(r); ++r) {
        if (++counted > 3) {
            return {};
        }
    }
    if (counted <= 2) {
        for (int r = lo - 1; present(r); --r) {
            if (++counted > 3) {
                return {};
            }
        }
    }
    if (counted <= 2) {
        for (int r = hi + 1; r <= kAceRank && present(r); ++r) {
            if (++counted > 3) {
                return {};
            }
        }
    }
    if (counted != 3) {
        return {};
    }
    // Only ranks outside the two cards are added, not one between them. Selected ranks 1 and 3
    // therefore never become a straight here and go on to the later rules.
    std::vector<int> candidate = selected;
    if (candidate.size() < 3) {
        for (int r = lo - 1; present(r); --r) {
            candidate.push_back(weakestOfRank(set, r));
        }
    }
    if (candidate.size() <= 2) {
        for (int r = hi + 1; r <= kAceRank && present(r); ++r) {
            candidate.push_back(weakestOfRank(set, r));
        }
    }
    if (candidate.size() == 3 && AutoPickUpCards::isLegal(hand, candidate) &&
        recognisedType(candidate) == 4) {
        // Improves the suits of the added cards while both selected cards stay; the candidate,
        // already known to be legal, is the fallback.
        std::vector<int> fixed = AutoPickUpCards::fixStraight(candidate, selected, noPigs);
        return AutoPickUpCards::isLegal(hand, fixed) ? fixed : candidate;
    }
    return {};
}

// Rule 10: a straight through the selected cards.
std::vector<int> straightThroughSelection(const std::vector<int>& hand,
                                          const std::vector<int>& noPigs,
                                          const std::vector<int>& selected) {
    std::vector<int> sorted = selected;
    // Card values grow with rank first, so sorting them puts the ranks in order and makes the
    // first and last entries the ends of the selection.
    std::sort(sorted.begin(), sorted.end());
    bool neighbours = false;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (rankOf(sorted[i]) == rankOf(sorted[i - 1]) + 1) {
            neighbours = true;
        }
    }
    // At least two selected cards must be of neighbouring ranks, so a single card, or ranks 1 and
    // 3 alone, gives no proposal.
    if (!neighbours) {
        return {};
    }
    auto holdsSelection = [&](const std::vector<int>& cards) {
        return std::all_of(selected.begin(), selected.end(),
                           [&](int c) { return listContains(cards, c); });
    };

    // First choice is a ready straight from the decomposition into combinations that share no
    // cards. The search runs on a copy, and noPigs is used again further down.
    std::vector<int> work = noPigs;
    const CombinationMap free = TienLenAiCollectionNonOverlapping::find(work);
    auto straights = free.find(4);
    if (straights != free.end()) {
        for (const auto& straight : straights->second) {
            if (holdsSelection(straight)) {
                return straight;
            }
        }
    }

    const int lo = rankOf(sorted.front());
    const int hi = rankOf(sorted.back());
    const RankCounts counts = rankCounts(noPigs);
    const CardMask set = maskOfCards(noPigs);
    const RankCounts selectedCounts = rankCounts(selected);
    std::vector<int> candidate = selected;
    // Second choice is a straight built by hand: ranks between the ends that have no selected card
    // get their strongest one. A rank the hand lacks stays open, and the type test below then
    // refuses the candidate.
    for (int r = lo; r <= hi && r <= kAceRank; ++r) {
        if (selectedCounts[r] == 0 && counts[r] > 0) {
            candidate.push_back(strongestOfRank(set, r));
        }
    }
    // Grows past an end only through ranks with a single card, so no pair is broken up. With ranks
    // 2 and 3 selected, single cards of ranks 0 to 4 and a pair of rank 5, the result covers ranks
    // 0 to 4.
    if (lo <= kAceRank && counts[lo] == 1) {
        for (int r = lo - 1; r >= 0 && counts[r] == 1; --r) {
            candidate.push_back(strongestOfRank(set, r));
        }
    }
    if (hi <= kAceRank && counts[hi] == 1) {
        for (int r = hi + 1; r <= kAceRank && counts[r] == 1; ++r) {
            candidate.push_back(strongestOfRank(set, r));
        }
    }
    if (recognisedType(candidate) != 4) {
        return {};
    }
    std::vector<int> fixed = AutoPickUpCards::fixStraight(candidate, selected, noPigs);
    // The improved straight is used only if it still holds the whole selection and is a legal
    // play.
    if (holdsSelection(fixed) && AutoPickUpCards::isLegal(hand, fixed)) {
        return fixed;
    }
    return candidate;
}

}  // namespace

bool AutoPickUpCards::validTap(const int& tapped, const std::vector<int>& hand,
                               const std::vector<int>& table, const std::vector<int>& selected) {
    if (!isCard(tapped) || !isExactCardList(hand) || !isExactCardList(table) ||
        !isExactCardList(selected)) {
        return false;
    }
    // A mask of the hand makes each membership test a single bit test, for the tapped card and
    // then for the selection.
    const CardMask handSet = maskOfCards(hand);
    if (!hasCard(handSet, tapped)) {
        return false;
    }
    return std::all_of(selected.begin(), selected.end(),
                       [&](int c) { return hasCard(handSet, c); });
}

// ---- Entry ----------------------------------------------------------------------------------

std::vector<int> AutoPickUpCards::run(int sortMode, const int& tapped, const std::vector<int>& hand,
                                      const std::vector<int>& table,
                                      const std::vector<int>& selected) {
    // Checked before the branch, so both sets of rules may index their tables by the rank of any
    // card they are given.
    if (!validTap(tapped, hand, table, selected)) {
        return _emptyList;
    }
    if (table.empty()) {
        return firstTurn(sortMode, tapped, hand, selected);
    }
    return nextTurn(sortMode, tapped, hand, table, selected);
}

std::vector<int> AutoPickUpCards::firstTurn(int sortMode, const int& tapped,
                                            const std::vector<int>& hand,
                                            const std::vector<int>& selected) {
    // Repeated here because this function is public and can be called without run; the table is
    // empty by definition.
    if (!validTap(tapped, hand, {}, selected)) {
        return _emptyList;
    }
    // The rules below run in a fixed order and the first one to answer wins. An empty result from
    // a helper means go on to the next rule, while the empty lists of rules 8 and 9 end the search
    // with no proposal.
    const int tr = rankOf(tapped);
    const std::vector<int> noPigs = withoutPigs(hand);
    const RankCounts noPigCounts = rankCounts(noPigs);

    // 1. A playable selection stays.
    if (listContains(selected, tapped) && isLegal(hand, selected)) {
        return selected;
    }
    // 2. A straight of the grouped display.
    if (sortMode == 1 && selected.size() >= 2) {
        std::vector<int> stretch = straightFromDisplay(hand, selected);
        if (!stretch.empty()) {
            return stretch;
        }
    }
    // 3. The tapped card takes a place in a selected run of pairs.
    if (selected.size() == 7 || selected.size() == 9) {
        // Seven or nine cards are a run of three or four pairs plus the tapped card, so taking the
        // tapped card out must leave a whole run of pairs.
        std::vector<int> rest = withoutCard(selected, tapped);
        if (recognisedType(rest) == 6) {
            // Strongest first, so the tapped card replaces the stronger card of its pair. With
            // cards 5 and 4 in the run and 6 tapped, 5 goes out and the pair becomes 6 and 4.
            std::sort(rest.begin(), rest.end(), std::greater<int>());
            replaceFirstOfRank(rest, tapped);
            return rest;
        }
    }
    // 4. Pairs completed into a run of pairs.
    if (selected.size() >= 3) {
        std::vector<int> run = completeRunOfPairs(hand, noPigs, selected);
        if (!run.empty()) {
            return run;
        }
    }
    // 5. A tapped card cut off from the selection stands alone.
    if (gapToSelection(tapped, selected, noPigCounts)) {
        return {tapped};
    }
    // 6. The tapped card takes a place in a selected straight.
    if (selected.size() >= 4) {
        // Same exchange for a straight: without the tapped card the rest must already be a legal
        // straight, and the swap keeps one card per rank. Cards 0, 4 and 8 with 5 tapped become 0,
        // 5 and 8.
        std::vector<int> rest = withoutCard(selected, tapped);
        if (recognisedType(rest) == 4 && isLegal(hand, rest)) {
            replaceFirstOfRank(rest, tapped);
            if (isLegal(hand, rest)) {
                return rest;
            }
        }
    }
    // 7. Two cards make a straight of three.
    if (selected.size() == 2 && rankOf(selected[0]) != rankOf(selected[1])) {
        std::vector<int> straight = straightFromTwo(hand, noPigs, selected);
        if (!straight.empty()) {
            return straight;
        }
    }
    // 8. The tapped card has partners of its rank: no proposal.
    if (tr <= kAceRank && noPigCounts[tr] >= 2) {
        // The rank test keeps 2s out of this rule. Past this point a tapped card below the 2s is
        // the only one of its rank in the hand.
        return _emptyList;
    }
    // 9. Two selected cards of one rank: no proposal.
    const RankCounts selectedCounts = rankCounts(selected);
    // A straight has one card per rank, so rule 10 could not keep both cards.
    for (int r = 0; r <= kAceRank; ++r) {
        if (selectedCounts[r] >= 2) {
            return _emptyList;
        }
    }
    // 10. A straight through the selection.
    return straightThroughSelection(hand, noPigs, selected);
}

// ---- Shared helpers ---------------------------------------------------------------------------

bool AutoPickUpCards::isLegal(const std::vector<int>& hand, const std::vector<int>& cards) {
    // This and isBigger hand over to the bot's own checks, so a proposal to the player is judged
    // by the same code as a bot move.
    return TienLenAiBot::isLegal(hand, cards, true);
}

bool AutoPickUpCards::isBigger(const std::vector<int>& hand, const std::vector<int>& cards,
                               const std::vector<int>& table) {
    return TienLenAiBot::isGreaterThan(hand, cards, table, true);
}

bool AutoPickUpCards::isPig(int card) {
    return isTwo(card);
}

bool AutoPickUpCards::isPigPairs(const std::vector<int>& cards) {
    return cards.size() == 2 && isPig(cards[0]) && isPig(cards[1]);
}

// Swaps suits only and never changes a rank, so a straight stays a straight. With straight 9, 5, 2
// and a hand that also holds 11 and 4, the top 9 becomes 11, 5 becomes 4 and 2 stays, being the
// only card of its rank.
std::vector<int> AutoPickUpCards::fixStraight(const std::vector<int>& straight,
                                              const std::vector<int>& keep,
                                              const std::vector<int>& hand) {
    const RankCounts counts = rankCounts(hand);
    const CardMask set = maskOfCards(hand);
    std::vector<int> copy = straight;
    // Puts the top card at index 0, which the loop relies on to treat it differently from the
    // others.
    std::sort(copy.begin(), copy.end(), std::greater<int>());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const int current = copy[i];
        if (!isCard(current) || listContains(keep, current) || counts[rankOf(current)] <= 1) {
            continue;
        }
        const int r = rankOf(current);
        for (int k = 0; k < 4; ++k) {
            // The top card tries suits from the strongest down, the others from the weakest up, so
            // the first card that fits is the best one and the loop can stop.
            const int suit = i == 0 ? 3 - k : k;
            const int c = cardOf(r, suit);
            // Without this test a top card already of suit 3 would be skipped as part of the
            // straight and then replaced by suit 2 of the same rank.
            const bool better = i == 0 ? c > current : c < current;
            if (hasCard(set, c) && !listContains(keep, c) && !listContains(copy, c) && better) {
                copy[i] = c;
                break;
            }
        }
    }
    return copy;
}

CombinationMap AutoPickUpCards::findCollectionOverlap(const std::vector<int>& cards) {
    // Each cluster is decomposed rather than the raw list; without clusters the map stays empty
    // and every lookup on it finds nothing.
    const std::vector<std::vector<int>> clusters = TienLenAiBot::splitGroup(cards);
    if (clusters.empty()) {
        return CombinationMap{};
    }
    return TienLenAiCollectionOverlap::find(clusters);
}

std::vector<std::vector<int>> AutoPickUpCards::getCollections(const CombinationMap& map, int key) {
    // An absent key gives an empty list, so callers can loop over the result without testing for
    // the key.
    auto it = map.find(key);
    return it == map.end() ? _emptyList2 : it->second;
}

int AutoPickUpCards::countCollection(const CombinationMap& map) {
    return TienLenAiBot::countCombinations(map);
}

// Shares key 6 with findThreeStraightPairs; only the card count, 8 against 6, tells the two apart.
std::vector<int> AutoPickUpCards::findFourStraightPairs(const CombinationMap& map,
                                                        const int& tapped,
                                                        const std::vector<int>& hand) {
    return lookup(map, 6, 8, tapped, hand, false);
}

std::vector<int> AutoPickUpCards::findThreeStraightPairs(const CombinationMap& map,
                                                         const int& tapped,
                                                         const std::vector<int>& hand) {
    return lookup(map, 6, 6, tapped, hand, false);
}

std::vector<int> AutoPickUpCards::findFourOfAKind(const CombinationMap& map, const int& tapped,
                                                  const std::vector<int>& hand) {
    return lookup(map, 5, 4, tapped, hand, false);
}

std::vector<int> AutoPickUpCards::findThreeOfAKind(const CombinationMap& map, const int& tapped,
                                                   const std::vector<int>& hand) {
    return lookup(map, 3, 3, tapped, hand, false);
}

// Takes a pair of any rank the map offers, 2s included; findPigPairs reads the same key but skips
// every pair that is not two 2s.
std::vector<int> AutoPickUpCards::findPairs(const CombinationMap& map, const int& tapped,
                                            const std::vector<int>& hand) {
    return lookup(map, 2, 2, tapped, hand, false);
}

std::vector<int> AutoPickUpCards::findPigPairs(const CombinationMap& map, const int& tapped,
                                               const std::vector<int>& hand) {
    return lookup(map, 2, 2, tapped, hand, true);
}
