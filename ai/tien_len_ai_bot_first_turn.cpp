// Leading on an empty table: the lead ladder, the lowest-card lead, the at-risk test, the
// default lead order and the second-lowest pick of the classic rule.

#include <algorithm>

#include "ai/tien_len_ai_bot.h"
#include "rules/svr_card.h"

namespace {

using Groups = std::vector<std::vector<int>>;

}  // namespace

std::vector<int> TienLenAiBot::firstTurn(int rule, const AIMode& mode, const std::vector<int>& hand,
                                         const PlayerCardsList& playersAfter, bool mustContainMin,
                                         bool noPigOutside) {
    // The local shared pointer keeps the decomposition alive, because map is only a reference into
    // it and is read down to the last step.
    const auto decomposition = getSharedCombinations(hand);
    const CombinationMap& map = *decomposition;
    const int count = countCombinations(map);

    // This step stands before the ladder because the steps below pick a lead without looking at
    // mustContainMin.
    if (mustContainMin) {
        std::vector<int> candidate = ftGetMinCards(hand, map);
        if (isLegal(hand, candidate)) {
            return candidate;
        }
    }
    // The whole hand is one combination. It passes the same test as every other candidate, so a
    // hand that is no play is never led whole.
    if (count == 1 && isLegal(hand, hand)) {
        return hand;
    }
    {
        std::vector<int> candidate = ftMaybeFinal(hand, map, playersAfter);
        if (isLegal(hand, candidate)) {
            return candidate;
        }
    }
    if (count == 2 || count == 3) {
        std::vector<int> candidate =
            count == 2 ? ftOnly2CombinationsLeft(rule, hand, map, playersAfter)
                       : ftOnly3CombinationsLeft(rule, mode, hand, map, playersAfter, noPigOutside);
        if (isLegal(hand, candidate)) {
            return candidate;
        }
    }
    {
        std::vector<int> candidate = ftBaseOnAllNextTurns(rule, hand, map, playersAfter);
        if (isLegal(hand, candidate)) {
            return candidate;
        }
    }
    {
        std::vector<int> candidate = ftPlayIfAny(hand, map);
        if (isLegal(hand, candidate)) {
            return candidate;
        }
    }
    if (!hand.empty()) {
        // The result of getMinIndex is used as the card itself, not as a position in the hand,
        // here and in ftGetMinCards. The check for an empty hand must come before it.
        std::vector<int> lowest{SvrCard::getMinIndex(hand)};
        if (isLegal(hand, lowest)) {
            return lowest;
        }
    }
    return {};
}

// Returns the whole group of the decomposition that holds the lowest card, not that card alone.
// Small kinds and straights are searched before the bombs.
std::vector<int> TienLenAiBot::ftGetMinCards(const std::vector<int>& hand,
                                             const CombinationMap& map) {
    if (hand.empty()) {
        return {};
    }
    const int lowest = SvrCard::getMinIndex(hand);
    auto holdsLowest = [lowest](const std::vector<int>& combo) {
        return std::find(combo.begin(), combo.end(), lowest) != combo.end();
    };
    for (int key : {1, 2, 3, 4}) {
        for (const auto& combo : combinationsOfKey(map, key)) {
            if (holdsLowest(combo)) {
                return combo;
            }
        }
    }
    // A run of three pairs before a four of a kind, a four before a run of four pairs.
    for (const auto& combo : combinationsOfKey(map, 6)) {
        if (combo.size() != 8 && holdsLowest(combo)) {
            return combo;
        }
    }
    for (const auto& combo : combinationsOfKey(map, 5)) {
        if (holdsLowest(combo)) {
            return combo;
        }
    }
    for (const auto& combo : combinationsOfKey(map, 6)) {
        // The first pass over key 6 has already tried each group that is not eight cards long, so
        // a match here is a run of four pairs.
        if (combo.size() != 6 && holdsLowest(combo)) {
            return combo;
        }
    }
    return {};
}

// Looks for a hand where just one combination can be caught. The bot then leads one of the others
// and keeps the weak one for the end. With a single, a pair and a triple of which only the single
// can be caught, atRisk ends at 1, safe holds the other two and one of them is led.
std::vector<int> TienLenAiBot::ftMaybeFinal(const std::vector<int>& hand, const CombinationMap& map,
                                            const PlayerCardsList& playersAfter) {
    // Each player after the bot is decomposed once for all the combinations asked about.
    std::vector<std::shared_ptr<const CombinationMap>> opponents;
    opponents.reserve(playersAfter.size());
    for (const auto& player : playersAfter) {
        opponents.push_back(getSharedCombinations(player.second));
    }

    CombinationMap safe;
    for (int key = 1; key <= 6; ++key) {
        safe[key];
    }
    int atRisk = 0;
    for (int key = 1; key <= 6; ++key) {
        for (const auto& combo : combinationsOfKey(map, key)) {
            bool beaten = false;
            for (const auto& opponent : opponents) {
                if (hasCardToCatch(key, combo, *opponent)) {
                    beaten = true;
                    break;
                }
            }
            if (beaten) {
                ++atRisk;
                // Two combinations that can be caught already rule the plan out, so the remaining
                // ones need no test.
                if (atRisk >= 2) {
                    return {};
                }
            } else {
                safe[key].push_back(combo);
            }
        }
    }
    // A count of 0 also gives up the plan, which is the case when no player follows the bot. The
    // second test covers a hand whose only combination is the one at risk.
    if (atRisk != 1 || countCombinations(safe) == 0) {
        return {};
    }
    return ftPlayIfAny(hand, safe);
}

// Each step runs only when the ones before it found nothing, so plain cards go out first and the
// 2s and bombs stay in the hand as long as possible. With a single 2 and a four of a kind left,
// the 2 is led.
std::vector<int> TienLenAiBot::ftPlayIfAny(const std::vector<int>&, const CombinationMap& map) {
    std::vector<int> lead = getCombinationWithoutPigByListID(LOWEST_FIRST, map, {1, 2, 3, 4});
    if (!lead.empty()) {
        return lead;
    }
    lead = getCombinationContainPigByID(LOWEST_FIRST, map, 1);
    if (!lead.empty()) {
        return lead;
    }
    // Key 6 is asked for twice, with 6 here and with 8 after the four of a kind, the same order
    // that ftGetMinCards keeps for its runs.
    lead = getCombinationByID(LOWEST_FIRST, map, 6, 6);
    if (!lead.empty()) {
        return lead;
    }
    lead = getCombinationContainPigByID(LOWEST_FIRST, map, 2);
    if (!lead.empty()) {
        return lead;
    }
    lead = getCombinationByID(LOWEST_FIRST, map, 5, 0);
    if (!lead.empty()) {
        return lead;
    }
    lead = getCombinationByID(LOWEST_FIRST, map, 6, 8);
    if (!lead.empty()) {
        return lead;
    }
    return getCombinationContainPigByID(LOWEST_FIRST, map, 3);
}

std::vector<int> TienLenAiBot::ftGetCombinationForRuleClassic(const CombinationMap& map,
                                                              const int& type, int n) {
    Groups list = getAllCombinationsByID(map, type, 0);
    // The second test keeps list[1] valid even when n is 0 or 1.
    if (static_cast<int>(list.size()) < n || list.size() < 2) {
        return {};
    }
    // The list is the method's own copy, so sorting it leaves the decomposition in its order. From
    // three singles 4, 7 and 9 the pick is the 7.
    SvrCard::sortAsc(list);
    return list[1];
}
