/*
 * Moves a hand card between its resting and raised pose and keeps its state in step. Raising and
 * lowering switch the state at once and leave the movement to a tagged action, so each can stop
 * the other's action half way. A card takes taps only after its show sequence has put it on the
 * hand. Calls back into the hand layer run as steps of these sequences, not directly.
 */
#include "gameplay/tl_card.h"

#include <vector>

#include "client/sound_manager.h"
#include "core/game_utils.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_control_card_layer.h"

TLCard* TLCard::create(GPTLControlCardLayer* layer) {
    auto* card = new TLCard(layer);
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

eng::FiniteTimeAction* TLCard::fightCheck() {
    // The layer is looked at when the step runs, not when the sequence is built.
    return eng::CallFunc::create([this] {
        if (layerControlCard) {
            layerControlCard->checkEnableForButtonThrowDown();
        }
    });
}

void TLCard::setProperty(const TLCardProperty& pose) {
    property = pose;
    property.raisedPosition =
        pose.position + GameUtils::getPositionAccordingAngle(pose.rotation, kRaiseDistance);
}

void TLCard::selected(bool byTap, bool checkFight) {
    if (state != TLCardState::ON_HAND) {
        return;
    }
    // Set before the animation starts, so a second tap during the raise already counts as a
    // request to lower the card.
    state = TLCardState::SELECTED;
    std::vector<eng::FiniteTimeAction*> steps;
    if (byTap) {
        SoundManager::playSoundEffect(SoundEvent::CARD_SELECT, false, 1.0f);
        const int index = getCardIndex();
        steps.push_back(eng::CallFunc::create([this, index] {
            if (layerControlCard) {
                layerControlCard->checkAutoSelectedCardsShouldBeSelected({index});
            }
        }));
    }
    // The move takes 0.05 s, but growing and shrinking back take 0.05 s each, so this step lasts
    // 0.1 s and the check after it waits for both.
    steps.push_back(eng::Spawn::create({
        eng::MoveTo::create(kRaiseTime, property.raisedPosition),
        eng::Sequence::create({
            eng::ScaleTo::create(kRaiseTime, property.scale + kRaiseGrow),
            eng::ScaleTo::create(kRaiseTime, property.scale),
        }),
    }));
    if (checkFight) {
        steps.push_back(fightCheck());
    }
    eng::Action* raise = eng::Sequence::create(steps);
    raise->setTag(ActionTag::CARD_SELECT);
    stopActionByTag(ActionTag::CARD_UNSELECT);
    runAction(raise);
}

void TLCard::unSelected(bool checkFight, bool immediately) {
    if (state != TLCardState::SELECTED) {
        return;
    }
    state = TLCardState::ON_HAND;
    // A raise still running would otherwise go on moving the card, and its pending check would
    // still fire.
    stopActionByTag(ActionTag::CARD_SELECT);
    if (immediately) {
        setPosition(property.position);
        setScale(property.scale);
        return;
    }
    // The move takes 0.05 s and the delay another 0.05 s, so a check added below runs 0.1 s after
    // the start, as it does for a raise.
    std::vector<eng::FiniteTimeAction*> steps = {
        eng::Spawn::create({
            eng::MoveTo::create(kRaiseTime, property.position),
            eng::ScaleTo::create(kRaiseTime, property.scale),
        }),
        eng::DelayTime::create(kRaiseTime),
    };
    if (checkFight) {
        steps.push_back(fightCheck());
    }
    eng::Action* lower = eng::Sequence::create(steps);
    lower->setTag(ActionTag::CARD_UNSELECT);
    runAction(lower);
}

void TLCard::cardShowOnHand(float delay) {
    if (state != TLCardState::NONE) {
        return;
    }
    // The state changes only in the last step, so until the delay is over both selecting and
    // unselecting return without effect.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::Show::create(),
        eng::CallFunc::create([this] {
            open(false);
            state = TLCardState::ON_HAND;
        }),
    }));
}

void TLCard::cardCloseAndRemove(bool) {
    removeFromParent();
}

void TLCard::reset() {
    Card::reset();
}

bool TLCard::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void TLCard::onTouchMoved(eng::Touch*, eng::Event*) {}

void TLCard::onTouchEnded(eng::Touch*, eng::Event*) {
    if (state == TLCardState::SELECTED) {
        unSelected(true, false);
    } else if (state == TLCardState::ON_HAND) {
        selected(true, true);
    }
}

void TLCard::onTouchCancelled(eng::Touch*, eng::Event*) {}
