// The table layer's jackpot and round effects and the table shake.

#include <string>

#include "client/interface_scene.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/particle_system.h"
#include "engine/ui/layout.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/money_box_node.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"

namespace {

// A world point in the space of the node the effect is attached to.
eng::Vec2 inSpaceOf(eng::Node* node, const eng::Vec2& world) {
    // Without a node the world point comes back unchanged, so callers get a usable value either
    // way.
    return node ? node->convertToNodeSpace(world) : world;
}

// Turns a screen position into the slot index the interface layer's money labels are looked up by;
// -1 when no slot sits at that position.
int slotIdxAt(int position) {
    SlotInfo* info = SlotManager::getInstance()->getSlotInfoByOrderIdx(position);
    return info ? info->getSlotIdx() : -1;
}

}  // namespace

// Runs seven short eased moves on the scene: six of 0.035 s that swing left and right with
// shrinking width, then one of 0.055 s back to the origin, about 0.27 s in all. The scene's rest
// position is taken to be (0, 0).
void GPTLCardLayer::shakeTable() {
    eng::Node* scene = sceneNode();
    if (!scene) {
        return;
    }
    // A shake still running is stopped and its offset undone first, so that two quick calls
    // restart the movement instead of leaving two sequences pulling at the same node.
    scene->stopActionByTag(ActionTag::TABLE_SHAKE);
    scene->setPosition(eng::Vec2::ZERO);
    std::vector<eng::FiniteTimeAction*> steps;
    for (float x : {10.0f, -8.0f, 6.0f, -4.0f, 2.0f, 0.0f}) {
        // The vertical jitter stays between -2 and 2. The last pass of the loop already has x = 0
        // but may still have such a jitter, hence the closing move to the origin.
        const float j = 2.0f * static_cast<float>(GameUtils::randomIntInRange(-1, 1));
        steps.push_back(
            eng::EaseExponentialOut::create(eng::MoveTo::create(0.035f, eng::Vec2(x, j))));
    }
    steps.push_back(eng::EaseExponentialOut::create(eng::MoveTo::create(0.055f, eng::Vec2::ZERO)));
    eng::Action* shake = eng::Sequence::create(steps);
    shake->setTag(ActionTag::TABLE_SHAKE);
    scene->runAction(shake);
}

// Flies one box per contributing seat from its money label to the pot, using two sequences that
// run side by side on the box: one moves it, the other fades it and does the pot's part. The pot's
// part is done for position 0 alone, so a round's effect needs a call for the local player too.
void GPTLCardLayer::showGiveJackpotMoney(int position, double amount) {
    eng::Node* scene = sceneNode();
    if (!scene || !interfaceLayer) {
        return;
    }
    if (position == 0) {
        SoundManager::playSoundEffect(SoundEvent::GIVE_JACKPOT, false, 1.0f);
    }
    // Summed over the calls for all seats. The callback of position 0 reads the sum about 2.1 s
    // later and sets it back to zero, so the other seats' calls have to come before that moment to
    // be in the total.
    collectedJackpotMoney += amount;

    const eng::Vec2 pot = inSpaceOf(scene, interfaceLayer->getPositionJackpotMoneyOnScreen());
    MoneyBoxNode* box = MoneyBoxNode::create();
    box->reset();
    box->stopAllActions();
    box->setPosition(
        inSpaceOf(scene, interfaceLayer->getPositionTextMoneyOnScreen(slotIdxAt(position))));
    box->setVisible(true);
    box->setMinus(false);
    box->setMoney(amount);
    scene->addChild(box, ZOrder::TABLE_EFFECT);
    box->setOpacity(150);
    box->setScale(0.8f);

    // The movement takes 0.3 + 1.0 + 0.75 = 2.05 s. The seat's money label is refreshed after the
    // first 0.3 s, when the box has finished rising.
    box->runAction(eng::Sequence::create(
        {eng::Show::create(),
         eng::Spawn::create(
             {eng::FadeIn::create(0.3f), eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 0.8f)),
              eng::EaseExponentialOut::create(eng::MoveBy::create(0.3f, eng::Vec2(0.0f, 25.0f)))}),
         eng::CallFunc::create([this, position] {
             if (interfaceLayer) {
                 interfaceLayer->updateMoney(position);
             }
         }),
         eng::DelayTime::create(1.0f),
         eng::EaseCubicOut::create(eng::MoveTo::create(0.75f, pot))}));

    // The fade starts at 2.0 s, just before the movement ends, and is over at 2.1 s. Changing a
    // duration in one sequence means checking the other, because nothing else ties them together.
    box->runAction(eng::Sequence::create(
        {eng::DelayTime::create(2.0f), eng::FadeOut::create(0.1f),
         eng::CallFunc::create([this, position, pot] {
             if (position != 0) {
                 return;
             }
             eng::Node* host = sceneNode();
             if (!host) {
                 return;
             }
             MoneyBoxNode* total = MoneyBoxNode::create();
             total->setPosition(pot);
             total->setVisible(true);
             // The sum is shown with its sign turned: contributions adding up to -400 appear as
             // 400 at the pot.
             total->setMoney(-collectedJackpotMoney);
             total->setScale(0.8f * 0.95f);
             total->setOpacity(255);
             host->addChild(total, ZOrder::TABLE_EFFECT);
             collectedJackpotMoney = 0.0;
             // Growing, waiting and shrinking take 0.3 + 0.5 + 0.2 = 1.0 s, the same as the delay
             // that follows this callback in the box's sequence. The pot is therefore updated just
             // as the total vanishes.
             total->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 0.8f)),
                                      eng::FadeIn::create(0.3f)}),
                  eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.2f, 0.0f),
                  eng::RemoveSelf::create()}));
         }),
         eng::DelayTime::create(1.0f), eng::CallFunc::create([this, position] {
             if (position != 0) {
                 return;
             }
             if (gameScene) {
                 gameScene->updateRoundJackpot();
             }
             SoundManager::playSoundEffect(SoundEvent::JACKPOT_MONEY_BOX, false, 1.0f);
         }),
         eng::RemoveSelf::create()}));
}

// The banner is the interface layer's own widget and not a clone, so it is detached and its
// actions are stopped before it is used again; a second call during the 4.5 s show restarts it.
// The jackpot background returns to normal speed even when there is no banner or scene.
void GPTLCardLayer::showStartRoundEffect(int round) {
    if (!interfaceLayer) {
        return;
    }
    eng::Node* scene = sceneNode();
    eng::ui::Layout* banner = interfaceLayer->getLayoutStartRound();
    if (banner && scene) {
        banner->removeFromParent();
        banner->stopAllActions();
        banner->setScale(0.5f);
        banner->setOpacity(0);
        banner->setPosition(getCardOnTablePosition() - eng::Vec2(0.0f, 10.0f));
        // Stays hidden through the first 0.1 s; the Show in the sequence brings it out, still
        // transparent and at half size, for the fade and growth.
        banner->setVisible(false);
        scene->addChild(banner, ZOrder::ROUND_BANNER);
        const std::string text =
            round == 1
                ? GameUtils::formatTemplate(GameUtils::getTextById(text_id::kRoundBegins), {"1"})
                : GameUtils::formatTemplate(GameUtils::getTextById(text_id::kRoundNumber),
                                            {std::to_string(round)});
        GPTLInterfaceLayer::TextTemplate widgets;
        GPTLInterfaceLayer::textTemplateTable().bind(widgets, banner);
        widget_helper::setText(widgets.label, text);
        banner->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.1f), eng::Show::create(),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::ScaleTo::create(0.2f, 1.0f)}),
             eng::CallFunc::create(
                 [] { SoundManager::playSoundEffect(SoundEvent::START_ROUND, false, 1.0f); }),
             eng::DelayTime::create(4.0f), eng::FadeOut::create(0.2f), eng::Hide::create(),
             eng::RemoveSelf::create()}));
    }
    interfaceLayer->speedUpJackpotBackgroundAnimation(false);
}

// Pops up a clone of the badge template at the seat, then flies it to the streak icon for this
// count. The interface layer's streak and leading user change after about 1.8 s, when the badge
// has arrived, so that the panel does not run ahead of the animation.
void GPTLCardLayer::showWinConsecutive(int position, int count) {
    if (!interfaceLayer) {
        return;
    }
    eng::ui::Layout* templ = interfaceLayer->getLayoutWinConsecutiveTemplate();
    if (!templ) {
        return;
    }
    const eng::Vec2 start = getWinConsecutivePosition(position);
    const eng::Vec2 target = interfaceLayer->getWinConsecutiveIconPosition(count);
    eng::Node* badge = templ->clone();
    badge->setScale(0.0f);
    badge->setPosition(worldToLayer(start));
    addChild(badge);

    badge->runAction(eng::Sequence::create(
        {eng::CallFunc::create(
             [] { SoundManager::playSoundEffect(SoundEvent::WIN_CONSECUTIVE, false, 1.0f); }),
         eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, 1.0f)), eng::DelayTime::create(0.75f),
         eng::EaseCircleOut::create(eng::MoveTo::create(0.7f, worldToLayer(target))),
         eng::DelayTime::create(0.1f), eng::CallFunc::create([this, position, count] {
             if (!interfaceLayer) {
                 return;
             }
             interfaceLayer->setRoundJackpotWinConsecutive(count);
             interfaceLayer->setRoundJackpotUser(
                 SlotManager::getInstance()->getSlotInfoByOrderIdx(position));
             interfaceLayer->speedUpJackpotBackgroundAnimation(true);
         }),
         eng::Hide::create(), eng::RemoveSelf::create()}));

    GPTLInterfaceLayer::WinConsecutiveTemplate widgets;
    GPTLInterfaceLayer::winConsecutiveTable().bind(widgets, badge);
    if (eng::Node* glow = widgets.glow) {
        // The template's own scale and opacity are the goals of the growth below, so they are read
        // before both are set to zero.
        const float scale = glow->getScale();
        const std::uint8_t opacity = glow->getOpacity();
        glow->setVisible(true);
        glow->stopAllActions();
        glow->setScale(0.0f);
        glow->setOpacity(0);
        glow->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.1f),
                                   eng::Spawn::create({eng::FadeTo::create(0.1f, opacity),
                                                       eng::ScaleTo::create(0.1f, scale)})}));
        // Runs beside the growth as a separate action, since a RepeatForever has no end and cannot
        // be a step of a sequence. It goes away with the badge.
        glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(15.0f, 360.0f)));
    }
}

// Pays each winner on the screen from the pot and then empties the list. onStepCompleted chooses
// its path by that list, so it is cleared on the early exit as well; otherwise old winners could
// send a later match down the claim path.
void GPTLCardLayer::showClaimJackpotEffect() {
    if (jackpotInfos.empty()) {
        return;
    }
    eng::Node* scene = sceneNode();
    if (!interfaceLayer || !scene) {
        jackpotInfos.clear();
        return;
    }
    interfaceLayer->setRoundJackpot(0, 0);
    const eng::Vec2 pot = inSpaceOf(scene, interfaceLayer->getPositionJackpotOnScreen());
    for (const TLUserResultInfo& winner : jackpotInfos) {
        if (!interfaceLayer->getSlotNode(winner.seat) || winner.results.empty()) {
            continue;
        }
        // Just the first result of a winner is used; further ones are passed over.
        const TLResultInfo& item = winner.results.front();
        const int seat = winner.seat;
        SlotInfo* info = SlotManager::getInstance()->getSlotInfo(winner.slotIdx);
        // Here the item's money is the new balance, not a change as in bookMoney. With 500 in the
        // slot and 1500 in the item, the box shows 1000 and the slot is set to 1500. The old
        // balance must be read before setMoney; with no slot info it counts as 0.
        const double shown = info ? info->getMoney() : 0.0;
        if (info && seat == 0) {
            takeLevel(info, item);
        }

        MoneyBoxNode* box = MoneyBoxNode::create();
        box->reset();
        box->stopAllActions();
        box->setPosition(pot);
        box->setVisible(true);
        box->setMoney(item.money - shown);
        box->setOpacity(0);
        box->setScale(0.0f);
        if (info) {
            info->setMoney(item.money);
        }
        scene->addChild(box, ZOrder::TABLE_EFFECT);

        const eng::Vec2 label =
            inSpaceOf(scene, interfaceLayer->getPositionTextMoneyOnScreen(winner.slotIdx));
        // The balance is already booked, but the label is refreshed after about 3.45 s, once the
        // box has shrunk on it, and the level 0.2 s later. Both fall within the 5 s that
        // onStepCompleted leaves for this effect.
        box->runAction(eng::Sequence::create(
            {eng::Show::create(),
             eng::Spawn::create({eng::FadeIn::create(0.3f),
                                 eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 1.2f))}),
             eng::DelayTime::create(1.0f),
             eng::EaseExponentialOut::create(eng::MoveTo::create(1.0f, label)),
             eng::RotateTo::create(0.1f, 5.0f), eng::RotateTo::create(0.15f, -5.0f),
             eng::RotateTo::create(0.1f, 0.0f),
             eng::EaseQuinticOut::create(eng::ScaleTo::create(0.4f, 1.3f)),
             eng::EaseQuinticOut::create(eng::ScaleTo::create(0.4f, 0.0f)), eng::Hide::create(),
             eng::CallFunc::create([this, seat] {
                 if (interfaceLayer) {
                     interfaceLayer->updateMoney(seat);
                 }
                 SoundManager::playSoundEffect(SoundEvent::MONEY_BOX_ARRIVE, false, 1.0f);
             }),
             eng::DelayTime::create(0.2f), eng::CallFunc::create([this] {
                 if (interfaceLayer) {
                     interfaceLayer->updateLevel();
                 }
             }),
             eng::RemoveSelf::create()}));

        // The layer has one particle for all boxes and a node can have one parent, so it is
        // detached before being attached again. With two winners shown, it ends up on the second
        // one's box.
        specialParticle->removeFromParent();
        specialParticle->resetSystem();
        specialParticle->setVisible(true);
        box->addChild(specialParticle);
    }
    jackpotInfos.clear();
}
