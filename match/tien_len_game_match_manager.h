#pragma once

#include <string>
#include <vector>

#include "ai/player_cards_list.h"
#include "core/message_handler.h"
#include "engine/node.h"
#include "match/played_turn.h"
#include "match/svr_bot_data.h"
#include "match/tien_len_reward.h"
#include "server/game_match_bundle.h"
#include "server/match_engine_port.h"

namespace eng {
class Action;
}

// The match engine: the matches of the one table the user has joined, from the join through the
// deal, the turns of the user and the bots, chops, instant wins, the settlement and the jackpot
// rounds, to leaving the table. The screens drive it only through the requests start (100),
// ready (101), quit (102) and play (104); it answers with pushed messages.
//
// It has no loop of its own: it advances inside its bus callback and inside timed actions (a
// delay followed by a call). Those actions run on the engine itself, which is never in a scene
// but enters itself when it is created, so they run whichever scene is showing and go away with
// the engine. Only the next-turn action carries the tag kNextTurnActionTag.
//
// A process-wide singleton: the offline server's join handler creates it (getInstance) and hands
// it the table (joinGame); leaving the table (endGame) ends it, and the next join creates a new
// one. The engine is released when the frame's pool is drained, after the dispatch that asked
// for it has returned, so it never frees itself under its own call-back. Engine thread only.
class TienLenGameMatchManager : public eng::Node, public MatchEnginePort {
  public:
    enum State : int { CREATED = 0, JOINED = 1, PLAYING = 2, RESULT = 3 };

    static constexpr int kNextTurnActionTag = 9999;
    // The least money the user needs to start a match on a table other than the jackpot table.
    static constexpr double kMinimumMoneyToStart = 1000.0;
    // A deal is repeated while it would give somebody too strong a hand; after this many rounds
    // the last deal is kept.
    static constexpr int kMaxDealRounds = 1000;

    // ---- Lifetime and the server's seam ----------------------------------------------------

    // The engine, created on first use (which also zeroes the server's per-table counters).
    static TienLenGameMatchManager* getInstance();
    static bool hasInstance();
    // Drops the singleton's reference (application shutdown).
    static void destroyInstance();

    ~TienLenGameMatchManager() override;
    bool init() override;

    GameMatchBundle* getBundle() override { return &bundle; }
    // Copies the table and subscribes the engine to the requests the catalogue has it hear (34,
    // 100, 101, 102 and 104).
    void joinGame(const GameMatchBundle& bundle) override;
    State getState() const { return state; }

    // The bus callback of the subscribed ids.
    void onMessage(MessageID id, const MessageDocument& request);

    // ---- Match start, reset and leaving the table ------------------------------------------

    void startNewMatch();
    void onResetData();
    // The user leaves the table: unsubscribed, actions stopped, the bet charged when a match is
    // running (and its force-quit record deleted), reply 103, the singleton dropped.
    void endGame();
    void onPrepareMatch();
    void sendMatchInfo(float multiplier);
    // Unsubscribes and stops every action of the engine.
    void clean();

    // ---- Bots at the table -----------------------------------------------------------------

    void onBotData();
    std::vector<std::string> getCurrentAvatarChecked(int except) const;
    const SvrBotData& getBotData(int id) const;
    void sendBotData(const std::vector<int>& ids);

    // ---- Dealing ---------------------------------------------------------------------------

    void onDealCard();
    std::vector<std::vector<int>> simpleTienLenDealCard();
    bool isDealCardsAgain(int tableMatch, const std::vector<std::vector<int>>& hands, int count,
                          bool firstMatch, int lastInstantWin) const;
    void initPlayOrder(const std::vector<std::vector<int>>& hands);
    void sendCardToPlayer(const std::vector<int>& hand, int instantWinType, int);

    // ---- Force-quit record -----------------------------------------------------------------

    void saveMatch();
    static void deleteSavedMatch();

    // ---- Turn loop -------------------------------------------------------------------------

    void onMatchLoop();
    void onPlayCardOnTable(const PlayedTurn& turn);
    void onStartTurn();
    void onBotWin(int botId);
    void onUserWin();
    // Appends the player to the finishing order (the first finisher also feeds the jackpot
    // streak on the jackpot table); no message.
    void onPlayerWin(int slot);
    void checkBanned();
    // The lead test: the player leads a new round.
    bool isAllSkip(int slot) const;
    bool shouldEndGame() const;
    bool isPlayerWon(int slot) const;
    bool isBanned(int slot) const;
    int getBombFlagForClient() const;
    void sendHistory(const std::vector<PlayedTurn>& history);
    void sendStartTurnRequest(bool canPass, bool hasCardToPlay);
    void sendEndTurnRequest(int result);
    void sendBotDoneStatus(int botId, int winOrderIndex);
    void sendOnUserWinResult(int winOrderIndex);
    void sendClearTable();
    void sendBotBanned(int botId);
    void sendMainUserBanned();

    // ---- The user's plays ------------------------------------------------------------------

    void onReceiveUserPlayCard(const MessageDocument& request);
    void sendUserPlayCardResponse(int result, const std::vector<int>& hand,
                                  const std::vector<int>& played, int type, int count,
                                  bool bombFlag);

    // ---- Bot turns -------------------------------------------------------------------------

    void onStartBotTurn(int botId, float thinkTime);
    void onBotPlayCard(int botId);
    PlayerCardsList getListPlayerCards() const;
    PlayerCardsList getListPlayerCardsAfter(int position) const;
    std::vector<int> getListPlayerAfter(int position) const;
    void sendBotBeginTurn(int botId);
    void sendBotPlayCard(int botId, const std::vector<int>& cards, const std::vector<int>& hand,
                         int type, int count, bool bombFlag);

    // ---- Results and payouts ---------------------------------------------------------------

    void onResult();
    void sendResult(const std::vector<TienLenReward>& userRewards,
                    const std::vector<std::vector<TienLenReward>>& botRewards, bool instantWin);
    static std::vector<TienLenReward> parseReward(
        const std::vector<std::pair<double, std::vector<int>>>& items, int type);
    void calculateRewardForPlayerAndRelatedPlayer(
        int place, std::vector<std::vector<TienLenReward>>& botRewards,
        std::vector<TienLenReward>& userRewards);
    void applyReward(int place, std::vector<std::vector<TienLenReward>>& botRewards,
                     std::vector<TienLenReward>& userRewards,
                     const std::vector<TienLenReward>& entries);
    static void removePlayedCardFromHand(std::vector<int>& hand, const std::vector<int>& cards);
    void calculateMoneyAfterRewardForUser(const std::vector<TienLenReward>& entries);
    double calculateMoneyAfterRewardForBot(const std::vector<TienLenReward>& entries, int botId);
    void calculateMoneyAfterRewardForPlayer(const std::vector<TienLenReward>& entries, int slot);

    // ---- Instant wins ----------------------------------------------------------------------

    void onInstanceWin();

    // ---- Chop settlement -------------------------------------------------------------------

    void onCalculateBombingReward();
    void onPushBombingData(const std::vector<PlayedTurn>& history);
    void sendBombCalculateResult(int winner, int loser, double amount);
    void sendInBombMode(int winner, int loser);

    // ---- Jackpot rounds --------------------------------------------------------------------

    void addWinConsecutive(int slot);
    void resetWinConsecutive();
    int getPlayerWinConsecutive() const;
    int getWinConsecutiveCount() const;
    bool isJackpotEnd() const;
    void resetRound();
    void kickSlotJackpot(int slot);
    void fillJackpot();
    void sendGiveJackpot();
    void sendJackpot();
    void sendRoundJackpot();
    void onJackpot();
    void claimJackpot();
    bool checkMoneyJackpot(double money);

    // ---- Reading the state -----------------------------------------------------------------

    int getPlayerCount() const;
    const std::vector<int>& getUserHand() const { return userHand; }
    const std::vector<SvrBotData>& getBots() const { return bots; }
    const std::vector<int>& getPlayOrder() const { return playOrder; }
    int getCurrentPlayIndex() const { return currentPlayIndex; }
    const std::vector<int>& getWinOrder() const { return winOrder; }
    const std::vector<int>& getBannedPlayers() const { return bannedPlayers; }
    const std::vector<PlayedTurn>& getTableHistory() const { return tableHistory; }
    const std::vector<PlayedTurn>& getMatchHistory() const { return matchHistory; }
    double getRoundJackpot() const { return roundJackpot; }
    int getRoundIndex() const { return roundIndex; }
    const std::vector<int>& getWinConsecutive() const { return winConsecutive; }
    int getLastWinIndex() const { return lastWinIndex; }
    float getMatchMultiplier() const { return matchMultiplier; }
    // Whether the engine waits for the ready request of a dealt match, and for the user's play.
    bool isWaitingForReady() const { return waitingForReady; }
    bool isWaitingForUserPlay() const { return waitingForUserPlay; }
    // Every member of the match state as one text, for comparing two moments of a match (the
    // user's money is the player record's, not part of it).
    std::string describeState() const;
    // Seconds until the next of the engine's timed actions is due; a negative value when none
    // is pending.
    float timeToNextAction() const;

  private:
    // The tests set up match states directly through it.
    friend struct MatchEngineTestAccess;

    TienLenGameMatchManager() = default;

    // Runs a timed action on the engine, optionally tagged.
    void runTimed(eng::Action* action, int tag = -1);
    // Stops and drops a held action.
    void dropHeldAction(eng::Action*& action);
    // The position of the player in the play order; -1 when absent.
    int positionOf(int slot) const;
    // The hand of a player (the user's, a bot's); a shared empty hand for anybody else.
    const std::vector<int>& handOf(int slot) const;
    std::vector<int>* mutableHandOf(int slot);
    // Moves the turn to the next position.
    void advanceTurn();
    // The reward list of a player of a settlement: the user's, a bot's; none for anybody else.
    static std::vector<TienLenReward>* rewardListOf(
        int slot, std::vector<std::vector<TienLenReward>>& botRewards,
        std::vector<TienLenReward>& userRewards);
    static void appendReward(std::vector<TienLenReward>* list, const TienLenReward& entry);
    // The user's result counted into the win and loss statistics.
    void countUserResult(const std::vector<TienLenReward>& userRewards);
    // Books one entry for a player: the user through the money path, a bot clamped.
    void bookSingleEntry(int slot, const TienLenReward& entry);
    // Whether a 104 may move the match now: a running match waiting for the user's play.
    bool isUserTurnOpen() const;
    void refuseUserRequest(int result);
    double playerMoney(int slot) const;

    // Match state.
    State state = State::CREATED;
    GameMatchBundle bundle;
    int roundIndex = 0;
    double roundJackpot = 0.0;
    float matchMultiplier = 1.0f;
    int tableMatchCount = 0;
    bool bombingMode = false;
    int currentPlayIndex = 0;
    int lastWinIndex = -2;
    bool leadAfterFinish = false;
    int lastInstantWinBot = -2;
    std::vector<int> playOrder;
    std::vector<PlayedTurn> tableHistory;
    std::vector<PlayedTurn> matchHistory;
    std::vector<int> winOrder;
    std::vector<PlayedTurn> bombingList;
    std::vector<int> inRoundFlags;
    std::vector<int> bannedPlayers;
    std::vector<int> userHand;
    std::vector<SvrBotData> bots;
    std::vector<int> matchSeats;
    std::vector<int> winConsecutive;
    // The position in tableHistory of the current round's first play: a chop chain and the
    // chop flag of the screens never reach back past it.
    std::size_t roundFirstPlay = 0;
    // The dealt match waits for the ready request (set by the deal, cleared by the first ready
    // and by every reset): a ready request is honoured once per match and only after the deal.
    bool waitingForReady = false;
    // The user's turn is open: push 107 has been sent and no turn-loop step has run since.
    bool waitingForUserPlay = false;

    eng::Action* startMatchAction = nullptr;
    eng::Action* botTurnAction = nullptr;
};

// Installs the match engine as the one the offline server hands joined tables to.
void installMatchEngine();
