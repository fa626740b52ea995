#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/ref.h"

namespace eng {

class Node;
class Touch;

// A listener registered with the event dispatcher for one node. It hears events only while its
// node is running and, for touches, drawn (the node and its ancestors visible), in scene-graph
// order: what is drawn last hears first.
class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return type_; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The node it is registered for; null when it is not registered.
    Node* getAssociatedNode() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

// Hears touches one at a time. A listener whose `onTouchBegan` returns true claims the touch and
// hears its moves, end or cancellation; with swallowing on, listeners after it never hear that
// touch at all.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace eng
