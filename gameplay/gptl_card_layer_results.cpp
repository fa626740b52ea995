// The table layer's seat marks (pass, banned, place, turn), the end-of-match result sequence and
// its money boxes.

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/interface_scene.h"
#include "client/screen_fit.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "gameplay/card.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"

namespace {

constexpr float kMoneyEffectRise = 70.0f;  // the rising box of another seat
constexpr float kMoneyEffectDrop = 45.0f;  // the top seat's box, which goes down instead
// Seconds the pass and banned marks take to grow from nothing to their full size.
constexpr float kMarkGrowTime = 0.15f;

// Appends a call to a sequence under construction.
void call(std::vector<eng::FiniteTimeAction*>& steps, std::function<void()> function) {
    steps.push_back(eng::CallFunc::create(std::move(function)));
}

void delay(std::vector<eng::FiniteTimeAction*>& steps, float seconds) {
    steps.push_back(eng::DelayTime::create(seconds));
}

}  // namespace

// Works on the template itself, so callers clone it after this call. The text is set before the
// label is measured, because the new width comes from it: a label 100 wide with padding 30 and
// scale 0.5 gives (100 + 30) * 0.5 = 65. The height is kept.
void GPTLCardLayer::prepareTextTemplate(eng::ui::Layout* templ, const std::string& text,
                                        float padding) {
    if (!templ) {
        return;
    }
    templ->setPosition(eng::Vec2::ZERO);
    GPTLInterfaceLayer::TextTemplate widgets;
    GPTLInterfaceLayer::textTemplateTable().bind(widgets, templ);
    eng::ui::Widget* label = widgets.label;
    widget_helper::setText(label, text);
    if (label) {
        const eng::Size size = templ->getContentSize();
        templ->setContentSize(
            eng::Size((label->getContentSize().width + padding) * label->getScale(), size.height));
    }
    templ->forceDoLayout();
}

// Adds the item's money to the slot's balance: 300 and an item of -500 give 0, not -200. This
// changes the stored balance alone; the label on the seat follows when a money effect calls
// updateMoney. An unknown slot is skipped.
void GPTLCardLayer::bookMoney(int slotIdx, int seat, const TLResultInfo& item) {
    SlotInfo* info = SlotManager::getInstance()->getSlotInfo(slotIdx);
    if (!info) {
        return;
    }
    const double money = info->getMoney() + item.money;
    info->setMoney(money > 0.0 ? money : 0.0);
    if (seat == 0) {
        takeLevel(info, item);
    }
}

// Each field is tested separately, so an item with level 5 and -1 for both experience values
// changes the level alone. Zero is a real value and is taken over.
void GPTLCardLayer::takeLevel(SlotInfo* info, const TLResultInfo& item) {
    // Items that carry no level data (chops, placeholders) leave the level as it is.
    if (item.level >= 0) {
        info->setLevel(item.level);
    }
    if (item.levelCurrentExp >= 0) {
        info->setLevelCurrentExp(item.levelCurrentExp);
    }
    if (item.levelTotalExp >= 0) {
        info->setLevelTotalExp(item.levelTotalExp);
    }
}

// ----- Marks -----

void GPTLCardLayer::setUserPass(int position, bool pass) {
    // handNodes is read with the same index after this check, so both lists must have an entry for
    // each seat.
    if (position < 0 || position >= static_cast<int>(passNodes.size())) {
        return;
    }
    eng::Node* holder = passNodes[static_cast<std::size_t>(position)];
    GPTLUserHandNode* hand = handNodes[static_cast<std::size_t>(position)];
    GPTLUserSlotNode* seat = interfaceLayer ? interfaceLayer->getUserSlot(position) : nullptr;
    // Taking the mark away works without a seat widget, while setting it below needs one. The
    // holder is detached but keeps its children, which lets the next pass use the same content
    // again.
    if (!pass) {
        holder->removeFromParentAndCleanup(false);
        hand->setPass(false);
        if (seat) {
            seat->setPass(false);
        }
        return;
    }
    if (!seat) {
        return;
    }
    holder->removeFromParentAndCleanup(false);

    // The local player's mark becomes a child of the seat widget, so its place is in that widget's
    // space and its scale stays 1. The other marks are children of this layer: their marker is
    // converted from world space, and they take the seat's scale as their target since they do not
    // inherit it.
    eng::Vec2 place(0.0f, 57.0f);
    float target = 1.0f;
    if (position != 0) {
        eng::Vec2 world = getUserActionEffectPosition(position);
        // On narrow screens the marks of the side seats move 35 units outwards, left for seat 1
        // and right for seat 3. The shift is made in world units, before the conversion to layer
        // space.
        if (isNarrowScreen(s_resolution_ratio)) {
            if (position == 1) {
                world.x -= 35.0f;
            } else if (position == 3) {
                world.x += 35.0f;
            }
        }
        place = worldToLayer(world);
        target = seat->getScale();
    }
    holder->setPosition(place);

    eng::ui::Layout* passTemplate = interfaceLayer->getLayoutPassTemplate();
    // The first pass of a seat clones the template; later ones find that clone under the
    // template's name. The text is set again each time, so it follows the current language.
    eng::Node* content = passTemplate ? holder->getChildByName(passTemplate->getName()) : nullptr;
    if (!content && passTemplate) {
        content = passTemplate->clone();
        holder->addChild(content);
    }
    if (content) {
        content->setPosition(eng::Vec2::ZERO);
        GPTLInterfaceLayer::TextTemplate widgets;
        GPTLInterfaceLayer::textTemplateTable().bind(widgets, content);
        widget_helper::setText(widgets.label, GameUtils::getTextById(text_id::kPassMark));
    }
    if (position == 0) {
        seat->addChild(holder, ZOrder::SEAT_MARK);
    } else {
        addChild(holder, ZOrder::SEAT_MARK);
    }
    hand->setPass(true);
    seat->setPass(true);
    // Starts from nothing every time, because a holder used before still has the scale its last
    // growth left.
    holder->setScale(0.0f);
    holder->runAction(eng::ScaleTo::create(kMarkGrowTime, target));
}

// Uses the same holder as the place stamp, so a later setUserWin for this seat replaces the banned
// mark. As with the pass mark, the local player's holder goes on the seat widget and the others go
// on this layer at the seat's scale.
void GPTLCardLayer::setUserBanned(int position) {
    if (position < 0 || position >= static_cast<int>(handNodes.size()) || !interfaceLayer) {
        return;
    }
    GPTLUserSlotNode* seat = interfaceLayer->getUserSlot(position);
    if (!seat) {
        return;
    }
    eng::Node* holder = rankNodes[static_cast<std::size_t>(position)];
    holder->removeFromParentAndCleanup(false);

    eng::Vec2 place(0.0f, 70.0f);
    float target = 1.0f;
    if (position != 0) {
        place = worldToLayer(getRankEffectPosition(position));
        target = seat->getScale();
    }
    holder->setPosition(place);

    if (eng::ui::Layout* templ = interfaceLayer->getLayoutJailTemplate()) {
        prepareTextTemplate(templ, GameUtils::getTextById(text_id::kFrozen), 30.0f);
        // Has to come after prepareTextTemplate, which puts the template back at (0, 0), and
        // before the clone, which takes the offset with it.
        templ->setPosition(eng::Vec2(0.0f, -10.0f));
        holder->addChild(templ->clone());
    }
    if (position == 0) {
        seat->addChild(holder, ZOrder::SEAT_MARK);
    } else {
        addChild(holder, ZOrder::SEAT_MARK);
    }
    holder->setScale(0.0f);
    holder->runAction(eng::ScaleTo::create(kMarkGrowTime, target));
}

// Empties the seat's holder, puts it in the right space and stamps the place picture on it. A
// place outside 1 to 4 stops after the first two steps: the old mark is gone, no new one appears
// and the hand stays.
void GPTLCardLayer::setUserWin(int position, int place) {
    if (!interfaceLayer) {
        return;
    }
    const std::vector<eng::Vec2> markers = interfaceLayer->getListRankEffectPosition();
    if (position < 0 || position >= static_cast<int>(markers.size()) ||
        position >= static_cast<int>(rankNodes.size())) {
        return;
    }
    const eng::Vec2 world = markers[static_cast<std::size_t>(position)];
    eng::Node* holder = rankNodes[static_cast<std::size_t>(position)];
    holder->removeAllChildren();
    holder->setTag(place);
    // Right for a holder that is or becomes a child of this layer. The branches below replace it
    // where the parent is a seat widget, whose coordinates differ.
    holder->setPosition(worldToLayer(world));
    if (!holder->getParent()) {
        if (position == 0) {
            if (GPTLUserSlotNode* main = interfaceLayer->getMainUserSlot()) {
                holder->setPosition(main->convertToNodeSpace(markers.front()));
                main->addChild(holder, ZOrder::SEAT_MARK);
            } else {
                addChild(holder);
            }
        } else {
            GPTLUserSlotNode* seat = interfaceLayer->getUserSlot(position);
            // A child of the layer does not inherit the seat's scale, so it is copied here.
            holder->setScale(seat ? seat->getScale() : 1.0f);
            addChild(holder);
        }
    } else if (holder->getParent() != this) {
        // Already on a seat widget (the banned mark of the local player): keep it in that space.
        holder->setPosition(holder->getParent()->convertToNodeSpace(world));
    }
    if (place < 1 || place > 4) {
        return;
    }

    eng::SpriteFrame* frame = getRankEffectSpriteFrame(place);
    // Without a picture an empty sprite stands in, so the sequence below still runs and
    // changeLanguage can give it a picture later.
    eng::Sprite* stamp = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    // changeLanguage finds the stamp by the name "rank" and reads the place back from this tag.
    // The tag holds the place and not the picture number, which depends on how many seats play.
    stamp->setTag(place);
    stamp->setName("rank");
    stamp->setPosition(0.0f, 5.0f);
    stamp->setVisible(false);
    holder->addChild(stamp);
    stamp->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::Show::create(),
         eng::CallFunc::create([stamp, holder, place] {
             // The sound is for places 1 and 2 alone; the echo that follows is made for every
             // place.
             if (place == 1 || place == 2) {
                 SoundManager::playSoundEffect(SoundEvent::USER_WIN, false, 1.0f);
             }
             eng::Sprite* ghost = stamp->getSpriteFrame()
                                      ? eng::Sprite::createWithSpriteFrame(stamp->getSpriteFrame())
                                      : eng::Sprite::create();
             // A half-transparent copy behind the stamp (z-order -1) swells to 1.4 times its size
             // and fades within a second, then removes itself.
             ghost->setOpacity(127);
             ghost->setPosition(0.0f, 10.0f);
             ghost->setScale(stamp->getScale());
             holder->addChild(ghost, -1);
             ghost->runAction(
                 eng::Sequence::create({eng::Spawn::create({eng::FadeOut::create(1.0f),
                                                            eng::ScaleBy::create(1.0f, 1.4f)}),
                                        eng::RemoveSelf::create()}));
         })}));
    handNodes[static_cast<std::size_t>(position)]->clearHand();
}

// The last place takes the fourth picture, whatever its number: with three ready slots, place 3 in
// English gives tl_4th_E.png while place 2 still gives tl_2nd_E.png. Returns null for a picture
// outside 1 to 4 and for a language without a suffix here.
eng::SpriteFrame* GPTLCardLayer::getRankEffectSpriteFrame(int place) const {
    const int seats = static_cast<int>(SlotManager::getInstance()->getListReadySlotIdx().size());
    const int picture = place == seats ? 4 : place;
    static const char* const kNames[] = {"1st", "2nd", "3rd", "4th"};
    if (picture < 1 || picture > 4) {
        return nullptr;
    }
    const char* suffix = nullptr;
    switch (TextManager::getInstance()->getLanguageType()) {
        case Language::ENGLISH:
            suffix = "E";
            break;
        case Language::VIETNAMESE:
            suffix = "V";
            break;
    }
    if (!suffix) {
        return nullptr;
    }
    const std::string name =
        std::string("ui/ImageGPTienLen/tl_") + kNames[picture - 1] + "_" + suffix + ".png";
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The parameter is not used: the picture lookup asks TextManager for the language, so that one
// must be switched before this call. A stamp for which no picture is found keeps its old one.
void GPTLCardLayer::changeLanguage(Language) {
    for (eng::Node* holder : rankNodes) {
        if (auto* stamp = dynamic_cast<eng::Sprite*>(holder->getChildByName("rank"))) {
            if (eng::SpriteFrame* frame = getRankEffectSpriteFrame(stamp->getTag())) {
                stamp->setSpriteFrame(frame);
            }
        }
    }
}

// Switching a turn on also switches it off for the other seats, so one call moves the marker.
// Switching off touches the given seat alone.
void GPTLCardLayer::setUserOnTurn(int position, bool onTurn) {
    if (position < 0 || position >= static_cast<int>(handNodes.size())) {
        return;
    }
    if (onTurn) {
        for (std::size_t i = 0; i < handNodes.size(); ++i) {
            handNodes[i]->setOnTurn(static_cast<int>(i) == position);
        }
    } else {
        handNodes[static_cast<std::size_t>(position)]->setOnTurn(false);
    }
}

// Position 0 is ignored, because the local player's count is not shown through a hand widget here.
void GPTLCardLayer::setUserRemainCard(int position, int count) {
    if (position >= 1 && position < static_cast<int>(handNodes.size())) {
        handNodes[static_cast<std::size_t>(position)]->relignHand(count);
    }
}

void GPTLCardLayer::showUserStartMatchAnimation(const std::vector<int>& positions) {
    // Runs as an action, so the hands appear when the engine next steps the layer's actions and
    // not inside this call. The positions are captured by value since the caller's list may be
    // gone by then. Position 0 is skipped.
    runAction(eng::Sequence::create({eng::CallFunc::create([this, positions] {
        for (int position : positions) {
            if (position > 0 && position < static_cast<int>(handNodes.size())) {
                handNodes[static_cast<std::size_t>(position)]->showHand(13, true);
            }
        }
    })}));
}

// ----- Result input -----

void GPTLCardLayer::setResultInfo(const std::vector<TLUserResultInfo>& infos) {
    // The getter hands out a reference to this same list, so a caller may pass it back in; the
    // copy is then skipped, but the regrouping and counting below still run.
    if (&infos != &resultInfos) {
        resultInfos = infos;
    }
    // Must come before the count, which has to see the regrouped items.
    filterFinalResultBeforeShow();
    // Only a seat on the screen counts its steps, so only such seats may set the count that
    // closes the show: a record of a seat off the screen must not keep the show from ending.
    specialStepCount = 0;
    for (const TLUserResultInfo& info : resultInfos) {
        if (info.seat < 0 || info.seat >= static_cast<int>(specialStepCounters.size())) {
            continue;
        }
        // Items of type 0 are place money and not steps of their own. The largest count of one
        // seat is kept, not the sum: seats with two and one special items give 2.
        const auto steps = std::count_if(info.results.begin(), info.results.end(),
                                         [](const TLResultInfo& item) { return item.type != 0; });
        specialStepCount = std::max(specialStepCount, static_cast<int>(steps));
    }
}

void GPTLCardLayer::setBombResultInfo(const std::vector<TLUserResultInfo>& infos) {
    if (&infos != &bombResultInfos) {
        bombResultInfos = infos;
    }
}

void GPTLCardLayer::setJackpotInfo(const std::vector<TLUserResultInfo>& infos) {
    if (&infos != &jackpotInfos) {
        jackpotInfos = infos;
    }
}

// True when some record holds an item of type 6. showResult then waits 1 s instead of 4 s before
// the special results.
bool GPTLCardLayer::isInstanceWin() const {
    return std::any_of(resultInfos.begin(), resultInfos.end(), [](const TLUserResultInfo& info) {
        return std::any_of(info.results.begin(), info.results.end(),
                           [](const TLResultInfo& item) { return item.type == 6; });
    });
}

// ----- The result show -----

void GPTLCardLayer::showResult() {
    // Builds the whole show as one sequence on the layer. The conditions are read now and not when
    // a step runs, so setResultInfo and setBombResultInfo must have been called before. With bombs
    // and special steps the place money comes at 6 s and the special results at 10 s; without
    // bombs they come at 1 s and 5 s.
    std::vector<eng::FiniteTimeAction*> steps;
    // A bomb settlement that has just been played is still in its list, and the extra 5 s let its
    // money boxes finish first.
    if (!bombResultInfos.empty()) {
        delay(steps, 5.0f);
    }
    delay(steps, 1.0f);
    call(steps, [this] { showFinalResultEffect(); });
    if (specialStepCount >= 1) {
        delay(steps, isInstanceWin() ? 1.0f : 4.0f);
        call(steps, [this] { showLastSpecResultEffect(); });
    } else {
        call(steps, [this] {
            // The flag lets the closing sequence start once; a second start would report the end
            // of the match to the scene twice.
            if (!stepCompleted) {
                stepCompleted = true;
                onStepCompleted();
            }
        });
    }
    runAction(eng::Sequence::create(steps));
}

// Money is booked inside the loop, at once, while each item's effect runs later in its own
// sequence. By the time an effect refreshes a label, the slot already holds the new balance. Each
// call books again, so one settlement must be played once.
void GPTLCardLayer::playMoneyItems(const std::vector<TLUserResultInfo>& infos, int type,
                                   bool withBonus) {
    for (const TLUserResultInfo& info : infos) {
        for (const TLResultInfo& item : info.results) {
            if (item.type != type) {
                continue;
            }
            bookMoney(info.slotIdx, info.seat, item);
            std::vector<eng::FiniteTimeAction*> steps;
            // Gains start a quarter of a second after losses, so the payers' boxes appear first.
            if (item.money > 0.0) {
                delay(steps, 0.25f);
            }
            // The sequence outlives this loop and perhaps the list as well, so the values are
            // copied and no reference to the item is kept.
            const int seat = info.seat;
            const double money = item.money;
            call(steps, [this, seat, money, withBonus] {
                showFinalResultEffectAnimation(seat, money, withBonus, withBonus);
            });
            if (type == 2) {
                // A bomb settlement counts as fresh for about a second.
                delay(steps, 1.0f);
                call(steps, [this] { bombResultInfos.clear(); });
            }
            runAction(eng::Sequence::create(steps));
        }
    }
}

// Plays the place money, the items of type 0, with the bonus multiplier. The special items in the
// same records are left for showLastSpecResultEffect.
void GPTLCardLayer::showFinalResultEffect() {
    playMoneyItems(resultInfos, 0, true);
}

// The pass marks are cleared first, so they do not stand among the money boxes.
void GPTLCardLayer::showBombResult() {
    clearPassEffect();
    // A copy: the sequences empty the list when they end.
    const std::vector<TLUserResultInfo> bombs = bombResultInfos;
    playMoneyItems(bombs, 2, false);
}

// Closes the show with one sequence whose path is fixed at the moment of the call, so the jackpot
// list must be filled by then. Counted from here, an ordinary table reports completion at 4.5 s, a
// jackpot table at 7.5 s and a jackpot claim at 14.5 s. The callbacks test the pointers again
// because they run seconds later.
void GPTLCardLayer::onStepCompleted() {
    std::vector<eng::FiniteTimeAction*> steps;
    delay(steps, 3.0f);
    call(steps, [this] { clearUserCardsRemain(); });
    delay(steps, 1.0f);
    call(steps, [this] {
        if (interfaceLayer) {
            interfaceLayer->updateLevel();
        }
    });
    delay(steps, 0.5f);
    if (jackpotInfos.empty()) {
        // A jackpot table without a claim gets the early notice and 3 s more before the match
        // counts as completed.
        if (gameScene && gameScene->isJackpot()) {
            call(steps, [this] {
                if (gameScene) {
                    gameScene->onMatchBeforeCompleted();
                }
            });
            delay(steps, 3.0f);
        }
        call(steps, [this] {
            if (gameScene) {
                gameScene->onMatchCompleted();
            }
        });
    } else {
        call(steps, [this] {
            if (gameScene) {
                gameScene->onMatchBeforeCompleted();
            }
        });
        delay(steps, 3.0f);
        call(steps, [this] {
            if (interfaceLayer) {
                interfaceLayer->showEffectJackpotEndRound();
            }
        });
        delay(steps, 2.0f);
        call(steps, [this] {
            if (interfaceLayer) {
                interfaceLayer->showJackpotRound(false);
                interfaceLayer->runJackpotBackgroundAnimation(false);
            }
            showClaimJackpotEffect();
        });
        // Covers the claim animation, which refreshes its last label after about 3.65 s. If that
        // effect grows longer, this wait has to grow with it.
        delay(steps, 5.0f);
        call(steps, [this] {
            if (gameScene) {
                // The match is reported as completed before the round, and both in the same step.
                gameScene->onMatchCompleted();
                gameScene->onAllRoundCompleted();
            }
        });
    }
    runAction(eng::Sequence::create(steps));
}

// ----- Money boxes -----

void GPTLCardLayer::showFinalResultEffectAnimation(int position, double money, bool withBonus,
                                                   bool) {
    // An item without money shows no box and refreshes no label.
    if (money == 0.0) {
        return;
    }
    if (position == 0) {
        // The last argument tells whether the local player's remaining cards lie on the table, in
        // which case the box rests higher to clear them.
        moveMoneyBoxToUser(money, withBonus, !remainCards.empty() && !remainCards[0].empty());
        return;
    }
    runAction(eng::Sequence::create(
        {eng::CallFunc::create([this, position, money] { showUserMoneyEffect(position, money); }),
         eng::DelayTime::create(0.5f), eng::CallFunc::create([this, position] {
             if (interfaceLayer) {
                 interfaceLayer->updateMoney(position);
             }
         })}));
}

// Shows a box at a seat for about 2.6 s and then takes it away. It changes neither the balance nor
// the label; the caller sees to those.
void GPTLCardLayer::showUserMoneyEffect(int position, double money) {
    if (money == 0.0 || !interfaceLayer) {
        return;
    }
    GPTLUserSlotNode* seat = interfaceLayer->getUserSlot(position);
    if (!seat) {
        return;
    }
    // The seat's position is in its parent's space, so it is turned into a world point. The window
    // check further down and worldToLayer both need it that way.
    eng::Vec2 start = seat->getPosition() + eng::Vec2(0.0f, -13.0f);
    if (eng::Node* parent = seat->getParent()) {
        start = parent->convertToWorldSpace(start);
    }

    // A reference into the map: a seat seen for the first time gets a null entry, which is filled
    // right here. The retain keeps the box alive after its container is removed, so later calls
    // can use it again.
    MoneyBoxNode*& box = userMoneyBoxes[position];
    if (!box) {
        box = MoneyBoxNode::create();
        box->retain();
    }
    // The box may still hang in the container of an earlier effect, and a node can have one
    // parent. That container then plays to its end empty and removes itself.
    box->removeFromParent();
    box->reset();
    box->stopAllActions();
    box->setPosition(eng::Vec2::ZERO);
    box->setVisible(true);
    box->setMoney(money);
    box->setScale(0.9f);

    // The fade, growth and movement run on a fresh container, which leaves the reused box with its
    // own plain state. Cascading opacity is what makes the container's fade reach the box.
    eng::Node* container = eng::Node::create();
    container->setCascadeOpacityEnabled(true);
    container->addChild(box);
    container->setOpacity(0);
    container->setScale(0.0f);
    container->setPosition(worldToLayer(start));
    addChild(container);
    // The box rises above the seat, unless that would take it out of the window (the top seat):
    // there it goes down, between the seat and its remaining cards.
    float rise = kMoneyEffectRise;
    const eng::ui::Widget* face = box->getRoot();
    // The factor 0.9 is the box's scale set above; the two must change together.
    const float halfHeight = face ? face->getContentSize().height * 0.9f * 0.5f : 0.0f;
    // With a window 720 high, a start at 640 and a face 80 high, the top edge would reach 640 + 70
    // + 36 = 746, so the box goes down by 45 instead.
    if (start.y + rise + halfHeight > eng::Director::getInstance()->getWinSize().height) {
        rise = -kMoneyEffectDrop;
    }
    container->runAction(eng::Sequence::create(
        {eng::Spawn::create(
             {eng::FadeIn::create(0.25f),
              eng::EaseExponentialOut::create(eng::ScaleTo::create(0.5f, 1.0f)),
              eng::EaseExponentialOut::create(eng::MoveBy::create(0.5f, eng::Vec2(0.0f, rise)))}),
         eng::DelayTime::create(2.0f), eng::FadeOut::create(0.1f), eng::RemoveSelf::create()}));
}

// Flies the local player's box from its resting place to the money label. The box is a child of
// the scene, so all the points are converted to the scene's space. The whole way is one sequence,
// and its waits leave room for the multiplier that moveBonusToMoney sends to the box.
void GPTLCardLayer::moveMoneyBoxToUser(double money, bool withBonus, bool hasRemainingCards) {
    eng::Node* scene = sceneNode();
    if (!moneyBox || !scene || !interfaceLayer) {
        return;
    }
    const float base = screenFitScale(s_resolution_ratio);
    double rate = interfaceLayer->getBonusRate();
    // A missing rate counts as 1, which also keeps the division below from dividing by zero.
    if (rate <= 0.0) {
        rate = 1.0;
    }
    SoundManager::playSoundEffect(SoundEvent::MONEY_BOX_MOVE, false, 1.0f);
    moneyBox->setOpacity(0);
    moneyBox->setScale(base);
    // A gain with a bonus first shows the amount before the multiplier: 300 at rate 3 appears as
    // 100 and changes to 300 when the multiplier lands. Losses are shown in full from the start.
    moneyBox->setMoney(money > 0.0 && withBonus ? money / rate : money);

    eng::Vec2 rest = moneyBoxPosition;
    // Lifts the box above the remaining cards. It is done before the start point is derived, so
    // both move up together.
    if (hasRemainingCards) {
        rest.y += 72.0f;
    }
    const eng::Vec2 restInScene = scene->convertToNodeSpace(rest);
    // The box fades in 50 units below its resting place and rises to it.
    const eng::Vec2 start = scene->convertToNodeSpace(rest - eng::Vec2(0.0f, 50.0f));
    moneyBox->setPosition(start);
    const eng::Vec2 target =
        scene->convertToNodeSpace(interfaceLayer->getPositionTextMoneyOfMainUserOnScreen());
    eng::BezierConfig flight;
    flight.controlPoint1 = eng::Vec2(start.x + 70.0f, start.y);
    // The curve first swings 70 units to the right, then comes down towards the label. From a
    // start height of 400 to a target at 100, the second control point lies at 100 + 300 * 0.2 =
    // 160.
    flight.controlPoint2 = eng::Vec2(start.x + 70.0f, target.y + (start.y - target.y) * 0.2f);
    flight.endPosition = target;

    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::Show::create());
    steps.push_back(eng::Spawn::create(
        {eng::FadeIn::create(0.5f), eng::EaseExponentialOut::create(eng::MoveTo::create(
                                        0.5f, eng::Vec2(start.x, restInScene.y)))}));
    delay(steps, 0.5f);
    if (withBonus) {
        call(steps, [this, money] { moveBonusToMoney(money); });
    }
    // The longer wait holds the box still while the multiplier jumps over, which takes 0.5 s, and
    // the new amount can be read.
    delay(steps, money > 0.0 && rate != 1.0 ? 1.25f : 0.5f);
    // The swelling to 1.4 times and back takes 0.15 s each way, exactly the 0.3 s of the flight.
    // Scales are multiples of the screen-fit scale, so the box keeps its proportion on each
    // screen.
    steps.push_back(eng::Spawn::create(
        {eng::BezierTo::create(0.3f, flight),
         eng::Sequence::create({eng::EaseCubicOut::create(eng::ScaleTo::create(0.15f, 1.4f * base)),
                                eng::EaseCubicIn::create(eng::ScaleTo::create(0.15f, base))})}));
    steps.push_back(eng::RotateTo::create(0.1f, 5.0f));
    steps.push_back(eng::RotateTo::create(0.15f, -5.0f));
    steps.push_back(eng::RotateTo::create(0.1f, 0.0f));
    steps.push_back(eng::EaseQuinticOut::create(eng::ScaleTo::create(0.4f, 1.1f * base)));
    steps.push_back(eng::EaseQuinticOut::create(eng::ScaleTo::create(0.4f, 0.0f)));
    steps.push_back(eng::Hide::create());
    // The label is refreshed once the box has shrunk to nothing on it, so the new balance seems to
    // come out of the box.
    call(steps, [this] {
        if (interfaceLayer) {
            interfaceLayer->updateMoney(0);
        }
        SoundManager::playSoundEffect(SoundEvent::MONEY_BOX_ARRIVE, false, 1.0f);
    });
    moneyBox->runAction(eng::Sequence::create(steps));
}

// Sends the multiplier from the bonus text to the waiting box, which takes the full amount when it
// arrives. Called in the middle of moveMoneyBoxToUser's sequence, while the box stands at its
// resting place.
void GPTLCardLayer::moveBonusToMoney(double money) {
    if (!interfaceLayer || !moneyBox) {
        return;
    }
    const double rate = interfaceLayer->getBonusRate();
    // A rate of 0 or below counts as 1 (as the box's amount does): no multiplier to show.
    if (!(money > 0.0) || !(rate > 0.0) || rate == 1.0) {
        return;
    }
    char text[32];
    // The rate is written without decimals, so a rate of 3 gives "x3".
    std::snprintf(text, sizeof text, "x%.0f", rate);
    eng::Label* label = eng::Label::createWithBMFont(kFont, text);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setColor(eng::Color3B(255, 195, 81));
    label->setScale(1.3f);
    label->setPosition(worldToLayer(positionOfTextBonus));
    addChild(label);
    label->setVisible(true);
    MoneyBoxNode* box = moneyBox;
    label->runAction(
        eng::Sequence::create({eng::JumpTo::create(0.5f, box->getPosition(), 200.0f, 1),
                               eng::CallFunc::create([box, money, rate] {
                                   box->setMoney(money);
                                   box->playBonusRate(static_cast<float>(rate));
                               }),
                               eng::RemoveSelf::create()}));
}
