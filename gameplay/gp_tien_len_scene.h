#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/interface_scene.h"
#include "client/text_manager.h"
#include "core/message_handler.h"
#include "engine/value.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_control_card_layer.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/tl_result_info.h"

namespace eng {
class Scene;
}

class DealCardLayer;
class GPTLInterfaceLayer;
class SlotManager;

// Deals received in this run of the program (counted by the deal message).
extern int s_startMatchCount;
// Finished matches since the last in-game interstitial.
extern int s_countShowInterstitial;

// The gameplay screen (SceneID::TIENLEN_GAME): the client side of one table, from sitting down to
// the way back to the lobby, over any number of matches in a row. It owns the four layers of the
// screen (interface, deal, table and hand) and fills the seats model; it is the one object of the
// screen that listens to the message bus and the notification bus and turns each message into
// calls on its layers. The layers call it back directly.
//
// Who sends what: the scene sends the match's requests (start 100, ready 101, quit 102), the
// profile and user data (3), the ticket and the join of the next table (5, 7), the gold-bonus offer
// (23), the next video's amount (26), the rating check (36), the video-reward switch (46) and the
// notification plan (54) when a match ends; the hand layer sends the player's play or pass (104)
// itself; the interface layer sends, from its buttons, the video-reward ladder (48), the hourly
// bonus (32) and, after a claim, the notification plan (54). The popups the screen opens send
// their own requests.
//
// The match itself is decided by the match engine: the scene holds no turn state and only mirrors
// what the engine pushes. Quitting is never sent in the middle of a match: it is armed and sent
// when the match is over. Engine thread only.
class GPTienLenScene : public InterfaceScene,
                       public GPTLSceneCalls,
                       public GPTLControlCardLayer::GameTL,
                       public GPTLCardLayer::GameTL {
  public:
    static constexpr float kStartDelay = 1.0f;        // entering (or re-joining) to the start
    static constexpr float kDealToBacks = 0.75f;      // end of the deal to the opponents' fans
    static constexpr float kHandToReady = 0.5f;       // the player's hand to the ready request
    static constexpr float kResultToShow = 2.5f;      // the result to the result show
    static constexpr float kRoundBannerDelay = 1.0f;  // the round data to the round banner
    static constexpr float kRewardAdsDelay = 1.0f;    // the free gold to its interstitial
    static constexpr float kDealFadeDelay = 1.0f;     // the screen to the deal layer's fade-in
    static constexpr float kDealFadeTime = 0.75f;
    static constexpr double kMinimumMoney = 1000.0;     // below it a normal table cannot start
    static constexpr int kBackKey = 6;                  // the engine's code of the back key
    static constexpr int kQuitInterstitialCount = 999;  // after a jackpot claim

    // The after-match chooser follows a savior-gold top-up: it cannot be dismissed.
    static bool _forceContinue;

    // The engine scene holding a new gameplay screen for the table (city, table, rule, bet, bonus
    // rate, an unused float, jackpot flag). Cities 1..4 set the seat count (2, 3, 4, 4).
    static eng::Scene* createScene(int city, int table, int rule, double bet, float bonus, float,
                                   bool jackpot);
    static GPTienLenScene* create();

    GPTienLenScene();
    ~GPTienLenScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void onLoadResourcesSyncDone() override;
    void onLoadResourcesAsyncDone() override;
    SceneID getSceneID() override;

    // The same fields and seat count as createScene, on an existing screen.
    void initRoom(int city, int table, int rule, double bet, float bonus, float, bool jackpot);

    // ----- Message and notification entry points -----

    virtual void onServerResponse(MessageID id, const MessageDocument& document);
    void onNotify(void* sender, int id, const eng::Value& value);
    void registerHandleMessage(MessageID id);

    // ----- Called by the layers -----

    InterfaceScene* getGameScene() override { return this; }
    int getRule() override { return rule; }
    bool isJackpot() override { return jackpotTable; }
    bool inRound() override { return roundInProgress; }
    double getJackpotMoney() override { return jackpotMoney; }
    void setJackpotMoney(double money) { jackpotMoney = money; }
    std::vector<int>& getListCardBotThrowDown() override { return listCardBotThrowDown; }
    void showCardsOnTable(const std::vector<TLCardProperty>& poses, const std::vector<int>& cards,
                          int type, int count, int bombFlag) override;
    void onMainUserPass() override;
    void onMatchBeforeCompleted() override;
    void onMatchCompleted() override;
    void onAllRoundCompleted() override;
    void updateRoundJackpot() override;
    void onContinue() override;
    void onChooseBet() override;
    void showTutorial(bool tutorial, int page) override;
    void openRoundPopup() override;
    void onQuit();

    // ----- Forwarding and small operations (slot indexes) -----

    void setBonusRate(float rate);
    void setBetMoney(double bet);
    void setRule(int value);
    void setUserPass(int slot, bool on);
    void setUserOnTurn(int slot, bool on);
    void setUserBanned(int slot);
    void setMainUserBanned(int slot);
    void showUserCards(int slot, const std::vector<int>& cards, int type, int count, int bombFlag);
    void setUserRemainCardNum(int slot, int count);
    void showUserRemainCards(int slot, const std::vector<int>& cards);
    void setUserWin(int slot, int place);
    void setUserRank1(int slot, bool on);
    void playBombSound();
    void showBombResult();
    void showFinalResult();
    void joinRoom();
    void prepareQuit();
    bool checkGetMoney();
    void changeLanguage(Language language);

    // ----- Match flow -----

    void initGame();
    void reset();
    void waitToStart(float delay);
    void startGame();
    void showJackpotExplain(const std::function<void()>& onClose);
    void posDealCardCallback();
    void readyToPlay();

    // ----- Match end, continue and leaving -----

    bool checkShowInterstitialAdmob();
    void resetShowInterstitialAdmob();
    void setAdsFrequency();
    void prepareNewMatch();
    void onContinue2(double bet, int rule);
    void showCannotQuitNotify();
    void hideLayerForQuit();

    // ----- Jackpot round -----

    void updateUserRank1();
    void resetRoundJackpot();

    // ----- Views for the screen's owner and the tests -----

    GPTLInterfaceLayer* getInterfaceLayer() const { return interfaceLayer; }
    GPTLControlCardLayer* getControlCardLayer() const { return controlCardLayer; }
    GPTLCardLayer* getCardLayer() const { return cardLayer; }
    DealCardLayer* getDealCardLayer() const { return dealCardLayer; }
    double getBetMoney() const { return betMoney; }
    float getBonusRate() const { return bonusRate; }
    int getCityType() const { return cityType; }
    int getTableType() const { return tableType; }
    bool isBetweenMatches() const { return betweenMatches; }
    bool isChangingBet() const { return changingBet; }
    bool isExitingGame() const { return exitingGame; }
    bool isJackpotExplainPending() const { return jackpotExplainPending; }
    int getDealCount() const { return dealCount; }
    double getLastMoneyChange() const { return lastMoneyChange; }
    int getRatingState() const { return ratingState; }
    const std::string& getRatingCondition() const { return ratingCondition; }
    const std::string& getRoundJackpotData() const { return roundJackpotData; }
    const std::vector<int>& getHandCards() const { return handCards; }
    const std::vector<TLUserResultInfo>& getListResultInfo() const { return listResultInfo; }

  private:
    void initScreen();
    void handleMessage(MessageID id, const MessageDocument& document);
    int positionOf(int slot) const;

    // Match flow.
    void handleBotJoin(const MessageDocument& document);
    void handleMatchInfor(const MessageDocument& document);
    void handleDealCards(const MessageDocument& document);
    void handleMainUserTurn(const MessageDocument& document);
    void handleUserEndTurn(const MessageDocument& document);
    void handleUserTurn(const MessageDocument& document);
    void handleUserWin(const MessageDocument& document);
    void handleBotAction(const MessageDocument& document);
    void handleMainUserWin(const MessageDocument& document);
    void handleUserAction(const MessageDocument& document);
    void handleClearTable(const MessageDocument& document);
    void handleBombResult(const MessageDocument& document);
    void handleInBombMode(const MessageDocument& document);
    void handleBotHandCard(const MessageDocument& document);
    void handleHistoryData(const MessageDocument& document);
    void handlePlayerBanned(const MessageDocument& document);
    void handleMainPlayerBanned(const MessageDocument& document);

    // Match end, continue and leaving.
    void handleMatchFinished(const MessageDocument& document);
    void handleTicker(const MessageDocument& document);
    void handleRejoinGame(const MessageDocument& document);
    void handleQuitInGame(const MessageDocument& document);
    void onEndGameInterstitialClosed(bool closed);
    // Quit armed: 102 and reset; else enough money (or, with the exception, a jackpot table):
    // the next match's panel; else the money rescue.
    void continueAfterMatch(bool jackpotException);
    // The way out of the table once no match engine answers for it: off the bus, the screen
    // hidden, then the lobby (after the exit interstitial when that is on).
    void leaveTable();
    void openLobby();

    // Jackpot round.
    void handleResultPoint(const MessageDocument& document);
    void handleGiveJackpot(const MessageDocument& document);
    void handleRoundJackpot(const MessageDocument& document);
    void handleClaimJackpot(const MessageDocument& document);
    void handleCheckJackpotMoney(const MessageDocument& document);

    // Money rescue, rewards, profile and tutorial.
    void handleSaviorGoldBonusPopup(const MessageDocument& document);
    void handleSaviorGoldBonus(const MessageDocument& document);
    void handleGoldBonus(const MessageDocument& document);
    void handleUserData(const MessageDocument& document);
    void handleUserProfile(const MessageDocument& document);
    void handleCheckRatingPopup(const MessageDocument& document);
    void handleVideoRewardEnable(const MessageDocument& document);
    void handleVideoRewardInfo(const MessageDocument& document);
    void onGetLocalNotificationData(const MessageDocument& document);
    // The player's seat (the first of the seat list) and UserData take the money.
    void setMainUserMoney(double money);

    // A notice popup on the scene (tag 1030), sized when width and height are positive.
    void showNotice(const std::string& text, float width, float height);
    // Runs the steps on the scene as one sequence; the scene's stop of all its actions drops it.
    void runSteps(float delay, const std::function<void()>& step);

    GPTLInterfaceLayer* interfaceLayer = nullptr;
    GPTLControlCardLayer* controlCardLayer = nullptr;
    GPTLCardLayer* cardLayer = nullptr;
    DealCardLayer* dealCardLayer = nullptr;
    SlotManager* slotManager = nullptr;
    double lastMoneyChange = 0.0;
    double betMoney = 0.0;
    int rule = 0;
    float bonusRate = 1.0f;
    int cityType = 0;
    int tableType = 0;
    bool betweenMatches = true;
    bool changingBet = false;
    double requestedBet = 0.0;  // the bet of the join sent for a bet change
    bool exitAdsEnabled = false;
    bool exitingGame = false;
    double jackpotMoney = 0.0;
    bool roundInProgress = false;
    bool jackpotTable = false;
    int dealCount = 0;
    int ratingState = 0;
    std::string ratingCondition;
    std::string roundJackpotData;
    bool forcedAdsShown = false;
    bool jackpotExplainPending = true;
    std::vector<int> handCards;
    std::vector<int> listCardBotThrowDown;
    std::vector<TLUserResultInfo> listResultInfo;
};
