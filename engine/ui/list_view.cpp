/*
 * Keeps a retained list of item widgets beside the children of the scroll view's inner container
 * and works out where each one goes. The parent links decide membership: prune drops entries whose
 * parent is no longer the container, and runs before the list is handed out, extended or laid out.
 * Changes of items, margin, gravity, direction or size end in doLayout, which sizes the container
 * and then places the items. After a release settlePosition picks the item to snap to, and
 * interceptTouchEvent turns touches on children into a selection and a callback.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/touch.h"

namespace eng::ui {

namespace {

// Negative scales mirror an item but still take up room, hence the absolute values: a width of 100
// at scale -0.5 counts as 50.
Size extentOf(const Widget* item) {
    const Size size = item->getContentSize();
    return Size(size.width * std::abs(item->getScaleX()),
                size.height * std::abs(item->getScaleY()));
}

// The point of the item at `anchor` (a fraction of its scaled size), in its parent's space.
Vec2 itemPoint(const Widget* item, const Vec2& anchor) {
    const Size size = extentOf(item);
    // A widget that ignores its anchor is positioned by its lower left corner, so its own anchor
    // counts as zero.
    const Vec2 own = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
    const Vec2 corner(item->getPositionX() - own.x * size.width,
                      item->getPositionY() - own.y * size.height);
    return corner + Vec2(anchor.x * size.width, anchor.y * size.height);
}

}  // namespace

ListView* ListView::create() {
    return createNode<ListView>();
}

ListView::~ListView() {
    for (Widget* item : items_) {
        item->release();
    }
}

// Balances the retain made when an item was added. That retain is what keeps getParent() valid on
// an item that has already left the container. remove_if runs the predicate once per element, so
// each departed item is released exactly once, and the order of the rest is kept.
void ListView::prune() const {
    const Node* inner = getInnerContainer();
    auto gone = std::remove_if(items_.begin(), items_.end(), [inner](Widget* item) {
        if (item->getParent() != inner) {
            item->release();
            return true;
        }
        return false;
    });
    items_.erase(gone, items_.end());
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    auto* item = dynamic_cast<Widget*>(child);
    // Before init has made the inner container, and for nodes that are not widgets, the child is
    // added without becoming an item, so doLayout never moves it.
    if (!item || !getInnerContainer()) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    if (item->getParent()) {
        return;
    }
    // Must come before the push: an item taken out by another route and now added again would
    // still have its old entry, which would count as present once the parent is set, leaving the
    // item listed twice. Between the push and the parent call nothing may prune, since the new
    // item has no parent yet.
    prune();
    item->retain();
    items_.push_back(item);
    ScrollView::addChild(item, localZOrder, tag);
    doLayout();
}

void ListView::pushBackCustomItem(Widget* item) {
    addChild(item);
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item || item->getParent()) {
        return;
    }
    prune();
    // Clamped against the pruned size: with 3 items, index 9 appends at 3 and index -2 inserts at
    // 0.
    const int at = std::clamp(index, 0, static_cast<int>(items_.size()));
    item->retain();
    items_.insert(items_.begin() + at, item);
    ScrollView::addChild(item, 0, INVALID_TAG);
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    // The base call comes first because prune recognises a removed item by its lost parent.
    ScrollView::removeChild(child, cleanup);
    prune();
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    prune();
    selected_ = -1;
    doLayout();
}

void ListView::removeItem(int index) {
    if (Widget* item = getItem(index)) {
        removeChild(item);
    }
}

void ListView::removeLastItem() {
    // On an empty list this asks for index -1, for which getItem gives null, so nothing happens.
    removeItem(static_cast<int>(getItems().size()) - 1);
}

void ListView::removeAllItems() {
    removeAllChildren();
}

// Returns the live vector, not a copy. Adding or removing items changes it, so don't hold
// iterators across such calls.
const std::vector<Widget*>& ListView::getItems() const {
    prune();
    return items_;
}

Widget* ListView::getItem(int index) const {
    const auto& items = getItems();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return nullptr;
    }
    return items[static_cast<std::size_t>(index)];
}

int ListView::getIndex(const Widget* item) const {
    const auto& items = getItems();
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::onSizeChanged() {
    // The base only enlarges the inner container to the new view; doLayout then fits it to the
    // items again, which also lets it shrink.
    ScrollView::onSizeChanged();
    doLayout();
}

// Measures the run of items, sizes the container, then walks a cursor along the scroll axis.
// Directions other than HORIZONTAL are laid out as a column. Three items 40 high with margin 10
// total 140; in a view 200 high that leaves 60 free, so BOTTOM starts at 60 and CENTER_VERTICAL at
// 30.
void ListView::doLayout() {
    if (!getInnerContainer()) {
        return;
    }
    prune();
    const bool row = getDirection() == Direction::HORIZONTAL;
    const Size view = getContentSize();
    float total = 0.0f;
    for (const Widget* item : items_) {
        total += row ? extentOf(item).width : extentOf(item).height;
    }
    if (items_.size() > 1) {
        total += margin_ * static_cast<float>(items_.size() - 1);
    }
    setInnerContainerSize(row ? Size(total, view.height) : Size(view.width, total));
    // Read back because setInnerContainerSize raises the size to at least the view's; the
    // difference from the total is the free room that gravity shares out.
    const Size inner = getInnerContainerSize();
    const float free = std::max(0.0f, (row ? inner.width : inner.height) - total);
    float start = 0.0f;
    if (row) {
        start = gravity_ == Gravity::RIGHT               ? free
                : gravity_ == Gravity::CENTER_HORIZONTAL ? free * 0.5f
                                                         : 0.0f;
    } else {
        start = gravity_ == Gravity::BOTTOM            ? free
                : gravity_ == Gravity::CENTER_VERTICAL ? free * 0.5f
                                                       : 0.0f;
    }
    float cursor = start;
    for (Widget* item : items_) {
        const Size size = extentOf(item);
        const Vec2 anchor =
            item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        Vec2 position;
        if (row) {
            // setPosition places the anchor point, so the anchor's share of the scaled size is
            // added to the lower left corner found here.
            position.x = cursor + anchor.x * size.width;
            const float bottom = gravity_ == Gravity::TOP ? inner.height - size.height
                                 : gravity_ == Gravity::BOTTOM
                                     ? 0.0f
                                     : (inner.height - size.height) * 0.5f;
            position.y = bottom + anchor.y * size.height;
            cursor += size.width + margin_;
        } else {
            // The y axis points up while the cursor runs down from the top. In a container 200
            // high, items 40 high with margin 10 get their lower edges at 160, 110 and 60.
            position.y = inner.height - cursor - size.height + anchor.y * size.height;
            const float left = gravity_ == Gravity::LEFT    ? 0.0f
                               : gravity_ == Gravity::RIGHT ? inner.width - size.width
                                                            : (inner.width - size.width) * 0.5f;
            position.x = left + anchor.x * size.width;
            cursor += size.height + margin_;
        }
        item->setPosition(position);
    }
}

Vec2 ListView::positionForItem(const Widget* item, const Vec2& positionInView,
                               const Vec2& itemAnchor) const {
    const Size view = getContentSize();
    // Solves inner position + item point = view point. With a view 200 high, an item centre at 350
    // and both fractions 0.5, the result is 100 - 350 = -250. It is not clamped; callers decide
    // that.
    const Vec2 point = itemPoint(item, itemAnchor);
    return Vec2(view.width * positionInView.x - point.x, view.height * positionInView.y - point.y);
}

int ListView::closestItem(const Vec2& innerPosition, const Vec2& anchor) const {
    const auto& items = getItems();
    const bool row = getDirection() == Direction::HORIZONTAL;
    const Size view = getContentSize();
    const Vec2 target(view.width * anchor.x, view.height * anchor.y);
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vec2 point = innerPosition + itemPoint(items[i], anchor);
        const float distance = row ? std::abs(point.x - target.x) : std::abs(point.y - target.y);
        // Distance counts along the scroll axis only. The strict comparison gives a tie to the
        // lower index, and an empty list yields -1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Vec2 ListView::settlePosition(const Vec2& inside) const {
    if (magnetic_ == MagneticType::NONE || getItems().empty()) {
        return inside;
    }
    const bool row = getDirection() == Direction::HORIZONTAL;
    // One anchor serves both as the point of the view and as the point of the item to align with
    // it. LEFT and RIGHT keep the middle height, so in a column they snap like CENTER.
    Vec2 anchor = Vec2::ANCHOR_MIDDLE;
    switch (magnetic_) {
        case MagneticType::NONE:
        case MagneticType::CENTER:
            break;
        case MagneticType::LEFT:
            anchor = Vec2::ANCHOR_MIDDLE_LEFT;
            break;
        case MagneticType::RIGHT:
            anchor = Vec2::ANCHOR_MIDDLE_RIGHT;
            break;
        case MagneticType::TOP:
            anchor = Vec2::ANCHOR_MIDDLE_TOP;
            break;
        case MagneticType::BOTTOM:
            anchor = Vec2::ANCHOR_MIDDLE_BOTTOM;
            break;
        case MagneticType::BOTH_END: {
            const Vec2 low = getMinInnerPosition();
            if (row) {
                // Compares the distances to both ends. With a view of 300 and a container of 900
                // the lowest x is -600; at -200 the left end is 200 away and the right 400, so
                // left wins. A tie goes left, or to the top in a column, where the lowest y is the
                // top.
                anchor = -inside.x <= inside.x - low.x ? Vec2::ANCHOR_MIDDLE_LEFT
                                                       : Vec2::ANCHOR_MIDDLE_RIGHT;
            } else {
                anchor = inside.y - low.y <= -inside.y ? Vec2::ANCHOR_MIDDLE_TOP
                                                       : Vec2::ANCHOR_MIDDLE_BOTTOM;
            }
            break;
        }
    }
    // The empty check above keeps the index from being -1 and the item from being null.
    const Widget* item = getItem(closestItem(inside, anchor));
    Vec2 target = positionForItem(item, anchor, anchor);
    // Snapping moves the scroll axis only; the other keeps its clamped position.
    target = row ? Vec2(target.x, inside.y) : Vec2(inside.x, target.y);
    return magneticOutOfBoundary_ ? target : clampToEdges(target);
}

void ListView::scrollToItem(int index, const Vec2& positionInView, const Vec2& itemAnchor,
                            float time) {
    if (Widget* item = getItem(index)) {
        scrollInnerTo(clampToEdges(positionForItem(item, positionInView, itemAnchor)), time);
    }
}

void ListView::jumpToItem(int index, const Vec2& positionInView, const Vec2& itemAnchor) {
    scrollToItem(index, positionInView, itemAnchor, 0.0f);
}

void ListView::tell(EventType type) {
    if (callback_) {
        // Holds the list for the length of the call, so a callback that drops the last other
        // reference doesn't destroy it midway.
        retain();
        callback_(this, type);
        release();
    }
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Runs first because a move that becomes a scroll clears the sender's highlight there, and the
    // highlight test below then keeps ON_SELECTED_ITEM_END from being told.
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::MOVED || type == TouchEventType::CANCELED) {
        return;
    }
    const Node* inner = getInnerContainer();
    // Climbs from the touched widget to the direct child of the inner container, so a button
    // inside an item selects that item. A child that is not an item gives -1.
    for (Node* node = sender; node; node = node->getParent()) {
        if (node->getParent() == inner) {
            selected_ = getIndex(dynamic_cast<Widget*>(node));
            break;
        }
    }
    if (sender->isHighlighted()) {
        tell(type == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                           : EventType::ON_SELECTED_ITEM_END);
    }
}

Node* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copyProperties(const Node& source) {
    ScrollView::copyProperties(source);
    const auto& other = static_cast<const ListView&>(source);
    margin_ = other.margin_;
    gravity_ = other.gravity_;
    magnetic_ = other.magnetic_;
    magneticOutOfBoundary_ = other.magneticOutOfBoundary_;
    // The fields are assigned without their setters, so the layout has to be run here.
    doLayout();
}

void ListView::copyClonedChildren(const Node& source) {
    const auto& other = static_cast<const ListView&>(source);
    for (const Widget* item : other.getItems()) {
        pushBackCustomItem(item->clone());
    }
}

}  // namespace eng::ui
