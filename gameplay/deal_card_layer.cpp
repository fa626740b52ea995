/*
 * Plays a deal as pure animation: a fixed deck of sprites is stacked at the deal centre and all
 * flights are scheduled at once with growing delays. Targets, hand poses and call-backs are set
 * first; prepareDeal may show the waiting deck, and playDealCardAnimation resets it and passes its
 * call-back actions to onPlayAnimation. A sprite's index in fakeCards fixes its height in the
 * stack and its turn, and so its round and seat. Seat targets and hand poses are in world space
 * and are converted when the deal starts, while the deal centre is already in the layer's space.
 */
#include "gameplay/deal_card_layer.h"

#include <cmath>

#include "client/card_store.h"
#include "client/screen_fit.h"
#include "core/app_globals.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace {

using eng::Vec2;

constexpr float kSpacingWide = 0.025f;   // between cards with three or four seats
constexpr float kSpacingNarrow = 0.04f;  // with any other number of seats
constexpr float kFlightUnit = 0.3f;      // seconds per half a layer height of distance
// Shorter than the shortest flight of 0.3 s, so a local card has its hand size before it lands.
constexpr float kLocalScaleSeconds = 0.1f;
constexpr float kLocalRaiseDelay = 0.05f;
constexpr float kFadeOutStart = 0.4f;  // of the flight, for an opponent's card
constexpr float kFadeOutSeconds = 0.2f;
constexpr float kDeckFadeSeconds = 0.1f;
// The shift of each card against the one beneath it, which gives the stack its visible thickness.
constexpr float kDeckStepX = -0.2f;
constexpr float kDeckStepY = 0.3f;

}  // namespace

DealCardLayer::DealCardLayer() = default;

DealCardLayer::~DealCardLayer() {
    // Gives back the references init took; if the base init failed, the list is still empty.
    for (eng::Sprite* card : fakeCards) {
        card->release();
    }
}

bool DealCardLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float scale = screenFitScale(s_resolution_ratio);
    // Dividing by the scale makes the scaled layer cover the window: 1280 wide at scale 0.5 gives
    // 2560 units. createLayerForGame replaces this size with its own.
    setContentSize(eng::Size(window.width / scale, window.height / scale));
    setScale(scale);
    fakeCards.reserve(kDeckSize);
    // Counting down gives fakeCards[0] z-order 52, the top of the stack, and the last card 1. The
    // cards stay transparent until reset.
    for (int n = kDeckSize; n >= 1; --n) {
        eng::Sprite* card = eng::Sprite::create();
        fitWidth(card, kCardWidth);
        card->setOpacity(0);
        addChild(card, n);
        card->retain();
        fakeCards.push_back(card);
    }
    return true;
}

DealCardLayer* DealCardLayer::createLayerForGame(const eng::Size& size, const Vec2& position,
                                                 const std::vector<Vec2>& seatTargets,
                                                 int localSeatIndex, const Vec2& dealCentre,
                                                 int cardBackId) {
    // Until autorelease the layer belongs to this method, so a failed init deletes it directly.
    // The centre and the back id must be stored before the calls that read them.
    auto* layer = new DealCardLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setListSlotPos(seatTargets, localSeatIndex);
    layer->cardBackId = cardBackId;
    layer->dealCentre = dealCentre;
    layer->updateFakeCardSprite();
    layer->setContentSize(size);
    layer->setPosition(position);
    layer->moveFakeCardToCenter();
    layer->autorelease();
    return layer;
}

void DealCardLayer::fitWidth(eng::Sprite* card, float width) {
    const float own = card->getContentSize().width;
    // A sprite without a picture has no width; it keeps its scale, and the division by zero is
    // avoided.
    if (own > 0.0f) {
        card->setScale(width / own);
    }
}

void DealCardLayer::setListSlotPos(const std::vector<Vec2>& targets, int localSeat) {
    seatTargets = targets;
    localSeatIndex = localSeat;
}

void DealCardLayer::setListDealCardPropertyOfMainUser(const std::vector<TLCardProperty>& poses) {
    handPoses = poses;
}

TLCardProperty DealCardLayer::getListPropertyDealCardOfMainUser(int i) const {
    // A round without a stored pose gets a default one, so fewer than 13 poses never lead to a
    // read past the end.
    return i >= 0 && i < static_cast<int>(handPoses.size()) ? handPoses[i] : TLCardProperty{};
}

void DealCardLayer::setDealCardCallback(const Callback& start, const Callback& localCard,
                                        const Callback& end) {
    startCallback = start;
    localCardCallback = localCard;
    endCallback = end;
}

void DealCardLayer::setCardBackId(int id) {
    cardBackId = id;
    updateFakeCardSprite();
}

// Changes the pictures only; the scale is fitted to them again by reset or at the start of a deal.
void DealCardLayer::updateFakeCardSprite() {
    const std::string name = CardStore::getInstance()->getCardBackSpriteNameFromID(cardBackId);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    for (eng::Sprite* card : fakeCards) {
        card->setSpriteFrame(frame);
    }
}

void DealCardLayer::moveFakeCardToCenter() {
    const int count = static_cast<int>(fakeCards.size());
    for (int i = 0; i < count; ++i) {
        // The number of cards beneath this one: card 0 has 51 and is shifted by (-10.2, 15.3),
        // card 51 has none and lies exactly on the centre.
        const float e = static_cast<float>(count - 1 - i);
        fakeCards[i]->setPosition(dealCentre + Vec2(kDeckStepX * e, kDeckStepY * e));
    }
}

// Undoes what a deal changes on a card: place, z-order, opacity, rotation and scale. Stopping the
// cards' actions also drops the call-backs waiting in their sequences, so an interrupted deal does
// not report its end.
void DealCardLayer::reset() {
    stopAllActions();
    moveFakeCardToCenter();
    const int count = static_cast<int>(fakeCards.size());
    for (int i = 0; i < count; ++i) {
        eng::Sprite* card = fakeCards[i];
        card->setLocalZOrder(kDeckSize - i);
        card->setOpacity(255);
        card->setVisible(true);
        card->stopAllActions();
        card->setRotation(0.0f);
        fitWidth(card, kCardWidth);
    }
}

void DealCardLayer::prepareDeal() {
    setVisible(true);
    reset();
}

void DealCardLayer::playDealCardAnimation() {
    reset();
    // Called before the targets and poses are read, so it may still set them for this deal.
    if (startCallback) {
        startCallback();
    }
    for (eng::Sprite* card : fakeCards) {
        card->runAction(eng::FadeIn::create(kDeckFadeSeconds));
    }
    // Call-back actions finish in the step that reaches them, so one of each serves every card.
    eng::FiniteTimeAction* localCard = nullptr;
    if (localCardCallback) {
        // The action holds its own copy, so setting other call-backs during a deal does not change
        // the running one.
        const Callback callback = localCardCallback;
        localCard = eng::CallFunc::create([callback] { callback(); });
    }
    eng::FiniteTimeAction* end = nullptr;
    if (endCallback) {
        const Callback callback = endCallback;
        end = eng::CallFunc::create([callback] { callback(); });
    }
    onPlayAnimation(localCard, end);
}

void DealCardLayer::onPlayAnimation(eng::FiniteTimeAction* localCardAction,
                                    eng::FiniteTimeAction* endAction) {
    const int seats = static_cast<int>(seatTargets.size());
    // Four seats take 4 * 13 = 52 cards, the whole deck, while five would need 65. On this return
    // nothing is scheduled, the end action included.
    if (seats == 0 || seats * kRounds > static_cast<int>(fakeCards.size())) {
        return;  // nobody to deal to, or more seats than the deck serves
    }
    const float spacing = seats == 3 || seats == 4 ? kSpacingWide : kSpacingNarrow;
    const float halfHeight = getContentSize().height * 0.5f;
    float delay = 0.0f;
    for (int round = 0; round < kRounds; ++round) {
        const TLCardProperty pose = getListPropertyDealCardOfMainUser(round);
        for (int seat = 0; seat < seats; ++seat) {
            // Cards leave from the top of the stack in index order: with four seats, round 2 and
            // seat 1 take card 2 * 4 + 1 = 9.
            const int k = round * seats + seat;
            eng::Sprite* card = fakeCards[k];
            const bool local = seat == localSeatIndex;
            // The conversion uses the layer's position and scale at this moment, so the layer has
            // to be in its final place before the deal starts.
            const Vec2 target = convertToNodeSpace(local ? pose.position : seatTargets[seat]);
            const Vec2 gap = target - dealCentre;
            const float distance = std::hypot(gap.x, gap.y);
            // The time grows in whole units, not smoothly: with a half height of 360, a distance
            // of 500 gives trunc(2.39) = 2 units, or 0.6 s, and anything under 360 gives 0.3 s.
            const float flight = halfHeight > 0.0f
                                     ? kFlightUnit * std::trunc(distance / halfHeight + 1.0f)
                                     : kFlightUnit;
            card->setRotation(0.0f);
            fitWidth(card, kCardWidth);

            // The card is turned to -180 at take-off, so adding the pose's rotation plus 180 ends
            // on the pose: for 10 degrees, -180 + 190 = 10.
            std::vector<eng::FiniteTimeAction*> together = {
                eng::EaseCubicOut::create(eng::MoveTo::create(flight, target)),
                eng::EaseCubicOut::create(eng::RotateBy::create(flight, pose.rotation + 180.0f))};
            if (local) {
                const float own = card->getContentSize().width;
                if (own > 0.0f) {
                    together.push_back(
                        eng::ScaleTo::create(kLocalScaleSeconds, pose.size.width / own));
                }
                // The round becomes the z-order, so in the finished fan each later card lies over
                // the earlier ones.
                together.push_back(eng::Sequence::create(
                    {eng::DelayTime::create(kLocalRaiseDelay),
                     eng::CallFunc::create([card, round] { card->setLocalZOrder(round); })}));
            } else {
                // In a flight of 0.6 s the fade starts after 0.24 s and is over at 0.44 s, before
                // the card arrives.
                together.push_back(
                    eng::Sequence::create({eng::DelayTime::create(kFadeOutStart * flight),
                                           eng::CallFunc::create([this, k, round, seat] {
                                               onCardMoveToPlace(k, round, seat);
                                           })}));
            }

            // Raised before its use, so even the first card waits one spacing; with four seats the
            // last leaves after 52 * 0.025 = 1.3 s.
            delay += spacing;
            // The half turn is set only when the wait is over, so that cards still in the stack
            // lie straight.
            std::vector<eng::FiniteTimeAction*> steps = {
                eng::DelayTime::create(delay),
                eng::CallFunc::create([card] { card->setRotation(-180.0f); })};
            // Placed before the flight, so it runs as each local card takes off, once a round.
            if (local && localCardAction) {
                steps.push_back(localCardAction);
            }
            steps.push_back(eng::Spawn::create(together));
            // Only the last card dealt carries the end action, and it follows the Spawn, which
            // lasts as long as its longest part, the flight.
            if (round == kRounds - 1 && seat == seats - 1 && endAction) {
                steps.push_back(endAction);
            }
            card->runAction(eng::Sequence::create(steps));
        }
    }
}

void DealCardLayer::onCardMoveToPlace(int cardIndex, int, int) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(fakeCards.size())) {
        return;
    }
    eng::Sprite* card = fakeCards[cardIndex];
    card->setLocalZOrder(0);
    // The fade is an action of its own beside the flight, which keeps moving the card meanwhile.
    card->runAction(eng::FadeOut::create(kFadeOutSeconds));
}
