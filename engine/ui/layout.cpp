/*
 * Draws an optional solid colour behind a panel's children and can clip them to its content box.
 * The colour setters all end in updateColorLayer, which creates, refreshes or removes the layer,
 * and layoutRenderers keeps that layer as large as the panel. With clipping on, visit wraps the
 * whole subtree in a clip region; otherwise the base class draws it.
 */
#include "engine/ui/layout.h"

#include "engine/draw_list.h"
#include "engine/layer.h"
#include "engine/layout_component.h"

namespace eng::ui {

Layout* Layout::create() {
    return createNode<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colorType_ = type;
    updateColorLayer();
}

void Layout::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    updateColorLayer();
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) {
    backgroundOpacity_ = opacity;
    updateColorLayer();
}

void Layout::updateColorLayer() {
    if (colorType_ == BackGroundColorType::NONE) {
        if (colorLayer_) {
            removeProtectedChild(colorLayer_);
            // Cleared along with the removal, so layoutRenderers does not resize a layer that is
            // gone and a later SOLID makes a new one.
            colorLayer_ = nullptr;
        }
        return;
    }
    if (!colorLayer_) {
        colorLayer_ = LayerColor::create();
        addProtectedChild(colorLayer_, -1);
    }
    // Runs for an existing layer too, which is how a changed colour or opacity reaches it.
    colorLayer_->initWithColor(Color4B(backgroundColor_, backgroundOpacity_),
                               getContentSize().width, getContentSize().height);
}

void Layout::layoutRenderers() {
    if (colorLayer_) {
        colorLayer_->setContentSize(getContentSize());
    }
}

Rect Layout::getClippingRect() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, getContentSize()));
}

void Layout::visit(DrawList& list, const AffineTransform& parentToWorld) const {
    if (!clipping_ || !isVisible()) {
        Widget::visit(list, parentToWorld);
        return;
    }
    const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
    // The rectangle added before beginClipContent gives the shape of the clip region, and what is
    // added from there to endClip is clipped to it, so the order of these calls matters.
    list.beginClip(false, 1.0f);
    list.addRect(nodeToWorld, Rect(Vec2::ZERO, getContentSize()), Color4B(255, 255, 255, 255));
    list.beginClipContent();
    visitSubtree(list, nodeToWorld);
    list.endClip();
}

void Layout::forceDoLayout() {
    LayoutComponent::doLayout(this);
}

Node* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    const auto& other = static_cast<const Layout&>(source);
    clipping_ = other.clipping_;
    // The fields are copied directly, and the type setter at the end updates the layer once from
    // all of them.
    backgroundColor_ = other.backgroundColor_;
    backgroundOpacity_ = other.backgroundOpacity_;
    setBackGroundColorType(other.colorType_);
}

}  // namespace eng::ui
