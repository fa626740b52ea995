/*
 * Moves an inner container under the view, by finger or by a timed scroll. Touches on the view
 * itself and touches intercepted from children feed the same press, move and release logic. A
 * release asks settlePosition where to rest and, if the content is elsewhere, starts a timed
 * scroll marked with settling_; onScrollingEnded follows once it arrives. Position changes pass
 * through moveInnerTo, so that subclasses hear of them in onInnerMoved.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/touch.h"
#include "engine/tween_function.h"

namespace eng::ui {

namespace {

// Scheduling and unscheduling must use the same key, which also means one automatic scroll at a
// time.
const char* const kAutoScrollKey = "eng.ui.scroll_view.auto_scroll";

}  // namespace

ScrollView* ScrollView::create() {
    return createNode<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    inner_ = Layout::create();
    // The edge arithmetic takes the position as the container's lower left corner, so this anchor
    // must stay.
    inner_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // addChild can't be used here: inner_ is already set, so it would add the container to itself.
    addProtectedChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (inner_) {
        inner_->addChild(child, localZOrder, tag);
    } else {
        // Serves children added while the base init runs, before the inner container exists.
        Layout::addChild(child, localZOrder, tag);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (inner_) {
        inner_->removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) {
        inner_->removeAllChildrenWithCleanup(cleanup);
    }
}

const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_ ? inner_->getChildren() : Layout::getChildren();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (inner_) {
        // Passing the current size back in enlarges the container if the view outgrew it and
        // clamps the position to the new edges.
        setInnerContainerSize(inner_->getContentSize());
    }
}

// The y axis points up, so growth has to push the lower left corner down to hold the top. With a
// view of 200 and a container of 400 at y -200, growing to 500 gives -200 + 400 - 500 = -300,
// still the top. The old size must be read before it is replaced, and the clamp catches a shrink
// that would leave a gap.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = inner_->getContentSize();
    const Vec2 position = inner_->getPosition();
    inner_->setContentSize(grown);
    // The top edge stays where it was.
    moveInnerTo(clampToEdges(Vec2(position.x, position.y + old.height - grown.height)), false);
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Without this the next step of a running scroll would overwrite the new position.
    stopAutoScroll();
    moveInnerTo(clampToEdges(position), false);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// A view of 200 over a container of 500 gives -300. Capping at 0 keeps the low bound from passing
// the high one, which std::clamp requires.
Vec2 ScrollView::getMinInnerPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    return Vec2(std::min(0.0f, view.width - inner.width),
                std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToEdges(const Vec2& position) const {
    const Vec2 low = getMinInnerPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

void ScrollView::moveInnerTo(const Vec2& position, bool byFinger) {
    inner_->setPosition(position);
    onInnerMoved(byFinger);
}

void ScrollView::jumpToTop() {
    // The top shows when the container is at its lowest y, the bottom when y is 0.
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, getMinInnerPosition().y));
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0.0f));
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition(Vec2(0.0f, getInnerContainerPosition().y));
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(getMinInnerPosition().x, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0.0f);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0.0f);
}

void ScrollView::scrollToTop(float time) {
    scrollInnerTo(Vec2(getInnerContainerPosition().x, getMinInnerPosition().y), time);
}

void ScrollView::scrollToBottom(float time) {
    scrollInnerTo(Vec2(getInnerContainerPosition().x, 0.0f), time);
}

void ScrollView::scrollToLeft(float time) {
    scrollInnerTo(Vec2(0.0f, getInnerContainerPosition().y), time);
}

void ScrollView::scrollToRight(float time) {
    scrollInnerTo(Vec2(getMinInnerPosition().x, getInnerContainerPosition().y), time);
}

void ScrollView::scrollToPercentVertical(float percent, float time) {
    const float low = getMinInnerPosition().y;
    const float fraction = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Runs from the lowest y at 0 percent up to 0 at 100: with a lowest y of -300, 25 percent
    // gives -225.
    scrollInnerTo(Vec2(getInnerContainerPosition().x, low - low * fraction), time);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time) {
    const float low = getMinInnerPosition().x;
    const float fraction = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Runs the other way from the vertical case, since the left end is x 0: with a lowest x of
    // -300, 25 percent gives -75.
    scrollInnerTo(Vec2(low * fraction, getInnerContainerPosition().y), time);
}

// Does not clamp, because a snap may rest outside the edges; callers that want the edges clamp
// first. A time of zero or less moves at once and schedules nothing.
void ScrollView::scrollInnerTo(const Vec2& position, float time) {
    stopAutoScroll();
    if (time <= 0.0f) {
        moveInnerTo(position, false);
        return;
    }
    autoStart_ = getInnerContainerPosition();
    autoTarget_ = position;
    autoTime_ = time;
    autoElapsed_ = 0.0f;
    autoScrolling_ = true;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    autoElapsed_ += dt;
    // The small tolerance absorbs rounding in the summed frame times, and t is then exactly 1 so
    // the scroll finishes at its target. Halfway through 0.3 seconds, t is 0.5.
    const bool done = autoTime_ - autoElapsed_ <= 1e-6f;
    const float t = done ? 1.0f : autoElapsed_ / autoTime_;
    moveInnerTo(autoStart_ + (autoTarget_ - autoStart_) * tween(TweenType::CUBIC_OUT, t), false);
    if (!done) {
        return;
    }
    // The flags are cleared and the step unscheduled before the hook runs, since the hook may
    // start a new scroll that uses the same flags and key. Clearing them afterwards would cancel
    // that scroll.
    const bool settled = settling_;
    autoScrolling_ = false;
    settling_ = false;
    unschedule(kAutoScrollKey);
    if (settled) {
        onScrollingEnded(dragged_);
    }
}

// Leaves the content where it is. An interrupted settling scroll loses its mark, so it reports no
// onScrollingEnded.
void ScrollView::stopAutoScroll() {
    if (autoScrolling_) {
        autoScrolling_ = false;
        settling_ = false;
        unschedule(kAutoScrollKey);
    }
}

bool ScrollView::canScrollHorizontally() const {
    return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
}

bool ScrollView::canScrollVertically() const {
    return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
}

void ScrollView::handlePressLogic(Touch* touch) {
    // The finger takes over from a running scroll, which would otherwise keep moving the content
    // under it.
    stopAutoScroll();
    dragging_ = true;
    dragged_ = false;
    lastTouch_ = touch->getLocation();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!dragging_) {
        return;
    }
    Vec2 delta = touch->getLocation() - lastTouch_;
    // Updated before the early returns, so movement across the scroll direction is dropped rather
    // than saved up.
    lastTouch_ = touch->getLocation();
    if (!canScrollHorizontally()) {
        delta.x = 0.0f;
    }
    if (!canScrollVertically()) {
        delta.y = 0.0f;
    }
    // Purely sideways movement leaves dragged_ false, so it doesn't count as a drag when the touch
    // ends.
    if (delta == Vec2::ZERO) {
        return;
    }
    dragged_ = true;
    const Vec2 current = getInnerContainerPosition();
    Vec2 next = current + delta;
    const Vec2 inside = clampToEdges(next);
    if (!bounce_) {
        next = inside;
    } else if (!(inside == next)) {
        // Past an edge the content follows the finger at half speed, up to half the view.
        const Vec2 edge = clampToEdges(current);
        // With a view 200 high and the content at y 0, a finger move of 20 shifts it by 10, and it
        // can't be pulled beyond 100. The limit is measured from the nearest position inside the
        // edges.
        const Size view = getContentSize();
        next = current + delta * 0.5f;
        next.x = std::clamp(next.x, edge.x - view.width * 0.5f, edge.x + view.width * 0.5f);
        next.y = std::clamp(next.y, edge.y - view.height * 0.5f, edge.y + view.height * 0.5f);
    }
    moveInnerTo(next, true);
}

void ScrollView::handleReleaseLogic(Touch*) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    const Vec2 current = getInnerContainerPosition();
    const Vec2 target = settlePosition(clampToEdges(current));
    // Already at rest, so no scroll will report the end and it is reported here.
    if (target == current) {
        onScrollingEnded(dragged_);
        return;
    }
    scrollInnerTo(target, kAutoScrollTime);
    // Set after scrollInnerTo, which clears the mark when it has to stop a scroll already running.
    settling_ = true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = Layout::onTouchBegan(touch, event);
    if (claimed) {
        handlePressLogic(touch);
    }
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch settles like a lifted finger, so the content isn't left past an edge.
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            // Movement of up to 10 units stays with the child. Past that lastTouch_ is still the
            // press point, so a first move of 12 scrolls the full 12. Once dragged_ is set the
            // distance no longer matters, and returning near the start keeps scrolling.
            if (dragged_ || sender->getTouchBeganPosition().distance(touch->getLocation()) >
                                kChildFocusCancelOffset) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

Node* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copyProperties(const Node& source) {
    Layout::copyProperties(source);
    const auto& other = static_cast<const ScrollView&>(source);
    direction_ = other.direction_;
    bounce_ = other.bounce_;
    scrollBar_ = other.scrollBar_;
    // The size goes first because the position is clamped against it.
    setInnerContainerSize(other.getInnerContainerSize());
    setInnerContainerPosition(other.getInnerContainerPosition());
}

}  // namespace eng::ui
