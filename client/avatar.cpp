/*
 * Shows one picture sprite, either directly under the node or inside an inverted clipping node.
 * The sprite and the mask are retained here, so setMask can move them between parents without
 * losing them. init must run before the other methods, since it creates the sprite they work on.
 */
#include "client/avatar.h"

#include "client/download_manager.h"
#include "core/game_utils.h"
#include "engine/clipping_node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"

namespace {

// Stretches the node so its content covers exactly the size (nothing for a node of no size).
void fitTo(eng::Node* node, const eng::Size& size) {
    const eng::Size content = node->getContentSize();
    // Width and height scale separately, so proportions are not kept: 200x100 content fitted to
    // 100x100 gets scales 0.5 and 1. The test avoids a division by zero.
    if (content.width != 0.0f && content.height != 0.0f) {
        node->setScaleX(size.width / content.width);
        node->setScaleY(size.height / content.height);
    }
}

}  // namespace

Avatar::~Avatar() {
    eng::safeRelease(_sprite);
    eng::safeRelease(_mask);
}

bool Avatar::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _sprite = eng::Sprite::create();
    _sprite->retain();
    setMask(true);
    return true;
}

void Avatar::setMask(bool on) {
    if (on) {
        if (getChildByTag(kClippingTag)) {
            return;  // already masked
        }
        if (eng::Sprite* mask = eng::Sprite::createWithSpriteFrameName(kMaskFrame)) {
            mask->retain();
            eng::safeRelease(_mask);
            _mask = mask;
        } else if (_mask == nullptr) {
            _mask = eng::Sprite::create();  // the picture is missing: an empty stencil
            _mask->retain();
        }
        // A node has one parent at a time, so the sprite leaves its old one first; false keeps its
        // running actions.
        _sprite->removeFromParentAndCleanup(false);
        eng::ClippingNode* clipping = eng::ClippingNode::create();
        // The stencil is the mask's opaque border, so inverting it is what leaves the circle
        // visible.
        clipping->setInverted(true);
        clipping->setAlphaThreshold(0.0f);
        clipping->setCascadeOpacityEnabled(true);
        clipping->setCascadeColorEnabled(true);
        clipping->setTag(kClippingTag);
        clipping->addChild(_sprite);
        eng::Node* stencil = eng::Node::create();
        stencil->setCascadeOpacityEnabled(true);
        stencil->setCascadeColorEnabled(true);
        _mask->removeFromParentAndCleanup(false);
        stencil->addChild(_mask);
        clipping->setStencil(stencil);
        addChild(clipping);
        return;
    }
    eng::Node* clipping = getChildByTag(kClippingTag);
    if (clipping == nullptr) {
        return;
    }
    // The sprite has to come out before the clipping node is removed with cleanup, which would
    // also reach its children.
    _sprite->removeFromParentAndCleanup(false);
    removeChild(clipping, true);
    addChild(_sprite);
}

void Avatar::setFrame(const std::string& name, const eng::Size& size) {
    if (name.empty()) {
        return;
    }
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) {
        if (eng::Sprite* picture = eng::Sprite::create(name)) {
            frame = picture->getSpriteFrame();
        }
    }
    // An unknown name leaves the former picture and its scale in place.
    if (frame == nullptr) {
        return;
    }
    _sprite->setSpriteFrame(frame);
    fitTo(_sprite, size);
    // The mask has its own content size, so it is scaled separately to cover the same area as the
    // picture.
    if (_mask) {
        fitTo(_mask, size);
    }
}

void Avatar::setFrameUrl(const std::string& url, const eng::Size& size) {
    if (!GameUtils::validateURL(url)) {
        setFrame(url, size);
        return;
    }
    DownloadManager::getInstance()->downloadImage(_sprite, url, "", size, nullptr, nullptr);
}
