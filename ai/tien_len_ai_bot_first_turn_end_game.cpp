// Leading with two or three combinations left: make sure the last two plays both get through,
// and choose between a 2 and a bomb by the opponents' cards and the table's rule.

#include <cstdlib>

#include "ai/ai_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

using Groups = std::vector<std::vector<int>>;
using Bot = TienLenAiBot;

bool allAt(const PlayerCardsList& players, int k) {
    return Bot::onlyCardLeftInAllTurns(players, k, Bot::EQUAL);
}

bool anyAt(const PlayerCardsList& players, int k) {
    return Bot::onlyCardLeftInAnyTurn(players, k, Bot::EQUAL);
}

// Two combinations of one small kind (k cards each, type k): the higher when every player
// after the bot holds exactly k cards, or (first-out rules) some player does, or when the higher
// is the highest of its kind in the room (for singles only while every player holds at most 4
// cards); otherwise the lower.
std::vector<int> twoOfAKind(int rule, const CombinationMap& map, int k,
                            const PlayerCardsList& players) {
    const Groups& list = combinationsOfKey(map, k);
    std::vector<int> higher = Bot::getCombination(Bot::HIGHEST_FIRST, list);
    if (allAt(players, k)) {
        return higher;
    }
    if (rule != 0 && anyAt(players, k)) {
        return higher;
    }
    const bool countsAllow = k != 1 || Bot::onlyCardLeftInAllTurns(players, 4, Bot::LESS_EQUAL);
    if (countsAllow && Bot::isHighestCombinationInRoom(k, higher, players)) {
        return higher;
    }
    return Bot::getCombination(Bot::LOWEST_FIRST, list);
}

// The choice between a combination of 2s (count 1 or 2 cards) and a bomb.
std::vector<int> pigsOrBomb(int rule, const std::vector<int>& pigs, int count,
                            const std::vector<int>& bomb, const PlayerCardsList& players) {
    if (allAt(players, count)) {
        return bomb;
    }
    if (Bot::isHighestCombinationInRoom(count, pigs, players)) {
        return pigs;
    }
    if (rule == 0) {
        return pigs;
    }
    if (anyAt(players, count)) {
        return bomb;
    }
    return pigs;
}

// The two straights of key 4 as one: when the hand's ranks from its highest to its lowest card
// are all present and the hand holds one card more than that many ranks, one card per rank, the
// highest suit of each; otherwise empty.
std::vector<int> longStraightOfHand(const std::vector<int>& hand) {
    if (!isExactCardList(hand)) {
        return {};
    }
    std::vector<int> run = aicards::strongestRunFromTop(hand);
    if (run.empty() || rankOf(run.back()) != rankOf(hand.back()) || run.size() + 1 != hand.size()) {
        return {};
    }
    return run;
}

}  // namespace

std::vector<int> TienLenAiBot::ftOnly2CombinationsLeft(int rule, const std::vector<int>& hand,
                                                       const CombinationMap& map,
                                                       const PlayerCardsList& players) {
    // 1. A combination longer than every player after the bot can hold.
    if (!players.empty()) {
        for (int key = 1; key <= 6; ++key) {
            for (const auto& combo : combinationsOfKey(map, key)) {
                if (isHighestSizeCardAllNextTurns(combo, players)) {
                    return combo;
                }
            }
        }
    }
    // 2. A straight ending in the ace of hearts.
    for (const auto& straight : combinationsOfKey(map, 4)) {
        if (containAceHearts(straight)) {
            return straight;
        }
    }
    const Groups& triples = combinationsOfKey(map, 3);
    if (!triples.empty()) {
        // 3. Three 2s.
        std::vector<int> pigs = getCombinationContainPigByID(HIGHEST_FIRST, map, 3);
        if (!pigs.empty()) {
            return pigs;
        }
        // 4. Three aces.
        for (const auto& triple : triples) {
            if (!triple.empty() && rankOf(triple.front()) == kAceRank) {
                return triple;
            }
        }
    }
    // 5. A pair of 2s.
    if (!combinationsOfKey(map, 2).empty()) {
        std::vector<int> pair = getCombinationContainPigByID(HIGHEST_FIRST, map, 2);
        if (isTwoPig(pair)) {
            return pair;
        }
    }
    // 6 to 8. Two singles, two pairs, two triples.
    for (int k = 1; k <= 3; ++k) {
        if (hasCombine(map, k, 2)) {
            return twoOfAKind(rule, map, k, players);
        }
    }
    // 9. Two straights.
    if (hasStraight(map, 2)) {
        std::vector<int> whole = longStraightOfHand(hand);
        if (!whole.empty() && isHighestSizeCardAllNextTurns(whole, players)) {
            return whole;
        }
        const Groups& straights = combinationsOfKey(map, 4);
        const std::vector<int>& first = straights[0];
        const std::vector<int>& second = straights[1];
        if (first.empty() || second.empty()) {
            return {};
        }
        const int firstTop = rankOf(first.front());
        const int secondTop = rankOf(second.front());
        if (std::abs(firstTop - secondTop) >= 3) {
            return firstTop > secondTop ? first : second;
        }
        if (first.size() != second.size()) {
            return first.size() > second.size() ? first : second;
        }
        return getCombination(LOWEST_FIRST, straights);
    }
    // 10. A 2 against a bomb.
    const Groups& singles = combinationsOfKey(map, 1);
    const Groups& pairs = combinationsOfKey(map, 2);
    const Groups& fours = combinationsOfKey(map, 5);
    const Groups& runs = combinationsOfKey(map, 6);
    if (onePigHighCard(map) && (oneThreeStraightPair(map) || oneFourStraightPair(map))) {
        return pigsOrBomb(rule, singles[0], 1, runs[0], players);
    }
    if (onePigHighCard(map) && fours.size() == 1) {
        return pigsOrBomb(rule, singles[0], 1, fours[0], players);
    }
    if (onePigPair(map) && oneThreeStraightPair(map)) {
        if (allAt(players, 2) || !isHighestCombinationInRoom(2, pairs[0], players)) {
            return runs[0];
        }
        return pairs[0];
    }
    if (onePigPair(map) && fours.size() == 1) {
        return pigsOrBomb(rule, pairs[0], 2, fours[0], players);
    }
    if (oneThreeStraightPair(map) && fours.size() == 1) {
        return runs[0];
    }
    if (fours.size() == 2) {
        return fours[1];
    }
    return {};
}

std::vector<int> TienLenAiBot::ftOnly3CombinationsLeft(int, const AIMode& mode,
                                                       const std::vector<int>&,
                                                       const CombinationMap& map,
                                                       const PlayerCardsList& players,
                                                       bool noPigOutside) {
    const Groups& singles = combinationsOfKey(map, 1);
    if ((singles.size() == 2 || singles.size() == 3) && isOnePig(singles[0]) &&
        (mode == ONE_VS_ONE || noPigOutside) && onlyCardLeftInAllTurns(players, 1, GREATER)) {
        return getCombinationWithoutPigByID(LOWEST_FIRST, map, 1);
    }
    const Groups& pairs = combinationsOfKey(map, 2);
    if (pairs.size() == 2 || pairs.size() == 3) {
        if (isTwoPig(pairs[0]) && onlyCardLeftInAllTurns(players, 2, GREATER)) {
            return getCombinationWithoutPigByID(LOWEST_FIRST, map, 2);
        }
        return {};
    }
    return {};
}
