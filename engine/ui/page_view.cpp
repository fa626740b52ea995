/*
 * Builds paging on the list's centre snapping and tracks the current page. scrollToPage sets the
 * index before its scroll runs, while finger moves and the end of a drag recompute it from the
 * page nearest the centre.
 */
#include "engine/ui/page_view.h"

#include <algorithm>

namespace eng::ui {

PageView* PageView::create() {
    return createNode<PageView>();
}

bool PageView::init() {
    if (!ListView::init()) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    setMagneticType(MagneticType::CENTER);
    setMagneticAllowedOutOfBoundary(false);
    return true;
}

void PageView::setCurrentPageIndex(int index) {
    scrollToPage(index, 0.0f);
}

void PageView::scrollToPage(int index, float time) {
    const int count = static_cast<int>(getItems().size());
    if (count == 0) {
        current_ = 0;
        return;
    }
    current_ = std::clamp(index, 0, count - 1);
    scrollToItem(current_, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE, time);
}

void PageView::onInnerMoved(bool byFinger) {
    // Frames of an automatic scroll are ignored, or they would overwrite the index scrollToPage
    // has just set.
    if (byFinger && !getItems().empty()) {
        current_ = closestItem(getInnerContainerPosition(), Vec2::ANCHOR_MIDDLE);
    }
}

void PageView::onScrollingEnded(bool dragged) {
    // A plain tap also ends here, with `dragged` false, and tells nothing.
    if (!dragged || getItems().empty()) {
        return;
    }
    current_ = closestItem(getInnerContainerPosition(), Vec2::ANCHOR_MIDDLE);
    if (pageCallback_) {
        retain();
        pageCallback_(this, EventType::TURNING);
        release();
    }
}

Node* PageView::createCloneInstance() const {
    return PageView::create();
}

}  // namespace eng::ui
