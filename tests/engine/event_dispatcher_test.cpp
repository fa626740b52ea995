// Touch and key delivery in scene-graph order.

#include "engine/event_dispatcher.h"

#include <string>
#include <vector>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/touch.h"
#include "kernel_support.h"

namespace {

// Builds small node trees under the fixture's scene, sends touches and keys through the
// dispatcher, and compares the order of entries in a shared text log with the expected one. Touch
// listeners write to the log from their callbacks, and what they return from the began callback
// decides whether they hear the rest of that touch. Position in the tree, z order, visibility and
// swallowing are varied to show who hears first and who hears nothing. Since the log only grows, a
// test clears it between scenarios.
struct EventDispatcherTest : KernelTest {
    std::vector<std::string> log;

    eng::EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    // A square pad that claims touches beginning inside it and logs what it hears.
    eng::Node* pad(eng::Node* parent, const std::string& name, eng::Rect area, int z = 0,
                   bool swallow = true) {
        auto* node = eng::Node::create();
        node->setName(name);
        node->setContentSize(area.size);
        node->setPosition(area.origin);
        parent->addChild(node, z);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, node, name](eng::Touch* touch, eng::Event*) {
            // The point is converted into the node's own space, so the rectangle tested starts at
            // zero. For a pad at {10, 10} in a screen at {0, 0}, a tap at {20, 20} becomes {10,
            // 10}, which is inside a 50 by 50 pad.
            const eng::Vec2 p = node->convertTouchToNodeSpace(touch);
            const bool inside = eng::Rect(eng::Vec2(), node->getContentSize()).containsPoint(p);
            log.push_back(name + (inside ? " began" : " declined"));
            // Returning true claims the touch. A pad that declines still leaves a log entry, which
            // lets the tests see that it was asked.
            return inside;
        };
        listener->onTouchMoved = [this, name](eng::Touch*, eng::Event*) {
            log.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](eng::Touch* touch, eng::Event*) {
            // The cast drops the fraction, so the log reads "ended at 20" rather than a decimal
            // text.
            log.push_back(name + " ended at " + std::to_string(int(touch->getLocation().x)));
        };
        listener->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) {
            log.push_back(name + " cancelled");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    void tap(eng::Vec2 at) {
        dispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, at);
        dispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, at);
    }
};

TEST_F(EventDispatcherTest, TopmostHearsFirstChildrenBeforeParentsAndSwallowingStopsTheRest) {
    auto* screen = pad(scene, "screen", {0, 0, 500, 500}, 0, false);
    pad(screen, "button", {10, 10, 50, 50}, 0, false);
    pad(screen, "backdrop", {0, 0, 500, 500}, -1, false);  // drawn under its parent
    // At z 300 the popup is asked before the whole screen subtree, even for a tap outside it.
    // Declining means its swallow flag has no effect on that touch.
    auto* popup = pad(scene, "popup", {100, 100, 200, 200}, 300, true);
    tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"popup declined", "button began", "screen began",
                                             "backdrop began", "button ended at 20",
                                             "screen ended at 20", "backdrop ended at 20"}));
    log.clear();
    // The popup covers 100 to 300 on both axes, so it claims this touch and neither the screen nor
    // its children are even asked.
    tap({150, 150});  // on the popup, which swallows
    EXPECT_EQ(log, (std::vector<std::string>{"popup began", "popup ended at 150"}));
    log.clear();
    // Only the z order changes and nothing is registered again, so the dispatcher has to notice
    // the new order by the next touch. The button is now asked first and declines, as 150 lies
    // beyond its right edge at 60; the popup comes last, after the screen and backdrop, which do
    // not swallow.
    popup->setLocalZOrder(-5);  // now under the screen
    tap({150, 150});
    EXPECT_EQ(log.front(), "button declined");
    EXPECT_EQ(log.back(), "popup ended at 150");
}

TEST_F(EventDispatcherTest, MovesAndTheEndGoOnlyToListenersThatClaimedTheTouch) {
    pad(scene, "left", {0, 0, 100, 100});
    // Both pads have z 0, and the one added later is asked first, which is why "right declined"
    // precedes "left declined" below.
    pad(scene, "right", {100, 0, 100, 100});
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {150, 50});
    // This point lies over the left pad, yet the move goes to the right one, because the claim
    // made at the beginning decides and not the current position.
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::MOVED, {50, 50});
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, {40, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"right began", "right moved", "right ended at 40"}));
    log.clear();
    // A touch nobody claims is not delivered further, and an end without a beginning is dropped.
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {500, 500});
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, {50, 50});
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, {50, 50}, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"right declined", "left declined"}));
    log.clear();
    // A second beginning of the same finger cancels the first.
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {50, 50});
    // The cancel is logged before the new claim. The left pad is not asked about the second touch,
    // because the right one swallows it.
    dispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {150, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"right declined", "left began", "left cancelled",
                                             "right began"}));
}

TEST_F(EventDispatcherTest, HiddenStoppedOrDetachedNodesHearNothing) {
    auto* hidden = pad(scene, "hidden", {0, 0, 100, 100}, 5);
    // The inner pad is visible itself; it must stay silent because its parent is hidden.
    auto* inner = pad(hidden, "inner", {0, 0, 100, 100});
    (void)inner;
    auto* under = pad(scene, "under", {0, 0, 100, 100});
    // Hidden pads do not even log "declined". Were they asked, they would swallow the touch and
    // the pad under them would hear nothing.
    hidden->setVisible(false);
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"under began", "under ended at 50"}));
    log.clear();
    // Keeps the node alive while it is outside the tree; the release at the end of the test
    // balances it.
    under->retain();
    // Passing false skips the cleanup, and the listener stays tied to the node: the pad hears
    // again below without being registered a second time.
    under->removeFromParentAndCleanup(false);
    tap({50, 50});
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(false);
    // The node is back in the tree here, so the silence that follows comes from the disabled
    // dispatcher alone.
    scene->addChild(under);
    tap({50, 50});
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(true);
    tap({50, 50});
    EXPECT_EQ(log.size(), 2u);
    under->release();
}

TEST_F(EventDispatcherTest, AListenerMayDestroyItsOwnNodeOrRemoveAnotherWhileCalled) {
    bool destroyed = false;
    auto* doomed = TrackedNode::create(&destroyed);
    doomed->setContentSize({100, 100});
    scene->addChild(doomed, 10);
    auto* other = pad(scene, "other", {0, 0, 100, 100}, 5, false);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        // The other pad sits lower, at z 5, and would be asked next. Removing its listener in the
        // middle of the dispatch must keep it out of the log.
        dispatcher()->removeEventListenersForTarget(other);
        doomed->removeFromParent();  // the last reference: gone after the call
        // The node is gone by now, so only captured test variables may be used here, not the node.
        log.push_back("doomed began");
        return true;
    };
    listener->onTouchEnded = [&](eng::Touch*, eng::Event*) { log.push_back("doomed ended"); };
    // Keeps the listener, and the lambda that is running, alive after its node is destroyed, and
    // allows the isRegistered check at the end.
    listener->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, doomed);
    director->stepFrames(1);  // only the tree holds the node now
    tap({50, 50});
    EXPECT_TRUE(destroyed);
    // The touch was claimed, but no "doomed ended" follows, since the listener went out of
    // registration with its node.
    EXPECT_EQ(log, (std::vector<std::string>{"doomed began"}));
    EXPECT_FALSE(listener->isRegistered());
    listener->release();
}

TEST_F(EventDispatcherTest, TheBackKeyReachesThePopupFirstAndStoppingItKeepsItThere) {
    auto listen = [&](eng::Node* node, const std::string& name, bool stop) {
        auto* listener = eng::EventListenerKeyboard::create();
        // The name and the stop flag are captured by copy because the lambda runs after this
        // helper has returned.
        listener->onKeyReleased = [this, name, stop](eng::KeyCode key, eng::Event* event) {
            log.push_back(name + " " + std::to_string(static_cast<int>(key)));
            if (stop && key == eng::KeyCode::KEY_BACK) {
                event->stopPropagation();
            }
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    auto* screen = eng::Node::create();
    scene->addChild(screen);
    auto* popup = eng::Node::create();
    popup->setVisible(false);  // keys do not depend on being drawn
    scene->addChild(popup, 300);
    listen(screen, "screen", false);
    listen(popup, "popup", true);
    dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    dispatcher()->dispatchKey(static_cast<eng::KeyCode>(20), false);
    dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, true);  // nobody listens to presses
    // The back key has the number 6 and stops at the popup. Key 20 is not stopped, so it goes on
    // to the screen.
    EXPECT_EQ(log, (std::vector<std::string>{"popup 6", "popup 20", "screen 20"}));
}

class RecordingLayer : public eng::Layer {
  public:
    // Must be set before any input arrives, as the callbacks use it without a null check.
    std::vector<std::string>* log = nullptr;
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        log->push_back("began");
        return true;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { log->push_back("ended"); }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) override {
        log->push_back("touches began " + std::to_string(touches.size()));
    }
    void onKeyReleased(eng::KeyCode, eng::Event*) override { log->push_back("key"); }
};

TEST_F(EventDispatcherTest, LayersHearThroughTheirOwnOperationsOnceEach) {
    auto* layer = eng::createNode<RecordingLayer>();
    layer->log = &log;
    scene->addChild(layer);
    // A popup-style layer: its own swallowing listener, plus touch and key input turned on.
    auto* own = eng::EventListenerTouchOneByOne::create();
    own->setSwallowTouches(true);
    own->onTouchBegan = [layer](eng::Touch* t, eng::Event* e) { return layer->onTouchBegan(t, e); };
    own->onTouchEnded = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(own, layer);
    // The touch mode has not been set yet, and the layer then hears touches in batches, as the
    // "touches began 1" entry further down shows.
    layer->setTouchEnabled(true);
    layer->setKeyboardEnabled(true);
    tap({1, 1});
    dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    // The swallowing listener came first; the layer's own hears nothing more of that touch.
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended", "key"}));
    log.clear();
    // Without swallowing, the same touch also reaches the layer's batch listener, after the
    // separate one. The batch end leaves no entry because this class does not override it.
    own->setSwallowTouches(false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "touches began 1", "ended"}));
    log.clear();
    dispatcher()->removeEventListener(own);
    // The mode changes while touch is enabled, so the batch listener has to give way to a
    // one-by-one listener. A single "began" shows that no earlier listener is left beside it.
    layer->setTouchMode(eng::Layer::TouchMode::ONE_BY_ONE);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    layer->setTouchEnabled(false);
    layer->setKeyboardEnabled(false);
    log.clear();
    tap({1, 1});
    dispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_TRUE(log.empty());
}

}  // namespace
