/*
 * Converts between a node's position and the margins of its content box, and applies the margins
 * over a subtree. measureMargins turns the current placement into margins; place goes the other
 * way and writes size and position back to the owner. Both need an owner with a parent and
 * otherwise do nothing. Because place reads the parent's content size, a parent has to be sized
 * before its children.
 */
#include "engine/layout_component.h"

#include <algorithm>
#include <vector>

#include "engine/node.h"

namespace eng {

namespace {

// Where the content box of `node` starts in its parent along one axis.
float boxStart(float position, float anchor, float extent, bool ignoreAnchor) {
    // With anchor 0.5 and extent 100, position 80 gives a start of 30; with the anchor ignored,
    // 80.
    return ignoreAnchor ? position : position - anchor * extent;
}

// The inverse of boxStart: start 30, anchor 0.5 and extent 100 give position 80 again.
float positionFor(float start, float anchor, float extent, bool ignoreAnchor) {
    return ignoreAnchor ? start : start + anchor * extent;
}

}  // namespace

LayoutComponent* LayoutComponent::create() {
    auto* component = new LayoutComponent();
    component->autorelease();
    return component;
}

// The component is attached before measuring, since measureMargins needs the owner. An existing
// component comes back with its margins untouched; a node without a parent leaves a new one's
// margins at 0.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) {
        return nullptr;
    }
    if (LayoutComponent* existing = node->getLayoutComponent()) {
        return existing;
    }
    LayoutComponent* component = create();
    node->setLayoutComponent(component);
    component->measureMargins();
    return component;
}

// The root's own component is not applied here; refreshLayout places its owner before calling
// this.
void LayoutComponent::doLayout(Node* root) {
    if (!root) {
        return;
    }
    root->retain();
    root->doLayout();
    // A placement may not change the child list, but keep the walk safe if a subclass does.
    std::vector<Node*> children = root->getChildren();
    // These references keep the copied pointers valid even if an earlier child's layout removes a
    // later one.
    for (Node* child : children) {
        child->retain();
    }
    for (Node* child : children) {
        // A child left without a parent during the walk is skipped, but its reference is still
        // released.
        if (child->getParent()) {
            if (LayoutComponent* component = child->getLayoutComponent();
                component && component->isActiveEnabled()) {
                component->place();
            }
            doLayout(child);
        }
        child->release();
    }
    root->release();
}

// A box 50 wide starting at 30 in a parent 200 wide gets left 30 and right 120. A box reaching
// past the parent's edge gets a negative margin there.
void LayoutComponent::measureMargins() {
    if (!owner_ || !owner_->getParent()) {
        return;
    }
    const Size parent = owner_->getParent()->getContentSize();
    const Size size = owner_->getContentSize();
    const Vec2 anchor = owner_->getAnchorPoint();
    const Vec2 position = owner_->getPosition();
    const bool ignore = owner_->isIgnoreAnchorPointForPosition();
    left_ = boxStart(position.x, anchor.x, size.width, ignore);
    right_ = parent.width - left_ - size.width;
    bottom_ = boxStart(position.y, anchor.y, size.height, ignore);
    top_ = parent.height - bottom_ - size.height;
}

void LayoutComponent::place() {
    if (!owner_ || !owner_->getParent() || !active_) {
        return;
    }
    const Size parent = owner_->getParent()->getContentSize();
    Size size = owner_->getContentSize();
    const Vec2 anchor = owner_->getAnchorPoint();
    Vec2 position = owner_->getPosition();
    const bool ignore = owner_->isIgnoreAnchorPointForPosition();

    // Stretching takes precedence over the edge. Margins 30 and 120 in a parent 300 wide give
    // width 150, and with anchor 0.5 position 105. The width comes first because the anchor offset
    // depends on it.
    if (stretchWidth_) {
        size.width = std::max(0.0f, parent.width - left_ - right_);
        position.x = positionFor(left_, anchor.x, size.width, ignore);
    } else {
        switch (horizontalEdge_) {
            case HorizontalEdge::LEFT:
                position.x = positionFor(left_, anchor.x, size.width, ignore);
                break;
            // Right margin 120 and width 50 in a parent 300 wide give start 130, and with anchor
            // 0.5 position 155.
            case HorizontalEdge::RIGHT:
                position.x =
                    positionFor(parent.width - right_ - size.width, anchor.x, size.width, ignore);
                break;
            case HorizontalEdge::CENTER:
                position.x =
                    positionFor((parent.width - size.width) * 0.5f, anchor.x, size.width, ignore);
                break;
            // The position read above is written back unchanged.
            case HorizontalEdge::NONE:
                break;
        }
    }
    if (stretchHeight_) {
        size.height = std::max(0.0f, parent.height - bottom_ - top_);
        position.y = positionFor(bottom_, anchor.y, size.height, ignore);
    } else {
        switch (verticalEdge_) {
            case VerticalEdge::BOTTOM:
                position.y = positionFor(bottom_, anchor.y, size.height, ignore);
                break;
            case VerticalEdge::TOP:
                position.y =
                    positionFor(parent.height - top_ - size.height, anchor.y, size.height, ignore);
                break;
            case VerticalEdge::CENTER:
                position.y = positionFor((parent.height - size.height) * 0.5f, anchor.y,
                                         size.height, ignore);
                break;
            case VerticalEdge::NONE:
                break;
        }
    }
    owner_->setContentSize(size);
    owner_->setPosition(position);
}

// An owner without a parent is not placed, but its subtree is still laid out.
void LayoutComponent::refreshLayout() {
    if (!owner_ || !active_) {
        return;
    }
    place();
    doLayout(owner_);
}

// The owner is not copied, so the copy places nothing until it is set on a node. Margins are
// carried over, not measured anew.
LayoutComponent* LayoutComponent::clone() const {
    LayoutComponent* copy = create();
    copy->horizontalEdge_ = horizontalEdge_;
    copy->verticalEdge_ = verticalEdge_;
    copy->left_ = left_;
    copy->right_ = right_;
    copy->top_ = top_;
    copy->bottom_ = bottom_;
    copy->stretchWidth_ = stretchWidth_;
    copy->stretchHeight_ = stretchHeight_;
    copy->active_ = active_;
    return copy;
}

}  // namespace eng
