// Tap-to-select against a table: one procedure per kind of table.

#include <algorithm>

#include "ai/ai_cards.h"
#include "ai/auto_pick_up_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_non_overlapping.h"
#include "ai/tien_len_ai_collection_overlap.h"

using namespace cardmask;
using namespace aicards;

namespace {

using Lookup = std::vector<int> (*)(const CombinationMap&, const int&, const std::vector<int>&);

// The bombs of the hand: every run of three or more pairs and every four of a kind.
CombinationMap specialMap(const std::vector<int>& hand) {
    // findSpecial gets a copy, so the caller's hand keeps its order and contents whatever the
    // search does with its argument.
    std::vector<int> copy = hand;
    return TienLenAiCollectionOverlap::findSpecial(copy, false);
}

// The order of the lookups is the order of preference: the first lookup whose bomb for the tapped
// card beats the table wins, and later ones are not tried. A lookup that finds nothing, or only a
// bomb too weak for this table, passes the turn to the next. An empty answer means no lookup
// succeeded.
std::vector<int> firstBombThatBeats(std::initializer_list<Lookup> lookups, int tapped,
                                    const std::vector<int>& hand, const std::vector<int>& table) {
    const CombinationMap special = specialMap(hand);
    for (Lookup find : lookups) {
        std::vector<int> bomb = find(special, tapped, hand);
        if (!bomb.empty() && AutoPickUpCards::isBigger(hand, bomb, table)) {
            return bomb;
        }
    }
    return {};
}

// A selection of one card more than the table: the selection without the tapped card, when that
// beats the table, with the tapped card in the place of its first card of the tapped rank, when
// the result still beats the table; empty otherwise.
std::vector<int> tappedIntoSelection(int tapped, const std::vector<int>& hand,
                                     const std::vector<int>& table,
                                     const std::vector<int>& selected) {
    // The table is compared twice because the swap can weaken the cards. A pair may win only
    // through its high suit, and putting the tapped card of a lower suit in that place can lose
    // the lead.
    std::vector<int> rest = withoutCard(selected, tapped);
    if (!AutoPickUpCards::isBigger(hand, rest, table)) {
        return {};
    }
    replaceFirstOfRank(rest, tapped);
    return AutoPickUpCards::isBigger(hand, rest, table) ? rest : std::vector<int>{};
}

// The straight fix of a candidate built around the tapped card.
std::vector<int> fixAroundTapped(const std::vector<int>& candidate, int tapped,
                                 const std::vector<int>& hand) {
    // The reshaped straight replaces the candidate only if it still holds the tapped card and is
    // legal for this hand; otherwise the candidate comes back unchanged, so the caller gets a
    // non-empty list for a non-empty candidate.
    std::vector<int> fixed = AutoPickUpCards::fixStraight(candidate, {tapped}, hand);
    if (listContains(fixed, tapped) && AutoPickUpCards::isLegal(hand, fixed)) {
        return fixed;
    }
    return candidate;
}

}  // namespace

// Recognises the combination on the table and hands the tap to the procedure for its type. The
// answer is the complete new selection, not an addition to the old one, and an empty list means
// that no selection is proposed. Only the procedures for pairs and straights look at the current
// selection.
std::vector<int> AutoPickUpCards::nextTurn(int sortMode, const int& tapped,
                                           const std::vector<int>& hand,
                                           const std::vector<int>& table,
                                           const std::vector<int>& selected) {
    if (!validTap(tapped, hand, table, selected)) {
        return _emptyList;
    }
    const TLCombineInfo info = TienLenGameRuleHelper::getHighestTienLenCombination(table);
    const std::size_t n = info.cards.size();
    switch (info.type) {
        case 1:
            // Against a single 2 the bomb search goes first. When it finds none, the tapped card
            // alone is the answer, just as for any other single card on the table.
            if (n > 0 && isPig(info.cards[0])) {
                std::vector<int> bomb = nextTurn_pig(tapped, hand, table);
                return bomb.empty() ? std::vector<int>{tapped} : bomb;
            }
            return {tapped};
        case 2:
            if (isPigPairs(info.cards)) {
                return nextTurn_pigPairs(tapped, hand, table);
            }
            return nextTurn_pairs(sortMode, tapped, hand, table, selected);
        case 3:
            return nextTurn_threeOfAKinds(tapped, hand, table);
        case 4:
            return nextTurn_straights(sortMode, tapped, hand, table, selected);
        case 5:
            return nextTurn_fourOfAKinds(tapped, hand, table);
        // Type 6 covers runs of pairs of every length, so the card count tells them apart: 8 cards
        // are four pairs, 6 cards are three. Another length shares the search used against a four
        // of a kind.
        case 6:
            if (n == 8) {
                return nextTurn_fourStraightPairs(tapped, hand, table);
            }
            if (n == 6) {
                return nextTurn_threeStraightPairs(tapped, hand, table);
            }
            return nextTurn_fourOfAKinds(tapped, hand, table);
        default:
            return _emptyList;
    }
}

// A tapped 2 is answered with itself before any bomb is searched, so tapping a 2 never pulls in a
// four of a kind or a run. For other cards the longest run is preferred, then the four of a kind,
// then the run of three pairs.
std::vector<int> AutoPickUpCards::nextTurn_pig(const int& tapped, const std::vector<int>& hand,
                                               const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    if (isPig(tapped)) {
        return {tapped};
    }
    return firstBombThatBeats({findFourStraightPairs, findFourOfAKind, findThreeStraightPairs},
                              tapped, hand, table);
}

// Runs of three pairs are left out of the lookups here, unlike against a single 2. Bombs are tried
// before a higher pair of 2s, so a tapped card that belongs to a fitting bomb brings up the bomb
// even if the pair would also win.
std::vector<int> AutoPickUpCards::nextTurn_pigPairs(const int& tapped, const std::vector<int>& hand,
                                                    const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    if (hand.size() < 2) {
        return _emptyList;
    }
    std::vector<int> bomb =
        firstBombThatBeats({findFourStraightPairs, findFourOfAKind}, tapped, hand, table);
    if (!bomb.empty()) {
        return bomb;
    }
    // The pair of 2s is looked up in the non-overlapping split, not in the bomb map used above,
    // because that map holds only runs of pairs and fours of a kind.
    std::vector<int> copy = hand;
    const CombinationMap free = TienLenAiCollectionNonOverlapping::find(copy);
    std::vector<int> pigs = findPigPairs(free, tapped, hand);
    if (!pigs.empty() && isBigger(hand, pigs, table)) {
        return pigs;
    }
    return _emptyList;
}

// Uses the same preference order as for a single 2. A run of three pairs stays in the list because
// a higher one can win; isBigger throws out the lower ones.
std::vector<int> AutoPickUpCards::nextTurn_threeStraightPairs(const int& tapped,
                                                              const std::vector<int>& hand,
                                                              const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    return firstBombThatBeats({findFourStraightPairs, findFourOfAKind, findThreeStraightPairs},
                              tapped, hand, table);
}

// A run of four pairs is the only answer looked for, so a tapped card outside such a run gives an
// empty list.
std::vector<int> AutoPickUpCards::nextTurn_fourStraightPairs(const int& tapped,
                                                             const std::vector<int>& hand,
                                                             const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    return firstBombThatBeats({findFourStraightPairs}, tapped, hand, table);
}

// Also serves tables with a run of pairs that is neither 6 nor 8 cards long, as nextTurn sends
// those here.
std::vector<int> AutoPickUpCards::nextTurn_fourOfAKinds(const int& tapped,
                                                        const std::vector<int>& hand,
                                                        const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    return firstBombThatBeats({findFourStraightPairs, findFourOfAKind}, tapped, hand, table);
}

std::vector<int> AutoPickUpCards::nextTurn_threeOfAKinds(const int& tapped,
                                                         const std::vector<int>& hand,
                                                         const std::vector<int>& table) {
    if (!validTap(tapped, hand, table, {})) {
        return _emptyList;
    }
    const CardMask set = maskOfCards(hand);
    const int tr = rankOf(tapped);
    std::vector<int> candidate{tapped};
    // The tapped card is already in the candidate, so the loop adds only other suits, from suit 0
    // up, and stops at the table's size. With all four suits held and suit 3 tapped, the result is
    // suits 3, 0 and 1. With only two cards of the rank, the size test below fails and the answer
    // is empty.
    for (int s = 0; s < 4 && candidate.size() < table.size(); ++s) {
        const int c = cardOf(tr, s);
        if (c != tapped && hasCard(set, c)) {
            candidate.push_back(c);
        }
    }
    if (candidate.size() == table.size() && isBigger(hand, candidate, table)) {
        return candidate;
    }
    return _emptyList;
}

// Tries three sources in turn: neighbours in the grouped layout, a swap inside the current
// selection, and last the tapped card with a partner of its rank. The first that beats the table
// is returned.
std::vector<int> AutoPickUpCards::nextTurn_pairs(int sortMode, const int& tapped,
                                                 const std::vector<int>& hand,
                                                 const std::vector<int>& table,
                                                 const std::vector<int>& selected) {
    if (hand.size() < 2 || !validTap(tapped, hand, table, selected)) {
        return _emptyList;
    }
    const int tr = rankOf(tapped);
    const std::size_t n = table.size();

    // Adjacent cards of the tapped rank in the grouped display.
    if (sortMode == 1) {
        // The hand is cut into separate twos in display order. Four adjacent cards of the rank are
        // tried as first with second, then third with fourth, never second with third, because the
        // run is cleared after a rejected pair. A card of another rank also clears it, so both
        // cards must stand side by side.
        std::vector<int> run;
        for (int c : hand) {
            if (!isCard(c) || rankOf(c) != tr) {
                run.clear();
                continue;
            }
            run.push_back(c);
            if (run.size() == 2) {
                // Selected cards of the tapped rank must all lie in this pair; otherwise the
                // proposal would drop one of them. Selected cards of other ranks do not count
                // against it.
                const bool holdsSelection = std::all_of(
                    selected.begin(), selected.end(),
                    [&](int s) { return !isCard(s) || rankOf(s) != tr || listContains(run, s); });
                if (holdsSelection && isBigger(hand, run, table)) {
                    return run;
                }
                run.clear();
            }
        }
    }

    const CardMask set = maskOfCards(hand);
    const int held = rankCounts(hand)[static_cast<std::size_t>(tr)];
    if (held <= 1) {
        return _emptyList;
    }

    // The tapped card takes a place in a selected pair that beats the table.
    if (selected.size() == n + 1) {
        std::vector<int> swapped = tappedIntoSelection(tapped, hand, table, selected);
        if (!swapped.empty()) {
            return swapped;
        }
    }

    // The tapped card and its partners of the same rank.
    std::vector<int> candidate{tapped};
    for (int k = 0; k < 4 && candidate.size() < n; ++k) {
        // With two cards of the rank there is a single partner, so either direction finds it. With
        // more, counting up from suit 0 takes the lowest: suits 0, 1 and 3 held and 3 tapped gives
        // 3 with 0.
        const int suit = held == 2 ? 3 - k : k;
        const int c = cardOf(tr, suit);
        if (suit != suitOf(tapped) && hasCard(set, c)) {
            candidate.push_back(c);
        }
    }
    if (candidate.size() == n && isBigger(hand, candidate, table)) {
        return candidate;
    }
    return _emptyList;
}

// Works through the numbered stages below and returns at the first success. A stage that fails
// falls through to the next, except that stage 4 is the last and answers with an empty list. The
// unnamed sort mode has no influence.
std::vector<int> AutoPickUpCards::nextTurn_straights(int, const int& tapped,
                                                     const std::vector<int>& hand,
                                                     const std::vector<int>& table,
                                                     const std::vector<int>& selected) {
    if (!validTap(tapped, hand, table, selected) || table.empty()) {
        return _emptyList;
    }
    const std::size_t n = table.size();
    const int tr = rankOf(tapped);

    // 1. The selection already beats the table.
    if (selected.size() == n && isBigger(hand, selected, table)) {
        return selected;
    }

    // 2. The gaps of the selection filled.
    if (selected.size() >= 2) {
        std::vector<int> sorted = selected;
        std::sort(sorted.begin(), sorted.end());
        const int lo = rankOf(sorted.front());
        const int hi = rankOf(sorted.back());
        // Filling works only if the outer selected ranks span exactly the table's length. With
        // five cards on the table and ranks 2 and 6 selected, 6 - 2 + 1 = 5, so ranks 3, 4 and 5
        // are filled. A rank missing from the hand, or selected twice, makes the count differ from
        // n and ends this stage.
        if (static_cast<std::size_t>(hi - lo + 1) == n) {
            const CardMask handSet = maskOfCards(hand);
            const RankCounts selectedCounts = rankCounts(selected);
            std::vector<int> result = sorted;
            for (int r = lo + 1; r < hi; ++r) {
                const int c = strongestOfRank(handSet, r);
                if (c >= 0 && selectedCounts[static_cast<std::size_t>(r)] == 0) {
                    result.push_back(c);
                }
            }
            if (result.size() == n && isBigger(hand, result, table)) {
                std::vector<int> fixed = fixStraight(result, selected, hand);
                // The fixed straight may have other cards, so it is compared again; if it no
                // longer wins, the unfixed result, which does, is returned.
                return isBigger(hand, fixed, table) ? fixed : result;
            }
        }
    }

    // 3. One card too many selected.
    if (selected.size() == n + 1) {
        std::vector<int> swapped = tappedIntoSelection(tapped, hand, table, selected);
        if (!swapped.empty()) {
            return swapped;
        }
        std::vector<int> sorted = selected;
        std::sort(sorted.begin(), sorted.end());
        // One end of the selection is dropped, and never the tapped card: if it is the lowest, the
        // highest card goes, otherwise the lowest goes.
        if (sorted.front() == tapped) {
            sorted.pop_back();
        } else {
            sorted.erase(sorted.begin());
        }
        if (isBigger(hand, sorted, table)) {
            return sorted;
        }
    }

    // 4. A straight built around the tapped card, on the hand without 2s.
    const std::vector<int> noPigs = withoutPigs(hand);
    if (noPigs.size() < n || tr > kAceRank || n == 0) {
        return _emptyList;
    }
    const RankCounts counts = rankCounts(noPigs);
    const CardMask set = maskOfCards(noPigs);
    int o = tr;
    // Widens o down and t up from the tapped rank until a rank is missing. With ranks 2, 3, 4 and
    // 6 held and 3 tapped, o is 2, t is 4 and the span is 3, too short for a table of four.
    while (o - 1 >= 0 && counts[static_cast<std::size_t>(o - 1)] > 0) {
        --o;
    }
    int t = tr;
    while (t + 1 <= kAceRank && counts[static_cast<std::size_t>(t + 1)] > 0) {
        ++t;
    }
    const std::size_t span = static_cast<std::size_t>(t - o + 1);
    if (span < n) {
        return _emptyList;
    }

    std::vector<int> candidate{tapped};
    auto add = [&](int r) {
        const int c = strongestOfRank(set, r);
        if (c >= 0) {
            candidate.push_back(c);
        }
    };
    auto finish = [&]() -> std::vector<int> {
        if (isBigger(hand, candidate, table)) {
            return fixAroundTapped(candidate, tapped, hand);
        }
        return _emptyList;
    };

    if (span == n) {
        for (int r = t; r >= o; --r) {
            if (r != tr) {
                add(r);
            }
        }
        return finish();
    }

    const int tableTop = *std::max_element(table.begin(), table.end());
    // The tapped card alone already tops the table, so the straight may grow downwards first.
    // Since the span is larger than n, the second pass can always complete it.
    if (tapped > tableTop) {
        int down = tr - 1;
        int up = tr + 1;
        // First pass: through ranks holding one card only.
        while (candidate.size() < n && down >= o && counts[static_cast<std::size_t>(down)] <= 1) {
            add(down--);
        }
        while (candidate.size() < n && up <= t && counts[static_cast<std::size_t>(up)] <= 1) {
            add(up++);
        }
        // Second pass: through every rank.
        while (candidate.size() < n && down >= o) {
            add(down--);
        }
        while (candidate.size() < n && up <= t) {
            add(up++);
        }
        return candidate.size() == n ? finish() : _emptyList;
    }

    // The tapped card cannot win by itself, so l becomes the nearest rank from it upwards whose
    // strongest card exceeds the table's top. The search ends at tr + n - 1, since a straight of n
    // cards holding the tapped rank reaches no higher.
    int l = -1;
    for (int r = tr; r <= tr + static_cast<int>(n) - 1 && r <= kAceRank; ++r) {
        if (r >= 0 && strongestOfRank(set, r) > tableTop) {
            l = r;
            break;
        }
    }
    if (l < 0) {
        return _emptyList;
    }
    // Ranks up to l come first because the winning card is there; then the straight grows down,
    // and only then above l. With n = 5, tr = 4, l = 6 and o = 3, the order is 5, 6, 3, 7.
    for (int r = tr + 1; r <= l && candidate.size() < n; ++r) {
        add(r);
    }
    for (int r = tr - 1; r >= o && candidate.size() < n; --r) {
        add(r);
    }
    for (int r = l + 1; r <= t && candidate.size() < n; ++r) {
        add(r);
    }
    return candidate.size() == n ? finish() : _emptyList;
}
