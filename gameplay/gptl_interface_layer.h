#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/text_manager.h"
#include "core/game_utils.h"
#include "core/message_handler.h"
#include "engine/base/geometry.h"
#include "engine/layer.h"
#include "engine/ui/widget_table.h"

namespace eng {
class FiniteTimeAction;
class ParticleSystem;
class Sprite;
namespace ui {
class Button;
class Layout;
class Widget;
}  // namespace ui
}  // namespace eng

class GPTLSceneCalls;
class GPTLUserHandNode;
class GPTLUserSlotNode;
class SlotInfo;

// The states of the hourly bonus button.
struct HourlyBonusButtonState {
    enum Type : int { HIDDEN = 0, READY = 1, COUNTING = 2 };
};

// The head-up display of the gameplay scene: the table picture, the four seat widgets, the room
// information (bet, rule, bonus rate), the buttons (settings, help, quit, continue, choose bet),
// the rewards column (free gold, video reward, hourly bonus), the name of the combination on the
// table and the round-jackpot panel. It is also the one source of per-seat geometry: the markers of
// its layout give, per screen position (0 bottom, the player; 1 left; 2 top; 3 right), where hands,
// dealt cards, place stamps, played cards, texts, remaining cards and win streaks go, and it keeps
// the template panels the table layer clones.
//
// Built once by the scene: setGPTLScene, initLayout, initTable, then the room, reward and jackpot
// operations. It never listens to the buses; the scene hands it the replies it shows and it calls
// the scene back for its buttons. Engine thread only.
class GPTLInterfaceLayer : public eng::Layer {
  public:
    // The layouts the layer loads.
    static constexpr const char* kLayoutPath = "ui/GameplayScene/TienLen/GPTLInterfaceLayer";
    static constexpr const char* kTableLayoutPath = "ui/GameplayScene/TableLayout/TableLayout1";

    // The marker names of the per-seat geometry, in the order they are read.
    static constexpr const char* kMarkerHandPos = "MarkerHandPos";
    static constexpr const char* kMarkerDealCardPos = "MarkerDealCardPos";
    static constexpr const char* kMarkerRankEffect = "MarkerRankEffect";
    static constexpr const char* kMarkerShowCardStart = "MarkerShowCardStartPosition";
    static constexpr const char* kMarkerShowTextEffect = "MarkerShowTextEffect";
    static constexpr const char* kMarkerRemainCard = "MarkerRemainCard";
    static constexpr const char* kMarkerShowWinConsecutive = "MarkerShowWinConsecutive";
    static constexpr const char* kMarkerResultPoint = "MarkerResultPoint";
    static constexpr const char* kSeatMarkers[] = {
        kMarkerHandPos,        kMarkerDealCardPos, kMarkerRankEffect,        kMarkerShowCardStart,
        kMarkerShowTextEffect, kMarkerRemainCard,  kMarkerShowWinConsecutive};
    static constexpr int kSeatCount = 4;
    static constexpr int kCrownCount = 3;

    // The parts of the layout that repeat or that other layers clone: a seat's place with its
    // markers (which the per-seat geometry reads by name), a crown of the jackpot panel, a text
    // template (a panel and its "Label"), the win-streak template and its glow, and the holder of
    // the table picture in the table layout.
    struct SeatLayout {
        eng::Node* layout = nullptr;
        std::array<eng::Node*, std::size(kSeatMarkers)> markers{};
    };
    struct Crown {
        eng::ui::Widget* crown = nullptr;
        eng::ui::Widget* active = nullptr;
        eng::ui::Widget* notActive = nullptr;
        eng::ui::Widget* glow = nullptr;
    };
    struct TextTemplate {
        eng::ui::Layout* layout = nullptr;
        eng::ui::Widget* label = nullptr;
    };
    struct WinConsecutiveTemplate {
        eng::ui::Layout* layout = nullptr;
        eng::ui::Widget* glow = nullptr;
    };
    struct TableWidgets {
        eng::Node* holder = nullptr;
    };
    // The widgets the layer takes from its layout: those below "Root", and the templates beside
    // it; the tables of the repeating parts, which the table layer also binds on its clones; and
    // the table layout's.
    static const eng::ui::WidgetTable<GPTLInterfaceLayer>& widgetTable();
    static const eng::ui::WidgetTable<GPTLInterfaceLayer>& templateTable();
    static const eng::ui::WidgetTable<TextTemplate>& textTemplateTable();
    static const eng::ui::WidgetTable<WinConsecutiveTemplate>& winConsecutiveTable();
    static const eng::ui::WidgetTable<TableWidgets>& tableLayoutTable();

    // Action tags of the layer's long-lived actions.
    static constexpr int kTagHourlyCountdown = 0;    // on the layer
    static constexpr int kTagVideoBoxWait = 2;       // on the layer: the wait before the box wakes
    static constexpr int kTagHourlyButtonMove = 1;   // on the hourly button
    static constexpr int kTagCombineHide = 1;        // on the combination frame
    static constexpr int kTagJackpotBackground = 1;  // on the jackpot panel's "bg"
    static constexpr int kTagMoneyCounter = 1244;    // on the jackpot money text
    static constexpr int kTagEventDecor = 100;       // on the root
    // Child tags inside the jackpot panel.
    static constexpr int kTagJackpotAvatar = 1;  // in "LayoutAvatar"
    static constexpr int kTagCrownParticle = 2;  // in "LayoutCrown"

    static constexpr int kZOrderHandNode = 99;
    static constexpr int kZOrderLayer = 100;
    static constexpr int kZOrderPopup = 300;

    static GPTLInterfaceLayer* create();
    GPTLInterfaceLayer();
    ~GPTLInterfaceLayer() override;
    bool init() override;

    // ----- Layout, table and seats -----

    void setGPTLScene(GPTLSceneCalls* scene);
    // Loads the layout and finds its widgets, fits it to the screen ratio and builds the four
    // seat widgets; `size` is the scene's visible size.
    void initLayout(const eng::Size& size);
    // The table picture of a table of the catalogue (1..9; anything else shows table 1).
    void initTable(int tableType);
    eng::ui::Widget* getTableLayout(int tableType);
    // The "Root" of a layout file, detached, anchored at its centre and named "Table"; null when
    // the file has none.
    eng::ui::Widget* loadTableLayout(const std::string& path);

    void setMainSlot(SlotInfo* info);
    void addSlot(SlotInfo* info);
    void runUserJoinRoomAnimation(int slotIdx);
    GPTLUserSlotNode* getMainUserSlot() const;
    // The seat widget at a screen position; null outside 0..3.
    GPTLUserSlotNode* getUserSlot(int position) const;
    // The seat widget of a slot index; null when its screen position is outside 0..3.
    GPTLUserSlotNode* getSlotNode(int slotIdx) const;
    void updateMoney();
    void updateLevel();
    void updateMoney(int position);
    void updateLevel(int position);
    void reset();
    void setUserOnTurn(int position, bool on);
    void setUserRank1(int position, bool on);
    eng::Vec2 getPositionTextMoneyOfMainUserOnScreen() const;
    eng::Vec2 getPositionTextMoneyOnScreen(int slotIdx) const;
    // Adopts the opponents' hand widgets: each keeps its world position and goes under the seats.
    void addUserHandNode(const std::vector<GPTLUserHandNode*>& nodes);

    // Per-seat world points, four entries indexed by screen position.
    std::vector<eng::Vec2> getListCardHandPosition() const;
    std::vector<eng::Vec2> getListDealCardPosition() const;
    std::vector<eng::Vec2> getListRankEffectPosition() const;
    std::vector<eng::Vec2> getListShowCardStartPosition() const;
    std::vector<eng::Vec2> getListUserEffectPosition() const;
    std::vector<eng::Vec2> getListRemainCardPosition() const;
    std::vector<eng::Vec2> getListWinConsecutivePosition() const;
    // The deal points of the given screen positions, in order ((0, 0) for one outside 0..3).
    std::vector<eng::Vec2> getListSlotDealHandPosition(const std::vector<int>& positions) const;
    // Where played cards gather, in world space.
    eng::Vec2 getCardsOnTablePosition() const { return cardsOnTablePosition; }
    eng::Vec2 getDealHandPosition(int position) const;
    std::vector<eng::Vec2> getListResultPointPosition() const;
    // The first screen position without an active seat, tried in the order 2, 1, 2, 3; -1 when
    // all are taken.
    int getEmptySlotIdx() const;
    void onAvatarClick(eng::Ref* sender);

    // Template panels for the table layer to clone; null when the layout lacks them.
    eng::ui::Layout* getLayoutPassTemplate() const;
    eng::ui::Layout* getLayoutInstanceTemplate() const;
    eng::ui::Layout* getLayoutJailTemplate() const;
    eng::ui::Layout* getLayoutWinConsecutiveTemplate() const;
    eng::ui::Layout* getLayoutStartRound() const;
    eng::ui::Layout* getLayoutTemplate(const std::string& name) const;

    // ----- Rewards column, hourly bonus, combination frame -----

    void showLayoutRewards(bool show);
    // The click of the free-gold, video-reward and hourly buttons and of the jackpot panel.
    void onButtonClick(eng::Ref* sender);
    // Reply 27: the amount of the next rewarded video.
    void onVideoAdsMoney(const MessageDocument& document);
    // Reply 47: whether the video-reward ladder is enabled, and from when.
    void updateLayoutRewards(const MessageDocument& document);
    // Reply 33: the hourly bonus state, or its claim.
    void onHourlyBonusData(const MessageDocument& document);
    // `remaining` in seconds.
    void setHourlyBonusButtonState(int state, double remaining, double freeMoney);
    // The slide of the hourly button (0 out, 1 back), built and not run.
    eng::FiniteTimeAction* createMoveHourlyBonusButton(int direction);
    // The name of the table's combination (cards in the screens' numbering).
    void showFrame(const std::vector<int>& cards, int type, int kind);
    void hideFrame();

    // ----- Room information, buttons and quit state -----

    void setBetMoney(double bet);
    void setRule(int rule);
    void setBonusRate(float rate);
    double getBonusRate() const { return bonusRate; }
    void showLayoutBonus(bool show);
    void showBonusRateEffect(float rate);
    eng::Vec2 getPositionTextBonus() const;

    void setQuitCallback(const std::function<void()>& callback);
    void setQuitState(bool quit);
    bool getQuitState() const { return quitAfterMatch; }
    void onQuit();
    void showLayoutContinue(bool show);
    void setChangeBetEnabled(bool enabled);
    void showNotifyBack(bool show);
    void onSettingsButtonClick(eng::Ref* sender);
    void onTutorialButtonClick(eng::Ref* sender);
    void onQuitButtonClick(eng::Ref* sender);
    void onContinueButtonClick(eng::Ref* sender);
    void onChooseBetButtonClick(eng::Ref* sender);
    void onBonusButtonClick(eng::Ref* sender);

    void checkAndEnableEventDecorLayer();
    void changeLanguage(Language language);
    void hideLayerForQuit();

    // ----- Round-jackpot panel -----

    // -1 for either leaves that part unchanged.
    void setRoundJackpot(double money, int round);
    void setRoundJackpotUser(SlotInfo* holder);
    void setRoundJackpotWinConsecutive(int streak);
    void showJackpotRound(bool show);
    void runJackpotBackgroundAnimation(bool on);
    void speedUpJackpotBackgroundAnimation(bool fast);
    void showEffectJackpotEndRound();
    eng::Vec2 getPositionJackpotOnScreen() const;
    eng::Vec2 getPositionJackpotMoneyOnScreen() const;
    // The world position of crown i (1..3); (0, 0) when there is none.
    eng::Vec2 getWinConsecutiveIconPosition(int i) const;

    // The step counter of the jackpot money count, shared by all counts.
    static int moneyActionStep;

    // The widgets the layer found, for the scene and the other layers.
    eng::ui::Widget* getRoot() const { return root; }
    eng::ui::Widget* getLayoutContent() const { return layoutContent; }
    eng::Node* getNodeTable() const { return nodeTable; }

  private:
    // Names the frame's play in the current language and fits the frame to the name.
    std::string writeFrameName();

    // The parts of initLayout, in the order it runs them.
    eng::Node* loadLayout(const eng::Size& size);
    void fitToScreen(const eng::Size& size);
    void initQuitButtons();
    void initRoomInfo();
    void initBonusPanel();
    void keepTutorialPanel();
    void initContinuePanel();
    void initJackpotPanel();
    void keepTemplates(eng::Node* top);
    void initRewardButtons();
    void initHourlyBonusButton();
    void initCombinationFrame();
    void buildSeats();
    void readTablePlaces();
    void hideUntilNeeded();
    std::vector<eng::Vec2> markerList(const char* name) const;
    eng::Node* sceneNode() const;
    void setQuitButtons(bool quit);
    void tickHourlyCountdown(double freeMoney);
    void claimHourlyBonus(double money);
    void runVideoRewardBoxAnimation();
    void activateCrown(const Crown& crown, eng::ParticleSystem* particle);
    // Crown i (1..3) of the jackpot panel; null when there is none.
    const Crown* getCrown(int i) const;
    eng::Vec2 getJackpotHomeInContent() const;
    eng::Action* makeJackpotBackgroundAnimation(float delay) const;

    GPTLSceneCalls* scene = nullptr;
    eng::ui::Widget* root = nullptr;
    eng::ui::Widget* layoutContent = nullptr;
    eng::ui::Widget* buttonSettings = nullptr;
    eng::ui::Widget* buttonHelp = nullptr;
    eng::ui::Widget* layoutTutorial = nullptr;  // retained, out of the display
    eng::ui::Widget* layoutContinue = nullptr;
    eng::Node* nodeTable = nullptr;
    eng::ui::Widget* textBet = nullptr;
    eng::ui::Widget* textRule = nullptr;
    eng::ui::Widget* textBetTitle = nullptr;
    eng::ui::Widget* textRuleTitle = nullptr;
    eng::ui::Widget* textBonus = nullptr;
    eng::ui::Widget* textBonusLabel = nullptr;
    eng::ui::Widget* layoutButtonQuit = nullptr;
    eng::ui::Widget* roomInfoLayout = nullptr;
    eng::ui::Widget* layoutUserSlot4 = nullptr;  // only while initLayout runs
    eng::ui::Widget* layoutBonus = nullptr;
    eng::ui::Widget* buttonOpenState = nullptr;
    eng::ui::Widget* buttonCloseState = nullptr;
    eng::ui::Widget* buttonChooseBet = nullptr;
    eng::ui::Widget* buttonContinue = nullptr;
    eng::ui::Widget* layoutJackpot = nullptr;
    eng::ui::Widget* layoutRewards = nullptr;
    eng::ui::Widget* buttonVideoBonusReward = nullptr;
    eng::ui::Widget* textBMMesage = nullptr;
    eng::ui::Widget* imageBox = nullptr;
    eng::ui::Widget* imageGlow0 = nullptr;
    eng::ui::Widget* imageGlow1 = nullptr;
    eng::ui::Widget* buttonFreeGold = nullptr;
    eng::ui::Widget* textBMFreeGold = nullptr;
    eng::ui::Widget* textVideoHint = nullptr;
    eng::ui::Button* buttonHourlyBonus = nullptr;
    eng::ui::Widget* bmLabelTitle = nullptr;
    eng::ui::Widget* bmLabelMoney = nullptr;
    eng::ui::Widget* bmLabelCountDown = nullptr;
    eng::ui::Widget* bmLabelGetNow = nullptr;
    eng::ui::Widget* imgGet = nullptr;
    eng::ui::Widget* panelEventBackground = nullptr;
    eng::ui::Widget* tlCombine = nullptr;
    eng::ui::Widget* textCombine = nullptr;
    eng::ui::Widget* picture = nullptr;  // "Image_1", the one widget left on quitting
    eng::Node* nodeCardsOnTable = nullptr;
    eng::Node* quitBadge = nullptr;
    eng::Node* labelContinue = nullptr;
    eng::Node* labelChooseBet = nullptr;
    eng::ui::Widget* panelParticle = nullptr;
    eng::Sprite* jackpotBackground = nullptr;
    eng::ui::Widget* textJackpotMoney = nullptr;
    eng::ui::Widget* labelRoundValue = nullptr;
    eng::ui::Widget* labelJackpot = nullptr;
    eng::ui::Widget* labelRound = nullptr;
    eng::ui::Widget* jackpotBorder = nullptr;
    eng::ui::Widget* jackpotBorderEmpty = nullptr;
    eng::ui::Layout* jackpotAvatar = nullptr;
    eng::ui::Widget* layoutCrown = nullptr;
    std::array<Crown, kCrownCount> crowns{};
    std::array<SeatLayout, kSeatCount> seatLayouts{};  // only while initLayout runs
    std::array<TextTemplate, 4> textTemplates{};       // pass, instance, jail, start round
    WinConsecutiveTemplate winConsecutiveTemplate;
    // The play the combination frame names, so that a language change re-texts it.
    struct FramePlay {
        std::vector<int> cards;
        int type = 0;
        int kind = 0;
    };
    FramePlay framePlay;
    bool framePlayShown = false;
    GameUtils::LayoutTemplates templates;
    double hourlyNextClaimTime = 0.0;
    double hourlyFreeMoney = 0.0;
    eng::Vec2 hourlyButtonHome;
    float boxScaleX = 1.0f;
    float boxScaleY = 1.0f;
    std::vector<GPTLUserSlotNode*> seats;  // retained, by screen position
    std::vector<eng::Vec2> seatHomes;      // where each seat widget rests, by screen position
    GameUtils::LayoutPositions markers;
    eng::Vec2 cardsOnTablePosition;
    eng::Vec2 bonusPanelHome;
    eng::Vec2 jackpotPanelHome;  // world space
    // The seat of the round's holder, -1 for nobody, and the picture shown for it. A seat's record
    // may be freed and replaced, so the holder is known by its seat, never by the record.
    int roundJackpotHolderSlot = -1;
    std::string roundJackpotHolderPicture;
    bool quitAfterMatch = false;
    double bonusRate = 1.0;
    std::function<void()> quitCallback;
};
