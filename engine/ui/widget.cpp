/*
 * Gives widgets their touch handling, press look, sizing and cloning. A touch-enabled widget owns
 * one listener that feeds onTouchBegan and its fellows, which update the highlight, tell the
 * ancestors through interceptTouchEvent and then run the widget's own callbacks. enabled_, bright_
 * and highlighted_ combine into one style in updateBrightStyle. The content size is either
 * measured from the renderer or taken from customSize_, as ignoreSize_ says, and layoutRenderers
 * places the renderers in it.
 */
#include "engine/ui/widget.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/sprite.h"
#include "engine/touch.h"

namespace eng::ui {

namespace {
bool s_dpadNavigation = false;
}

Widget* Widget::create() {
    return createNode<Widget>();
}

Widget::~Widget() {
    if (touchListener_) {
        // The listener's functions hold a raw this, so it must leave the dispatcher with the
        // widget. The dispatcher is asked for only while a Director exists, but the reference
        // taken in setTouchEnabled is given back either way.
        if (Director::hasInstance()) {
            getEventDispatcher()->removeEventListener(touchListener_);
        }
        touchListener_->release();
    }
}

bool Widget::init() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateBrightStyle();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateBrightStyle();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    updateBrightStyle();
}

// Disabled or not bright wins over highlighted. A pressed widget that is disabled keeps
// highlighted_, so enabling it again while still pressed returns it to HIGHLIGHT. The hook runs
// only when the resulting style differs.
void Widget::updateBrightStyle() {
    BrightStyle style = BrightStyle::NORMAL;
    if (!enabled_ || !bright_) {
        style = BrightStyle::DISABLED;
    } else if (highlighted_) {
        style = BrightStyle::HIGHLIGHT;
    }
    if (style != brightStyle_) {
        brightStyle_ = style;
        onPressStateChanged(style);
    }
}

void Widget::setTouchEnabled(bool enabled) {
    // A repeated call must not register a second listener, which would handle each touch twice.
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallowTouches_);
        // These call virtual methods, so a subclass such as Slider gets the touch in its own
        // override.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // The widget's own reference, since setSwallowTouches and the destructor use the listener
        // later.
        listener->retain();
        touchListener_ = listener;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    } else if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) {
        touchListener_->setSwallowTouches(swallow);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

Widget* Widget::getWidgetParent() const {
    return dynamic_cast<Widget*>(getParent());
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Walks the whole node chain, so a clipping widget above a plain node counts too.
    // isAncestorsEnabled instead ends at the first parent that is not a Widget.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::isAncestorsEnabled() const {
    for (Widget* p = getWidgetParent(); p; p = p->getWidgetParent()) {
        if (!p->isEnabled()) {
            return false;
        }
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // customSize_ survives while the size follows the renderer: with 200 by 50 set and a renderer
    // of 80 by 20, true gives 80 by 20 and false brings back 200 by 50. The layout is redone
    // because fitRenderer depends on ignoreSize_.
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    layoutRenderers();
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
}

void Widget::onSizeChanged() {
    layoutRenderers();
}

void Widget::updateContentSizeFromRenderer() {
    if (ignoreSize_) {
        Node::setContentSize(getVirtualRendererSize());
    }
    // Needed even when the size stays the same, since the renderer's own content may have changed.
    layoutRenderers();
}

void Widget::fitRenderer(Node* renderer, const Size& rendererSize, bool stretch) {
    if (!renderer) {
        return;
    }
    const Size size = getContentSize();
    renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    // A widget of 200 by 50 with its own size stretches a 100 by 25 renderer by 2 both ways. An
    // empty renderer gets scale 1, which avoids a division by zero.
    if (stretch && !ignoreSize_ && rendererSize.width > 0.0f && rendererSize.height > 0.0f) {
        renderer->setScale(size.width / rendererSize.width, size.height / rendererSize.height);
    } else {
        renderer->setScale(1.0f);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    hitted_ = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible()) {
        touchBeganPosition_ = touch->getLocation();
        hitted_ =
            hitTest(touchBeganPosition_) && isClippingParentContainsPoint(touchBeganPosition_);
    }
    if (!hitted_) {
        return false;
    }
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    // The highlight follows the finger off the widget and back on; onTouchEnded uses it to tell a
    // release from a cancel.
    setHighlighted(hitTest(touchMovePosition_));
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    if (!hitTest(touchEndPosition_)) {
        setHighlighted(false);  // lifted off the widget, even without a move reported
    }
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the ancestors are told and before it is cleared: an ancestor that drops the
    // highlight while intercepting turns the release into a cancel, so no click follows.
    const bool onWidget = highlighted_;
    setHighlighted(false);
    if (onWidget) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    cancelUpEvent();
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouchEvents_) {
        return;
    }
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

// The base version only passes the event up; sender stays the touched widget all the way.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::pushDownEvent() {
    if (touchCallback_) {
        retain();
        touchCallback_(this, TouchEventType::BEGAN);
        release();
    }
}

void Widget::moveEvent() {
    if (touchCallback_) {
        retain();
        touchCallback_(this, TouchEventType::MOVED);
        release();
    }
}

void Widget::releaseUpEvent() {
    // One reference spans both callbacks, as clickCallback_ is read from this object after the
    // touch callback, which may have dropped the last other reference.
    retain();
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::ENDED);
    }
    if (clickCallback_) {
        clickCallback_(this);
    }
    release();
}

void Widget::cancelUpEvent() {
    if (touchCallback_) {
        retain();
        touchCallback_(this, TouchEventType::CANCELED);
        release();
    }
}

void Widget::enableDpadNavigation(bool enable) {
    s_dpadNavigation = enable;
}

bool Widget::isDpadNavigationEnabled() {
    return s_dpadNavigation;
}

Node* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copyProperties(const Node& source) {
    const auto& other = static_cast<const Widget&>(source);
    // Set first, so that any setContentSize call made during Node::copyProperties already follows
    // the source's size mode.
    ignoreSize_ = other.ignoreSize_;
    Node::copyProperties(source);
    // Assigned after the Node step so that the source's custom size is what remains, even if that
    // step stored a measured size here.
    customSize_ = other.customSize_;
    setEnabled(other.enabled_);
    setBright(other.bright_);
    setSwallowTouches(other.swallowTouches_);
    propagateTouchEvents_ = other.propagateTouchEvents_;
    setTouchEnabled(other.touchEnabled_);
}

void loadRendererTexture(Sprite* renderer, const ResourceData& resource) {
    if (!renderer) {
        return;
    }
    if (resource.file.empty()) {
        renderer->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    // A helper sprite used only to look up the frame; the renderer object itself stays, so
    // pointers to it remain valid. A failed load clears the renderer's frame.
    Sprite* loaded = resource.type == TextureResType::PLIST
                         ? Sprite::createWithSpriteFrameName(resource.file)
                         : Sprite::create(resource.file);
    renderer->setSpriteFrame(loaded ? loaded->getSpriteFrame() : nullptr);
}

}  // namespace eng::ui
