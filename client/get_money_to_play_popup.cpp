/*
 * Runs a popup whose buttons ask the server for gold, play a rewarded video or request the
 * video-reward ladder, and animates the gift that stands for the ladder. init() sets up the base
 * layer first, then initScreen() binds the widgets from the layout before listeners and texts are
 * put on them. The handlers send a request or start an ad and wait for no answer; later changes
 * come in through the setters and onVideoRewardEnable(). The button handlers share the base
 * class's state and act only while it is OPEN.
 */
#include "client/get_money_to_play_popup.h"

#include <algorithm>

#include "client/ads_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "protocol/message_sender.h"

GetMoneyToPlayPopup::GetMoneyToPlayPopup() {
    // The base class starts with both switches on, so they are turned off here. The base still
    // stops the back key's propagation while this popup receives it, even though the popup stays
    // open.
    closeOnBackKey = false;
    closeOnTouchOutside = false;
}

GetMoneyToPlayPopup::~GetMoneyToPlayPopup() = default;

bool GetMoneyToPlayPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    // The result of loading the layout does not reach init()'s return value; hasContent() tells
    // whether a layout was found.
    initScreen();
    return true;
}

const eng::ui::WidgetTable<GetMoneyToPlayPopup>& GetMoneyToPlayPopup::widgetTable() {
    using Self = GetMoneyToPlayPopup;
    // Built once and shared by all instances: it holds member pointers, not widgets, and each
    // popup binds its own fields from it. LabelGold occurs under two buttons, so its paths must
    // name the parent button to tell the two apart.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//TextContent", &Self::textContent_},
                               {"//ButtonViewAds", &Self::buttonViewAds_},
                               {"//ButtonGetGold", &Self::buttonGetGold_},
                               {"//ButtonClose", &Self::buttonClose_},
                               {"//ButtonGetGold//LabelGold", &Self::labelGold_},
                               {"//ButtonClose//LabelGold", &Self::closeLabelGold_},
                               {"//ButtonViewAds//LabelViewAds", &Self::labelViewAds_},
                               {"//ButtonViewAds//TextVideoHint", &Self::textVideoHint_},
                               {"//ButtonVideoBonusReward", &Self::buttonVideoBonusReward_},
                               {"//ButtonVideoBonusReward//TextBMMesage", &Self::textBMMessage_},
                               {"//ButtonVideoBonusReward//ImageBox", &Self::imageBox_},
                               {"//ButtonVideoBonusReward//ImageGlow0", &Self::imageGlow0_},
                               {"//ButtonVideoBonusReward//ImageGlow1", &Self::imageGlow1_}});
    return table;
}

void GetMoneyToPlayPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);

    if (buttonGetGold_) {
        buttonGetGold_->addClickEventListener([this](eng::Ref*) { onFreeGold(); });
    }
    if (buttonViewAds_) {
        buttonViewAds_->addClickEventListener([this](eng::Ref*) { onWatchVideo(); });
    }
    if (buttonClose_) {
        buttonClose_->addClickEventListener([this](eng::Ref* sender) { onClose(sender); });
    }
    if (buttonVideoBonusReward_) {
        buttonVideoBonusReward_->addClickEventListener(
            [this](eng::Ref* sender) { onLadder(sender); });
        // The gift stays hidden until onVideoRewardEnable(true, ...) swaps it with the video
        // button.
        buttonVideoBonusReward_->setVisible(false);
    }
    widget_helper::setText(textBMMessage_, text(text_id::kVideoRewards));
    if (imageBox_) {
        // The rest scale must be read before any pulse runs, because startGift() multiplies it and
        // onVideoRewardEnable() restores it. Read in mid-pulse, it would make the distorted size
        // permanent.
        boxScaleX_ = imageBox_->getScaleX();
        boxScaleY_ = imageBox_->getScaleY();
    }
    if (textContent_ && content) {
        // Leaves 80 units of the content's width free: a content 600 wide wraps its text at 520.
        widget_helper::wrapLines(textContent_, content->getContentSize().width - 80.0f);
    }
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void GetMoneyToPlayPopup::changeLanguage(Language) {
    widget_helper::setText(textContent_, text(text_id::kOutOfMoney));
    widget_helper::setText(textVideoHint_, text(text_id::kWatchVideoForMoney));
    widget_helper::setText(textBMMessage_, text(text_id::kVideoRewards));
}

// The text lasts until the next changeLanguage(), which writes the out-of-money text again.
void GetMoneyToPlayPopup::setContent(const std::string& text) {
    widget_helper::setText(textContent_, text);
}

// Writes the amount remembered by setTextOfGetGold() to both labels, so that method has to run
// first for the amount to show. The close button itself stays enabled either way.
void GetMoneyToPlayPopup::setEnableFreeGold(bool enable) {
    if (buttonGetGold_) {
        buttonGetGold_->setEnabled(enable);
    }
    widget_helper::setText(labelGold_, freeGoldText_);
    widget_helper::setText(closeLabelGold_, freeGoldText_);
}

void GetMoneyToPlayPopup::setTextOfGetGold(const std::string& text) {
    widget_helper::setText(labelGold_, text);
    freeGoldText_ = text;
    widget_helper::setText(closeLabelGold_, text);
}

void GetMoneyToPlayPopup::setEnableViewAds(bool enable) {
    if (buttonViewAds_ == nullptr) {
        return;
    }
    buttonViewAds_->setEnabled(enable);
    // The cast gives both entries one type, which a braced list in a range-for needs. The label
    // may be null even when the button is not, hence the check inside the loop.
    for (eng::ui::Widget* node : {static_cast<eng::ui::Widget*>(buttonViewAds_), labelViewAds_}) {
        if (node == nullptr) {
            continue;
        }
        if (enable) {
            node->setOpacity(255);
            node->setColor(eng::Color3B::WHITE);
        } else {
            node->setColor(kDisabledTint);
        }
    }
}

void GetMoneyToPlayPopup::setTextOfViewAds(const std::string& text) {
    widget_helper::setText(labelViewAds_, text);
}

void GetMoneyToPlayPopup::onFreeGold() {
    if (state != State::OPEN) {
        return;  // closing: the gift was already asked for
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    MessageSender::requestGoldBonus();
    // close() sets the state to CLOSED at once, before its animation starts, and that is what
    // makes the check at the top turn away a second tap.
    close(false);
}

void GetMoneyToPlayPopup::onClose(eng::Ref* sender) {
    if (state != State::OPEN) {
        return;
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == buttonClose_) {
        MessageSender::requestGoldBonus();
        close(false);
    }
}

// Leaves the popup open, so the state check does not hold back repeated taps: each one sends the
// request again.
void GetMoneyToPlayPopup::onLadder(eng::Ref* sender) {
    if (state != State::OPEN) {
        return;
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == buttonVideoBonusReward_) {
        MessageSender::requestVideoRewardInfo();
    }
}

void GetMoneyToPlayPopup::onWatchVideo() {
    if (state != State::OPEN) {
        return;
    }
    AdsManager* ads = AdsManager::getInstance();
    // A ready ad is shown without asking about the connection. The connection is checked only to
    // choose between the two alerts, and a new ad is fetched only when there is one. The popup
    // stays open in all three cases.
    if (ads->isRewardedAdsAvailable()) {
        Firebase::logOpenWatchVideo("available");
        ads->showRewardedAds(VideoAdsRequestSourceEnum::BONUS_MONEY_WATCH_VIDEO);
    } else if (CallToOtherLanguage::checkInternet()) {
        Firebase::logOpenWatchVideo("not available");
        CallToOtherLanguage::showAlert(text(text_id::kNoVideoReady).c_str());
        ads->fetchRewardedAds();
    } else {
        Firebase::logOpenWatchVideo("no internet");
        CallToOtherLanguage::showAlert(text(text_id::kNoInternet).c_str());
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

void GetMoneyToPlayPopup::stopGift() {
    // The delayed start runs on the popup itself, so it is stopped by its tag and other actions of
    // the popup go on. The pulse and the turning run on the box and the glows, which are cleared
    // completely below.
    stopAllActionsByTag(kGiftStartTag);
    for (eng::Node* node : {imageBox_, imageGlow0_, imageGlow1_}) {
        if (node) {
            node->stopAllActions();
        }
    }
}

// Can be called again at any time: stopGift() first drops a waiting start and running loops, so
// repeated updates never stack two pulses on the box.
void GetMoneyToPlayPopup::onVideoRewardEnable(bool enabled, double availableAt) {
    widget_helper::setVisible({buttonViewAds_}, !enabled);
    widget_helper::setVisible({buttonVideoBonusReward_}, enabled);
    stopGift();
    if (!enabled) {
        return;
    }
    if (imageBox_) {
        // A pulse stopped halfway leaves the box stretched, so its rest scale is put back before
        // the gift waits or stands still.
        imageBox_->setScale(boxScaleX_, boxScaleY_);
    }
    widget_helper::setVisible({imageGlow0_, imageGlow1_}, false);
    if (availableAt < 0) {
        return;  // the gift stays still
    }
    // With the clock at 1000, an availableAt of 1030 waits 30 s, while 990 gives -10 and is raised
    // to 0. The subtraction is done in double because floats near 1,700,000,000 lie 128 apart;
    // only the short difference is narrowed.
    const double wait =
        std::max(availableAt - static_cast<double>(GameUtils::getCurrentTime()), 0.0);
    eng::Action* start = eng::Sequence::create({eng::DelayTime::create(static_cast<float>(wait)),
                                                eng::CallFunc::create([this] { startGift(); })});
    start->setTag(kGiftStartTag);
    runAction(start);
}

void GetMoneyToPlayPopup::startGift() {
    if (imageBox_) {
        // ScaleTo takes absolute targets, so the pulse does not drift however long it repeats. A
        // box with rest scale 0.5 swings between (0.55, 0.45) and (0.45, 0.55), one full cycle
        // taking 0.8 s.
        imageBox_->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, boxScaleX_ * kPulseWide,
                                                        boxScaleY_ * kPulseNarrow),
                                   eng::ScaleTo::create(kPulseSeconds, boxScaleX_ * kPulseNarrow,
                                                        boxScaleY_ * kPulseWide)})));
    }
    for (eng::Node* glow : {imageGlow0_, imageGlow1_}) {
        if (glow) {
            glow->setVisible(true);
            glow->runAction(
                eng::RepeatForever::create(eng::RotateBy::create(kGlowTurnSeconds, 360.0f)));
        }
    }
}
