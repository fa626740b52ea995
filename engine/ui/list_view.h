#pragma once

#include <functional>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace eng::ui {

// A scroll view whose children are items laid in a row (HORIZONTAL) or a column (VERTICAL, from
// the top), the item margin apart, in the order they were added. The inner container is sized to
// the items and arranged again at every change of the items (and by the layout pass).
//
// Gravity. In a row (HORIZONTAL): TOP, BOTTOM and CENTER_VERTICAL place the items across the
// list at the top, the bottom or the middle, any other value in the middle; when the items take
// less room than the view, RIGHT puts the run of items at the right end and CENTER_HORIZONTAL in
// the middle, any other value at the left. In a column (VERTICAL): LEFT, RIGHT and
// CENTER_HORIZONTAL place them across, any other value in the middle; BOTTOM and CENTER_VERTICAL
// place a short run at the bottom or in the middle, any other value at the top. The default is
// LEFT.
//
// Selection: when a touch on an item (or on a widget inside one) begins, the list takes that
// item's index as the selected index and tells ON_SELECTED_ITEM_START; when that touch ends on the
// widget it began on, it tells ON_SELECTED_ITEM_END. A touch that scrolled the list ends nothing.
//
// Magnetic snapping: after a release the list scrolls so that the item nearest to the magnetic
// point of the view is aligned with it (the centre, an end, or for BOTH_END whichever end of the
// list is nearer), kept inside the edges unless allowed out of them.
class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class MagneticType { NONE, CENTER, BOTH_END, LEFT, RIGHT, TOP, BOTTOM };
    using Callback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    ~ListView() override;

    // Widgets added as children become items.
    void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<Widget*>& getItems() const;
    Widget* getItem(int index) const;
    // -1 when the widget is no item of the list.
    int getIndex(const Widget* item) const;
    // The item of the last selection, -1 before any.
    int getCurSelectedIndex() const { return selected_; }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setMagneticType(MagneticType type) { magnetic_ = type; }
    MagneticType getMagneticType() const { return magnetic_; }
    void setMagneticAllowedOutOfBoundary(bool allowed) { magneticOutOfBoundary_ = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return magneticOutOfBoundary_; }
    void setDirection(Direction direction) override;
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    // Arranges the items and sizes the inner container.
    void doLayout() override;
    // Scrolls so that the item's anchor point (a fraction of its size) lies on the view's point
    // (a fraction of the view's size), kept inside the edges.
    void scrollToItem(int index, const Vec2& positionInView, const Vec2& itemAnchor,
                      float time = kAutoScrollTime);
    void jumpToItem(int index, const Vec2& positionInView, const Vec2& itemAnchor);

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void copyClonedChildren(const Node& source) override;
    Vec2 settlePosition(const Vec2& inside) const override;
    void onSizeChanged() override;

    // The inner position that puts the item's anchor on the view's point.
    Vec2 positionForItem(const Widget* item, const Vec2& positionInView,
                         const Vec2& itemAnchor) const;
    // The item whose anchor point is nearest to the view's point for an inner position.
    int closestItem(const Vec2& innerPosition, const Vec2& anchor) const;

  private:
    void prune() const;
    void tell(EventType type);

    mutable std::vector<Widget*> items_;  // retained; dropped once they leave the list
    float margin_ = 0.0f;
    Gravity gravity_ = Gravity::LEFT;
    MagneticType magnetic_ = MagneticType::NONE;
    bool magneticOutOfBoundary_ = true;
    int selected_ = -1;
    Callback callback_;
};

}  // namespace eng::ui
