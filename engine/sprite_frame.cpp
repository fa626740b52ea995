/*
 * Makes reference-counted frames that each hold one reference to their texture. Both
 * createWithTexture forms, create and clone end in the five-argument version.
 */
#include "engine/sprite_frame.h"

#include "engine/director.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    // The frame is returned without an owner, so a caller that keeps it must retain it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) {
        texture_->release();
    }
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // With the same texture the count is already right, and null over null also ends here.
    if (texture == texture_) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    if (texture_) {
        texture_->release();
    }
    texture_ = texture;
}

// The copy has its own rectangle, so setRect on one leaves the other unchanged.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

}  // namespace eng
