#pragma once

#include <array>
#include <functional>
#include <string>

#include "client/interface_popup_board.h"
#include "core/message_handler.h"
#include "lobby/reward_item.h"

namespace eng {
class Action;
namespace ui {
class Layout;
class ListView;
class Widget;
}  // namespace ui
}  // namespace eng

// The video-reward ladder (the time bonus): a row of reward steps collected one after another,
// each claimable when its countdown has run out, the current one skippable by a rewarded video
// when the server says so, and a lottery gift box as the last step, whose prize the server draws;
// a second countdown shows when the whole ladder resets. The ladder's state is the server's: the
// popup shows the info block of reply 49 (handed in by the scene) and of each successful claim
// (reply 51), sends the claim request (50) and follows the skip reply (53). Closing it sends
// request 46. While a claimed reward is being collected the popup cannot be closed.
class VideoRewardsPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/LobbyVideoRewardInforPopup";
    // The templates of a step and of the last (lottery) step, below "Root".
    static constexpr const char* kItemTemplate = "//PanelRewardInfo//PanelContent//PanelItem";
    static constexpr const char* kLotteryTemplate = "//PanelRewardInfo//PanelContent//PanelLottery";
    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<VideoRewardsPopup>& widgetTable();
    static constexpr const char* kTickKey = "video_reward_tick";
    static constexpr int kOpenActionTag = 3;
    static constexpr int kBoxPulseTag = 4;
    static constexpr int kDecorationTag = 100;

    VideoRewardsPopup();
    ~VideoRewardsPopup() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void changeLanguage(Language language) override;
    void open() override;
    void close(bool immediately) override;

    void initScreen();
    // Rebuilds the ladder from an info block; firstShow plays the rows' appear animation.
    void setData(const MessageDocument& info, bool firstShow);
    void onServerResponse(MessageID id, const MessageDocument& reply);
    void onButtonClick(eng::Ref* sender);
    // The reset countdown, every second.
    void tick(float dt);
    // Offline: the alert of text 9 and the rewarded-video retry. Reads nothing of the popup, so
    // a call still due after the popup has gone is safe.
    static void checkToRemindUserTurnOnNetwork();
    void checkAndEnableEventDecorLayer();
    void playInfoListAppearAnimation(float firstDelay, float stepDelay);
    void playLotteryShowAnimation(double prize, const std::function<void()>& done);
    void playLotteryOpenAnimation();
    eng::Action* createShowAction(float delay);

    int getCurrentStep() const { return _currentStep; }
    double getResetAt() const { return _resetAt; }
    int getRewardLevel() const { return _rewardLevel; }
    bool isBusy() const { return _isBusy; }
    eng::ui::ListView* getList() const { return _listView; }
    // The row of a step, null when there is none.
    RewardItem* getRow(int step) const;

  private:
    void showNotices(bool on);
    // The reward popup's collect button: the money count, the ladder rebuilt from the claim.
    void collectReward(bool skipped);
    void closeByUser();
    void onLotteryBoxOpened();
    void onLotteryRevealEnded();

    double _resetAt = 0.0;
    int _currentStep = -1;
    int _rewardLevel = 0;
    MessageDocument _claimDocument;
    std::function<void()> _lotteryCallback;
    bool _isBusy = false;

    eng::Node* _root = nullptr;
    eng::Node* _panelRewardInfo = nullptr;
    eng::Node* _panelContent = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    eng::ui::Layout* _itemTemplate = nullptr;     // retained
    eng::ui::Layout* _lotteryTemplate = nullptr;  // retained
    RewardRowWidgets _itemTemplateWidgets;        // the widgets of the step template
    eng::Node* _panelMoney = nullptr;
    eng::Node* _textMoneyUser = nullptr;
    eng::ui::ListView* _listView = nullptr;
    std::array<eng::Node*, 6> _labelNotices{};
    eng::Node* _panelResetInfo = nullptr;
    eng::Node* _labelResetNotice = nullptr;
    eng::Node* _labelResetCountdown = nullptr;
    eng::Node* _panelLotteryAnim = nullptr;
    eng::Node* _imageBox = nullptr;
    eng::Node* _panelReward = nullptr;
    eng::Node* _lotteryBackground = nullptr;
    eng::Node* _labelValue = nullptr;
    eng::ui::Widget* _buttonOpen = nullptr;
    eng::Node* _lotteryText = nullptr;
    eng::Node* _panelEventBackground = nullptr;
};
