/*
 * Routes touches and keys to listeners registered on nodes of the running scene. A touch's BEGAN
 * is offered to the touch listeners from the last drawn node back, and those that claim it are
 * kept in a record under the touch's id; later events of that id go to them alone, until ENDED or
 * CANCELLED drops the record. Keys have no claims and search the scene afresh for each event.
 * Call-backs may remove listeners or dispatch again, so lists are copied, and listeners, nodes and
 * touches are retained around the calls.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/node.h"
#include "engine/text_input.h"
#include "engine/touch.h"

namespace eng {

namespace {

void releaseAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

}  // namespace

// Claims and touches hold references of their own, given back here before the listeners are
// unregistered, which releases the registration's reference.
EventDispatcher::~EventDispatcher() {
    for (auto& [id, record] : touches_) {
        for (EventListenerTouchOneByOne* listener : record.claimed) {
            listener->release();
        }
        record.touch->release();
    }
    touches_.clear();
    removeAllEventListeners();
}

// Puts the listener in both the overall list and its node's list under a single retain; one
// already registered stays where it is. The count on the node lets orderedListeners skip the map
// lookup for nodes without listeners.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) {
        return;
    }
    listener->retain();
    listener->node_ = node;
    ++node->listenerCount_;
    listeners_.push_back(listener);
    byNode_[node].push_back(listener);
}

// The node is dereferenced here, so it must still be alive when its listeners are removed. Touches
// the listener has claimed keep their own retain on it, and deliverToClaimed passes over it once
// it is unregistered.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) {
        return;
    }
    auto found = byNode_.find(listener->node_);
    if (found != byNode_.end()) {
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
        if (list.empty()) {
            byNode_.erase(found);
        }
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    --listener->node_->listenerCount_;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    auto found = byNode_.find(node);
    if (found != byNode_.end()) {
        // A copy, because removeEventListener shrinks this list and erases the map entry along
        // with its last listener.
        const std::vector<EventListener*> list = found->second;
        for (EventListener* listener : list) {
            removeEventListener(listener);
        }
    }
    if (recursive) {
        for (Node* child : node->getProtectedChildren()) {
            removeEventListenersForTarget(child, true);
        }
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    auto found = byNode_.find(node);
    return found == byNode_.end() ? std::vector<EventListener*>() : found->second;
}

// Asked again right before each call-back, as an earlier one may have removed or disabled the
// listener or taken its node out of the scene. Registration is tested first because the node is
// read after it.
bool EventDispatcher::available(const EventListener* listener) {
    return listener->isRegistered() && listener->isEnabled() &&
           listener->getAssociatedNode()->isRunning();
}

// Returns the listeners with a retain each, which the caller gives back through releaseAll.
// Without a director or a running scene the result is empty; hasInstance is tested first since
// getInstance would create a director.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type,
                                                              bool drawnOnly) const {
    std::vector<EventListener*> ordered;
    if (!Director::hasInstance() || byNode_.empty()) {
        return ordered;
    }
    const Node* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return ordered;
    }
    std::vector<const std::vector<EventListener*>*> drawn;
    scene->visitInDrawOrder(
        [&](Node* node) {
            if (node->listenerCount_ == 0) {
                return;
            }
            auto found = byNode_.find(node);
            if (found != byNode_.end()) {
                drawn.push_back(&found->second);
            }
        },
        drawnOnly);
    // Nodes run backwards, but listeners of one node keep their order of registration: with a1 and
    // a2 on a node drawn before that of b1, the result is b1, a1, a2.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        for (EventListener* listener : **it) {
            if (listener->getType() == type) {
                listener->retain();
                ordered.push_back(listener);
            }
        }
    }
    return ordered;
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, const Vec2& location, int touchId) {
    using Code = EventTouch::EventCode;
    auto found = touches_.find(touchId);
    if (code == Code::BEGAN) {
        // A second BEGAN for an id still in use cancels the old touch first, so one id never has
        // two records.
        if (found != touches_.end()) {
            found->second.touch->moveTo(location);
            if (enabled_) {
                deliverToClaimed(found->second, Code::CANCELLED);
            }
            endTouch(touchId);
        }
        if (!enabled_) {
            return;
        }
        TextInput::touchBegan(location);
        Touch* touch = Touch::create(touchId, location);
        touch->retain();
        // The record exists before the listeners are called, so a nested dispatch for the same id
        // finds it.
        TouchRecord& record = touches_[touchId];
        record.touch = touch;
        const std::vector<EventListener*> ordered =
            orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, true);
        EventTouch event(Code::BEGAN, {touch});
        for (EventListener* base : ordered) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (!available(listener) || !listener->onTouchBegan) {
                continue;
            }
            Node* node = listener->getAssociatedNode();
            node->retain();
            event.setCurrentTarget(node);
            const bool claimed = listener->onTouchBegan(touch, &event);
            node->release();
            // The call-back may have ended this touch (a nested dispatch) or the listener.
            auto again = touches_.find(touchId);
            if (again == touches_.end() || again->second.touch != touch) {
                break;
            }
            if (claimed && listener->isRegistered()) {
                listener->retain();
                // If one listener claims without swallowing and the next claims and swallows, both
                // get the later events and a third is never asked.
                again->second.claimed.push_back(listener);
                if (listener->isSwallowTouches()) {
                    break;
                }
            }
            if (event.isStopped()) {
                break;
            }
        }
        releaseAll(ordered);
        return;
    }
    if (found == touches_.end()) {
        return;
    }
    found->second.touch->moveTo(location);
    // Disabling dispatch silences the call-backs, but the end of a touch still drops its record.
    if (enabled_) {
        deliverToClaimed(found->second, code);
    }
    if (code == Code::ENDED || code == Code::CANCELLED) {
        endTouch(touchId);
    }
}

void EventDispatcher::deliverToClaimed(TouchRecord& record, EventTouch::EventCode code) {
    using Code = EventTouch::EventCode;
    Touch* touch = record.touch;
    touch->retain();
    // Working on a copy keeps the loop valid when a call-back ends this touch and its record is
    // erased.
    std::vector<EventListenerTouchOneByOne*> claimed = record.claimed;
    for (EventListenerTouchOneByOne* listener : claimed) {
        listener->retain();
    }
    EventTouch event(code, {touch});
    for (EventListenerTouchOneByOne* listener : claimed) {
        if (event.isStopped() || !available(listener)) {
            continue;
        }
        const auto& handler = code == Code::MOVED   ? listener->onTouchMoved
                              : code == Code::ENDED ? listener->onTouchEnded
                                                    : listener->onTouchCancelled;
        if (!handler) {
            continue;
        }
        Node* node = listener->getAssociatedNode();
        node->retain();
        event.setCurrentTarget(node);
        handler(touch, &event);
        node->release();
    }
    for (EventListenerTouchOneByOne* listener : claimed) {
        listener->release();
    }
    touch->release();
}

void EventDispatcher::endTouch(int touchId) {
    auto found = touches_.find(touchId);
    if (found == touches_.end()) {
        return;
    }
    // Taken out of the map before the releases, so that anything they set off no longer finds this
    // touch.
    TouchRecord record = std::move(found->second);
    touches_.erase(found);
    for (EventListenerTouchOneByOne* listener : record.claimed) {
        listener->release();
    }
    record.touch->release();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) {
        return;
    }
    const std::vector<EventListener*> ordered =
        orderedListeners(EventListener::Type::KEYBOARD, false);
    EventKeyboard event(key, pressed);
    for (EventListener* base : ordered) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (event.isStopped()) {
            break;
        }
        if (!available(listener)) {
            continue;
        }
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) {
            continue;
        }
        Node* node = listener->getAssociatedNode();
        node->retain();
        event.setCurrentTarget(node);
        handler(key, &event);
        node->release();
    }
    releaseAll(ordered);
}

}  // namespace eng
