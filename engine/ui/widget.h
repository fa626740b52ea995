#pragma once

#include <functional>
#include <string>

#include "engine/node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class Sprite;

namespace ui {

// Where a widget's picture comes from: a picture file, or a sprite frame by name.
enum class TextureResType { LOCAL, PLIST };

// A picture a widget was told to show, as it was named.
struct ResourceData {
    std::string file;
    TextureResType type = TextureResType::LOCAL;
    bool operator==(const ResourceData&) const = default;
};

// The base of the UI widgets: a node that can take touches on its content box.
//
// With touch enabled, a touch that begins on the widget (inside its content box and inside every
// clipping ancestor), while it and its ancestors are visible and enabled, is claimed; the widget
// is highlighted while the finger stays on it, and the touch-event listener hears BEGAN, MOVED,
// then ENDED when the finger is lifted on the widget (followed by the click listener) or CANCELED
// when it is lifted elsewhere or the touch is cancelled. Touches are swallowed by default. Each
// phase is also passed up to the widget's widget ancestors (`interceptTouchEvent`), so that a
// list can scroll and select while its items take the touches.
//
// Widgets cascade colour and opacity to their children by default. A widget whose size adapts to
// its content (`ignoreContentAdaptWithSize(true)`: texts, pictures, buttons) takes the size of
// what it shows; otherwise it keeps the size it is given and fits its picture to it.
//
// A clone copies the widget's settings and subtree, including whether it takes touches, but not
// its listeners.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Whether the world point lies on the widget's content box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor hides the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;
    // Widgets that clip their children (panels, lists) say so.
    virtual bool isClippingEnabled() const { return false; }
    Widget* getWidgetParent() const;

    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size of what the widget shows (its picture or text).
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    // The touch phases, as the dispatcher calls them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant's touch phase, passed up; the default passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // The engine-wide switch for directional-pad (focus) navigation between widgets. Recorded
    // for the platform layer; the headless engine moves no focus.
    static void enableDpadNavigation(bool enable);
    static bool isDpadNavigationEnabled();

    Widget* clone() const { return static_cast<Widget*>(Node::clone()); }

  protected:
    enum class BrightStyle { NORMAL, HIGHLIGHT, DISABLED };

    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void onSizeChanged() override;

    // The picture shown for each state; buttons and boxes switch pictures here.
    virtual void onPressStateChanged(BrightStyle) {}
    BrightStyle getBrightStyle() const { return brightStyle_; }
    // Called after the content size changed (and once a picture is loaded).
    virtual void layoutRenderers() {}
    // Re-reads the content size of an adaptive widget from what it shows.
    void updateContentSizeFromRenderer();
    // Places a picture or text node at the centre of the content box, scaled to fill it when
    // the widget keeps its own size.
    void fitRenderer(Node* renderer, const Size& rendererSize, bool stretch);

    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

  private:
    void updateBrightStyle();

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool highlighted_ = false;
    bool hitted_ = false;
    bool ignoreSize_ = false;
    Size customSize_;
    BrightStyle brightStyle_ = BrightStyle::NORMAL;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

// A picture renderer of a widget: a sprite showing the named file or sprite frame (an empty
// sprite when it cannot be had; the media log says why).
void loadRendererTexture(Sprite* renderer, const ResourceData& resource);

}  // namespace ui
}  // namespace eng
