#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ai/player_cards_list.h"
#include "match/played_turn.h"
#include "match/svr_bot_data.h"
#include "rules/tl_combine_info.h"

// The match engine's stateless helpers: the deck and the plain deal, the favour draw, the first
// player, the bot's move, the place-money table and the penalties for cards left, the instant-win
// money, the chop tests and values, and the text of the force-quit record. Cards are
// TienLenCardIndex values.
class SvrTienLenHelper {
  public:
    SvrTienLenHelper() = delete;

    // ---- Deck and deal -------------------------------------------------------------------------

    // The 52 cards shuffled: ten passes, each swapping every position k (0..50) with the one j
    // places further on, j drawn uniformly in 0..51 - k from the engine's shared random engine.
    // The C library generator is then seeded with the current time in whole seconds, which fixes
    // the sequence the bots' rand() draws follow afterwards.
    static std::vector<int> initAllCardIndexes();
    // One plain deal of 13 cards to each of `players` hands (at most 4): a fresh shuffled deck,
    // thirteen rounds in which every hand in turn takes the card at the back of the deck; each
    // hand sorted ascending. The table's match count is not read.
    static std::vector<std::vector<int>> simpleTienLenDealCardFree(int players,
                                                                   int tableMatchCount);
    // The favour draw: p = base - count * base / limit and r uniform in [0, 1), both in single
    // precision; true when p >= r.
    static bool shouldSwitchHandCards(int count, float base, float limit);
    // The position of the hand whose lowest card is the lowest of all (the first on a tie); -1
    // when every hand is empty.
    static int getFirstToPlaySlotIndex(const std::vector<std::vector<int>>& hands);
    // Whether the cards hold the lowest card of the hand (false for an empty hand).
    static bool isPlayCardsContainMinCard(const std::vector<int>& cards,
                                          const std::vector<int>& hand);

    // ---- Bot turn ------------------------------------------------------------------------------

    // The cards bot `botId` plays now, empty for a pass: the bot AI's answer for the bot's hand,
    // the table (nothing when the bot leads, else the last play of the history), the players after
    // it, whether the play must hold the lowest card, the number of players, the rule, all players
    // and the cards played so far in the match (each once, in order of appearance).
    static std::vector<int> playBotPlayCard(const std::vector<PlayedTurn>& tableHistory,
                                            const std::vector<SvrBotData>& bots, int botId,
                                            bool lead, bool firstPlay,
                                            const PlayerCardsList& playersAfter, int players,
                                            int rule, const PlayerCardsList& allPlayers);
    // Every card of the history, each once, in order of appearance.
    static std::vector<int> getPlayedCards(const std::vector<PlayedTurn>& tableHistory);

    // ---- Settlement ----------------------------------------------------------------------------

    // The place ratios in bets, first place first, one per player; empty for a player count other
    // than 2 to 4, a rule other than 0 to 2, or a banned count beyond the rule's table.
    static std::vector<int> getDefaultMoneyRatio(int playerCount, int rule, int bannedCount);
    // Each ratio times the bet.
    static std::vector<double> getDefaultRewardMoney(int playerCount, double bet, int rule,
                                                     int bannedCount);

    // A penalty item: the signed money and the cards it is about.
    using PenaltyItems = std::vector<std::pair<double, std::vector<int>>>;
    // One item listing every 2 of the hand in hand order: -bet per black 2, -2 bets per red 2.
    static PenaltyItems getJailedTwoPenalty(const std::vector<int>& hand, double bet);
    // One item per run of more than three pairs of the hand: -5 bets each.
    static PenaltyItems getJailedFourStraightPairPenalty(const std::vector<int>& hand, double bet);
    // One item per four of a kind: -4 bets each.
    static PenaltyItems getJailedFourOfAKindPenalty(const std::vector<int>& hand, double bet);
    // One item per run of at most three pairs: -3 bets each.
    static PenaltyItems getJailedThreeStraightPairPenalty(const std::vector<int>& hand, double bet);

    // What each loser of an instant win pays: 2 bets.
    static double getInstanceWinRewardMoney(double bet);

    // ---- Chops ---------------------------------------------------------------------------------

    // A single 2; a pair of 2s; a four of a kind or a run of pairs (the plays that can chop).
    static bool isSingleTwo(const TLCombineInfo& combine);
    static bool isPairTwo(const TLCombineInfo& combine);
    static bool isBombableCombine(const TLCombineInfo& combine);
    // Any play a chop is about: a single 2, a pair of 2s, a four of a kind or a run of pairs.
    static bool shouldAddToBombingList(const TLCombineInfo& combine);
    // The value of a chopped play: a black 2 one bet, a red 2 two, a pair of 2s the sum of its 2s,
    // a four four bets, a run of three pairs two bets, of four or more pairs four; 0 otherwise.
    static double getBombingMoney(const TLCombineInfo& combine, double bet);
    // The value of every play of the chain except its first (the winner's own).
    static double getTotalBombingMoney(const std::vector<PlayedTurn>& chain, double bet);

    // ---- Force-quit record ---------------------------------------------------------------------

    // The force-quit record of the running match (SavedMatchRecord) as compact text.
    static std::string getSaveMatchJson(int cityId, double bet, int rule);
};
