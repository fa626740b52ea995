// The interface layer's rewards column (free gold, video reward, hourly bonus) and the name of the
// combination on the table.

#include <algorithm>
#include <string>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/interface_scene.h"
#include "client/reward_popup.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

namespace {

using eng::Vec2;

// Turns clicks on the reward buttons into ads or server requests, and the server's replies into
// the look of the buttons. Replies give points in time, not durations, so waits and countdowns are
// worked out against the current time when they are needed. An hourly claim runs in stages: the
// reply opens a popup and slides the button out, the popup's callback books the money, and the
// button then returns counting down. Long-lived actions carry tags, so that a newer reply can
// replace the older action. The combination frame remembers the play it names and fades in only
// when something visible changes.
constexpr float kHourlySlideDelay = 0.2f;
constexpr float kHourlySlideSeconds = 0.5f;
constexpr float kHourlySlideGap = 100.0f;
constexpr float kHourlyBackDelay = 2.0f;
constexpr float kBoxBeat = 0.4f;
constexpr float kGlowTurnSeconds = 20.0f;

void stopActions(eng::Node* node) {
    if (node) {
        node->stopAllActions();
    }
}

void playClick() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

double now() {
    return static_cast<double>(GameUtils::getCurrentTime());
}

}  // namespace

void GPTLInterfaceLayer::showLayoutRewards(bool show) {
    widget_helper::setVisible({layoutRewards}, show);
}

// Tells the buttons apart by comparing the sender with the widgets found in the layout. The sender
// is tested for null as well, because a widget the layout lacks is null too and would otherwise
// match it. The click sound is played for whatever sender arrives.
void GPTLInterfaceLayer::onButtonClick(eng::Ref* sender) {
    if (sender && sender == buttonFreeGold) {
        AdsManager* ads = AdsManager::getInstance();
        if (ads->isRewardedAdsAvailable()) {
            Firebase::logOpenWatchVideo("available");
            ads->showRewardedAds(VideoAdsRequestSourceEnum::BONUS_MONEY_WATCH_VIDEO);
        } else if (CallToOtherLanguage::checkInternet()) {
            // No ad is ready, but one can be loaded: the load is started now, for a later click,
            // and the player is told that there is none yet.
            ads->fetchRewardedAds();
            Firebase::logOpenWatchVideo("not available");
            CallToOtherLanguage::showAlert(text(text_id::kNoVideoReady).c_str());
        } else {
            Firebase::logOpenWatchVideo("no internet");
            CallToOtherLanguage::showAlert(text(text_id::kNoInternet).c_str());
        }
    } else if (sender && sender == buttonVideoBonusReward) {
        MessageSender::requestVideoRewardInfo();
    } else if (sender && sender == buttonHourlyBonus) {
        MessageSender::requestHourlyBonus();
    } else if (sender && sender == layoutJackpot) {
        if (scene) {
            scene->openRoundPopup();
        }
    }
    playClick();
}

void GPTLInterfaceLayer::onVideoAdsMoney(const MessageDocument& document) {
    // Reply 27, or reply 20, which carries the same member.
    const double money = decodeMessage<VideoAdsMoneyReply>(document).adsMoney;
    widget_helper::setText(textBMFreeGold, "+" + GameUtils::MoneyFormat(money, ""));
}

// The free-gold and video-reward buttons take turns: one is shown and the other hidden. When the
// reward is enabled, the box is first put to rest, and it wakes when the reward becomes available.
// The whole column is made visible in both cases, even if it was hidden before.
void GPTLInterfaceLayer::updateLayoutRewards(const MessageDocument& document) {
    const auto reply = decodeMessage<VideoRewardEnableReply>(document);
    const bool enabled = reply.result;
    const double availableAt = reply.videoRewardAvailableAt;
    // Every reply replaces the wait of the one before: a switch-off must not wake the box later.
    stopActionByTag(kTagVideoBoxWait);
    if (enabled) {
        widget_helper::setVisible({buttonFreeGold}, false);
        widget_helper::setVisible({buttonVideoBonusReward}, true);
        stopActions(imageBox);
        stopActions(imageGlow0);
        stopActions(imageGlow1);
        if (imageBox) {
            // Stopping the squash halfway leaves the box distorted, so its stored scale is put
            // back.
            imageBox->setScale(boxScaleX, boxScaleY);
        }
        widget_helper::setVisible({imageGlow0}, false);
        widget_helper::setVisible({imageGlow1}, false);
        // A negative time leaves the box at rest, with no wake-up planned. With a time of 1000 and
        // a clock at 940 the box wakes after 60 s; with the clock at 1010 the wait is cut from -10
        // to 0 and it wakes at once.
        if (availableAt >= 0.0) {
            const float wait = static_cast<float>(std::max(availableAt - now(), 0.0));
            eng::Action* wake = eng::Sequence::create(
                {eng::DelayTime::create(wait),
                 eng::CallFunc::create([this] { runVideoRewardBoxAnimation(); })});
            wake->setTag(kTagVideoBoxWait);
            runAction(wake);
        }
    } else {
        widget_helper::setVisible({buttonFreeGold}, true);
        widget_helper::setVisible({buttonVideoBonusReward}, false);
        stopActions(imageBox);
        stopActions(imageGlow0);
        stopActions(imageGlow1);
    }
    widget_helper::setVisible({layoutRewards}, true);
}

void GPTLInterfaceLayer::runVideoRewardBoxAnimation() {
    // A later reply may start the animation again: it restarts, never runs twice over.
    stopActions(imageBox);
    stopActions(imageGlow0);
    stopActions(imageGlow1);
    if (imageBox) {
        imageBox->setScale(boxScaleX, boxScaleY);
        // Squashes and stretches by a tenth around the stored scale, 0.4 s each way. The targets
        // are absolute, so the loop does not drift however long it runs.
        imageBox->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(kBoxBeat, boxScaleX * 1.1f, boxScaleY * 0.9f),
             eng::ScaleTo::create(kBoxBeat, boxScaleX * 0.9f, boxScaleY * 1.1f)})));
    }
    for (eng::Node* glow :
         {static_cast<eng::Node*>(imageGlow0), static_cast<eng::Node*>(imageGlow1)}) {
        if (glow) {
            glow->setVisible(true);
            glow->runAction(
                eng::RepeatForever::create(eng::RotateBy::create(kGlowTurnSeconds, 360.0f)));
        }
    }
}

// ----- Hourly bonus -----

void GPTLInterfaceLayer::onHourlyBonusData(const MessageDocument& document) {
    const auto reply = decodeMessage<HourlyBonusReply>(document);
    const double money = reply.money;
    // Stored before the branch, because the claim reads both again later, when the popup calls
    // back and this reply is gone.
    hourlyFreeMoney = reply.freeMoney;
    hourlyNextClaimTime = reply.countDownTime;
    if (reply.result == 1) {
        if (auto* popup = BoardManager::createRewardPopup()) {
            if (eng::Node* parent = sceneNode()) {
                popup->attach(parent, kZOrderPopup);
            }
            popup->setContent(text(text_id::kRewardReceived));
            // The reply carries the new total, so the reward is the difference to the money held
            // now: a total of 12000 with 10000 held is a reward of 2000. This works only while the
            // user data still has the old amount, which claimHourlyBonus overwrites.
            popup->setRewardContent(
                GameUtils::MoneyFormat(money - UserData::getInstance()->getMoney(), "+"));
            // The money is not booked here but when the popup calls back.
            popup->setClaimRewardCallback([this, money] { claimHourlyBonus(money); });
        }
        if (buttonHourlyBonus) {
            // The button may be in the middle of an earlier slide; it is put home and that slide
            // is stopped before the new one starts.
            buttonHourlyBonus->setPosition(hourlyButtonHome);
            buttonHourlyBonus->stopActionByTag(kTagHourlyButtonMove);
            eng::Action* slide = createMoveHourlyBonusButton(0);
            slide->setTag(kTagHourlyButtonMove);
            buttonHourlyBonus->runAction(slide);
        }
        // The button's state stays as it is for now; claimHourlyBonus switches it to counting once
        // the button is to come back.
        return;
    }
    // Exactly 0 seconds left already counts as ready.
    const double remaining = hourlyNextClaimTime - now();
    setHourlyBonusButtonState(
        remaining > 0 ? HourlyBonusButtonState::COUNTING : HourlyBonusButtonState::READY, remaining,
        hourlyFreeMoney);
}

// Outwards the button goes to the right by its own width plus 100 and fades out; a width of 180
// makes it 280. Both ways aim at points derived from the stored home, so repeated slides do not
// shift the button. The result is a finite action so that claimHourlyBonus can put it inside a
// longer sequence; the caller sets the tag.
eng::FiniteTimeAction* GPTLInterfaceLayer::createMoveHourlyBonusButton(int direction) {
    const float width = buttonHourlyBonus ? buttonHourlyBonus->getContentSize().width : 0.0f;
    const Vec2 away = hourlyButtonHome + Vec2(width + kHourlySlideGap, 0.0f);
    if (direction == 0) {
        // Snaps home when the action starts, not when it is built. The way back has no such step
        // and starts from wherever the button is.
        return eng::Sequence::create(
            {eng::CallFunc::create([this] {
                 if (buttonHourlyBonus) {
                     buttonHourlyBonus->setPosition(hourlyButtonHome);
                 }
             }),
             eng::DelayTime::create(kHourlySlideDelay),
             eng::Spawn::create(
                 {eng::EaseBackInOut::create(eng::MoveTo::create(kHourlySlideSeconds, away)),
                  eng::FadeTo::create(kHourlySlideSeconds, 0)})});
    }
    return eng::Sequence::create(
        {eng::DelayTime::create(kHourlySlideDelay),
         eng::Spawn::create({eng::EaseBackInOut::create(
                                 eng::MoveTo::create(kHourlySlideSeconds, hourlyButtonHome)),
                             eng::FadeTo::create(kHourlySlideSeconds, 255)})});
}

// Books the new total and brings the button back. The total replaces the old amount instead of
// being added to it, so booking it twice gives the same result. It is written both to the first
// slot's record and to the user data before updateMoney refreshes the seats.
void GPTLInterfaceLayer::claimHourlyBonus(double money) {
    const std::vector<SlotInfo*>& slots = SlotManager::getInstance()->getSlotInfo();
    if (!slots.empty() && slots.front()) {
        slots.front()->setMoney(money);
    }
    UserData::getInstance()->setMoney(money);
    updateMoney();
    if (buttonHourlyBonus) {
        // The outward slide has the same tag and may still be running if the popup was confirmed
        // quickly; both at once would pull the button in two directions.
        buttonHourlyBonus->stopActionByTag(kTagHourlyButtonMove);
        eng::Action* back = eng::Sequence::create(
            {eng::CallFunc::create([this] {
                 setHourlyBonusButtonState(HourlyBonusButtonState::COUNTING,
                                           hourlyNextClaimTime - now(), hourlyFreeMoney);
             }),
             eng::DelayTime::create(kHourlyBackDelay), createMoveHourlyBonusButton(1)});
        back->setTag(kTagHourlyButtonMove);
        buttonHourlyBonus->runAction(back);
    }
    if (RemoteConfig::getBoolean("function_ads_show_get_rewards_enable", true)) {
        AdsManager::getInstance()->showInterferingAds(
            UserData::getInstance()->isEnableInterferingAds(), false, "");
    }
    if (UserData::getInstance()->isEnableLocalNotification()) {
        MessageSender::requestLocalNotificationData();
    }
}

// Sets every part of the button for the given state, so a state can follow any other without
// leftovers. The old countdown is stopped first, even when there is no button, so at most one is
// ticking. An unknown state only stops the countdown and hides the particles.
void GPTLInterfaceLayer::setHourlyBonusButtonState(int state, double remaining, double freeMoney) {
    stopActionByTag(kTagHourlyCountdown);
    // Hidden for all states here; the ready state alone shows them again.
    eng::Node* particles = buttonHourlyBonus ? panelParticle : nullptr;
    widget_helper::setVisible({particles}, false);
    if (!buttonHourlyBonus) {
        return;
    }
    const std::string countdown = GameUtils::getTimeTextFromNumber(remaining, "", "");
    const std::string moneyText = GameUtils::MoneyFormat(freeMoney, "+");
    switch (state) {
        case HourlyBonusButtonState::HIDDEN:
            buttonHourlyBonus->setVisible(false);
            buttonHourlyBonus->setCascadeColorEnabled(false);
            buttonHourlyBonus->setEnabled(false);
            widget_helper::setVisible({bmLabelGetNow}, false);
            widget_helper::setVisible({bmLabelMoney}, false);
            widget_helper::setText(bmLabelMoney, moneyText);
            widget_helper::setVisible({bmLabelTitle}, true);
            widget_helper::setVisible({imgGet}, false);
            widget_helper::setVisible({bmLabelCountDown}, true);
            widget_helper::setText(bmLabelCountDown, countdown);
            break;
        case HourlyBonusButtonState::READY:
            buttonHourlyBonus->setVisible(true);
            buttonHourlyBonus->setCascadeColorEnabled(true);
            buttonHourlyBonus->setEnabled(true);
            widget_helper::setVisible({bmLabelGetNow}, true);
            widget_helper::setVisible({bmLabelMoney}, true);
            widget_helper::setText(bmLabelMoney, moneyText);
            widget_helper::setVisible({bmLabelTitle}, false);
            widget_helper::setVisible({imgGet}, true);
            widget_helper::setVisible({bmLabelCountDown}, false);
            widget_helper::setVisible({particles}, true);
            // A short bounce. The scalings are relative and cancel out (1.1 times 1/1.1 is 1), so
            // the button ends at the scale it had.
            buttonHourlyBonus->runAction(eng::Sequence::create(
                {eng::EaseBackOut::create(eng::ScaleBy::create(0.2f, 1.1f)),
                 eng::EaseBackIn::create(eng::ScaleBy::create(0.2f, 1.0f / 1.1f))}));
            break;
        case HourlyBonusButtonState::COUNTING:
            buttonHourlyBonus->setVisible(true);
            buttonHourlyBonus->setCascadeColorEnabled(true);
            buttonHourlyBonus->setEnabled(false);
            widget_helper::setVisible({bmLabelGetNow}, false);
            widget_helper::setVisible({bmLabelMoney}, true);
            widget_helper::setText(bmLabelMoney, moneyText);
            widget_helper::setVisible({bmLabelTitle}, true);
            widget_helper::setVisible({imgGet}, false);
            widget_helper::setVisible({bmLabelCountDown}, true);
            widget_helper::setText(bmLabelCountDown, countdown);
            {
                // Runs on the layer, where the stop at the top of this method finds it by its tag.
                // The amount is captured because the ready state, entered when the time is up, has
                // to show it again.
                eng::Action* ticking = eng::RepeatForever::create(eng::Sequence::create(
                    {eng::DelayTime::create(1.0f), eng::CallFunc::create([this, freeMoney] {
                         tickHourlyCountdown(freeMoney);
                     })}));
                ticking->setTag(kTagHourlyCountdown);
                runAction(ticking);
            }
            break;
        default:
            break;
    }
}

// Works out the time left from the claim time at each tick instead of subtracting a second, so
// late ticks do not make the countdown lag. At exactly 0 the text still shows zero; the first tick
// below 0 switches to ready, which also ends this countdown.
void GPTLInterfaceLayer::tickHourlyCountdown(double freeMoney) {
    const double remaining = hourlyNextClaimTime - now();
    if (remaining >= 0) {
        widget_helper::setText(bmLabelCountDown,
                               GameUtils::getTimeTextFromNumber(remaining, "", ""));
    } else {
        setHourlyBonusButtonState(HourlyBonusButtonState::READY, 0, freeMoney);
    }
}

// ----- Combination frame -----

std::string GPTLInterfaceLayer::writeFrameName() {
    const std::string name =
        GameUtils::getPokerHandTableName(framePlay.type, framePlay.kind, framePlay.cards);
    eng::ui::Widget* text = textCombine;
    widget_helper::setText(text, name);
    // A plain text widget has a text colour of its own; other label kinds are tinted with the same
    // colour instead.
    if (auto* plain = dynamic_cast<eng::ui::Text*>(text)) {
        plain->setTextColor(eng::Color4B(254, 230, 184, 255));
    } else if (text) {
        text->setColor(eng::Color3B(254, 230, 184));
    }
    if (text) {
        // The frame is as wide as the text appears, plus 70 for the margins: a text 200 wide at
        // scale 0.5 gives 170. The height is kept.
        tlCombine->setContentSize(
            eng::Size(text->getContentSize().width * text->getScaleX() + 70.0f,
                      tlCombine->getContentSize().height));
    }
    // The children are laid out again after the resize, as their places may depend on the frame's
    // size.
    eng::ui::Helper::doLayout(tlCombine);
    return name;
}

void GPTLInterfaceLayer::showFrame(const std::vector<int>& cards, int type, int kind) {
    if (!tlCombine) {
        return;
    }
    framePlay = {cards, type, kind};
    framePlayShown = true;
    eng::ui::Widget* text = textCombine;
    // The old name has to be read before writeFrameName overwrites it, as the choice to fade in
    // below compares the two.
    const std::string old = widget_helper::getText(text);
    const std::string name = writeFrameName();
    if (eng::Node* parent = tlCombine->getParent()) {
        // The frame sits 100 units below the point where played cards gather, converted from world
        // space to its parent's space.
        tlCombine->setPosition(parent->convertToNodeSpace(cardsOnTablePosition) -
                               Vec2(0.0f, 100.0f));
    }
    // The same name on a frame that is already showing stays without a flicker. A frame that is
    // fading out still counts as visible, so the hide action is looked up by its tag as well.
    if (name != old || !tlCombine->isVisible() || tlCombine->getActionByTag(kTagCombineHide)) {
        tlCombine->setOpacity(0);
        // Also stops a fade-out under way, whose last step would otherwise hide the frame just
        // shown.
        tlCombine->stopAllActions();
        tlCombine->runAction(eng::Sequence::create(
            {eng::Show::create(), eng::DelayTime::create(0.1f), eng::FadeIn::create(0.1f)}));
    }
}

void GPTLInterfaceLayer::hideFrame() {
    if (!tlCombine) {
        return;
    }
    // Drops a fade-in that is still running, so that the two fades do not work against each other.
    tlCombine->stopAllActions();
    eng::Action* hide = eng::Sequence::create({eng::FadeOut::create(0.1f), eng::Hide::create()});
    // The tag lets showFrame see that the frame is on its way out during the 0.1 s in which it is
    // still visible.
    hide->setTag(kTagCombineHide);
    tlCombine->runAction(hide);
}
