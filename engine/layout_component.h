#pragma once

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {

class Node;

// Places a node inside its parent's content by margins, the way a layout editor pins a widget:
// to the left or right edge (or the centre) horizontally, to the bottom or top (or the centre)
// vertically, optionally stretching it between both margins. Margins are measured on the node's
// content box as placed by its position and anchor point, before scale and rotation.
//
// A component created in code with `bindLayoutComponent` starts with the margins the node has
// now, so refreshing it without changes leaves the node where it is. `refreshLayout` places the
// node, then runs the layout pass below it.
class LayoutComponent : public Ref {
  public:
    enum class HorizontalEdge { NONE, LEFT, RIGHT, CENTER };
    enum class VerticalEdge { NONE, BOTTOM, TOP, CENTER };

    static LayoutComponent* create();
    // The node's component, made and bound (margins from the node's place in its parent) when
    // it has none. Null for a null node.
    static LayoutComponent* bindLayoutComponent(Node* node);

    // The layout pass over a subtree: `root` arranges its own children (Node::doLayout), then
    // each child with an active component is placed by it, and the pass goes down into every
    // child. Parents are placed and sized before their children.
    static void doLayout(Node* root);

    Node* getOwner() const { return owner_; }
    // Set by Node::setLayoutComponent.
    void setOwner(Node* owner) { owner_ = owner; }

    void setHorizontalEdge(HorizontalEdge edge) { horizontalEdge_ = edge; }
    HorizontalEdge getHorizontalEdge() const { return horizontalEdge_; }
    void setVerticalEdge(VerticalEdge edge) { verticalEdge_ = edge; }
    VerticalEdge getVerticalEdge() const { return verticalEdge_; }
    void setLeftMargin(float margin) { left_ = margin; }
    float getLeftMargin() const { return left_; }
    void setRightMargin(float margin) { right_ = margin; }
    float getRightMargin() const { return right_; }
    void setTopMargin(float margin) { top_ = margin; }
    float getTopMargin() const { return top_; }
    void setBottomMargin(float margin) { bottom_ = margin; }
    float getBottomMargin() const { return bottom_; }
    // Stretching sets the node's width (height) to the parent's less both margins, never below
    // 0, and places it from the left (bottom) margin.
    void setStretchWidthEnabled(bool enabled) { stretchWidth_ = enabled; }
    bool isStretchWidthEnabled() const { return stretchWidth_; }
    void setStretchHeightEnabled(bool enabled) { stretchHeight_ = enabled; }
    bool isStretchHeightEnabled() const { return stretchHeight_; }
    // An inactive component leaves its node alone.
    void setActiveEnabled(bool enabled) { active_ = enabled; }
    bool isActiveEnabled() const { return active_; }

    // Measures all four margins from the owner's current place in its parent.
    void measureMargins();
    // Places (and with stretching sizes) the owner in its parent, then lays out below it.
    void refreshLayout();

    // An unbound copy with the same settings.
    LayoutComponent* clone() const;

  private:
    LayoutComponent() = default;
    // Places the owner without going further down.
    void place();

    Node* owner_ = nullptr;
    HorizontalEdge horizontalEdge_ = HorizontalEdge::NONE;
    VerticalEdge verticalEdge_ = VerticalEdge::NONE;
    float left_ = 0.0f;
    float right_ = 0.0f;
    float top_ = 0.0f;
    float bottom_ = 0.0f;
    bool stretchWidth_ = false;
    bool stretchHeight_ = false;
    bool active_ = true;
};

}  // namespace eng
