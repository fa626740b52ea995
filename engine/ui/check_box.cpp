/*
 * Draws a background with a cross above it and turns the cross on or off with each tap. A tap ends
 * in releaseUpEvent, which runs the base class's handling first, then toggles through setSelected
 * and calls the listener with the new state. The background alone decides the adapted size, while
 * layoutRenderers fits both sprites. init creates the sprites, so it must succeed before a texture
 * or the selection is set.
 */
#include "engine/ui/check_box.h"

#include "engine/sprite.h"

namespace eng::ui {

CheckBox* CheckBox::create() {
    return createNode<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           TextureResType type) {
    CheckBox* box = create();
    if (box) {
        box->loadTextureBackGround(background, type);
        box->loadTextureFrontCross(cross, type);
    }
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    background_ = Sprite::create();
    cross_ = Sprite::create();
    addProtectedChild(background_, -2);
    // One above the background's -2, so the cross is drawn over it.
    addProtectedChild(cross_, -1);
    cross_->setVisible(false);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    backgroundFile_ = {name, type};
    loadRendererTexture(background_, backgroundFile_);
    updateContentSizeFromRenderer();
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    crossFile_ = {name, type};
    loadRendererTexture(cross_, crossFile_);
    layoutRenderers();
}

Size CheckBox::getVirtualRendererSize() const {
    return background_ ? background_->getContentSize() : Size::ZERO;
}

void CheckBox::layoutRenderers() {
    if (!background_) {
        return;  // not initialised yet
    }
    fitRenderer(background_, background_->getContentSize(), true);
    fitRenderer(cross_, cross_->getContentSize(), true);
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    cross_->setVisible(selected);
}

void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    // Toggled before the callback, so a listener that asks isSelected gets the new state.
    setSelected(!selected_);
    if (callback_) {
        // The listener may remove the box from its parent; the extra reference keeps the object
        // alive until the call has returned.
        retain();
        callback_(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
        release();
    }
}

Node* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copyProperties(const Node& source) {
    const auto& other = static_cast<const CheckBox&>(source);
    loadTextureBackGround(other.backgroundFile_.file, other.backgroundFile_.type);
    loadTextureFrontCross(other.crossFile_.file, other.crossFile_.type);
    setSelected(other.selected_);
    Widget::copyProperties(source);
}

}  // namespace eng::ui
