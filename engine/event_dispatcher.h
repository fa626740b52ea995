#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/event.h"
#include "engine/event_listener.h"

namespace eng {

class Node;
class Touch;

// Delivers touches and key events to the listeners of the running scene's nodes, in scene-graph
// order: the reverse of drawing order, so the topmost node hears first, children before their
// parent (children with a negative z-order are drawn under their parent and hear after it), and
// a popup added above a screen before the screen. Touches reach only nodes that are drawn (a node
// whose ancestors are all visible); key events reach every running node in the same order.
// A listener may stop an event from going further (Event::stopPropagation).
//
// The platform layer (and tests) feed it through `dispatchTouch` and `dispatchKey`. While the
// dispatcher is disabled (during a scene transition) input is dropped. A touch that begins off
// the text field being edited takes the keyboard focus from it (`TextInput::touchBegan`).
//
// Listeners and their nodes are kept alive while they are called; a listener removed during a
// dispatch, or whose node goes away, is not called again.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers the listener (retained) for the node. A listener is registered once, for one
    // node; a second registration is ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    // Every listener of the node (and with `recursive` of its subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;
    std::size_t getListenerCount() const { return listeners_.size(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // One finger event at a world location. A touch that begins while another with the same id
    // is still down cancels the earlier one first.
    void dispatchTouch(EventTouch::EventCode code, const Vec2& location, int touchId = 0);
    void dispatchKey(KeyCode key, bool pressed);

  private:
    struct TouchRecord {
        Touch* touch = nullptr;
        std::vector<EventListenerTouchOneByOne*> claimed;
    };

    // Retained listeners of one type in dispatch order.
    std::vector<EventListener*> orderedListeners(EventListener::Type type, bool drawnOnly) const;
    static bool available(const EventListener* listener);
    void deliverToClaimed(TouchRecord& record, EventTouch::EventCode code);
    void endTouch(int touchId);

    std::vector<EventListener*> listeners_;  // registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::map<int, TouchRecord> touches_;
    bool enabled_ = true;
};

}  // namespace eng
