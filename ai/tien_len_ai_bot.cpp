// The bot toolbox: legality, getters over a decomposition and the shared predicates.

#include "ai/tien_len_ai_bot.h"

#include <algorithm>
#include <cstddef>

#include "rules/card_mask.h"
#include "rules/svr_card.h"

using namespace cardmask;

// A single counter for the whole program, not a member of a bot, so resetData clears it for all
// bots at once.
int s_countPassTurn = 0;

namespace {

using Groups = std::vector<std::vector<int>>;

// Orders a copy of the list by the flag; false for a flag outside 0..2. Empty combinations are
// dropped first: they are never picked, and ordering by first card needs one.
bool orderByFlag(const TienLenAiBot::AIFlag& flag, Groups& list) {
    // The list is changed in place, so callers hand over a copy or a list they built themselves.
    // Empty combinations are gone even when the flag is then refused.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::vector<int>& c) { return c.empty(); }),
               list.end());
    switch (static_cast<int>(flag)) {
        case TienLenAiBot::LOWEST_FIRST:
            // Combinations are held strongest first, so front() is the top card and the order goes
            // by top cards, whatever the length: a straight topped by a 9 comes before a pair of
            // 10s. The stable sort keeps the given order for combinations with the same top card.
            std::stable_sort(list.begin(), list.end(),
                             [](const std::vector<int>& a, const std::vector<int>& b) {
                                 return a.front() < b.front();
                             });
            return true;
        case TienLenAiBot::HIGHEST_FIRST:
            std::stable_sort(list.begin(), list.end(),
                             [](const std::vector<int>& a, const std::vector<int>& b) {
                                 return a.front() > b.front();
                             });
            return true;
        case TienLenAiBot::RANDOM:
            SvrCard::shuffleCards(list);
            return true;
        default:
            return false;
    }
}

// Gives a pointer into the map, valid only as long as the map lives and keeps that key. An absent
// key gives null rather than an exception or a new entry.
const Groups* keyList(const CombinationMap& map, int key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::size_t keySize(const CombinationMap& map, int key) {
    const Groups* list = keyList(map, key);
    return list == nullptr ? 0 : list->size();
}

bool compareCount(std::size_t n, int a, const TienLenAiBot::AIComparison& comparison) {
    // Compared as unsigned numbers: a negative threshold is larger than any count.
    const std::size_t threshold = static_cast<std::size_t>(a);
    // With a = -1 the threshold becomes the largest size_t, so LESS holds for every real count and
    // GREATER for none. A comparison outside the listed values is false, never an error.
    switch (static_cast<int>(comparison)) {
        case TienLenAiBot::EQUAL:
            return n == threshold;
        case TienLenAiBot::NOT_EQUAL:
            return n != threshold;
        case TienLenAiBot::LESS:
            return n < threshold;
        case TienLenAiBot::LESS_EQUAL:
            return n <= threshold;
        case TienLenAiBot::GREATER:
            return n > threshold;
        case TienLenAiBot::GREATER_EQUAL:
            return n >= threshold;
        default:
            return false;
    }
}

}  // namespace

// ---- Match engine services ------------------------------------------------------------------

bool TienLenAiBot::shouldFastSkipTurn(const std::vector<int>& hand,
                                      const TLCombineInfo& tableInfo) {
    if (tableInfo.cards.empty()) {
        return false;
    }
    // Must stand before the size test: a hand of four or five cards is smaller than this run of
    // six but can still hold a four of a kind, which is an answer to three pairs.
    if (tableInfo.type == 6 && tableInfo.cards.size() == 6) {
        return false;
    }
    // With the run of three pairs handled, fewer cards than the table means a pass: four cards,
    // for instance, cannot answer a straight of five.
    if (hand.size() < tableInfo.cards.size()) {
        return true;
    }
    // No straight can top one that ends in the ace of hearts, because 2s take no part in
    // straights.
    if (tableInfo.type == 4 && containAceHearts(tableInfo.cards)) {
        return true;
    }
    if (tableInfo.type == 3 && isThreePig(tableInfo.cards)) {
        return true;
    }
    return false;
}

void TienLenAiBot::resetData() {
    s_countPassTurn = 0;
}

// ---- Legality ---------------------------------------------------------------------------------

bool TienLenAiBot::isLegal(const std::vector<int>& hand, const std::vector<int>& cards, bool) {
    // Three conditions in turn: there are cards, the hand may play them, and they form a
    // recognised combination, for which a negative type means none. The unnamed flag is accepted
    // but changes nothing.
    if (cards.empty()) {
        return false;
    }
    if (!TienLenGameRuleHelper::isPlayCardLegal(hand, cards)) {
        return false;
    }
    return TienLenGameRuleHelper::getHighestTienLenCombination(cards).type >= 0;
}

bool TienLenAiBot::isGreaterThan(const std::vector<int>& hand, const std::vector<int>& cards,
                                 const TLCombineInfo& tableInfo, bool flag) {
    // Illegal cards are turned down before any comparison. Only HIGHER counts as a win, so every
    // other outcome of the comparison, a tie included, is false.
    if (!isLegal(hand, cards, flag)) {
        return false;
    }
    const TLCombineInfo info = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
    return TienLenGameRuleHelper::compareHandCombine(info, tableInfo) == CompareResult::HIGHER;
}

bool TienLenAiBot::isGreaterThan(const std::vector<int>& hand, const std::vector<int>& cards,
                                 const std::vector<int>& tableCards, bool flag) {
    // Recognises the table cards on every call. Code that tests many combinations against one
    // table does better to recognise it once and use the other overload, as
    // getCombinationGreaterThan does.
    return isGreaterThan(hand, cards,
                         TienLenGameRuleHelper::getHighestTienLenCombination(tableCards), flag);
}

// ---- Getters ----------------------------------------------------------------------------------

std::vector<int> TienLenAiBot::getCombination(const AIFlag& flag, const Groups& list) {
    if (list.empty()) {
        return {};
    }
    Groups ordered = list;
    // The second empty test is needed because ordering removes empty combinations: a list made up
    // of nothing else passes the first test and would leave front() without an element.
    if (!orderByFlag(flag, ordered) || ordered.empty()) {
        return {};
    }
    return ordered.front();
}

std::vector<int> TienLenAiBot::getCombinationGreaterThan(const AIFlag& flag,
                                                         const std::vector<int>& hand,
                                                         const Groups& list,
                                                         const TLCombineInfo& tableInfo) {
    if (list.empty()) {
        return {};
    }
    Groups ordered = list;
    if (!orderByFlag(flag, ordered)) {
        return {};
    }
    // The flag sets the order of trial and the first winner is returned. For pairs of 5s, 9s and
    // jacks against a pair of 7s, LOWEST_FIRST gives the 9s and HIGHEST_FIRST the jacks, so
    // LOWEST_FIRST spends the weakest top card that wins.
    for (const auto& combo : ordered) {
        if (isGreaterThan(hand, combo, tableInfo)) {
            return combo;
        }
    }
    return {};
}

Groups TienLenAiBot::getAllCombinationsByID(const CombinationMap& map, int type, int size) {
    const Groups* list = keyList(map, type);
    Groups out;
    if (list == nullptr) {
        return out;
    }
    // The size counts only for type 6, and only as 6 or 8. Any other value, such as 0 or 10,
    // switches the filter off and returns runs of every length; for other types it is ignored.
    const bool bySize = type == 6 && (size == 6 || size == 8);
    for (const auto& combo : *list) {
        if (combo.empty()) {
            continue;
        }
        if (bySize && static_cast<int>(combo.size()) != size) {
            continue;
        }
        out.push_back(combo);
    }
    return out;
}

std::vector<int> TienLenAiBot::getCombinationByID(const AIFlag& flag, const CombinationMap& map,
                                                  int type, int size) {
    return getCombination(flag, getAllCombinationsByID(map, type, size));
}

std::vector<int> TienLenAiBot::getCombinationByIDGreaterThan(const AIFlag& flag,
                                                             const std::vector<int>& hand,
                                                             const CombinationMap& map, int type,
                                                             const TLCombineInfo& tableInfo,
                                                             int size) {
    // Filters by type and size first, then lets the flag and the table choose among what is left,
    // so a run of the wrong length is never returned even if it would win.
    return getCombinationGreaterThan(flag, hand, getAllCombinationsByID(map, type, size),
                                     tableInfo);
}

Groups TienLenAiBot::getAllCombinationsContainPigByID(const CombinationMap& map, int type) {
    Groups out;
    // Answers only for singles, pairs and threes of a kind. A four of a kind made of 2s is not
    // reported here: type 5 gives an empty list.
    if (type < 1 || type > 3) {
        return out;
    }
    const Groups* list = keyList(map, type);
    if (list == nullptr) {
        return out;
    }
    for (const auto& combo : *list) {
        if (containPig(combo)) {
            out.push_back(combo);
        }
    }
    return out;
}

std::vector<int> TienLenAiBot::getCombinationContainPigByID(const AIFlag& flag,
                                                            const CombinationMap& map, int type) {
    return getCombination(flag, getAllCombinationsContainPigByID(map, type));
}

Groups TienLenAiBot::getAllCombinationsWithoutPigByID(const CombinationMap& map, int type) {
    Groups out;
    const Groups* list = keyList(map, type);
    if (list == nullptr) {
        return out;
    }
    // The filter covers the same three types as the search for 2s above. For the others every
    // non-empty combination passes, so four 2s under type 5 stay in the answer despite the
    // method's name.
    const bool filter = type >= 1 && type <= 3;
    for (const auto& combo : *list) {
        if (combo.empty() || (filter && containPig(combo))) {
            continue;
        }
        out.push_back(combo);
    }
    return out;
}

std::vector<int> TienLenAiBot::getCombinationWithoutPigByID(const AIFlag& flag,
                                                            const CombinationMap& map, int type) {
    return getCombination(flag, getAllCombinationsWithoutPigByID(map, type));
}

std::vector<int> TienLenAiBot::getCombinationWithoutPigByListID(const AIFlag& flag,
                                                                const CombinationMap& map,
                                                                const std::vector<int>& types) {
    // Picks in two rounds: one combination per type, then one among those picks by the same flag.
    // With LOWEST_FIRST, a lowest single 8 and a lowest pair of 5s give the pair. With RANDOM the
    // draw is first inside each type and then between the types, so a type with many combinations
    // enters the second round only once.
    Groups answers;
    for (int type : types) {
        std::vector<int> combo = getCombinationWithoutPigByID(flag, map, type);
        if (!combo.empty()) {
            answers.push_back(std::move(combo));
        }
    }
    if (answers.empty()) {
        return {};
    }
    if (!orderByFlag(flag, answers) || answers.empty()) {
        return {};
    }
    return answers.front();
}

std::vector<int> TienLenAiBot::getCombinationThreeStraightPair(const AIFlag& flag,
                                                               const CombinationMap& map) {
    // The first 6 is the type, a run of pairs; the second is the number of cards, three pairs.
    return getCombinationByID(flag, map, 6, 6);
}

std::vector<int> TienLenAiBot::getCombinationFourOfAKind(const AIFlag& flag,
                                                         const CombinationMap& map) {
    // Size 0 asks for no length filter, which type 5 would ignore anyway.
    return getCombinationByID(flag, map, 5, 0);
}

std::vector<int> TienLenAiBot::getCombinationFourStraightPair(const AIFlag& flag,
                                                              const CombinationMap& map) {
    return getCombinationByID(flag, map, 6, 8);
}

std::vector<int> TienLenAiBot::getCombinationThreeStraightPairGreaterThan(
    const AIFlag& flag, const std::vector<int>& hand, const CombinationMap& map,
    const TLCombineInfo& tableInfo) {
    return getCombinationByIDGreaterThan(flag, hand, map, 6, tableInfo, 6);
}

std::vector<int> TienLenAiBot::getCombinationFourOfAKindGreaterThan(
    const AIFlag& flag, const std::vector<int>& hand, const CombinationMap& map,
    const TLCombineInfo& tableInfo) {
    return getCombinationByIDGreaterThan(flag, hand, map, 5, tableInfo, 0);
}

std::vector<int> TienLenAiBot::getCombinationFourStraightPairGreaterThan(
    const AIFlag& flag, const std::vector<int>& hand, const CombinationMap& map,
    const TLCombineInfo& tableInfo) {
    // Eight cards are four pairs. Longer runs are filtered out here, even one that would beat the
    // table.
    return getCombinationByIDGreaterThan(flag, hand, map, 6, tableInfo, 8);
}

// ---- Predicates on a type or a card ---------------------------------------------------------

bool TienLenAiBot::isHighCard(int type) {
    return type == 1;
}
bool TienLenAiBot::isPair(int type) {
    return type == 2;
}
bool TienLenAiBot::isThreeOfAKind(int type) {
    return type == 3;
}
bool TienLenAiBot::isStraight(int type) {
    return type == 4;
}
bool TienLenAiBot::isFourOfAKind(int type) {
    return type == 5;
}
// Type 6 alone does not say how long the run is, so the card count is needed too. A run of five
// pairs, 10 cards, is neither of these two kinds.
bool TienLenAiBot::isThreeStraightPair(int type, int cardCount) {
    return type == 6 && cardCount == 6;
}
bool TienLenAiBot::isFourStraightPair(int type, int cardCount) {
    return type == 6 && cardCount == 8;
}
bool TienLenAiBot::isPig(int card) {
    return isTwo(card);
}
bool TienLenAiBot::isRuleClassic(int rule) {
    return rule == 0;
}

// ---- Predicates on a recognised combination ---------------------------------------------------

bool TienLenAiBot::isHighCard(const TLCombineInfo& info) {
    return info.type == 1;
}
bool TienLenAiBot::isPair(const TLCombineInfo& info) {
    return info.type == 2;
}
bool TienLenAiBot::isThreeOfAKind(const TLCombineInfo& info) {
    return info.type == 3;
}
bool TienLenAiBot::isStraight(const TLCombineInfo& info) {
    return info.type == 4;
}
bool TienLenAiBot::isFourOfAKind(const TLCombineInfo& info) {
    return info.type == 5;
}
bool TienLenAiBot::isThreeStraightPair(const TLCombineInfo& info) {
    return info.type == 6 && info.cards.size() == 6;
}
bool TienLenAiBot::isFourStraightPair(const TLCombineInfo& info) {
    return info.type == 6 && info.cards.size() == 8;
}
bool TienLenAiBot::isCombine(const TLCombineInfo& info, int type) {
    return info.type == type;
}
// Both the type and the cards are tested, so a recognised single that is not a 2 fails. The checks
// for a pair and for three 2s work the same way.
bool TienLenAiBot::isPigHighCard(const TLCombineInfo& info) {
    return info.type == 1 && isOnePig(info.cards);
}
bool TienLenAiBot::isPigPair(const TLCombineInfo& info) {
    return info.type == 2 && isTwoPig(info.cards);
}
bool TienLenAiBot::isPigThreeOfAKind(const TLCombineInfo& info) {
    return info.type == 3 && isThreePig(info.cards);
}

// ---- Predicates on a card list ----------------------------------------------------------------

bool TienLenAiBot::isOnePig(const std::vector<int>& cards) {
    return cards.size() == 1 && isPig(cards[0]);
}
// The size test makes this mean exactly two 2s and nothing else: three 2s, or two 2s with another
// card, are false.
bool TienLenAiBot::isTwoPig(const std::vector<int>& cards) {
    return cards.size() == 2 && countPig(cards) == 2;
}
bool TienLenAiBot::isThreePig(const std::vector<int>& cards) {
    return cards.size() == 3 && countPig(cards) == 3;
}
bool TienLenAiBot::containPig(const std::vector<int>& cards) {
    return countPig(cards) > 0;
}
// The base of the tests for 2s in lists. It counts entries, so a card listed twice counts twice.
int TienLenAiBot::countPig(const std::vector<int>& cards) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), isPig));
}
bool TienLenAiBot::containAceHearts(const std::vector<int>& cards) {
    return listContains(cards, 47);
}
// True when hand and played cards together account for all four 2s, so no other player can hold
// one. The two lists must not share a 2: one counted in both could reach 4 too early, or push the
// sum past 4 and make the answer false.
bool TienLenAiBot::zeroPig(const std::vector<int>& hand, const std::vector<int>& played) {
    return countPig(hand) + countPig(played) == 4;
}

// ---- Predicates on the shape of a decomposition -----------------------------------------------

bool TienLenAiBot::oneCombine(const CombinationMap& map, int type) {
    // Means exactly one combination of the type; an absent key and an empty list both count as
    // none.
    return keySize(map, type) == 1;
}
bool TienLenAiBot::onePair(const CombinationMap& map) {
    return oneCombine(map, 2);
}
bool TienLenAiBot::oneThreeOfAKind(const CombinationMap& map) {
    return oneCombine(map, 3);
}
bool TienLenAiBot::oneStraight(const CombinationMap& map) {
    return oneCombine(map, 4);
}
bool TienLenAiBot::oneFourOfAKind(const CombinationMap& map) {
    return oneCombine(map, 5);
}
bool TienLenAiBot::onePigHighCard(const CombinationMap& map) {
    const Groups* list = keyList(map, 1);
    // The list must hold a single entry, and that entry must be a 2. A hand with a lone 2 and
    // another loose card is therefore false. The size test also protects front() from an empty
    // list.
    return list != nullptr && list->size() == 1 && isOnePig(list->front());
}
bool TienLenAiBot::onePigPair(const CombinationMap& map) {
    const Groups* list = keyList(map, 2);
    return list != nullptr && list->size() == 1 && isTwoPig(list->front());
}
bool TienLenAiBot::oneThreeStraightPair(const CombinationMap& map) {
    const Groups* list = keyList(map, 6);
    // Requires one run of pairs in all, and that run to have three pairs. A second run of any
    // length makes this false, whereas hasThreeStraightPair counts just the runs of six cards:
    // with one run of 6 and one of 8, this is false and hasThreeStraightPair with n = 1 is true.
    return list != nullptr && list->size() == 1 && list->front().size() == 6;
}
bool TienLenAiBot::oneFourStraightPair(const CombinationMap& map) {
    const Groups* list = keyList(map, 6);
    return list != nullptr && list->size() == 1 && list->front().size() == 8;
}
bool TienLenAiBot::hasCombine(const CombinationMap& map, int type, int n) {
    const Groups* list = keyList(map, type);
    // The count must equal n, not merely reach it. For n = 0 an absent key is still false, while a
    // key with an empty list is true. The comparison is signed, so a negative n never matches,
    // unlike the thresholds in compareCount.
    return list != nullptr && static_cast<long>(list->size()) == n;
}
bool TienLenAiBot::hasHighCard(const CombinationMap& map, int n) {
    return hasCombine(map, 1, n);
}
bool TienLenAiBot::hasPair(const CombinationMap& map, int n) {
    return hasCombine(map, 2, n);
}
bool TienLenAiBot::hasThreeOfAKind(const CombinationMap& map, int n) {
    return hasCombine(map, 3, n);
}
bool TienLenAiBot::hasStraight(const CombinationMap& map, int n) {
    return hasCombine(map, 4, n);
}
bool TienLenAiBot::hasThreeStraightPair(const CombinationMap& map, int n) {
    const Groups* list = keyList(map, 6);
    if (list == nullptr) {
        return false;
    }
    const long runs = std::count_if(list->begin(), list->end(),
                                    [](const std::vector<int>& c) { return c.size() == 6; });
    return runs == n;
}

// ---- Predicates on the players after the bot --------------------------------------------------

bool TienLenAiBot::onlyCardLeftInAllTurns(const PlayerCardsList& players, int a,
                                          const AIComparison& comparison) {
    // Without this test an empty player list would pass the loop and count as true. For a = 1 with
    // EQUAL and players holding 1 and 3 cards, this method is false and onlyCardLeftInAnyTurn is
    // true.
    if (players.empty()) {
        return false;
    }
    for (const auto& player : players) {
        if (!compareCount(player.second.size(), a, comparison)) {
            return false;
        }
    }
    return true;
}

bool TienLenAiBot::onlyCardLeftInAnyTurn(const PlayerCardsList& players, int a,
                                         const AIComparison& comparison) {
    // One matching player is enough; with no players the loop does not run and the answer is
    // false.
    for (const auto& player : players) {
        if (compareCount(player.second.size(), a, comparison)) {
            return true;
        }
    }
    return false;
}

bool TienLenAiBot::isHighestSizeCardAllNextTurns(const std::vector<int>& hand,
                                                 const PlayerCardsList& players) {
    if (players.empty()) {
        return false;
    }
    for (const auto& player : players) {
        // The hand must be strictly larger than each other hand, so a single player with the same
        // number of cards makes the answer false.
        if (player.second.size() >= hand.size()) {
            return false;
        }
    }
    return true;
}

TLCombineInfo TienLenAiBot::getHighestCombinationInRoom(int type, const std::vector<int>& cards,
                                                        const PlayerCardsList& players) {
    // The cards serve only for this empty test; they do not enter the pool, which is built from
    // the other players alone. Type -1 marks that there is no combination.
    if (cards.empty()) {
        return TLCombineInfo{-1, 0, {}};
    }
    std::vector<int> pool;
    for (const auto& player : players) {
        for (int c : player.second) {
            if (isCard(c)) {
                pool.push_back(c);
            }
        }
    }
    // The players' cards are pooled as if they were one hand, so the result is an upper bound: its
    // cards may be spread over several players. They are passed on strongest first.
    std::sort(pool.begin(), pool.end(), std::greater<int>());
    return TienLenGameRuleHelper::getHighestPossibleCombinationInRoom(type, pool);
}

bool TienLenAiBot::isHighestCombinationInRoom(int type, const std::vector<int>& cards,
                                              const PlayerCardsList& players) {
    if (cards.empty()) {
        return false;
    }
    const TLCombineInfo best = getHighestCombinationInRoom(type, cards, players);
    // A negative type means that the pooled cards gave no combination to compare with, so the
    // cards stand as highest without any legality test.
    if (best.type < 0) {
        return true;
    }
    // The cards act as their own hand, since the real hand is not a parameter. Only a strict win
    // counts.
    return isGreaterThan(cards, cards, best);
}
