/*
 * Drives one row of the video rewards popup, either a step of the reward ladder or the lottery
 * box. createRewardItem wraps a row layout and binds its widgets, with both buttons hidden until
 * setData picks the state. Rows before the current step are shown as collected, rows after it wait
 * without buttons, and the current row is claimable or counts down. A skippable countdown runs
 * through tick and offers a video; otherwise the time is written on the claim button. Taps send
 * the claim request or lead to askToWatchVideo.
 */
#include "lobby/reward_item.h"

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/scheduler.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"

// Keyed by the zero-based ladder index. For an index outside 0 to 3, setData leaves the icon's
// picture as it is.
const std::map<int, std::string> RewardItem::_mapRewardImages = {
    {0, "ui/ImagesCommon/timebonus_1.png"},
    {1, "ui/ImagesCommon/timebonus_2.png"},
    {2, "ui/ImagesCommon/timebonus_3.png"},
    {3, "ui/ImagesCommon/timebonus_4.png"},
};

namespace {

const eng::Color3B kCollected(100, 100, 100);

std::string timeText(int seconds) {
    return GameUtils::getTimeTextFromNumber(seconds, "", "");
}

}  // namespace

const eng::ui::WidgetTable<RewardRowWidgets>& RewardItem::widgetTable() {
    using W = RewardRowWidgets;
    using eng::ui::Need;
    const std::string root = "/Root";
    // One table serves both the ladder and the lottery template. The arrow and the third label are
    // marked optional, so code using them has to accept null. Both buttons contain a "LabelText",
    // which is why those paths go through the button's name.
    static const eng::ui::WidgetTable<W> table(
        {{VideoRewardsPopup::kLayout, root + VideoRewardsPopup::kItemTemplate},
         {VideoRewardsPopup::kLayout, root + VideoRewardsPopup::kLotteryTemplate}},
        {{"//ImageBackground", &W::_imageBackground},
         {"//ImageIcon", &W::_imageIcon},
         {"//ImageCheck", &W::_imageCheck},
         {"//ImageArrow", &W::_imageArrow, Need::OPTIONAL},
         {"//LabelText1", &W::_labelText1},
         {"//LabelText2", &W::_labelText2},
         {"//LabelText3", &W::_labelText3, Need::OPTIONAL},
         {"//ButtonVideo", &W::_buttonVideo},
         {"//ButtonVideo//LabelText", &W::_videoLabelText},
         {"//ButtonVideo//LabelTextNotice", &W::_videoLabelNotice},
         {"//ButtonVideo//LabelTextCountDown", &W::_videoLabelCountDown},
         {"//ButtonGet", &W::_buttonGet},
         {"//ButtonGet//LabelText", &W::_getLabelText}});
    return table;
}

RewardItem* RewardItem::createRewardItem(VideoRewardsPopup* popup, eng::ui::Layout* rowLayout) {
    RewardItem* row = eng::createNode<RewardItem>();
    if (row == nullptr) {
        return nullptr;
    }
    row->_layout = rowLayout;
    row->_popup = popup;
    if (rowLayout) {
        row->addChild(rowLayout);
    }
    row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    row->setCascadeOpacityEnabled(true);
    if (rowLayout) {
        rowLayout->setCascadeOpacityEnabled(true);
    }
    // Fills the row's widget pointers; everything below that uses a widget depends on it.
    widgetTable().bind(*row, rowLayout);
    // Lets the tint and opacity given to the background reach the widgets inside it.
    if (row->_imageBackground) {
        row->_imageBackground->setCascadeColorEnabled(true);
        row->_imageBackground->setCascadeOpacityEnabled(true);
    }

    BoardWidgets::setText(row->_labelText3, text(text_id::kUpTo));
    BoardWidgets::setText(row->_videoLabelText, text(text_id::kClaim));
    BoardWidgets::setText(row->_videoLabelNotice, text(text_id::kWatchToClaim));
    // The handler keeps a plain pointer to the row and is set on buttons inside the row's own
    // layout.
    const auto click = [row](eng::Ref* sender) { row->onButtonClick(sender); };
    BoardWidgets::onClick(row->_buttonVideo, click);
    BoardWidgets::onClick(row->_buttonGet, click);
    const float height = rowLayout ? rowLayout->getContentSize().height : 0.0f;
    // The width comes from the background image and the height from the whole layout. The layout
    // is centred only after this, since the centre depends on the row's size.
    row->setContentSize(eng::Size(BoardWidgets::sizeOf(row->_imageBackground).width, height));
    if (rowLayout) {
        rowLayout->setPosition(BoardWidgets::centreOf(row));
    }
    // Neither button shows until setData knows which state the row is in.
    row->setButtonVideoVisible(false);
    row->setButtonClaimVisible(false);
    row->forceDoLayout();
    return row;
}

RewardItem::~RewardItem() = default;

bool RewardItem::init() {
    if (!eng::ui::Layout::init()) {
        return false;
    }
    _remainingSeconds = 0;
    return true;
}

// Chooses the row's look by comparing index with currentStep: with currentStep 2, rows 0 and 1 are
// collected, row 2 is active and row 3 waits. countDownEnd is a point in time on the clock of
// GameUtils::getCurrentTime, not a duration, and matters only for the active row.
void RewardItem::setData(double reward, int index, int currentStep, double countDownEnd,
                         bool skippable, bool isLottery) {
    _countDownEnd = countDownEnd;
    _reward = reward;
    _isLottery = isLottery;
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    BoardWidgets::setVisible(_imageIcon, true);

    if (!isLottery) {
        const auto found = _mapRewardImages.find(index);
        if (found != _mapRewardImages.end()) {
            BoardWidgets::setFrame(_imageIcon, found->second);
        }
        // The index starts at zero, so row 0 is labelled as step 1.
        BoardWidgets::setText(_labelText1, GameUtils::formatTemplate(text(text_id::kLadderStep),
                                                                     {std::to_string(index + 1)}));
        BoardWidgets::setText(_labelText2, index < currentStep
                                               ? text(text_id::kClaimed)
                                               : GameUtils::MoneyFormat(reward, "+"));
    } else {
        BoardWidgets::setText(_labelText1, text(text_id::kLuckyBox));
        BoardWidgets::setText(_labelText2, GameUtils::MoneyFormat(reward, ""));
        if (_imageIcon) {
            // The icon is squeezed and stretched around its present scale: a scale of 1 swings
            // between 1.1 by 0.9 and 0.9 by 1.1. Each half takes 0.5 s on the current step and 5 s
            // otherwise, so the active box moves visibly faster.
            const float sx = _imageIcon->getScaleX();
            const float sy = _imageIcon->getScaleY();
            const float d = index == currentStep ? 0.5f : 5.0f;
            _imageIcon->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::ScaleTo::create(d, sx * 1.1f, sy * 0.9f),
                                       eng::ScaleTo::create(d, sx * 0.9f, sy * 1.1f)})));
        }
    }
    // The check mark is hidden for all states first; only the collected branch shows it again.
    BoardWidgets::setVisible(_imageCheck, false);

    if (index < currentStep) {
        for (eng::Node* image : {_imageBackground, _imageIcon, _imageCheck, _imageArrow}) {
            BoardWidgets::setColor(image, kCollected);
        }
        BoardWidgets::setVisible(_imageCheck, true);
        BoardWidgets::setOpacity(_labelText1, 120);
        BoardWidgets::setOpacity(_labelText2, 120);
        BoardWidgets::setOpacity(_labelText3, 170);
        setButtonVideoVisible(false);
        setButtonClaimVisible(false);
        return;
    }
    // Restores full colour and opacity, which a row dimmed earlier by the collected branch would
    // otherwise keep.
    for (eng::Node* image : {_imageBackground, _imageIcon, _imageArrow}) {
        BoardWidgets::setColor(image, eng::Color3B::WHITE);
    }
    for (eng::Node* label : {_labelText1, _labelText2, _labelText3}) {
        BoardWidgets::setOpacity(label, 255);
    }
    if (index > currentStep) {
        setButtonVideoVisible(false);
        setButtonClaimVisible(false);
        return;
    }

    // With an end time of 1000 and a clock at 997, 3 seconds remain. An end time already reached
    // makes the reward claimable at once.
    const int remaining = BoardWidgets::wholeSeconds(countDownEnd - now);
    if (remaining < 1) {
        setButtonVideoVisible(false);
        showClaimable();
        return;
    }
    _remainingSeconds = remaining;
    if (skippable) {
        // This branch changes no button itself: tick does that on each call, once a second. The
        // key is what stopTick uses to cancel the schedule.
        schedule([this](float dt) { tick(dt); }, 1.0f, static_cast<unsigned>(remaining), 0.0f,
                 kTickKey);
        return;
    }
    setButtonVideoVisible(false);
    showCountdownOnClaim();
}

// Leaves the video button alone; both callers hide it first.
void RewardItem::showClaimable() {
    setButtonClaimVisible(true);
    BoardWidgets::setText(_getLabelText, text(text_id::kClaim));
}

// Expects _remainingSeconds to be at least 1, as setData ensures before calling it.
void RewardItem::showCountdownOnClaim() {
    setButtonClaimVisible(true);
    BoardWidgets::setText(_getLabelText, timeText(_remainingSeconds));
    // An earlier countdown has to stop first, or two of them would lower the same
    // _remainingSeconds and the time would run too fast.
    stopActionByTag(kCountdownActionTag);
    // Starting from 3, the label goes through the times for 3, 2, 1 and 0, one second apart, and
    // then changes to the claim text. The seconds are counted by the action, not read from the
    // clock.
    eng::Action* countdown = eng::Sequence::create(
        {eng::Repeat::create(
             eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([this] {
                                        --_remainingSeconds;
                                        BoardWidgets::setText(_getLabelText,
                                                              timeText(_remainingSeconds));
                                    })}),
             static_cast<unsigned>(_remainingSeconds)),
         eng::CallFunc::create(
             [this] { BoardWidgets::setText(_getLabelText, text(text_id::kClaim)); })});
    countdown->setTag(kCountdownActionTag);
    runAction(countdown);
}

// Works out the remaining time from the clock on every call instead of subtracting one, so late or
// missed calls do not make the display drift.
void RewardItem::tick(float) {
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    const int remaining = BoardWidgets::wholeSeconds(_countDownEnd - now);
    _remainingSeconds = remaining;
    if (remaining < 1) {
        // At the end the schedule is cancelled and the video button gives way to the claim button.
        stopTick();
        setButtonVideoVisible(false);
        showClaimable();
        return;
    }
    setButtonVideoVisible(true);
    setButtonClaimVisible(false);
    BoardWidgets::setText(_videoLabelCountDown, timeText(remaining));
}

void RewardItem::stopTick() {
    unschedule(kTickKey);
}

void RewardItem::onButtonClick(eng::Ref* sender) {
    // Taps count only while the popup is fully in its OPEN state, and not before or after.
    if (_popup == nullptr || _popup->getState() != InterfacePopupBoard::State::OPEN ||
        sender == nullptr) {
        return;
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == _buttonVideo) {
        askToWatchVideo();
    } else if (sender == _buttonGet) {
        // The button is disabled before the request goes out, so a second tap does not send the
        // claim again.
        setButtonClaimEnable(false);
        MessageSender::requestVideoRewardClaim(false);
    }
}

// Has three outcomes: a question when an ad is ready, an alert plus a new ad request when there is
// internet but no ad, and an alert alone when there is no internet. Each logs its own result.
void RewardItem::askToWatchVideo() {
    if (AdsManager::getInstance()->isRewardedAdsAvailable()) {
        YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
        if (question == nullptr) {
            return;
        }
        const std::string money = GameUtils::MoneyFormat(_reward, "$");
        question->setContent(
            GameUtils::formatTemplate(text(text_id::kSkipWait), {}),
            GameUtils::formatTemplate(
                text(_isLottery ? text_id::kWatchForLuckyBox : text_id::kWatchForReward), {money}));
        question->setButtonLabel(text(text_id::kWatch), text(text_id::kCancel));
        const eng::Size size = question->getSize();
        // Widens the box by 60 and keeps its height.
        question->setSize(size.width + 60.0f, size.height);
        // The ad is logged and shown only on YES, while the question closes on either answer.
        question->setCallback([question](YesNoConfirmResult result) {
            if (result == YesNoConfirmResult::YES) {
                Firebase::logOpenWatchVideo("available");
                AdsManager::getInstance()->showRewardedAds(
                    VideoAdsRequestSourceEnum::VIDEO_REWARD_SKIP);
            }
            question->close(false);
        });
        question->attach(_popup, 300);
        return;
    }
    if (CallToOtherLanguage::checkInternet()) {
        CallToOtherLanguage::showAlert(text(text_id::kNoVideoReady).c_str());
        // Asks for an ad now so that one may be ready at a later tap.
        AdsManager::getInstance()->fetchRewardedAds();
        Firebase::logOpenWatchVideo("not available");
        return;
    }
    Firebase::logOpenWatchVideo("no internet");
    CallToOtherLanguage::showAlert(text(text_id::kNoInternetForVideo).c_str());
}

void RewardItem::setButtonVideoEnable(bool enable) {
    BoardWidgets::setEnabled(_buttonVideo, enable);
}

void RewardItem::setButtonClaimEnable(bool enable) {
    BoardWidgets::setEnabled(_buttonGet, enable);
}

void RewardItem::setButtonVideoVisible(bool visible) {
    BoardWidgets::setVisible(_buttonVideo, visible);
}

// On the active row, tick switches this and the video button in opposite directions so that only
// one shows; collected and waiting rows hide both.
void RewardItem::setButtonClaimVisible(bool visible) {
    BoardWidgets::setVisible(_buttonGet, visible);
}
