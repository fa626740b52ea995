/*
 * Builds sprites and turns the single frame each one holds into a textured quad. The creators
 * narrow down to createWithSpriteFrame, and the texture setters to setSpriteFrame(SpriteFrame*),
 * where the frame's reference count and the content size change together. draw works out the quad
 * from the frame and the flip flags on every call, so changing a flip needs no further update.
 */
#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/media/media_log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace eng {

Sprite* Sprite::create() {
    return createNode<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logMedia("sprite frame \"" + name + "\" is not in the sprite-frame cache");
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Sprite::~Sprite() {
    if (frame_) {
        frame_->release();
    }
}

// The new frame is retained before the old one is released, so passing the frame already shown is
// harmless even when this sprite holds its last reference.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        frame->retain();
    }
    if (frame_) {
        frame_->release();
    }
    frame_ = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logMedia("sprite frame \"" + name + "\" is not in the sprite-frame cache");
        return;
    }
    setSpriteFrame(frame);
}

// Compares texture and rectangle as well as the pointer, because setTexture and setTextureRect
// make a new frame object each time. Rotation, offset and original size are not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !frame_) {
        return false;
    }
    return frame == frame_ ||
           (frame->getTexture() == frame_->getTexture() && frame->getRect() == frame_->getRect());
}

// Null leaves the current picture in place; the file name overload relies on this when the image
// cannot be loaded.
void Sprite::setTexture(Texture2D* texture) {
    if (texture) {
        setSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    }
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(filename));
}

Texture2D* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

// The new frame is unrotated and has no offset, so the content size becomes the size of `rect`.
void Sprite::setTextureRect(const Rect& rect) {
    if (getTexture()) {
        setSpriteFrame(SpriteFrame::createWithTexture(getTexture(), rect));
    }
}

Rect Sprite::getTextureRect() const {
    return frame_ ? frame_->getRect() : Rect();
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) const {
    Texture2D* texture = getTexture();
    // A null texture also covers a null frame_, which the code below dereferences.
    if (!texture || !texture->getImage()) {
        return;
    }
    // A trimmed frame shows its rectangle where it lay in the untrimmed picture: centred, moved
    // by the offset (x to the right, y up), mirrored with the picture.
    const Rect& source = frame_->getRect();
    const Size shown =
        frame_->isRotated() ? Size(source.size.height, source.size.width) : source.size;
    const Size& original = frame_->getOriginalSize();
    const Vec2& offset = frame_->getOffset();
    // Half the spare space centres the part. With original width 100, shown width 60 and offset 5,
    // x is 20 + 5 = 25; flipped it is 20 - 5 = 15, so the span 25 to 85 becomes its mirror image,
    // 15 to 75.
    const float x = (original.width - shown.width) * 0.5f + (flippedX_ ? -offset.x : offset.x);
    const float y = (original.height - shown.height) * 0.5f + (flippedY_ ? -offset.y : offset.y);
    list.addQuad(nodeToWorld, Rect(x, y, shown.width, shown.height),
                 Color4B(getDisplayedColor(), getDisplayedOpacity()), texture->getImage(), source,
                 frame_->isRotated(), flippedX_, flippedY_, texture->isAntialiased());
}

Node* Sprite::createCloneInstance() const {
    return Sprite::create();
}

// `source` must be a Sprite, as the cast is unchecked. The frame is shared with the source, not
// cloned.
void Sprite::copyProperties(const Node& source) {
    const auto& other = static_cast<const Sprite&>(source);
    if (other.frame_) {
        setSpriteFrame(other.frame_);
    }
    flippedX_ = other.flippedX_;
    flippedY_ = other.flippedY_;
    Node::copyProperties(source);
}

}  // namespace eng
