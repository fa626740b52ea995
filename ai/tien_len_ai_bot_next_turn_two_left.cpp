// Answering with two combinations left: which of the two to play now, or part of one, so that
// the other can finish the hand next.

#include "ai/ai_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

using Bot = TienLenAiBot;
using Groups = std::vector<std::vector<int>>;

// The straight of one card per rank, highest suit, from the hand's highest rank down to the
// first rank it lacks, when the hand holds exactly one card more; otherwise empty.
std::vector<int> wholeRunOfHand(const std::vector<int>& hand) {
    if (!isExactCardList(hand)) {
        return {};
    }
    std::vector<int> run = aicards::strongestRunFromTop(hand);
    // Two straights that share one rank fit this test. For 9-8-7 and 7-6-5 the run 9-8-7-6-5 has
    // five cards and the hand six, so playing the run leaves a single 7.
    if (run.empty() || run.size() + 1 != hand.size()) {
        return {};
    }
    return run;
}

}  // namespace

// The steps go from plays nobody can answer, through the top plays of the table's type, to rules
// for each mix of two kinds. An empty result is not yet a pass, because nextTurn then goes on to
// its mode branch.
std::vector<int> TienLenAiBot::ntOnly2CombinationsLeft(int rule, const std::vector<int>& hand,
                                                       const CombinationMap& map,
                                                       const TLCombineInfo& table,
                                                       const PlayerCardsList& players) {
    auto beats = [&](const std::vector<int>& cards) { return isGreaterThan(hand, cards, table); };
    auto allAt = [&](int k) { return onlyCardLeftInAllTurns(players, k, EQUAL); };
    auto anyAt = [&](int k) { return onlyCardLeftInAnyTurn(players, k, EQUAL); };
    // With players on 1 and 5 cards, urgentAt(1) is false under rule 0, which needs all of them at
    // 1, and true under the other rules, where one such player is enough.
    auto urgentAt = [&](int k) { return allAt(k) || (rule != 0 && anyAt(k)); };
    auto highestInRoom = [&](int type, const std::vector<int>& cards) {
        return isHighestCombinationInRoom(type, cards, players);
    };

    // 1. Too big for anybody to answer.
    if (!players.empty()) {
        for (int key = 1; key <= 6; ++key) {
            for (const auto& combo : combinationsOfKey(map, key)) {
                // Being too long for the opponents is not enough when answering, so the
                // combination must also beat what lies on the table.
                if (isHighestSizeCardAllNextTurns(combo, players) && beats(combo)) {
                    return combo;
                }
            }
        }
    }

    // 2. Top plays of the table's type.
    if (table.type == 4) {
        for (const auto& straight : combinationsOfKey(map, 4)) {
            if (containAceHearts(straight) && beats(straight)) {
                return straight;
            }
        }
    } else if (table.type == 3) {
        const Groups& triples = combinationsOfKey(map, 3);
        if (!triples.empty()) {
            std::vector<int> pigs = getCombinationContainPigByID(HIGHEST_FIRST, map, 3);
            if (beats(pigs)) {
                return pigs;
            }
            for (const auto& triple : triples) {
                if (!triple.empty() && rankOf(triple.front()) == kAceRank && beats(triple)) {
                    return triple;
                }
            }
        }
    } else if (table.type == 2) {
        if (!combinationsOfKey(map, 2).empty()) {
            std::vector<int> pigs = getCombinationContainPigByID(HIGHEST_FIRST, map, 2);
            // Any pair of 2s will not do here. It needs the 2 of hearts, so that no other pair
            // ranks above it.
            if (containTwoHearts(pigs) && beats(pigs)) {
                return pigs;
            }
        }
    }

    // 3. Two singles, two pairs or two threes.
    for (int k = 1; k <= 3; ++k) {
        // The hand has just two combinations when nextTurn calls this, so at most one k can match
        // and the loop returns on that match.
        if (!hasCombine(map, k, 2)) {
            continue;
        }
        const Groups& kind = combinationsOfKey(map, k);
        std::vector<int> strongest = getCombinationGreaterThan(HIGHEST_FIRST, hand, kind, table);
        // An opponent with exactly k cards might go out on an answer of this kind, so the stronger
        // of the two is used at once.
        if (urgentAt(k)) {
            return strongest;
        }
        // If nobody can beat the stronger one, playing it should win the lead, and the other
        // combination then finishes the hand.
        if (highestInRoom(k, strongest)) {
            return strongest;
        }
        // Without that pressure the weaker one that still beats the table goes first and the
        // stronger one is kept for the end.
        return getCombinationGreaterThan(LOWEST_FIRST, hand, kind, table);
    }

    // 4. Two straights.
    if (hasStraight(map, 2)) {
        std::vector<int> whole = wholeRunOfHand(hand);
        if (!whole.empty() && isHighestSizeCardAllNextTurns(whole, players) && beats(whole)) {
            return whole;
        }
        const Groups& straights = combinationsOfKey(map, 4);
        const std::vector<int>& first = straights[0];
        const std::vector<int>& second = straights[1];
        if (!first.empty() && !second.empty()) {
            const int firstTop = rankOf(first.front());
            const int secondTop = rankOf(second.front());
            const std::vector<int>* pick = nullptr;
            // Tops at least three ranks apart let the higher straight go first. Closer tops leave
            // the choice to length: with top ranks 10 and 9 and sizes 5 and 3, the straight of
            // five is picked. Equal sizes leave pick null.
            if (firstTop - secondTop >= 3) {
                pick = &first;
            } else if (secondTop - firstTop >= 3) {
                pick = &second;
            } else if (first.size() != second.size()) {
                pick = first.size() > second.size() ? &first : &second;
            }
            if (pick != nullptr && beats(*pick)) {
                return *pick;
            }
        }
        // Reached when there is no pick or the pick does not beat the table, so the other straight
        // still gets its chance.
        return getCombinationGreaterThan(LOWEST_FIRST, hand, straights, table);
    }

    // 5. Mixed kinds.
    const Groups& singles = combinationsOfKey(map, 1);
    const Groups& pairs = combinationsOfKey(map, 2);
    const Groups& triples = combinationsOfKey(map, 3);
    const Groups& fours = combinationsOfKey(map, 5);
    const Groups& runs = combinationsOfKey(map, 6);
    if (onePigHighCard(map) && oneThreeStraightPair(map)) {
        // When a player on one card could go out over a single, the bomb is preferred to the 2 if
        // it beats the table.
        if (urgentAt(1) && beats(runs[0])) {
            return runs[0];
        }
        if (beats(singles[0])) {
            return singles[0];
        }
        return {};
    }
    if (onePigHighCard(map) && fours.size() == 1) {
        const std::vector<int>& pig = singles[0];
        const std::vector<int>& four = fours[0];
        if (allAt(1) && beats(four)) {
            return four;
        }
        // This test stands between the two bomb cases on purpose of order: a 2 that nobody can top
        // is played before a single opponent on one card can call for the four. Only when all of
        // them hold one card does the four come first.
        if (highestInRoom(1, pig) && beats(pig)) {
            return pig;
        }
        if (rule != 0 && anyAt(1) && beats(four)) {
            return four;
        }
        if (beats(pig)) {
            return pig;
        }
        return {};
    }
    if (onePigPair(map)) {
        const std::vector<int>& pair = pairs[0];
        if (beats(pair)) {
            return pair;
        }
        if (singles.size() == 1) {
            // With a single 2 beside the pair of 2s this method makes no choice and leaves the
            // answer to the mode branch.
            if (isOnePig(singles[0])) {
                return {};
            }
            const std::vector<int> higher{pair[0]};
            if ((urgentAt(1) && beats(higher)) || (highestInRoom(2, higher) && beats(higher))) {
                return higher;
            }
            // Outside the cases above the weaker 2 is tried, which keeps the stronger one in the
            // hand.
            const std::vector<int> lower{pair[1]};
            if (beats(lower)) {
                return lower;
            }
            return {};
        }
        if (oneThreeStraightPair(map)) {
            if (urgentAt(2) && beats(runs[0])) {
                return runs[0];
            }
            if (beats(runs[0])) {
                return runs[0];
            }
            return {};
        }
        if (fours.size() == 1) {
            // The four is spent only under pressure from an opponent on two cards. Otherwise the
            // empty result hands the decision to the mode branch.
            if (urgentAt(2) && beats(fours[0])) {
                return fours[0];
            }
            return {};
        }
        return {};
    }
    if (onePigThreeOfAKind(map)) {
        const std::vector<int>& three = triples[0];
        if (beats(three)) {
            return three;
        }
        // Against a pair the two lower 2s are enough and the strongest stays for later. Against a
        // single it is the strongest 2 that goes, leaving the other two as a pair.
        if (table.type == 2) {
            const std::vector<int> lower{three[1], three[2]};
            if (beats(lower)) {
                return lower;
            }
        } else if (table.type == 1) {
            const std::vector<int> highest{three[0]};
            if (beats(highest)) {
                return highest;
            }
        }
        return {};
    }
    if (oneThreeStraightPair(map) && fours.size() == 1) {
        // Only the run of pairs is offered here, so the four of a kind stays in the hand.
        if (beats(runs[0])) {
            return runs[0];
        }
        return {};
    }
    if (fours.size() == 2) {
        // The weaker four that beats the table is used, so a stronger one remains as the last
        // play.
        return getCombinationByIDGreaterThan(LOWEST_FIRST, hand, map, 5, table, 0);
    }
    // Mixes not named above, such as a plain single with a plain pair, are left to the mode
    // branch.
    return {};
}

bool TienLenAiBot::onePigThreeOfAKind(const CombinationMap& map) {
    const Groups& triples = combinationsOfKey(map, 3);
    // The size test comes first, so front() is read only when a triple exists.
    return triples.size() == 1 && isThreePig(triples.front());
}

bool TienLenAiBot::oneHighCard(const CombinationMap& map) {
    return hasHighCard(map, 1);
}

bool TienLenAiBot::containTwoHearts(const std::vector<int>& cards) {
    return listContains(cards, 51);
}

std::vector<int> TienLenAiBot::ntGetCombinationByIDGreaterThan(const AIFlag& flag,
                                                               const std::vector<int>& hand,
                                                               const CombinationMap& map,
                                                               const TLCombineInfo& table) {
    // The table's type doubles as the key of the decomposition, in the same call that runBranch
    // makes for its weakest answer.
    return getCombinationByIDGreaterThan(flag, hand, map, table.type, table, 0);
}
