#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/event.h"
#include "engine/node.h"

namespace eng {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;

// A full-window node that can hear touches and keys through its own operations. It is as large
// as the window and positioned by its lower left corner.
//
// With touch input on, a listener at the layer's scene-graph priority calls the layer: in the
// ONE_BY_ONE mode the single-touch operations (`onTouchBegan` claims the touch by returning
// true; swallowing as set by `setSwallowsTouches`), in the default ALL_AT_ONCE mode the
// `onTouches...` operations, each touch on its own, which claim nothing from other listeners.
// A layer that registers its own one-by-one listener and also turns touch input on therefore
// hears each touch once. With key input on, a keyboard listener calls `onKeyPressed` and
// `onKeyReleased`.
class Layer : public Node {
  public:
    enum class TouchMode { ALL_AT_ONCE, ONE_BY_ONE };

    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }

    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
    virtual void onTouchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
    virtual void onKeyPressed(KeyCode, Event*) {}
    virtual void onKeyReleased(KeyCode, Event*) {}

  protected:
    Node* createCloneInstance() const override;

  private:
    void dropTouchListener();

    EventListenerTouchOneByOne* touchListener_ = nullptr;
    EventListenerKeyboard* keyboardListener_ = nullptr;
    TouchMode touchMode_ = TouchMode::ALL_AT_ONCE;
    bool swallowsTouches_ = false;
};

// A layer filled with one colour (its colour and opacity).
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    // Sets colour, opacity and size at once; may be called again to re-initialise the layer.
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

  protected:
    Node* createCloneInstance() const override;
    // The content box in the displayed colour and opacity.
    void draw(DrawList& list, const AffineTransform& nodeToWorld) const override;
};

}  // namespace eng
