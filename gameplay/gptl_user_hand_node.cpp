/*
 * Shows a player's hand as a fan of card backs that is dealt, widened, narrowed and folded away. A
 * fixed pool of sprites and their places in a full fan are built once in init, which must succeed
 * before anything else is called, since the container is used untested. showHand puts the
 * container on the node and deals the pool out, lower counts then take cards off the end, and turn
 * changes alter the arc. clearHand folds the cards and detaches the container, ready for the next
 * deal. The pool and the list of shown cards each hold their own reference to a card.
 */
#include "gameplay/gptl_user_hand_node.h"

#include <cstdlib>

#include "core/game_utils.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture_2d.h"

namespace {

constexpr const char* kBackFrame = "plist/ImageCard2/back1.png";
const eng::Color3B kDimmed(220, 220, 220);
// The circle's centre lies one radius below the node, so the top of the arc passes through the
// node's origin.
const eng::Vec2 kCentre(0.0f, -GPTLUserHandNode::kRadius);

// Moves the card along a Bezier curve (both control points at `control`) and turns it, together,
// each eased; a card with no time for it is put there at once.
void moveAndTurn(eng::Sprite* card, float duration, const eng::Vec2& control,
                 const eng::Vec2& target, float rotation) {
    // The first card of a deal and fans of one or two cards come through here with zero time.
    if (duration <= 0.0f) {
        card->setPosition(target);
        card->setRotation(rotation);
        return;
    }
    card->runAction(eng::Spawn::create({
        eng::EaseExponentialOut::create(
            eng::BezierTo::create(duration, eng::BezierConfig{control, control, target})),
        eng::EaseExponentialOut::create(eng::RotateTo::create(duration, rotation)),
    }));
}

}  // namespace

GPTLUserHandNode* GPTLUserHandNode::create() {
    return eng::createNode<GPTLUserHandNode>();
}

GPTLUserHandNode::~GPTLUserHandNode() {
    // Each release matches one retain: a shown card has one from this list and another from the
    // pool below.
    for (eng::Sprite* card : shownCards) {
        card->release();
    }
    for (eng::Sprite* card : allCards) {
        card->release();
    }
    if (container) {
        container->release();
    }
}

bool GPTLUserHandNode::init() {
    if (!eng::Node::init()) {
        return false;
    }
    container = eng::Node::create();
    // clearHand and reset take the container off its parent, which would destroy it without this
    // reference.
    container->retain();
    // Cascading lets a fade or tint set on the container reach every card in it.
    container->setCascadeOpacityEnabled(true);
    container->setCascadeColorEnabled(true);
    container->setColor(kDimmed);
    for (int i = 0; i < kCards; ++i) {
        eng::Sprite* card = eng::Sprite::createWithSpriteFrameName(kBackFrame);
        if (card == nullptr) {
            // An empty sprite stands in when the frame is missing, so the pool still has kCards
            // entries and its indices match the places stored below. Its zero width is why the
            // scale is guarded.
            card = eng::Sprite::create();
        }
        card->setVisible(false);
        card->setLocalZOrder(i);
        const float width = card->getContentSize().width;
        if (width > 0.0f) {
            card->setScale(kCardWidth / width);
        }
        if (eng::Texture2D* texture = card->getTexture()) {
            texture->setAntiAliasTexParameters();
        }
        card->retain();
        allCards.push_back(card);
        const eng::Vec2 position =
            GameUtils::getPositionOnCircle(kCards, static_cast<float>(i), kRadius, kDealArc);
        handPositions.push_back(position);
        handRotations.push_back(GameUtils::getAngleForFacingAPoint(position, kCentre));
    }
    return true;
}

void GPTLUserHandNode::dropCardsAbove(int count) {
    // With 13 cards shown and a count of 10, the last three go. The pool still holds them, so they
    // can be dealt again. The emptiness test matters for a negative count, which a size of zero
    // would still exceed.
    while (static_cast<int>(shownCards.size()) > count && !shownCards.empty()) {
        eng::Sprite* card = shownCards.back();
        shownCards.pop_back();
        card->removeFromParent();
        card->release();
    }
}

void GPTLUserHandNode::showHand(int count, bool) {
    remaining = count;
    dropCardsAbove(count);
    // A clearHand sequence may still be waiting to detach the container; stopping it keeps the new
    // deal on screen.
    container->stopAllActions();
    if (container->getParent() == nullptr) {
        addChild(container, 1);
    }
    playShowHandAnimation();
}

void GPTLUserHandNode::playShowHandAnimation() {
    container->setColor(kDimmed);
    const eng::Vec2 start = GameUtils::getPositionOnCircle(static_cast<int>(shownCards.size()),
                                                           0.0f, kRadius, kDealArc);
    const float startRotation = GameUtils::getAngleForFacingAPoint(start, kCentre);
    // Cards must leave the container before they are added again further down; the pool's
    // reference keeps them alive meanwhile.
    for (eng::Sprite* card : allCards) {
        card->removeFromParent();
    }
    for (eng::Sprite* card : shownCards) {
        card->release();
    }
    shownCards.clear();
    for (int i = 0; i < kCards; ++i) {
        eng::Sprite* card = allCards[i];
        card->retain();
        shownCards.push_back(card);
        container->addChild(card, i);
    }
    const int n = static_cast<int>(shownCards.size());
    for (int i = 0; i < n; ++i) {
        eng::Sprite* card = shownCards[i];
        card->setVisible(true);
        card->stopAllActions();
        card->setPosition(start);
        card->setRotation(startRotation);
        // Time grows with the index: of five cards the first is placed at once, the third takes
        // half of kDealTime and the last all of it. The division needs kCards to be above 1.
        const float duration = kDealTime * static_cast<float>(i) / static_cast<float>(n - 1);
        moveAndTurn(
            card, duration,
            GameUtils::getCenterPositionOnCircleArc(start, handPositions[i], kRadius, kCentre),
            handPositions[i], handRotations[i]);
    }
}

void GPTLUserHandNode::playClearHandAnimation() {
    const int n = static_cast<int>(shownCards.size());
    if (n == 0) {
        return;
    }
    // Cards fold towards the middle one, which takes no time. With five cards the middle is index
    // 2, and the outer two take 2/4 of kFoldTime.
    const int middle = (n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        eng::Sprite* card = shownCards[i];
        card->setVisible(true);
        card->stopAllActions();
        const float duration =
            n > 1 ? kFoldTime * static_cast<float>(std::abs(i - middle)) / static_cast<float>(n - 1)
                  : 0.0f;
        moveAndTurn(card, duration,
                    GameUtils::getCenterPositionOnCircleArc(eng::Vec2::ZERO, card->getPosition(),
                                                            kRadius, kCentre),
                    eng::Vec2::ZERO, 0.0f);
    }
}

void GPTLUserHandNode::clearHand() {
    playClearHandAnimation();
    container->runAction(eng::Sequence::create({
        eng::FadeOut::create(0.1f),
        eng::CallFunc::create([this] {
            // Opacity is restored before detaching, so the next deal does not start invisible.
            container->setOpacity(255);
            container->removeFromParent();
        }),
    }));
}

// Cards only come off the end: a higher count adds none, and the rest keep their places until the
// next spread.
void GPTLUserHandNode::relignHand(int count) {
    remaining = count;
    dropCardsAbove(count);
}

void GPTLUserHandNode::setRemainCardNum(int count) {
    relignHand(count);
}

void GPTLUserHandNode::setOnTurn(bool on) {
    // Repeating the same state must not restart the fan's movement.
    if (on == onTurn) {
        return;
    }
    onTurn = on;
    if (on) {
        expandHand();
    } else {
        collapseHand();
    }
}

void GPTLUserHandNode::spread(float arc, bool visibleOnly) {
    const int n = static_cast<int>(shownCards.size());
    for (int i = 0; i < n; ++i) {
        eng::Sprite* card = shownCards[i];
        // Hidden cards still count in n, so they leave a gap in the fan instead of shifting the
        // others.
        if (visibleOnly && !card->isVisible()) {
            continue;
        }
        card->stopAllActions();
        const eng::Vec2 target =
            GameUtils::getPositionOnCircle(n, static_cast<float>(i), kRadius, arc);
        const float rotation = GameUtils::getAngleForFacingAPoint(target, kCentre);
        moveAndTurn(
            card, n <= 2 ? 0.0f : kFanTime,
            GameUtils::getCenterPositionOnCircleArc(target, card->getPosition(), kRadius, kCentre),
            target, rotation);
    }
}

void GPTLUserHandNode::expandHand() {
    if (shownCards.empty()) {
        return;
    }
    container->setColor(kDimmed);
    // The arc shrinks with the hand: half of kCards gets half of kExpandArc.
    spread(kExpandArc * static_cast<float>(shownCards.size()) / kCards, true);
}

void GPTLUserHandNode::collapseHand() {
    if (shownCards.empty()) {
        return;
    }
    for (eng::Sprite* card : shownCards) {
        card->setVisible(true);
    }
    spread(kDealArc * static_cast<float>(shownCards.size()) / kCards, false);
}

// Clears the table without animation. Resetting the turn flag lets the next setOnTurn(true) pass
// its early return.
void GPTLUserHandNode::reset() {
    onTurn = false;
    remaining = kCards;
    container->removeFromParent();
    container->stopAllActions();
}

void GPTLUserHandNode::setPass(bool) {
    container->setColor(kDimmed);
}
