#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ai/combination_map.h"
#include "ai/player_cards_list.h"
#include "rules/tien_len_game_rule_helper.h"

// The bots' pass counter, shared by all bots of the process: the answering strategy counts it up
// when a bot passes and sets it back to 0 when a bot plays. Cleared by TienLenAiBot::resetData.
extern int s_countPassTurn;

// A candidate answer of a mode branch of the answering strategy. mayHoldPigs is true only when
// the branch found the cards with its plain steps; only then may a play of 2s be held back.
// Empty cards: no candidate.
struct NextTurnChoice {
    bool mayHoldPigs = false;
    std::vector<int> cards;
};

// One hold-back rule for plays made of 2s: in a round of mode players, a bot holding num 2s
// whose candidate holds play 2s plays them with a chance of percent (in percent) while every
// player after it still has at least limit cards. A member missing from the rule text reads -1.
struct BotRandomPlayPigRule {
    int mode = -1;
    int num = -1;
    int play = -1;
    int percent = -1;
    int limit = -1;

    bool operator==(const BotRandomPlayPigRule&) const = default;
};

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

    // The same decomposition, shared instead of copied: a hand asked again (its cards in any
    // order) gets the very object of its first asking while it stays among the last
    // kSharedDecompositions distinct hands of the calling thread. The bots ask about the same
    // hands again and again (their own while they pass, the opponents' at every lead), and a
    // decomposition costs far more than a look-up; the answer is always what getCombinations
    // gives. Never null.
    static std::shared_ptr<const CombinationMap> getSharedCombinations(
        const std::vector<int>& hand);
    static constexpr std::size_t kSharedDecompositions = 32;

    // The clusters of a card list: the cards of every maximal run of three or more present
    // ranks from the 3 to the ace, highest cluster first.
    static std::vector<std::vector<int>> splitGroup(const std::vector<int>& cards);

    // The number of combinations in all keys.
    static int countCombinations(const CombinationMap& map);

    // ---- Decision entry --------------------------------------------------------------------

    // The cards the bot plays now, a subset of hand; empty is a pass. table is empty when the
    // bot leads. players is the number of players in the round, read only when playersAfter is
    // empty; allPlayers is not read; only the 2s of playedCards are counted. An empty hand, or
    // table cards that form no combination, are answered with a pass.
    static std::vector<int> getCardToPlay(const std::vector<int>& hand,
                                          const std::vector<int>& table,
                                          const PlayerCardsList& playersAfter, bool mustContainMin,
                                          int players, int rule, const PlayerCardsList& allPlayers,
                                          const std::vector<int>& playedCards);

    // ---- Leading on an empty table ---------------------------------------------------------

    // The lead: a non-empty combination of the hand (strongest first, not empty).
    static std::vector<int> firstTurn(int rule, const AIMode& mode, const std::vector<int>& hand,
                                      const PlayerCardsList& playersAfter, bool mustContainMin,
                                      bool noPigOutside);
    // The first combination of the map holding the hand's lowest card.
    static std::vector<int> ftGetMinCards(const std::vector<int>& hand, const CombinationMap& map);
    // When exactly one combination of the map can be beaten by a player after the bot: the
    // default lead among the others; otherwise empty.
    static std::vector<int> ftMaybeFinal(const std::vector<int>& hand, const CombinationMap& map,
                                         const PlayerCardsList& playersAfter);
    // The default lead of a map: the lowest 2-free play, then 2s and bombs from the lowest.
    static std::vector<int> ftPlayIfAny(const std::vector<int>& hand, const CombinationMap& map);
    // The second lowest combination of the type when the map holds at least n of it.
    static std::vector<int> ftGetCombinationForRuleClassic(const CombinationMap& map,
                                                           const int& type, int n);
    // End games of a hand of two and of three combinations.
    static std::vector<int> ftOnly2CombinationsLeft(int rule, const std::vector<int>& hand,
                                                    const CombinationMap& map,
                                                    const PlayerCardsList& players);
    static std::vector<int> ftOnly3CombinationsLeft(int rule, const AIMode& mode,
                                                    const std::vector<int>& hand,
                                                    const CombinationMap& map,
                                                    const PlayerCardsList& players,
                                                    bool noPigOutside);

    // Leads against players after the bot holding one to three cards: the cascade of the
    // distinct short counts ("1", "2", "3", "1_2", "1_3", "2_3", "1_2_3"); empty when no player
    // after the bot holds 1 to 3 cards.
    static std::vector<int> ftBaseOnAllNextTurns(int rule, const std::vector<int>& hand,
                                                 const CombinationMap& map,
                                                 const PlayerCardsList& players);
    static std::vector<int> ftBaseOnAllNextTurnsOnly1CardLeft(int rule,
                                                              const std::vector<int>& hand,
                                                              const CombinationMap& map,
                                                              const PlayerCardsList& players);
    static std::vector<int> ftBaseOnAllNextTurnsOnly2CardsLeft(int rule,
                                                               const std::vector<int>& hand,
                                                               const CombinationMap& map,
                                                               const PlayerCardsList& players);
    static std::vector<int> ftBaseOnAllNextTurnsOnly3CardsLeft(int rule,
                                                               const std::vector<int>& hand,
                                                               const CombinationMap& map,
                                                               const PlayerCardsList& players);
    static std::vector<int> ftBaseOnAllNextTurnsOnly1and2CardsLeft(int rule,
                                                                   const std::vector<int>& hand,
                                                                   const CombinationMap& map);
    static std::vector<int> ftBaseOnAllNextTurnsOnly1and3CardsLeft(int rule,
                                                                   const std::vector<int>& hand,
                                                                   const CombinationMap& map);
    static std::vector<int> ftBaseOnAllNextTurnsOnly2and3CardsLeft(int rule,
                                                                   const std::vector<int>& hand,
                                                                   const CombinationMap& map);
    static std::vector<int> ftBaseOnAllNextTurnsOnly1and2and3CardsLeft(int rule,
                                                                       const std::vector<int>& hand,
                                                                       const CombinationMap& map);

    // ---- Answering a table -----------------------------------------------------------------

    // The answer to the table: a play of the hand that beats it, or empty for a pass. Keeps the
    // pass counter.
    static std::vector<int> nextTurn(int rule, const AIMode& mode, const std::vector<int>& hand,
                                     const TLCombineInfo& table,
                                     const PlayerCardsList& playersAfter);
    // A pass; a counted pass first adds 1 to the pass counter.
    static std::vector<int> passTurn(bool counted);
    static NextTurnChoice ntBuildResult(bool mayHoldPigs, const std::vector<int>& cards);
    // The pass counter is above 1, 2 or 3 in a round of 2, 3 or 4 players.
    static bool isSoManyPassTurn(const AIMode& mode);
    // Key 6 holds exactly n runs of pairs (any length); key 5 exactly n fours; key 6 exactly n
    // runs of four pairs.
    static bool hasStraightPair(const CombinationMap& map, int n);
    static bool hasFourOfAKind(const CombinationMap& map, int n);
    static bool hasFourStraightPair(const CombinationMap& map, int n);

    // The mode branches: the candidate answer of a round of 2, 3 or 4 players. The leading int
    // is not read.
    static NextTurnChoice nextTurn1vs1(int unused, const std::vector<int>& hand,
                                       const CombinationMap& map, const TLCombineInfo& table,
                                       const PlayerCardsList& players);
    static NextTurnChoice nextTurn1vs2(int unused, const std::vector<int>& hand,
                                       const CombinationMap& map, const TLCombineInfo& table,
                                       const PlayerCardsList& players);
    static NextTurnChoice nextTurn1vs3(int unused, const std::vector<int>& hand,
                                       const CombinationMap& map, const TLCombineInfo& table,
                                       const PlayerCardsList& players);
    // An answer taken out of a larger combination of the map; empty when none beats the table.
    static std::vector<int> splitCombination(const std::vector<int>& hand,
                                             const CombinationMap& map, const TLCombineInfo& table,
                                             int tableSize, int tableTop,
                                             int firstPlayerCombinations);
    // A high three of a kind (or a pair of 2s) broken to answer a single or a pair.
    static std::vector<int> ntSplitSpecialCards(const std::vector<int>& hand,
                                                const TLCombineInfo& table);

    // The finishing answer of a hand of exactly two combinations; empty: no decision.
    static std::vector<int> ntOnly2CombinationsLeft(int rule, const std::vector<int>& hand,
                                                    const CombinationMap& map,
                                                    const TLCombineInfo& table,
                                                    const PlayerCardsList& players);
    // Key 3 holds exactly one three of a kind, of three 2s.
    static bool onePigThreeOfAKind(const CombinationMap& map);
    // Key 1 holds exactly one single.
    static bool oneHighCard(const CombinationMap& map);
    // The list holds the 2 of hearts (card 51).
    static bool containTwoHearts(const std::vector<int>& cards);
    // The combination of the table's own type that beats it, in the given order.
    static std::vector<int> ntGetCombinationByIDGreaterThan(const AIFlag& flag,
                                                            const std::vector<int>& hand,
                                                            const CombinationMap& map,
                                                            const TLCombineInfo& table);

    // ---- Deal re-ordering and the hold-back rules of 2s --------------------------------------

    // The bots' dealt hands: a copy, or (with the chance of the remote number
    // "bot_sort_deal_card", default 80) each sorted strongest first and ordered by highest card,
    // lowest first; with three hands the last two are then swapped with a chance of 21 in 100.
    // Works on the hands given; count is not trusted.
    static std::vector<std::vector<int>> sortDealCardForBot(
        int count, const std::vector<std::vector<int>>& hands);
    // True when a percent draw is at most p (p + 1 chances in 100).
    static bool randomByPercent(int p);
    // Appends the rules of the rule text (remote "function_bot_random_play_pig", else the asset
    // file "bot_random_play_pig.json") to _listBotRandomPlayPig.
    static void getDataJsonRandomPlayPig();

    // The hold-back rules, in text order, loaded on first need; and the rule text as fetched.
    static std::vector<BotRandomPlayPigRule> _listBotRandomPlayPig;
    static std::string _jsonDataBotRandomPlayPig;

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
