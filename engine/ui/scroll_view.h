#pragma once

#include "engine/ui/layout.h"

namespace eng::ui {

// A panel whose children lie on an inner container that the finger drags within the view.
//
// The inner container is never smaller than the view; its position (its lower left corner in the
// view) stays between the view's edges, so that the content fills the view. Dragging moves it
// along the scroll direction; with bounce on it may be pulled past an edge, with growing
// resistance, and springs back when released. Touches on children (buttons in the list) still
// scroll the view once the finger has moved more than a few units, and the child then does not
// count the touch as a tap. The view clips its children (and touches on them) by default.
// Scrolling on its own after a release (inertia) is not done. The scroll bar is a setting for the
// renderer only.
class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    // How far the finger must move before a touch on a child becomes a scroll.
    static constexpr float kChildFocusCancelOffset = 10.0f;
    // How long a release takes to settle (spring back, snap) and the default scroll time.
    static constexpr float kAutoScrollTime = 0.3f;

    static ScrollView* create();
    bool init() override;

    // Children live on the inner container.
    void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const override;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    // At least the view's size; growing keeps the top edge where it is.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Kept between the edges (within the bounce allowance while dragging).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left) end, 100 the bottom (right) end.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float time);
    void scrollToBottom(float time);
    void scrollToLeft(float time);
    void scrollToRight(float time);
    void scrollToPercentVertical(float percent, float time);
    void scrollToPercentHorizontal(float percent, float time);
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }
    void stopAutoScroll();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void onSizeChanged() override;

    // The inner position after a release, given the position pulled back inside the edges.
    virtual Vec2 settlePosition(const Vec2& inside) const { return inside; }
    // A release has settled (after its closing scroll, if any); `dragged` tells whether the
    // touch moved the content at all.
    virtual void onScrollingEnded(bool) {}
    // The inner container moved; `byFinger` while dragging.
    virtual void onInnerMoved(bool) {}

    // The lowest inner positions on both axes (the highest are 0, 0).
    Vec2 getMinInnerPosition() const;
    Vec2 clampToEdges(const Vec2& position) const;
    void scrollInnerTo(const Vec2& position, float time);

    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);

  private:
    void moveInnerTo(const Vec2& position, bool byFinger);
    void stepAutoScroll(float dt);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool scrollBar_ = true;
    bool dragging_ = false;
    bool dragged_ = false;
    Vec2 lastTouch_;
    bool autoScrolling_ = false;
    bool settling_ = false;  // the auto scroll closes a release
    Vec2 autoStart_;
    Vec2 autoTarget_;
    float autoTime_ = 0.0f;
    float autoElapsed_ = 0.0f;
};

}  // namespace eng::ui
