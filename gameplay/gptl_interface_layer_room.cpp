// The interface layer's room information, buttons, quit state, event decoration and texts.

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/interface_scene.h"
#include "client/notify_popup.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_scene_calls.h"
#include "lobby/lobby_setting_board.h"

namespace {

using eng::Vec2;

constexpr float kBonusSlideSeconds = 0.4f;
constexpr float kBonusEffectSeconds = 0.5f;
constexpr float kContinueFadeSeconds = 0.1f;

void playClick() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

// The bonus rate as the room information writes it: " x2".
std::string rateText(float rate) {
    // No decimals are kept, so a rate of 2.0 and a rate of 2.4 both come out as " x2".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " x%.0f", static_cast<double>(rate));
    return buffer;
}

}  // namespace

// ----- Room information -----

void GPTLInterfaceLayer::setBetMoney(double bet) {
    widget_helper::setText(textBet, GameUtils::MoneyFormat(bet, "$"));
}

void GPTLInterfaceLayer::setRule(int rule) {
    widget_helper::setText(textRule, GameUtils::getRuleName(rule));
}

// A rate of exactly 1.0 means no bonus: the panel slides out and its text is left as it was. Any
// other rate is written and plays the growing copy, even when it equals the rate before. The value
// is stored first, because the popup of onBonusButtonClick reads it later.
void GPTLInterfaceLayer::setBonusRate(float rate) {
    bonusRate = rate;
    showLayoutBonus(rate != 1.0f);
    if (rate != 1.0f) {
        widget_helper::setText(textBonus, rateText(rate));
        showBonusRateEffect(rate);
    }
}

// The visibility flag decides whether a slide starts, so setting the rate to 2 and then to 3
// slides the panel in, with its sound, only once.
void GPTLInterfaceLayer::showLayoutBonus(bool show) {
    if (!layoutBonus) {
        return;
    }
    // The outer point lies left of the home position: with home at x = 100 the panel starts at x =
    // -50, or at x = -100 when the safe area is on.
    const Vec2 away = bonusPanelHome + Vec2(s_enableSafeArea ? -200.0f : -150.0f, 0.0f);
    if (show && !layoutBonus->isVisible()) {
        SoundManager::playSoundEffect(SoundEvent::LAYOUT_BONUS, false, 1.0f);
        layoutBonus->setVisible(true);
        layoutBonus->setPosition(away);
        layoutBonus->runAction(
            eng::EaseBackOut::create(eng::MoveTo::create(kBonusSlideSeconds, bonusPanelHome)));
    } else if (!show && layoutBonus->isVisible()) {
        // Hide comes last in the sequence, so the panel stays drawn for the whole slide out.
        layoutBonus->runAction(eng::Sequence::create(
            {eng::EaseBackIn::create(eng::MoveTo::create(kBonusSlideSeconds, away)),
             eng::Hide::create()}));
    }
}

void GPTLInterfaceLayer::showBonusRateEffect(float) {
    if (!textBonus) {
        return;
    }
    eng::ui::Widget* copy = textBonus->clone();
    if (!copy) {
        return;
    }
    // Scaling works around the anchor, so the copy is anchored in its middle and must be placed by
    // its centre. The sum below takes the text's own position as its lower left corner: position
    // (10, 20) with a size of 60 by 30 at scale 1 gives (40, 35).
    copy->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const eng::Size size = textBonus->getContentSize();
    const Vec2 centre =
        textBonus->getPosition() + Vec2(size.width * 0.5f * textBonus->getScaleX(),
                                        size.height * 0.5f * textBonus->getScaleY());
    // The copy grows over the text itself: the text's point goes from its panel into this layer.
    eng::Node* parent = textBonus->getParent();
    copy->setPosition(parent ? convertToNodeSpace(parent->convertToWorldSpace(centre)) : centre);
    addChild(copy, textBonus->getLocalZOrder() - 1);
    // Growth and fade run together for half a second, then the copy removes itself. No pointer to
    // it is kept, so several copies can run at once.
    copy->runAction(
        eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(kBonusEffectSeconds, 1.5f),
                                                   eng::FadeOut::create(kBonusEffectSeconds)}),
                               eng::RemoveSelf::create()}));
}

// The result is in world space, so a caller must convert it before using it inside a node. Zero is
// returned when the text or its parent is missing.
Vec2 GPTLInterfaceLayer::getPositionTextBonus() const {
    if (!textBonus || !textBonus->getParent()) {
        return Vec2::ZERO;
    }
    return textBonus->getParent()->convertToWorldSpace(textBonus->getPosition());
}

void GPTLInterfaceLayer::onBonusButtonClick(eng::Ref*) {
    playClick();
    auto* popup = BoardManager::createNotifyPopup();
    if (!popup) {
        return;
    }
    const double lucky = UserData::getInstance()->getLuckyValue();
    // The order of the values matters: the template takes the rate last given to setBonusRate
    // first, then the player's lucky value.
    popup->initValue(GameUtils::formatTemplate(
                         text(text_id::kBonusChance),
                         {GameUtils::getBonusRateText(bonusRate), fmt::format("{}", lucky)}),
                     nullptr);
    popup->setSize(650.0f, 450.0f);
    if (eng::Node* parent = sceneNode()) {
        popup->attach(parent, kZOrderPopup);
    }
}

// ----- Buttons and quit state -----

void GPTLInterfaceLayer::setQuitCallback(const std::function<void()>& callback) {
    // An empty function is allowed here, since the quit code below tests the callback before
    // calling it.
    quitCallback = callback;
}

void GPTLInterfaceLayer::setQuitButtons(bool quit) {
    if (buttonOpenState) {
        buttonOpenState->setVisible(quit);
    }
    if (buttonCloseState) {
        buttonCloseState->setVisible(!quit);
    }
}

// Flag and buttons change before the callback runs, so the callback already sees the new state.
// Passing false only withdraws the request and calls nothing.
void GPTLInterfaceLayer::setQuitState(bool quit) {
    quitAfterMatch = quit;
    setQuitButtons(quit);
    if (quit && quitCallback) {
        quitCallback();
    }
}

// Calls the callback alone; the stored flag and the two buttons stay as they are.
void GPTLInterfaceLayer::onQuit() {
    if (quitCallback) {
        quitCallback();
    }
}

// The two buttons work as one toggle: the one shown while quitting is booked cancels it, the other
// books it. During a jackpot round the booking waits for a confirmation popup, otherwise it takes
// effect at once.
void GPTLInterfaceLayer::onQuitButtonClick(eng::Ref* sender) {
    // The sender is tested as well, because a button absent from the layout is null and would
    // otherwise match a null sender.
    if (sender && sender == buttonOpenState) {
        quitAfterMatch = false;
        setQuitButtons(false);
    } else if (sender && sender == buttonCloseState) {
        if (scene && scene->inRound()) {
            InterfaceScene* parent = scene->getGameScene();
            if (parent) {
                // An earlier confirmation is removed first, so repeated presses do not stack
                // popups.
                parent->removePopup(BoardID::YES_NO_CONFIRM_POPUP);
            }
            if (auto* popup = BoardManager::createYesNoConfirmPopup()) {
                popup->setContent(text(text_id::kJackpotRoundUnderWay), "");
                // The popup is owned by its parent; the layer outlives it.
                popup->setCallback([this, popup](YesNoConfirmResult result) {
                    // Only YES books the quit; every other answer just closes the popup and leaves
                    // flag and buttons untouched.
                    if (result == YesNoConfirmResult::YES) {
                        quitAfterMatch = true;
                        setQuitButtons(true);
                        if (quitCallback) {
                            quitCallback();
                        }
                    }
                    popup->close(false);
                });
                if (parent) {
                    popup->attach(parent, kZOrderPopup);
                }
            }
        } else {
            quitAfterMatch = true;
            setQuitButtons(true);
            if (quitCallback) {
                quitCallback();
            }
        }
    }
    playClick();
}

void GPTLInterfaceLayer::showLayoutContinue(bool show) {
    if (!layoutContinue) {
        return;
    }
    layoutContinue->setVisible(show);
    if (show) {
        // Opacity starts at zero so the panel does not flash before the fade, and an unfinished
        // fade is stopped so that two do not run on it together.
        layoutContinue->setOpacity(0);
        layoutContinue->stopAllActions();
        layoutContinue->runAction(eng::FadeIn::create(kContinueFadeSeconds));
    }
}

void GPTLInterfaceLayer::setChangeBetEnabled(bool enabled) {
    if (!buttonChooseBet) {
        return;
    }
    buttonChooseBet->setEnabled(enabled);
    // The tint shows the state to the player: a disabled button is darkened to 150 of 255 in each
    // channel.
    buttonChooseBet->setColor(enabled ? eng::Color3B(255, 255, 255) : eng::Color3B(150, 150, 150));
}

void GPTLInterfaceLayer::showNotifyBack(bool show) {
    eng::Node* badge = quitBadge;
    if (!badge) {
        return;
    }
    badge->setVisible(show);
    if (show) {
        badge->stopAllActions();
        // One beat takes 1.1 seconds, swelling to 0.8 and dropping to 0.4. Three beats and the
        // final step back to 0.8 make 3.4 seconds, after which the badge rests at 0.8.
        badge->runAction(eng::Sequence::create(
            {eng::Repeat::create(eng::Sequence::create({eng::EaseElasticOut::create(
                                                            eng::ScaleTo::create(1.0f, 0.8f), 0.3f),
                                                        eng::ScaleTo::create(0.1f, 0.4f)}),
                                 3),
             eng::ScaleTo::create(0.1f, 0.8f)}));
    }
}

void GPTLInterfaceLayer::onSettingsButtonClick(eng::Ref*) {
    InterfaceScene* parent = scene ? scene->getGameScene() : nullptr;
    if (parent) {
        parent->removePopup(BoardID::LOBBY_SETTING_BOARD);
    }
    auto* board = BoardManager::createLobbySettingBoard();
    // Only a closed board is filled and attached; one in another state is left alone.
    if (board && board->getState() == InterfacePopupBoard::State::CLOSED) {
        board->initValue(1);
        if (parent) {
            board->attach(parent, kZOrderPopup);
        }
    }
    playClick();
}

// Like the two handlers after it, this passes the press to the scene, and the click still sounds
// when no scene is set.
void GPTLInterfaceLayer::onTutorialButtonClick(eng::Ref*) {
    if (scene) {
        scene->showTutorial(true, 0);
    }
    playClick();
}

void GPTLInterfaceLayer::onContinueButtonClick(eng::Ref*) {
    if (scene) {
        scene->onContinue();
    }
    playClick();
}

void GPTLInterfaceLayer::onChooseBetButtonClick(eng::Ref*) {
    if (scene) {
        scene->onChooseBet();
    }
    playClick();
}

// ----- Display -----

void GPTLInterfaceLayer::checkAndEnableEventDecorLayer() {
    const bool enabled = UserData::getInstance()->isEventDecorEnabled();
    if (panelEventBackground) {
        panelEventBackground->setVisible(enabled);
    }
    if (!root) {
        return;
    }
    // Stopping comes before the enabled test, so switching the decoration off ends its animation,
    // and calling this twice does not run two timelines on the root.
    root->stopActionByTag(kTagEventDecor);
    if (!enabled) {
        return;
    }
    eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(kLayoutPath);
    if (!timeline) {
        return;
    }
    // The tag is what the stop above searches for on the next call.
    timeline->setTag(kTagEventDecor);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

// The argument is not used: the texts are fetched by id alone, so the language must already be
// switched when this is called. Bet and bonus values are not rewritten, as they hold only numbers
// and signs.
void GPTLInterfaceLayer::changeLanguage(Language) {
    widget_helper::setText(textBonusLabel, text(text_id::kBonus));
    widget_helper::setText(textBetTitle, text(text_id::kBetTitle));
    widget_helper::setText(textRuleTitle, text(text_id::kRuleTitle));
    widget_helper::setText(textBMMesage, text(text_id::kVideoRewards));
    widget_helper::setText(textVideoHint, text(text_id::kWatchVideoForMoney));
    widget_helper::setText(labelContinue, text(text_id::kContinueAtTable));
    widget_helper::setText(labelChooseBet, text(text_id::kChangeBet));
    if (layoutJackpot) {
        widget_helper::setText(labelJackpot, text(text_id::kJackpot));
        widget_helper::setText(labelRound, GameUtils::formatTemplate(text(text_id::kRound), {}));
    }
    if (scene) {
        // setRule keeps no copy of the rule, so it is asked from the scene again to get its name.
        widget_helper::setText(textRule, GameUtils::getRuleName(scene->getRule()));
    }
    if (tlCombine && framePlayShown) {
        writeFrameName();
    }
}

void GPTLInterfaceLayer::hideLayerForQuit() {
    if (!root) {
        return;
    }
    // Only direct children are stopped and hidden; actions running on the root itself go on.
    for (eng::Node* child : root->getChildren()) {
        child->stopAllActions();
        child->setVisible(false);
    }
    if (picture) {
        // This must follow the loop, which hides the picture too if it is a child of the root.
        picture->setVisible(true);
    }
}
