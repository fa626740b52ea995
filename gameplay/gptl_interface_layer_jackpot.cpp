// The interface layer's round-jackpot panel: the pot and its round, the holder of the pot and the
// crowns of the holder's streak of first places.

#include <string>
#include <vector>

#include "client/avatar.h"
#include "client/sound_manager.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/animation.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/slot_manager.h"
#include "server/svr_jackpot.h"

namespace {

using eng::Vec2;

// Shows the round's pot, the holder of it and the crowns of the holder's streak on one panel, and
// animates their changes. The pot text counts from the amount the scene reports to the new one, so
// the scene must still report the old amount when the count is started. A change of holder clears
// the crowns, so a streak has to be set after its holder. The panel's resting place is kept in
// world space and converted at each use; the end-of-round effect moves the panel away from it and
// showing the panel brings it back.
constexpr int kMoneySteps = 1000;
constexpr float kMoneyStartDelay = 0.2f;
constexpr float kMoneyStepDelay = 0.001f;
// Seconds per picture. The background has two pictures, so a full blink takes 1.2 s at the slow
// pace and 0.24 s at the fast one.
constexpr float kBackgroundFrameSlow = 0.6f;
constexpr float kBackgroundFrameFast = 0.12f;
constexpr const char* kNoHolderPicture = "BotAvatar/unknown.png";
constexpr const char* kCrownParticle = "particle/test3.plist";
constexpr const char* kBackgroundStill = "ui/ImagesCommon/jackpot_bg.png";
constexpr const char* kBackgroundFrames[] = {"ui/ImagesCommon/jackpot_bg1.png",
                                             "ui/ImagesCommon/jackpot_bg2.png"};

std::string money(double value) {
    return GameUtils::MoneyFormat(value, "$");
}

}  // namespace

// Converts the home point at the time of the call, so it stays right if the content panel has been
// moved or scaled since. Without a content panel the world point is returned as it is.
Vec2 GPTLInterfaceLayer::getJackpotHomeInContent() const {
    return layoutContent ? layoutContent->convertToNodeSpace(jackpotPanelHome) : jackpotPanelHome;
}

void GPTLInterfaceLayer::setRoundJackpot(double pot, int round) {
    if (pot != -1.0) {
        const double current = scene ? scene->getJackpotMoney() : 0.0;
        eng::ui::Widget* text = textJackpotMoney;
        if (pot == 0.0) {
            widget_helper::setText(text, money(0.0));
        } else {
            // The panel may still be on its way to the table's centre, or resting there, from the
            // end-of-round effect; the count has to be seen at its home place.
            if (layoutJackpot) {
                layoutJackpot->stopAllActions();
                layoutJackpot->setPosition(getJackpotHomeInContent());
            }
            widget_helper::setText(text, money(current));
            // The counter is static, so it must go back to 0 before a new count, or the first step
            // would continue from where the last count ended.
            moneyActionStep = 0;
            if (text) {
                text->stopActionByTag(kTagMoneyCounter);
                // The step may be fractional or negative. From 5000 to 15000 it is 10: the first
                // step shows 5010 and the thousandth 15000. The delays add up to a nominal 1.2 s,
                // 0.2 s of waiting and 1000 steps of 0.001 s.
                const double step = (pot - current) / kMoneySteps;
                eng::Action* count = eng::Sequence::create(
                    {eng::DelayTime::create(kMoneyStartDelay),
                     eng::Repeat::create(
                         eng::Sequence::create({eng::DelayTime::create(kMoneyStepDelay),
                                                eng::CallFunc::create([text, current, step] {
                                                    // The amount is computed from the start value and
                                                    // the step number instead of being summed up, so
                                                    // rounding errors do not pile up over the steps.
                                                    const int i = moneyActionStep++;
                                                    widget_helper::setText(
                                                        text, money(current + step * (i + 1)));
                                                })}),
                         kMoneySteps),
                     eng::CallFunc::create(
                         [text, pot] { widget_helper::setText(text, money(pot)); })});
                count->setTag(kTagMoneyCounter);
                text->runAction(count);
            }
        }
    }
    if (round != -1) {
        widget_helper::setText(labelRoundValue,
                               GameUtils::formatTemplate("{0}", {std::to_string(round)}));
    }
}

// Compares the seat and the picture with the ones shown last and rebuilds the avatar only on a
// difference. No holder counts as a change each time, so a null holder always puts the placeholder
// picture back.
void GPTLInterfaceLayer::setRoundJackpotUser(SlotInfo* holder) {
    const int slot = holder ? holder->getSlotIdx() : -1;
    const bool newHolder = holder == nullptr || slot != roundJackpotHolderSlot;
    widget_helper::setVisible({jackpotBorder}, holder != nullptr);
    widget_helper::setVisible({jackpotBorderEmpty}, holder == nullptr);
    const std::string picture = holder ? holder->getAvatarLink() : kNoHolderPicture;
    const bool changed = newHolder || picture != roundJackpotHolderPicture;
    // Both are stored before the early return, so that the next call compares with this holder and
    // not with an older one.
    roundJackpotHolderSlot = slot;
    roundJackpotHolderPicture = picture;
    eng::ui::Layout* avatarPanel = jackpotAvatar;
    if (avatarPanel) {
        avatarPanel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::NONE);
    }
    if (!changed) {
        return;
    }
    // With an empty picture link the avatar already on the panel stays. Otherwise the old one is
    // removed by its tag first, so avatars do not pile up.
    if (!picture.empty() && avatarPanel) {
        avatarPanel->removeChildByTag(kTagJackpotAvatar);
        auto* avatar = eng::createNode<Avatar>();
        if (avatar) {
            const eng::Size size = avatarPanel->getContentSize();
            avatar->setTag(kTagJackpotAvatar);
            avatar->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            avatar->setFrameUrl(picture, size);
            avatarPanel->addChild(avatar, -1);
        }
    }
    // A streak belongs to its holder, so another seat starts with dark crowns. The same seat with
    // only a new picture keeps its crowns.
    if (holder && newHolder) {
        setRoundJackpotWinConsecutive(0);
    }
}

// Crowns are numbered from 1 and the array from 0, so crown 1 is crowns[0]. A result that is not
// null has its crown widget set, which the callers rely on when they use it unchecked; active,
// notActive and glow may still be null.
const GPTLInterfaceLayer::Crown* GPTLInterfaceLayer::getCrown(int i) const {
    return i >= 1 && i <= kCrownCount && crowns[static_cast<std::size_t>(i - 1)].crown
               ? &crowns[static_cast<std::size_t>(i - 1)]
               : nullptr;
}

// Shows as many crowns as the required streak, then either darkens them (streak 0 or less) or
// lights the one crown numbered by the streak. Crowns below it are left as they are: with 3
// required, a streak of 2 lights crown 2 and does not touch crown 1, which an earlier call with 1
// has to have lit.
void GPTLInterfaceLayer::setRoundJackpotWinConsecutive(int streak) {
    const int needed = s_jackpotRequire.consecutive;
    for (int i = 1; i <= kCrownCount; ++i) {
        const Crown* crown = getCrown(i);
        eng::Node* widget = crown ? crown->crown : nullptr;
        widget_helper::setVisible({widget}, false);
        widget_helper::setVisible({widget}, needed >= i);
    }
    if (streak <= 0) {
        for (int i = 1; i <= needed && i <= kCrownCount; ++i) {
            const Crown* crown = getCrown(i);
            if (!crown) {
                continue;
            }
            widget_helper::setVisible({crown->active}, false);
            widget_helper::setVisible({crown->notActive}, true);
            if (eng::Node* glow = crown->glow) {
                glow->setVisible(false);
                glow->stopAllActions();
            }
            crown->crown->setLocalZOrder(i);
        }
    }
    // Streaks beyond the required length light nothing, and 0 or less was dealt with above.
    if (streak < 1 || streak > needed) {
        return;
    }
    const Crown* chosen = getCrown(streak);
    eng::Node* panel = layoutCrown;
    if (!chosen || !panel) {
        return;
    }
    eng::Node* crown = chosen->crown;
    // The particle system is made once and then found again by its tag; each later streak only
    // moves it to its own crown. It stays hidden until activateCrown restarts it.
    auto* particle = dynamic_cast<eng::ParticleSystem*>(panel->getChildByTag(kTagCrownParticle));
    if (!particle) {
        particle = eng::ParticleSystem::create(kCrownParticle);
        if (particle) {
            particle->setTag(kTagCrownParticle);
            panel->addChild(particle);
        }
    }
    if (particle) {
        particle->setPosition(Vec2::ZERO);
        particle->setVisible(false);
        particle->setPosition(crown->getPosition());
        particle->setScale(0.75f);
    }
    crown->setScale(1.5f);
    // Raised above the neighbours (crown 2 gets order 20) so that the enlarged crown is not
    // covered while it shrinks; the reset above gives back the orders 1 to 3.
    crown->setLocalZOrder(streak * 10);
    // The crown is lit at the start of the shrink, not at its end. The captured pointer leads into
    // the layer's own array, so it stays valid as long as the layer does.
    crown->runAction(eng::Sequence::create(
        {eng::CallFunc::create([this, chosen, particle] { activateCrown(*chosen, particle); }),
         eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 1.0f))}));
}

void GPTLInterfaceLayer::activateCrown(const Crown& crown, eng::ParticleSystem* particle) {
    widget_helper::setVisible({crown.active}, true);
    widget_helper::setVisible({crown.notActive}, false);
    if (eng::Node* glow = crown.glow) {
        glow->setVisible(true);
        // The opacity has to be read before it is set to 0, as it is the value the glow fades back
        // to: 0.1 s dark, then 0.1 s of fading in. The rotation runs beside the fade, one turn in
        // 15 s.
        const std::uint8_t opacity = glow->getOpacity();
        glow->stopAllActions();
        glow->setOpacity(0);
        glow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.1f), eng::FadeTo::create(0.1f, opacity)}));
        glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(15.0f, 360.0f)));
    }
    // The particle is the crown panel's child and lives as long as the panel.
    if (particle && particle->getParent()) {
        particle->resetSystem();
        particle->setVisible(true);
    }
    SoundManager::playSoundEffect(SoundEvent::ROUND_JACKPOT_WIN_CONSECUTIVE, false, 1.0f);
}

void GPTLInterfaceLayer::showJackpotRound(bool show) {
    if (!layoutJackpot) {
        return;
    }
    // Undoes what the end-of-round effect leaves behind: the panel at the table's centre, scaled
    // to 1.1. A running move is stopped first, or it would carry the panel off again.
    if (show) {
        layoutJackpot->stopAllActions();
        layoutJackpot->setPosition(getJackpotHomeInContent());
        layoutJackpot->setScale(1.0f);
        layoutJackpot->setOpacity(255);
    }
    layoutJackpot->setVisible(show);
    // Clicks come back even when the panel is being hidden, since the end-of-round effect switched
    // them off.
    layoutJackpot->setEnabled(true);
}

eng::Action* GPTLInterfaceLayer::makeJackpotBackgroundAnimation(float delay) const {
    std::vector<eng::SpriteFrame*> frames;
    for (const char* name : kBackgroundFrames) {
        frames.push_back(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    eng::Action* animation = eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, delay)));
    // The tag is how the two methods below tell that the background is already blinking.
    animation->setTag(kTagJackpotBackground);
    return animation;
}

void GPTLInterfaceLayer::runJackpotBackgroundAnimation(bool on) {
    eng::Sprite* background = jackpotBackground;
    if (!background) {
        return;
    }
    // Switching on twice changes nothing, so a background that was sped up keeps its fast pace.
    // Switching off also puts the still picture back, as stopping alone would leave whichever
    // frame was showing.
    if (on) {
        if (!background->getActionByTag(kTagJackpotBackground)) {
            background->stopAllActions();
            background->runAction(makeJackpotBackgroundAnimation(kBackgroundFrameSlow));
        }
    } else {
        background->stopAllActions();
        background->setSpriteFrame(kBackgroundStill);
    }
}

// Changes the pace only while the background blinks and never starts it. The frame time is fixed
// when the animation is built, so the old one is replaced by a new one.
void GPTLInterfaceLayer::speedUpJackpotBackgroundAnimation(bool fast) {
    eng::Sprite* background = jackpotBackground;
    if (!background || !background->getActionByTag(kTagJackpotBackground)) {
        return;
    }
    background->stopAllActions();
    background->runAction(
        makeJackpotBackgroundAnimation(fast ? kBackgroundFrameFast : kBackgroundFrameSlow));
}

void GPTLInterfaceLayer::showEffectJackpotEndRound() {
    if (!layoutJackpot) {
        return;
    }
    layoutJackpot->stopAllActions();
    // The panel cannot be clicked on its way or at the centre; showJackpotRound gives the clicks
    // back.
    layoutJackpot->setEnabled(false);
    const Vec2 target = layoutContent ? layoutContent->convertToNodeSpace(cardsOnTablePosition)
                                      : cardsOnTablePosition;
    // Moves and grows together for 0.5 s; both sounds start when the panel has arrived.
    layoutJackpot->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::EaseExponentialOut::create(eng::MoveTo::create(0.5f, target)),
                             eng::ScaleTo::create(0.5f, 1.1f)}),
         eng::CallFunc::create([] {
             SoundManager::playSoundEffect(SoundEvent::JACKPOT_END_ROUND, false, 1.0f);
             SoundManager::playSoundEffect(SoundEvent::JACKPOT_END_ROUND_VOICE, false, 1.0f);
         })}));
}

Vec2 GPTLInterfaceLayer::getPositionJackpotOnScreen() const {
    if (!layoutJackpot || !layoutJackpot->getParent()) {
        return Vec2::ZERO;
    }
    return layoutJackpot->getParent()->convertToWorldSpace(layoutJackpot->getPosition());
}

Vec2 GPTLInterfaceLayer::getPositionJackpotMoneyOnScreen() const {
    eng::ui::Widget* text = textJackpotMoney;
    if (!text || !text->getParent()) {
        return Vec2::ZERO;
    }
    // The point lies one unit below the text's own position.
    return text->getParent()->convertToWorldSpace(text->getPosition()) - Vec2(0.0f, 1.0f);
}

Vec2 GPTLInterfaceLayer::getWinConsecutiveIconPosition(int i) const {
    const Crown* crown = getCrown(i);
    if (!crown || !crown->crown->getParent()) {
        return Vec2::ZERO;
    }
    return crown->crown->getParent()->convertToWorldSpace(crown->crown->getPosition());
}
