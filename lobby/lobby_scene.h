#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/interface_scene.h"
#include "client/text_manager.h"
#include "core/message_handler.h"
#include "engine/base/geometry.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_table.h"
#include "engine/value.h"

namespace eng {
class ActionInterval;
class Scene;
}  // namespace eng

namespace eng::ui {
class Button;
class Layout;
class Slider;
class Text;
class TextBMFont;
}  // namespace eng::ui

class LobbyPlace;
class LobbyTableNew;

// The lobby screen (SceneID::LOBBY): the player's profile and money, the city panels, the
// bonuses and the buttons of the lobby's boards. It learns everything from the offline server's
// replies, to which it subscribes from its creation until it leaves the screen, and from the
// notification bus while it is shown; it asks for its data when it enters.
//
// The road to a table: a city panel sends the ticket request (5); its reply opens the bet board;
// the bet board's fly-now sends the join request (7); the join reply (8) opens the gameplay scene
// with the parameter map of GameSceneParamKey.
//
// The widgets belong to the layout tree ("Root" is the scene's child); the scene keeps one
// reference on each city panel controller. Engine thread only.
class LobbyScene : public InterfaceScene {
  public:
    static constexpr const char* kLayout = "ui/LobbyScene/LobbyScene";
    // The panels of the places (two seats, four seats, the jackpot table), below "Root".
    static constexpr const char* kRoomPanels[] = {"//PanelChoosePlace//PanelRoom2",
                                                  "//PanelChoosePlace//PanelRoom4",
                                                  "//PanelChoosePlace//PanelRoomJackpot"};
    // The widgets the scene takes from its layout.
    static const eng::ui::WidgetTable<LobbyScene>& widgetTable();
    // Hourly button states.
    static constexpr int kHourlyReady = 1;
    static constexpr int kHourlyCounting = 2;

    // Set by the gameplay scene when the player leaves a table; never reset, so every lobby
    // entry after the first return from a match asks the rating check.
    static bool _backFromGameScene;

    // An engine scene holding a new lobby layer; the empty scene when the layer cannot be built.
    static eng::Scene* createScene();

    LobbyScene();
    ~LobbyScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    // The back key has no effect in the lobby.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void onLoadResourcesSyncDone() override;
    void onLoadResourcesAsyncDone() override;
    SceneID getSceneID() override;
    virtual LobbyTableNew* getLobbyTableSelected() const;
    virtual void setLobbyTableSelected(LobbyTableNew* row);

    // The reply dispatcher: one handler per subscribed reply id.
    void onServerResponse(MessageID id, const MessageDocument& document);
    void onNotify(void* sender, int id, const eng::Value& value);
    void onButtonClick(eng::Ref* sender);
    void onLayoutClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onTouchLayoutPlaceListener(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Re-reads the scene's texts in TextManager's current language (the argument is not used).
    void changeLanguage(Language language);
    void checkAndEnableEventDecorLayer();

    // Entry points of the boards.
    void openShopTable();
    void openLeaderboard();
    void openGameCenter();
    void checkNewMail();
    // Whether the mail list text (a JSON array of the mails' keys, MailKey) holds a reward mail or
    // a mail not in the read list.
    static bool hasNewMail(const std::string& mailList);
    // The text that tells why the server refused to seat the player (a join reply with result
    // 0) at that bet: not enough money for it (36), or else the city or the table is locked (301).
    static int refusedJoinTextId(double bet, double money);

    // Reply handlers: profile, purchases, join.
    void onProfileInit(const MessageDocument& document);
    void onUserData(const MessageDocument& document);
    void onUnlockCity(const MessageDocument& document);
    void onUnlockTable(const MessageDocument& document);
    void onChangeUserName(const MessageDocument& document);
    void onChangeUserAvatar(const MessageDocument& document);
    void onTicket(const MessageDocument& document);
    void onJoinGame(const MessageDocument& document);
    void onVideoRewardInfo(const MessageDocument& document);
    void onGetLocalNotificationData(const MessageDocument& document);
    // Reply handlers: bonuses, rating, update, mail.
    void onGoldBonus(const MessageDocument& document);
    void onSaviorGoldBonus(const MessageDocument& document);
    void onSaviorGoldBonusPopup(const MessageDocument& document);
    void onVideoAdsMoney(const MessageDocument& document);
    void onLogInBonus(const MessageDocument& document);
    void onHourlyBonusData(const MessageDocument& document);
    void onCheckRatingPopup(const MessageDocument& document);
    void onSuggestUpdate(const MessageDocument& document);
    void onMailbox(const MessageDocument& document);
    void onClaimMailboxReward(const MessageDocument& document);
    void onVideoRewardEnable(const MessageDocument& document);

    // The hourly button: state 1 ready, 2 counting down `remainingSeconds`.
    void setHourlyBonusButtonState(int state, double remainingSeconds, double amount);
    // The button's slide, 1 in and 0 out, not yet run (the caller runs it with tag 1).
    eng::ActionInterval* createMoveHourlyBonusButton(int direction);
    void showShopNotify(bool show);
    void showMailNotify(bool show);

    // What the replies left in the scene.
    const std::vector<LobbyPlace*>& getPlaces() const { return _places; }
    const std::string& getTablesData() const { return _tablesData; }
    const std::string& getMailboxData() const { return _mailboxData; }
    double getNextHourlyTime() const { return _nextHourlyTime; }
    double getHourlyAmount() const { return _hourlyAmount; }
    int getPendingRatingState() const { return _pendingRatingState; }
    const std::string& getPendingRatingCondition() const { return _pendingRatingCondition; }
    eng::ui::Widget* getRootNode() const { return _rootNode; }

  private:
    void initScreen();
    void scaleForScreen();
    // The money step: the player model takes the new money (posting 101 at once), then the
    // money label counts from the old value to the new one.
    void changeMoney(double money);
    // The confirmation of a ticket or join refused for money, with the required amount.
    void showNotEnoughMoney(double require);
    // The interstitial after a collected reward, when the remote switch allows it.
    static void showRewardInterstitial(const std::string& name);
    // The refresh on every money change: the shop badge, the open table rows, the cities' badges.
    void onMoneyChanged();
    void showRatingPrompt();
    void openPromotedGame(eng::ui::Widget* button);
    void placeAvatar();
    // The notice with text 36 (a purchase refused for money).
    void showNotEnoughMoneyNotice();
    // Once for each condition of the player's record worth telling (repaired, started anew, not
    // saved): the notice that says so (lobby_scene_store_notice.cpp).
    void showStoreNotice();
    // The common head of the purchase replies (10, 12), with the reply's result: a refusal for
    // money (-1) shows the notice; only a success (1) is accepted, its document then kept as the
    // tables' data.
    bool acceptPurchaseReply(const MessageDocument& document, int result);
    void releasePlaces();

    eng::ui::Widget* _rootNode = nullptr;
    eng::ui::Widget* _buttonSetting = nullptr;
    eng::ui::Widget* _buttonRating = nullptr;
    eng::ui::Widget* _buttonFreeGold = nullptr;
    eng::ui::TextBMFont* _textFreeGold = nullptr;
    eng::ui::Widget* _buttonVideoBonusReward = nullptr;
    eng::ui::TextBMFont* _textVideoMessage = nullptr;
    eng::ui::Widget* _imageBox = nullptr;
    eng::ui::Widget* _imageGlow0 = nullptr;
    eng::ui::Widget* _imageGlow1 = nullptr;
    eng::ui::Widget* _buttonGameCenter = nullptr;
    eng::ui::Widget* _labelGameCenter = nullptr;
    eng::ui::Widget* _gameCenterNotify = nullptr;
    eng::ui::Widget* _buttonPromoteGame1 = nullptr;
    eng::ui::Widget* _buttonPromoteGame2 = nullptr;
    eng::ui::Widget* _buttonHelp = nullptr;
    eng::ui::Widget* _buttonLeaderboard = nullptr;
    eng::ui::Widget* _buttonLeaderboardShadow = nullptr;
    eng::ui::Widget* _buttonMail = nullptr;
    eng::ui::Widget* _buttonShop = nullptr;
    eng::ui::Widget* _panelBottom = nullptr;
    eng::ui::Widget* _textVideoHint = nullptr;
    eng::ui::TextBMFont* _textMoneyUser = nullptr;
    eng::ui::Widget* _panelInfoUser = nullptr;
    eng::ui::Widget* _panelAvatar = nullptr;
    eng::ui::Widget* _textNameUser = nullptr;
    eng::ui::Widget* _textLevel = nullptr;
    eng::ui::Slider* _levelSlider = nullptr;
    eng::ui::Widget* _panelChoosePlace = nullptr;
    eng::ui::Widget* _panelEventBackground = nullptr;
    eng::ui::Button* _buttonHourlyBonus = nullptr;
    eng::ui::Widget* _panelParticle = nullptr;
    eng::ui::TextBMFont* _hourlyMoney = nullptr;
    eng::ui::TextBMFont* _hourlyCountDown = nullptr;
    eng::ui::Widget* _hourlyTitle = nullptr;
    eng::ui::Widget* _hourlyGet = nullptr;
    eng::ui::Widget* _hourlyGetNow = nullptr;
    eng::ui::Widget* _topPanel = nullptr;
    eng::Node* _labelPromoteGame1 = nullptr;
    eng::Node* _labelPromoteGame2 = nullptr;
    // The promote buttons' pictures, which the profile reply's handler fills.
    eng::Node* _spritePromoteGame1 = nullptr;
    eng::Node* _spritePromoteGame2 = nullptr;
    eng::Node* _mailNotify = nullptr;
    eng::Node* _shopNotify = nullptr;
    std::array<eng::ui::Widget*, 3> _roomPanels{};  // kRoomPanels
    std::array<eng::Node*, 6> _scaledGroups{};      // the corner and side groups

    std::vector<LobbyPlace*> _places;  // each retained
    std::string _tablesData;
    std::string _mailboxData;
    float _videoBoxScaleX = 1.0f;
    float _videoBoxScaleY = 1.0f;
    double _nextHourlyTime = 0.0;
    double _hourlyAmount = 0.0;
    eng::Vec2 _hourlyButtonPosition;
    int _pendingRatingState = 0;
    std::string _pendingRatingCondition;
    LobbyTableNew* _lobbyTableSelected = nullptr;
};
