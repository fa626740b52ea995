/*
 * Turns touch and key input into calls of the layer's virtual operations, and gives LayerColor its
 * fill. The listener pointers are also the on/off state, so creating and storing a listener, or
 * removing, releasing and nulling it, must stay together. Each stored listener holds one
 * reference, given back when the input is switched off or in the destructor. The callbacks capture
 * the layer as a bare pointer, so a listener must not stay registered after its layer is gone.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"

namespace eng {

Layer* Layer::create() {
    return createNode<Layer>();
}

// The dispatcher is asked for only while a director exists; the layer's own reference is given
// back either way.
Layer::~Layer() {
    // The casts give both pointers one common type, which the braced list needs.
    for (EventListener* listener : {static_cast<EventListener*>(touchListener_),
                                    static_cast<EventListener*>(keyboardListener_)}) {
        if (listener) {
            if (Director::hasInstance()) {
                getEventDispatcher()->removeEventListener(listener);
            }
            listener->release();
        }
    }
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Nulling the pointer makes isTouchEnabled false, without which setTouchEnabled(true) in
// setTouchMode would return at its first check.
void Layer::dropTouchListener() {
    if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
}

// The mode is read once, when the callbacks are built, so a listener keeps the mode it was made
// with.
void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        dropTouchListener();
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    if (touchMode_ == TouchMode::ONE_BY_ONE) {
        listener->setSwallowTouches(swallowsTouches_);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    } else {
        // Each touch arrives as a list of one. swallowsTouches_ is not passed on in this mode.
        listener->onTouchBegan = [this](Touch* t, Event* e) {
            onTouchesBegan({t}, e);
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved({t}, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded({t}, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchesCancelled({t}, e); };
    }
    listener->retain();
    touchListener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) {
        return;
    }
    touchMode_ = mode;
    if (isTouchEnabled()) {
        dropTouchListener();
        setTouchEnabled(true);
    }
}

// The value is kept even when no listener can take it now; setTouchEnabled applies it to the next
// one-by-one listener.
void Layer::setSwallowsTouches(bool swallow) {
    swallowsTouches_ = swallow;
    if (touchListener_ && touchMode_ == TouchMode::ONE_BY_ONE) {
        touchListener_->setSwallowTouches(swallow);
    }
}

// Past the first check, switching off implies a listener exists, so it is used without a null
// test.
void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) {
        return;
    }
    if (!enabled) {
        getEventDispatcher()->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
        return;
    }
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode key, Event* e) { onKeyPressed(key, e); };
    listener->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    listener->retain();
    keyboardListener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

Node* Layer::createCloneInstance() const {
    return Layer::create();
}

LayerColor* LayerColor::create() {
    return createNode<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = create();
    if (layer) {
        layer->initWithColor(color);
    }
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create();
    if (layer) {
        layer->initWithColor(color, width, height);
    }
    return layer;
}

// Alpha 0 leaves the layer invisible until it gets another opacity.
bool LayerColor::init() {
    return Layer::init() && initWithColor(Color4B(0, 0, 0, 0));
}

// The alpha becomes the node's opacity: (255, 0, 0, 128) gives colour (255, 0, 0) and opacity 128.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size window = Director::getInstance()->getWinSize();
    return initWithColor(color, window.width, window.height);
}

void LayerColor::draw(DrawList& list, const AffineTransform& nodeToWorld) const {
    list.addRect(nodeToWorld, Rect(Vec2::ZERO, getContentSize()),
                 Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

// Overridden so that a clone is again a LayerColor and keeps the fill.
Node* LayerColor::createCloneInstance() const {
    return LayerColor::create();
}

}  // namespace eng
