#pragma once

#include <vector>

#include "ai/combination_map.h"
#include "ai/player_cards_list.h"
#include "rules/tien_len_game_rule_helper.h"

// The bots' pass counter, shared by all bots of the process: the answering strategy counts it up
// when a bot passes and sets it back to 0 when a bot plays. Cleared by TienLenAiBot::resetData.
extern int s_countPassTurn;

// What a computer player plays, and the toolbox its strategies are written in: the hand
// decomposition, predicates on cards, combinations, decompositions and opponents, the getters
// that pick one combination out of a decomposition, and the catching plays. All static; cards
// are TienLenCardIndex values, hands and combinations strongest first.
class TienLenAiBot {
  public:
    // The number of players in the round.
    enum AIMode : int { ONE_VS_ONE = 2, ONE_VS_TWO = 3, ONE_VS_THREE = 4 };

    // The pick order of the getters; any other value makes every getter answer nothing.
    enum AIFlag : int { LOWEST_FIRST = 0, HIGHEST_FIRST = 1, RANDOM = 2 };

    // How a player's card count n is compared with a threshold a; any other value is false.
    enum AIComparison : int {
        EQUAL = 0,          // n == a
        NOT_EQUAL = 1,      // n != a
        LESS = 2,           // n < a
        LESS_EQUAL = 3,     // n <= a
        GREATER = 4,        // n > a
        GREATER_EQUAL = 5,  // n >= a
    };

    // ---- Hand decomposition ---------------------------------------------------------------

    // The partition of the hand into singles, pairs, threes of a kind, straights, fours of a
    // kind and runs of pairs: keys 1 to 6 always present, every card in exactly one
    // combination. A hand holding a value that is no card, or a card twice, gives keys 1 to 6
    // all empty.
    static CombinationMap getCombinations(const std::vector<int>& hand);

    // The clusters of a card list: the cards of every maximal run of three or more present
    // ranks from the 3 to the ace, highest cluster first.
    static std::vector<std::vector<int>> splitGroup(const std::vector<int>& cards);

    // The number of combinations in all keys.
    static int countCombinations(const CombinationMap& map);

    // ---- Match engine services -------------------------------------------------------------

    // True when the hand certainly cannot answer the table.
    static bool shouldFastSkipTurn(const std::vector<int>& hand, const TLCombineInfo& tableInfo);

    // Sets the pass counter back to 0 (at every match start).
    static void resetData();

    // ---- Legality --------------------------------------------------------------------------

    // cards is not empty, every card is in the hand, and the cards form a combination.
    static bool isLegal(const std::vector<int>& hand, const std::vector<int>& cards,
                        bool flag = true);
    // isLegal, and the cards' combination beats the table.
    static bool isGreaterThan(const std::vector<int>& hand, const std::vector<int>& cards,
                              const TLCombineInfo& tableInfo, bool flag = true);
    static bool isGreaterThan(const std::vector<int>& hand, const std::vector<int>& cards,
                              const std::vector<int>& tableCards, bool flag = true);

    // ---- Getters over a decomposition ------------------------------------------------------

    static std::vector<int> getCombination(const AIFlag& flag,
                                           const std::vector<std::vector<int>>& list);
    static std::vector<int> getCombinationGreaterThan(const AIFlag& flag,
                                                      const std::vector<int>& hand,
                                                      const std::vector<std::vector<int>>& list,
                                                      const TLCombineInfo& tableInfo);

    static std::vector<std::vector<int>> getAllCombinationsByID(const CombinationMap& map, int type,
                                                                int size);
    static std::vector<int> getCombinationByID(const AIFlag& flag, const CombinationMap& map,
                                               int type, int size);
    static std::vector<int> getCombinationByIDGreaterThan(const AIFlag& flag,
                                                          const std::vector<int>& hand,
                                                          const CombinationMap& map, int type,
                                                          const TLCombineInfo& tableInfo, int size);
    static std::vector<std::vector<int>> getAllCombinationsContainPigByID(const CombinationMap& map,
                                                                          int type);
    static std::vector<int> getCombinationContainPigByID(const AIFlag& flag,
                                                         const CombinationMap& map, int type);
    static std::vector<std::vector<int>> getAllCombinationsWithoutPigByID(const CombinationMap& map,
                                                                          int type);
    static std::vector<int> getCombinationWithoutPigByID(const AIFlag& flag,
                                                         const CombinationMap& map, int type);
    static std::vector<int> getCombinationWithoutPigByListID(const AIFlag& flag,
                                                             const CombinationMap& map,
                                                             const std::vector<int>& types);

    static std::vector<int> getCombinationThreeStraightPair(const AIFlag& flag,
                                                            const CombinationMap& map);
    static std::vector<int> getCombinationFourOfAKind(const AIFlag& flag,
                                                      const CombinationMap& map);
    static std::vector<int> getCombinationFourStraightPair(const AIFlag& flag,
                                                           const CombinationMap& map);
    static std::vector<int> getCombinationThreeStraightPairGreaterThan(
        const AIFlag& flag, const std::vector<int>& hand, const CombinationMap& map,
        const TLCombineInfo& tableInfo);
    static std::vector<int> getCombinationFourOfAKindGreaterThan(const AIFlag& flag,
                                                                 const std::vector<int>& hand,
                                                                 const CombinationMap& map,
                                                                 const TLCombineInfo& tableInfo);
    static std::vector<int> getCombinationFourStraightPairGreaterThan(
        const AIFlag& flag, const std::vector<int>& hand, const CombinationMap& map,
        const TLCombineInfo& tableInfo);

    // ---- Predicates on a combination type or a card ----------------------------------------

    static bool isHighCard(int type);
    static bool isPair(int type);
    static bool isThreeOfAKind(int type);
    static bool isStraight(int type);
    static bool isFourOfAKind(int type);
    static bool isThreeStraightPair(int type, int cardCount);
    static bool isFourStraightPair(int type, int cardCount);
    static bool isPig(int card);
    static bool isRuleClassic(int rule);

    // ---- Predicates on a recognised combination --------------------------------------------

    static bool isHighCard(const TLCombineInfo& info);
    static bool isPair(const TLCombineInfo& info);
    static bool isThreeOfAKind(const TLCombineInfo& info);
    static bool isStraight(const TLCombineInfo& info);
    static bool isFourOfAKind(const TLCombineInfo& info);
    static bool isThreeStraightPair(const TLCombineInfo& info);
    static bool isFourStraightPair(const TLCombineInfo& info);
    static bool isCombine(const TLCombineInfo& info, int type);
    static bool isPigHighCard(const TLCombineInfo& info);
    static bool isPigPair(const TLCombineInfo& info);
    static bool isPigThreeOfAKind(const TLCombineInfo& info);

    // ---- Predicates on a card list ---------------------------------------------------------

    static bool isOnePig(const std::vector<int>& cards);
    static bool isTwoPig(const std::vector<int>& cards);
    static bool isThreePig(const std::vector<int>& cards);
    static bool containPig(const std::vector<int>& cards);
    static int countPig(const std::vector<int>& cards);
    static bool containAceHearts(const std::vector<int>& cards);
    static bool zeroPig(const std::vector<int>& hand, const std::vector<int>& played);

    // ---- Predicates on the shape of a decomposition (false for an absent key) --------------

    static bool oneCombine(const CombinationMap& map, int type);
    static bool onePair(const CombinationMap& map);
    static bool oneThreeOfAKind(const CombinationMap& map);
    static bool oneStraight(const CombinationMap& map);
    static bool oneFourOfAKind(const CombinationMap& map);
    static bool onePigHighCard(const CombinationMap& map);
    static bool onePigPair(const CombinationMap& map);
    static bool oneThreeStraightPair(const CombinationMap& map);
    static bool oneFourStraightPair(const CombinationMap& map);
    static bool hasCombine(const CombinationMap& map, int type, int n);
    static bool hasHighCard(const CombinationMap& map, int n);
    static bool hasPair(const CombinationMap& map, int n);
    static bool hasThreeOfAKind(const CombinationMap& map, int n);
    static bool hasStraight(const CombinationMap& map, int n);
    static bool hasThreeStraightPair(const CombinationMap& map, int n);

    // ---- Predicates on the players after the bot -------------------------------------------

    static bool onlyCardLeftInAllTurns(const PlayerCardsList& players, int a,
                                       const AIComparison& comparison);
    static bool onlyCardLeftInAnyTurn(const PlayerCardsList& players, int a,
                                      const AIComparison& comparison);
    static bool isHighestSizeCardAllNextTurns(const std::vector<int>& hand,
                                              const PlayerCardsList& players);
    static bool isHighestCombinationInRoom(int type, const std::vector<int>& cards,
                                           const PlayerCardsList& players);
    static TLCombineInfo getHighestCombinationInRoom(int type, const std::vector<int>& cards,
                                                     const PlayerCardsList& players);

    // ---- Catching plays --------------------------------------------------------------------

    // The weakest (highest = false) or strongest (highest = true) cards of the list of the
    // table's shape (single, pair, three, straight, four) able to beat it; empty when none.
    // The list is strongest first; a list holding a value that is no card, or a card twice,
    // gives nothing.
    static std::vector<int> findCardsToCatch(const TLCombineInfo& table,
                                             const std::vector<int>& cards, bool highest);
    // n cards of one rank whose top card beats the table's top card, the rank's highest suits.
    static std::vector<int> findSameRankCardsToCatch(const TLCombineInfo& table,
                                                     const std::vector<int>& cards, bool highest,
                                                     int n);
    // The bomb of the decomposition that chops a 2, a pair of 2s or a bomb; empty when none.
    static std::vector<int> catchSpecialCombination(const TLCombineInfo& table,
                                                    const std::vector<int>& hand,
                                                    const CombinationMap& map);
    // True when an opponent with this decomposition is judged able to beat the combination.
    static bool hasCardToCatch(int type, const std::vector<int>& cards,
                               const CombinationMap& opponent);
};
