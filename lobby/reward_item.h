#pragma once

#include <map>
#include <string>

#include "engine/ui/layout.h"
#include "engine/ui/widget_table.h"

class VideoRewardsPopup;

namespace eng::ui {
class Widget;
}  // namespace eng::ui

// The widgets of a row of the video-reward ladder.
struct RewardRowWidgets {
    eng::Node* _imageBackground = nullptr;
    eng::Node* _imageIcon = nullptr;
    eng::Node* _imageCheck = nullptr;
    eng::Node* _imageArrow = nullptr;
    eng::Node* _labelText1 = nullptr;
    eng::Node* _labelText2 = nullptr;
    eng::Node* _labelText3 = nullptr;
    eng::ui::Widget* _buttonVideo = nullptr;
    eng::Node* _videoLabelText = nullptr;
    eng::Node* _videoLabelNotice = nullptr;
    eng::Node* _videoLabelCountDown = nullptr;
    eng::ui::Widget* _buttonGet = nullptr;
    eng::Node* _getLabelText = nullptr;
};

// One step of the video-reward ladder: a panel holding a clone of a row template, showing the
// step's number, icon and money in its state (collected, current or to come). The current step
// counts down to the moment it becomes claimable: with a skippable step the video button shows
// the time left (watching a video skips the wait), otherwise the claim button shows it and can be
// tapped all the same (the server decides). Once claimable the claim button reads "claim".
class RewardItem : public eng::ui::Layout, private RewardRowWidgets {
  public:
    // The widgets of a row (a clone of one of the popup's two row templates).
    static const eng::ui::WidgetTable<RewardRowWidgets>& widgetTable();

    static constexpr int kCountdownActionTag = 2;
    static constexpr const char* kTickKey = "reward_item_tick";

    // The icons of the first four normal steps.
    static const std::map<int, std::string> _mapRewardImages;

    // A new row (autoreleased) over a cloned row template, owned by the popup.
    static RewardItem* createRewardItem(VideoRewardsPopup* popup, eng::ui::Layout* rowLayout);

    ~RewardItem() override;
    bool init() override;

    // Shows the step in its state; skippable only for the current step of a skippable ladder.
    void setData(double reward, int index, int currentStep, double countDownEnd, bool skippable,
                 bool isLottery);
    void tick(float dt);
    void onButtonClick(eng::Ref* sender);
    void setButtonVideoEnable(bool enable);
    void setButtonClaimEnable(bool enable);
    void setButtonVideoVisible(bool visible);
    void setButtonClaimVisible(bool visible);
    // Stops the per-second tick of a skippable step.
    void stopTick();

    double getCountDownEnd() const { return _countDownEnd; }
    double getReward() const { return _reward; }
    bool isLottery() const { return _isLottery; }
    int getRemainingSeconds() const { return _remainingSeconds; }
    eng::ui::Widget* getButtonVideo() const { return _buttonVideo; }
    eng::ui::Widget* getButtonGet() const { return _buttonGet; }

  private:
    void showClaimable();
    void showCountdownOnClaim();
    void askToWatchVideo();

    double _countDownEnd = 0.0;
    double _reward = 0.0;
    bool _isLottery = false;
    int _remainingSeconds = 0;
    VideoRewardsPopup* _popup = nullptr;
    eng::ui::Layout* _layout = nullptr;
};
