/*
 * Shows one card as two sprites under a node, with a flip from back to face and a border that
 * blinks for a while. New pictures go through replaceSprite, which keeps each side's reference and
 * child link in step, while showFace decides which side is visible. An animated open sets the open
 * flag at once and clears the flipping flag only when the flip ends. A card gets its index and
 * pictures before it is opened, and reset empties it for another use.
 */
#include "gameplay/card.h"

#include <cstdio>
#include <vector>

#include "client/card_store.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "gameplay/gameplay_tags.h"

namespace {

constexpr const char* kFrontFrame = "plist/ImageCard2/front.png";
constexpr const char* kFrontSmallFrame = "plist/ImageCard2/front_small.png";
constexpr const char* kFrontSpecialFrame = "plist/ImageCard2/front_special.png";
constexpr const char* kFrontSpecialSmallFrame = "plist/ImageCard2/front_special_small.png";

}  // namespace

Card* Card::create() {
    return eng::createNode<Card>();
}

Card::~Card() {
    // A card may be destroyed after the director is gone, so the dispatcher is asked for only
    // while there is one.
    if (eng::Director::hasInstance()) {
        getEventDispatcher()->removeEventListenersForTarget(this);
    }
    touchListener = nullptr;
    // The loop runs over the addresses of the two fields so that it can null them, and gives back
    // the reference replaceSprite took on each.
    for (eng::Sprite** slot : {&front, &back}) {
        if (*slot) {
            (*slot)->removeFromParent();
            (*slot)->release();
            *slot = nullptr;
        }
    }
}

bool Card::init() {
    if (!eng::Node::init()) {
        return false;
    }
    // Opacity and colour set on the card, as reset does, must pass down to its pictures; without
    // the cascade they would stay on the card node.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The size kept here is the one setSpecial reads later; setFront with an index and a size leaves
// it alone.
void Card::setCardIndex(int index, bool small) {
    isSmall = small;
    cardIndex = index;
    setFront(index, small);
}

void Card::setFront(int index, bool small) {
    if (index < 0) {
        return;
    }
    CardStore* store = CardStore::getInstance();
    setFront(small ? store->getCardFrontSmall(index) : store->getCardFront(index));
}

void Card::replaceSprite(eng::Sprite*& slot, eng::Sprite* sprite) {
    // Setting the sprite already in place must end here: the release below could drop its last
    // reference before the retain.
    if (slot == sprite) {
        return;
    }
    if (slot) {
        slot->removeFromParent();
        slot->release();
        slot = nullptr;
    }
    if (sprite) {
        sprite->retain();
        slot = sprite;
        addChild(sprite, 0);
    }
}

void Card::setFront(eng::Sprite* sprite) {
    replaceSprite(front, sprite);
}

void Card::setBack(eng::Sprite* sprite) {
    replaceSprite(back, sprite);
}

void Card::setBack(int backId) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(
        CardStore::getInstance()->getCardBackSpriteNameFromID(backId));
    // When the frame gives no sprite, an empty one takes its place, so the card still has a back.
    setBack(sprite ? sprite : eng::Sprite::create());
}

void Card::setFrontBackground(const std::string& frameName) {
    eng::SpriteFrame* frame = CardStore::getInstance()->getFrame(frameName);
    if (frame && front) {
        front->setSpriteFrame(frame);
    }
}

void Card::setSpecial(bool special) {
    if (special) {
        setFrontBackground(isSmall ? kFrontSpecialSmallFrame : kFrontSpecialFrame);
    } else {
        setFrontBackground(isSmall ? kFrontSmallFrame : kFrontFrame);
    }
}

// Switching on while a border exists only makes it visible and does not restart its blink; once
// the blink has removed its border, the next call builds a new one.
void Card::setHighLight(bool on) {
    if (on) {
        if (highlight == nullptr) {
            initHighLight();
        }
        if (highlight) {
            highlight->setVisible(true);
        }
    } else if (highlight) {
        highlight->setVisible(false);
    }
}

void Card::initHighLight() {
    eng::Sprite* border = eng::Sprite::createWithSpriteFrameName(kHighlightFrame);
    if (border == nullptr) {
        border = eng::Sprite::create();
    }
    border->setPosition(0.0f, 0.0f);
    border->setOpacity(kHighlightOpacity);
    addChild(border, kHighlightZOrder);
    highlight = border;

    std::vector<eng::SpriteFrame*> frames;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (int i = 0; i < kHighlightFrames; ++i) {
        char name[64];
        // The number is padded to two digits, so the names run from boder_00000 to boder_00010;
        // the first is also the border's starting picture.
        std::snprintf(name, sizeof(name), "plist/ImageCard2/boder_000%02d.png", i);
        frames.push_back(cache->getSpriteFrameByName(name));
    }
    eng::Animation* animation =
        eng::Animation::createWithSpriteFrames(frames, kHighlightFrameDelay, 1);
    // Eleven frames of 1/15 s take about 0.73 s, so the two passes last about 1.47 s before the
    // border goes.
    border->runAction(eng::Sequence::create({
        eng::Repeat::create(eng::Animate::create(animation), 2),
        eng::CallFunc::create([this, border] {
            // Another initHighLight call may have put a newer border in the field by now, and that
            // one must stay. The field is cleared before the removal, which can free the sprite it
            // points to.
            if (highlight == border) {
                highlight = nullptr;
            }
            border->removeFromParent();
        }),
    }));
}

void Card::showFace(bool face) {
    if (front) {
        front->setVisible(face);
    }
    if (back) {
        back->setVisible(!face);
    }
}

void Card::open(bool animated) {
    if (cardIndex == -1) {
        close(false);
        return;
    }
    if (isOpen) {
        return;
    }
    if (!animated) {
        showFace(true);
        isFlipping = true;
        isOpen = true;
        return;
    }
    if (isFlipping) {
        isOpen = true;
        return;
    }
    isFlipping = true;
    // The scale is read before the flip changes it, so that the second half can return to it. The
    // card narrows to nothing in 0.1 s, swaps its sides while no width is visible, and widens
    // again.
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    eng::Action* scale = eng::Sequence::create({
        eng::ScaleTo::create(kFlipHalf, 0.0f, scaleY),
        eng::CallFunc::create([this] { showFace(true); }),
        eng::ScaleTo::create(kFlipHalf, scaleX, scaleY),
    });
    scale->setTag(ActionTag::CARD_FLIP);
    // Runs beside the scaling for the same 0.2 s: the skew goes to -6 degrees, jumps to +6 in a
    // step without duration as the sides swap, and returns to 0.
    eng::Action* skew = eng::Sequence::create({
        eng::SkewBy::create(kFlipHalf, 0.0f, -kFlipSkew),
        eng::SkewTo::create(0.0f, 0.0f, kFlipSkew),
        eng::SkewTo::create(kFlipHalf, 0.0f, 0.0f),
        eng::CallFunc::create([this] { isFlipping = false; }),
    });
    skew->setTag(ActionTag::CARD_FLIP);
    runAction(scale);
    runAction(skew);
    // The card counts as open from the start of the flip, so another open() returns early instead
    // of starting a second one.
    isOpen = true;
}

void Card::close(bool animated) {
    // A card that is not open returns before showFace, so closing does not hide the face of a card
    // never opened; there the back drawn over it does.
    if (!isOpen) {
        return;
    }
    if (!animated) {
        showFace(false);
        isFlipping = false;
    }
    isOpen = false;
}

void Card::reset() {
    // This also stops the call that would have cleared isFlipping at the end of a flip, so the
    // flag is cleared by hand below. The blink runs on the border sprite and is not stopped.
    stopAllActions();
    cardIndex = -1;
    isOpen = false;
    isFlipping = false;
    setFront(nullptr);
    setBack(nullptr);
    setColor(eng::Color3B::WHITE);
    setTouchEnable(false);
    setOpacity(255);
    setRotation(0.0f);
}

void Card::setTouchEnable(bool on) {
    if (on) {
        if (touchListener) {
            return;
        }
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The listener calls the virtual handlers, so a derived card receives its touches by
        // overriding them.
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
            return onTouchBegan(t, e);
        };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) {
            onTouchCancelled(t, e);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        touchListener = listener;
    } else if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
}

bool Card::onTouchBegan(eng::Touch*, eng::Event*) {
    // Refusing the touch leaves it to other listeners although this one swallows; a derived card
    // returns true to claim it and get the later events.
    return false;
}

void Card::onTouchMoved(eng::Touch*, eng::Event*) {}

void Card::onTouchEnded(eng::Touch*, eng::Event*) {}

void Card::onTouchCancelled(eng::Touch*, eng::Event*) {}

bool Card::containPoint(const eng::Vec2& point) const {
    // The bounding box of a child is in its parent's space, here the card's, so a world point has
    // to be converted before the call.
    if (front && front->isVisible() && front->getBoundingBox().containsPoint(point)) {
        return true;
    }
    return back && back->isVisible() && back->getBoundingBox().containsPoint(point);
}

eng::Size Card::getContentSize() {
    for (eng::Sprite* sprite : {front, back}) {
        if (sprite && sprite->isVisible()) {
            // Naming the eng::Node version reads the unscaled size, and the scale is applied here:
            // a picture 100 wide at scale 0.5 counts as 50.
            const eng::Size& size = sprite->eng::Node::getContentSize();
            return eng::Size(size.width * sprite->getScaleX(), size.height * sprite->getScaleY());
        }
    }
    return eng::Node::getContentSize();
}
