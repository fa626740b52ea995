// Node geometry, drawing order, colour cascading, running state, lookups and clones.

#include <ostream>
#include <string>
#include <vector>

#include "engine/action_interval.h"
#include "engine/clipping_node.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/layout_component.h"
#include "kernel_support.h"

namespace {

using SceneGraphTest = KernelTest;

// One row of the table below. Rows are filled by position, so the order of the fields is part of
// the format, and an empty {} leaves a rotation or skew at zero.
struct TransformCase {
    const char* name;
    eng::Vec2 position;
    eng::Vec2 anchor;
    eng::Size size;
    eng::Vec2 scale;
    // Degrees about x, y and z; a positive z turns clockwise, as the RotatedClockwise row shows.
    eng::Vec3 rotation;
    // Degrees along each axis: 45 along x moves a point at height 10 sideways by 10 * tan(45) =
    // 10.
    eng::Vec2 skew;
    eng::Vec2 localPoint;
    eng::Vec2 parentPoint;  // where localPoint lands in the parent
    // The upright box around the transformed content, as x, y, width and height in the parent's
    // space.
    eng::Rect boundingBox;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeTransformTest : public KernelTest, public ::testing::WithParamInterface<TransformCase> {};

// Sets every transform property from the row, then checks one point and the bounds forwards, and
// the same point backwards through the inverse.
TEST_P(NodeTransformTest, MapsPointsAndBoundsIntoTheParent) {
    const TransformCase& c = GetParam();
    auto* node = eng::Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotation3D(c.rotation);
    node->setSkewX(c.skew.x);
    node->setSkewY(c.skew.y);
    EXPECT_TRUE(near(node->getNodeToParentTransform().apply(c.localPoint), c.parentPoint));
    EXPECT_TRUE(near(node->getBoundingBox(), c.boundingBox));
    // The inverse brings the point back (where the node is not seen edge on).
    const eng::AffineTransform& t = node->getNodeToParentTransform();
    // The determinant is the factor by which the transform scales area. Turned 90 degrees about y
    // the width shrinks to cos(90) = 0, so the x of a point is lost and cannot be brought back; at
    // 60 degrees the factor is 0.5 and the inverse is checked.
    if (std::abs(t.a * t.d - t.b * t.c) > 1e-3f) {
        EXPECT_TRUE(near(node->getParentToNodeTransform().apply(c.parentPoint), c.localPoint));
    }
}

// The expected points follow from taking the anchor off the local point, scaling, turning, then
// adding the position. For ScaledAboutTheAnchor: (100, 50) less the anchor (50, 25) is (50, 25),
// scaled by (2, 3) is (100, 75), and added to (200, 100) is (300, 175). The box starts at (200 -
// 100, 100 - 75) = (100, 25) and measures 200 x 150.
INSTANTIATE_TEST_SUITE_P(Cases, NodeTransformTest,
                         ::testing::Values(TransformCase{"Plain",
                                                         {10, 20},
                                                         {0, 0},
                                                         {100, 50},
                                                         {1, 1},
                                                         {},
                                                         {},
                                                         {5, 5},
                                                         {15, 25},
                                                         {10, 20, 100, 50}},
                                           TransformCase{"CentredAnchor",
                                                         {200, 100},
                                                         {0.5f, 0.5f},
                                                         {100, 50},
                                                         {1, 1},
                                                         {},
                                                         {},
                                                         {0, 0},
                                                         {150, 75},
                                                         {150, 75, 100, 50}},
                                           TransformCase{"ScaledAboutTheAnchor",
                                                         {200, 100},
                                                         {0.5f, 0.5f},
                                                         {100, 50},
                                                         {2, 3},
                                                         {},
                                                         {},
                                                         {100, 50},
                                                         {300, 175},
                                                         {100, 25, 200, 150}},
                                           TransformCase{"MirroredByANegativeScale",
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 10},
                                                         {-1, 1},
                                                         {},
                                                         {},
                                                         {10, 0},
                                                         {-10, 0},
                                                         {-10, 0, 10, 10}},
                                           TransformCase{"RotatedClockwise",
                                                         {0, 0},
                                                         {0, 0},
                                                         {100, 50},
                                                         {1, 1},
                                                         {0, 0, 90},
                                                         {},
                                                         {100, 0},
                                                         {0, -100},
                                                         {0, -100, 50, 100}},
                                           TransformCase{"RotatedAboutTheAnchor",
                                                         {50, 50},
                                                         {0.5f, 0.5f},
                                                         {20, 20},
                                                         {1, 1},
                                                         {0, 0, 180},
                                                         {},
                                                         {0, 0},
                                                         {60, 60},
                                                         {40, 40, 20, 20}},
                                           TransformCase{"TurnedAboutYIsSeenEdgeOn",
                                                         {0, 0},
                                                         {0, 0},
                                                         {40, 20},
                                                         {1, 1},
                                                         {0, 90, 0},
                                                         {},
                                                         {40, 20},
                                                         {0, 20},
                                                         {0, 0, 0, 20}},
                                           TransformCase{"TurnedSixtyDegreesAboutYIsHalfAsWide",
                                                         {0, 0},
                                                         {0, 0},
                                                         {40, 20},
                                                         {1, 1},
                                                         {0, 60, 0},
                                                         {},
                                                         {40, 0},
                                                         {20, 0},
                                                         {0, 0, 20, 20}},
                                           TransformCase{"TurnedAboutXIsFlattened",
                                                         {0, 0},
                                                         {0, 0},
                                                         {40, 20},
                                                         {1, 1},
                                                         {60, 0, 0},
                                                         {},
                                                         {0, 20},
                                                         {0, 10},
                                                         {0, 0, 40, 10}},
                                           TransformCase{"SkewedAlongX",
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 10},
                                                         {1, 1},
                                                         {},
                                                         {45, 0},
                                                         {0, 10},
                                                         {10, 10},
                                                         {0, 0, 20, 10}},
                                           TransformCase{"SkewedAlongY",
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 10},
                                                         {1, 1},
                                                         {},
                                                         {0, 45},
                                                         {10, 0},
                                                         {10, 10},
                                                         {0, 0, 10, 20}}),
                         [](const ::testing::TestParamInfo<TransformCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest wants
                             // letters, digits or underscores and no duplicates; a new row needs a
                             // name of that form.
                             return info.param.name;
                         });

// Checks the four conversions against each other under a parent that is moved, doubled and turned,
// so that an ancestor left out or applied in the wrong order changes the result.
TEST_F(SceneGraphTest, WorldAndNodeSpaceConvertThroughEveryAncestor) {
    auto* parent = eng::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90.0f);
    auto* child = eng::Node::create();
    child->setContentSize(eng::Size(10, 10));
    child->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);
    // The child's anchor sits at (10, 0) of the parent: rotated clockwise to (0, -10), doubled.
    EXPECT_TRUE(near(child->convertToWorldSpaceAR(eng::Vec2()), eng::Vec2(100, 80)));
    // The child is 10 x 10 with a centred anchor, so (5, 5) from its corner is the same place as
    // (0, 0) from its anchor, which is what the AR conversions measure from.
    EXPECT_TRUE(near(child->convertToWorldSpace(eng::Vec2(5, 5)), eng::Vec2(100, 80)));
    EXPECT_TRUE(near(child->convertToNodeSpace(eng::Vec2(100, 80)), eng::Vec2(5, 5)));
    EXPECT_TRUE(near(child->convertToNodeSpaceAR(eng::Vec2(100, 80)), eng::Vec2(0, 0)));
    // An arbitrary point away from the child: going into node space and out again must give it
    // back, wherever it lies.
    const eng::Vec2 world(37, -12);
    EXPECT_TRUE(near(child->convertToWorldSpace(child->convertToNodeSpace(world)), world));
    // The cached transform follows later changes.
    parent->setRotation(0.0f);
    // Without the turn the child's (10, 0) is only doubled to (20, 0) and moved by (100, 100). The
    // conversions above have already used the old rotation, so a stale transform of the parent
    // would still give (100, 80).
    EXPECT_TRUE(near(child->convertToWorldSpaceAR(eng::Vec2()), eng::Vec2(120, 100)));
}

TEST_F(SceneGraphTest, AWindowSizedLayerIsPlacedByItsCornerAndACollapsedNodeStaysFinite) {
    auto* layer = eng::Layer::create();
    EXPECT_EQ(layer->getContentSize(), director->getWinSize());
    EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    // The anchor is the middle, yet the point maps to itself: the layer's position places its
    // corner and the anchor does not shift it. An ordinary node with this anchor would be moved by
    // half its size, as in the CentredAnchor row.
    EXPECT_TRUE(near(layer->convertToWorldSpace(eng::Vec2(1, 2)), eng::Vec2(1, 2)));
    auto* collapsed = eng::Node::create();
    // A scale of zero has no inverse, so there is no right answer for the point; the test asks
    // only that neither coordinate is infinite or NaN.
    collapsed->setScale(0.0f);
    const eng::Vec2 inside = collapsed->convertToNodeSpace(eng::Vec2(50, 50));
    EXPECT_TRUE(std::isfinite(inside.x) && std::isfinite(inside.y));
}

// Pins the drawing order around a node: what has a negative order comes before the node itself,
// the rest after it, and equal orders keep the order in which they were added.
TEST_F(SceneGraphTest, ChildrenDrawByZOrderThenArrivalWithProtectedChildrenInterleaved) {
    auto* root = eng::Node::create();
    auto named = [](const char* name) {
        auto* node = eng::Node::create();
        node->setName(name);
        return node;
    };
    root->setName("root");
    root->addChild(named("a"), 0);
    root->addChild(named("under"), -1);
    root->addChild(named("b"), 0);
    root->addChild(named("top"), 5);
    // Added after a and b with the same order 0, but drawn before both: on each side of the root,
    // protected and ordinary children are sorted as separate groups.
    root->addProtectedChild(named("picture"), 0);
    root->addProtectedChild(named("shadow"), -2);
    std::vector<std::string> order;
    root->visitInDrawOrder([&](eng::Node* node) { order.push_back(node->getName()); }, false);
    // Below the root the ordinary child comes first, so under (-1) precedes shadow (-2); above it
    // the protected picture comes first. The two groups are not merged into one list by number.
    EXPECT_EQ(order,
              (std::vector<std::string>{"under", "shadow", "root", "picture", "a", "b", "top"}));
    // Order 9 passes top's 5, so a moves from before b to the very end.
    root->getChildByName("a")->setLocalZOrder(9);  // re-sorted; protected children unaffected
    order.clear();
    root->visitInDrawOrder([&](eng::Node* node) { order.push_back(node->getName()); }, false);
    EXPECT_EQ(order.back(), "a");
    EXPECT_EQ(root->getChildrenCount(), 4u);  // protected children are not listed
    root->getChildByName("b")->setVisible(false);
    order.clear();
    // With true the hidden b is left out of the walk; the rest keep their places, with a still
    // last after its new order.
    root->visitInDrawOrder([&](eng::Node* node) { order.push_back(node->getName()); }, true);
    EXPECT_EQ(order, (std::vector<std::string>{"under", "shadow", "root", "picture", "top", "a"}));
}

// Follows displayed values down three levels. A node's displayed value is its own multiplied by
// the parent's displayed value over 255, but only when the parent cascades; its own value is never
// overwritten.
TEST_F(SceneGraphTest, OpacityAndColourCascadeAsFarAsEachLevelCascades) {
    auto* parent = eng::Node::create();
    auto* child = eng::Node::create();
    auto* grandchild = eng::Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    scene->addChild(parent);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascading yet
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // 128 * 128 / 255 is 64.25, shown as 64. The grandchild's own opacity is 255, so it takes the
    // child's 64 unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor(eng::Color3B(100, 200, 255));
    child->setColor(eng::Color3B(255, 128, 0));
    EXPECT_EQ(child->getColor(), eng::Color3B(255, 128, 0));
    // Worked out per channel: 100 * 255 / 255 = 100, 200 * 128 / 255 = 100.4 shown as 100, and 255
    // * 0 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(100, 100, 0));

    // A node joining a cascading parent takes its values at once; leaving, it shows its own.
    auto* late = eng::Node::create();
    late->setOpacity(200);
    child->addChild(late);
    // 200 * 64 / 255 is 50.2, shown as 50: the factor is the child's displayed opacity and not the
    // 128 set on it.
    EXPECT_EQ(late->getDisplayedOpacity(), 50);
    // Holds a reference across the removal, so that the node can still be read once its parent has
    // let it go; the release below balances it.
    late->retain();
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 200);
    late->release();
    parent->setCascadeOpacityEnabled(false);
    // The parent is still at 128 but no longer passes it on, so the child is back to its own 128
    // instead of 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// Writes its name into a shared log on entering and leaving the running scene, so that a test can
// compare the order across a whole subtree.
class LoggingNode : public eng::Node {
  public:
    LoggingNode(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    static LoggingNode* create(std::vector<std::string>* log, const std::string& name) {
        return eng::createNode<LoggingNode>(log, name);
    }
    void onEnter() override {
        // Logged before the base call, because the base passes the event on to the children;
        // logged after it, a parent would appear behind its descendants.
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }

  private:
    // Borrowed from the test, which must keep the log alive for as long as the node can still
    // enter or exit.
    std::vector<std::string>* log_;
    std::string name_;
};

// Builds the whole subtree first and attaches it in one step, so that a single addChild or
// removeChild produces the complete log.
TEST_F(SceneGraphTest, SubtreesEnterAndLeaveTheRunningSceneParentFirst) {
    std::vector<std::string> log;
    auto* parent = LoggingNode::create(&log, "parent");
    auto* child = LoggingNode::create(&log, "child");
    auto* grandchild = LoggingNode::create(&log, "grandchild");
    auto* part = LoggingNode::create(&log, "part");
    parent->addChild(child);
    child->addChild(grandchild);
    // Added after child, yet it enters and exits before it: protected children are told first.
    parent->addProtectedChild(part);
    auto* stencil = LoggingNode::create(&log, "stencil");
    // The stencil is handed to the clipping node and not added as a child, so its entries in the
    // log show that the clipping node passes the events on. The clipping node itself is a plain
    // one and leaves no entry.
    auto* clip = eng::ClippingNode::create(stencil);
    grandchild->addChild(clip);
    EXPECT_TRUE(log.empty());  // nothing runs outside the running scene
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter part", "enter child",
                                             "enter grandchild", "enter stencil"}));
    EXPECT_TRUE(stencil->isRunning());
    log.clear();
    scene->removeChild(parent);
    // Leaving runs in the same order as entering and not in reverse: a parent is told before its
    // descendants both times.
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit part", "exit child",
                                             "exit grandchild", "exit stencil"}));
}

// Two nodes share the name Label, one nested under the panel and one directly under the root, so
// the two kinds of lookup must give different answers.
TEST_F(SceneGraphTest, LookupsFindDirectChildrenOrSearchTheSubtreeDepthFirst) {
    auto* root = eng::Node::create();
    auto* panel = eng::Node::create();
    panel->setName("Panel");
    auto* deep = eng::Node::create();
    deep->setName("Label");
    deep->setTag(7);
    panel->addChild(deep);
    auto* later = eng::Node::create();
    later->setName("Label");
    root->addChild(panel);
    root->addChild(later);
    // The third argument is the tag; 9 is given to nothing else, so the search for it below can
    // only fail or find this protected node.
    root->addProtectedChild(eng::Node::create(), 0, 9);
    // Only direct children are looked at, so the nested Label is passed over although its branch
    // was added first.
    EXPECT_EQ(root->getChildByName("Label"), later);
    EXPECT_EQ(root->getDescendantByName("Label"), deep);      // the first branch is searched first
    EXPECT_EQ(panel->getDescendantByName("Panel"), nullptr);  // not the node itself
    // Tag 7 sits one level further down, out of reach of the direct lookup but found by the search
    // of the subtree.
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getDescendantByTag(7), deep);
    EXPECT_EQ(root->getDescendantByTag(9), nullptr);  // protected children are not searched
}

TEST_F(SceneGraphTest, RemovingByTagCleansUpAndANodeNeverBecomesItsOwnAncestor) {
    auto* parent = eng::Node::create();
    auto* child = eng::Node::create();
    scene->addChild(parent);
    // The arguments after the child are its order 0 and its tag 42, the tag used for the removal.
    parent->addChild(child, 0, 42);
    int moved = 0;
    child->runAction(eng::MoveBy::create(1.0f, eng::Vec2(10, 0)));
    child->schedule([&](float) { ++moved; }, "tick");
    // Keeps the child alive after its parent lets go, so that its actions and schedule can be
    // examined.
    child->retain();
    parent->removeChildByTag(42);
    EXPECT_EQ(child->getParent(), nullptr);
    // Removal also stops the action and drops the scheduled callback, so a detached node has
    // nothing left that would go on driving it.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    child->release();

    auto* top = eng::Node::create();
    auto* middle = eng::Node::create();
    top->addChild(middle);
    middle->addChild(top);  // a cycle: refused
    EXPECT_EQ(middle->getChildrenCount(), 0u);
    // The shortest cycle, a node under itself, is refused as well; either cycle would leave a walk
    // of the tree without an end.
    middle->addChild(middle);
    EXPECT_EQ(middle->getChildrenCount(), 0u);
    EXPECT_EQ(moved, 0);
}

// Gives the original values that differ from a new node's, so that a property the clone forgets
// shows up as a mismatch, then compares the copy with the constants and not with the original.
TEST_F(SceneGraphTest, CloneCopiesTheSubtreeButNotActionsListenersOrRunningState) {
    auto* original = eng::Node::create();
    original->setName("Template");
    original->setTag(3);
    original->setContentSize(eng::Size(40, 30));
    original->setAnchorPoint(eng::Vec2(0.5f, 0));
    original->setPosition(12, 34);
    original->setScale(2, 3);
    original->setRotation3D(eng::Vec3(0, 30, 45));
    original->setSkewX(5);
    original->setVisible(false);
    original->setOpacity(90);
    original->setColor(eng::Color3B(1, 2, 3));
    original->setCascadeOpacityEnabled(true);
    auto* second = eng::Node::create();
    second->setName("Second");
    // Order 2 and tag 8. First is added later but with order -1, so the order of adding and the
    // drawing order disagree.
    original->addChild(second, 2, 8);
    auto* first = eng::Node::create();
    first->setName("First");
    original->addChild(first, -1);
    // The original runs in the scene, so the copy's not running, checked below, is a real
    // difference between the two.
    scene->addChild(original);
    auto* component = eng::LayoutComponent::bindLayoutComponent(original);
    component->setLeftMargin(17);
    original->runAction(eng::MoveBy::create(1.0f, eng::Vec2(1, 1)));
    auto* listener = eng::EventListenerTouchOneByOne::create();
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, original);

    eng::Node* copy = original->clone();
    EXPECT_EQ(copy->getName(), "Template");
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(copy->getContentSize(), eng::Size(40, 30));
    EXPECT_EQ(copy->getPosition(), eng::Vec2(12, 34));
    EXPECT_EQ(copy->getScaleY(), 3.0f);
    EXPECT_EQ(copy->getRotation3D(), eng::Vec3(0, 30, 45));
    EXPECT_EQ(copy->getSkewX(), 5.0f);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getOpacity(), 90);
    EXPECT_EQ(copy->getColor(), eng::Color3B(1, 2, 3));
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    // The copy lists its children by their order, -1 before 2, and not as they were added.
    EXPECT_EQ(copy->getChildren()[0]->getName(), "First");
    EXPECT_EQ(copy->getChildren()[1]->getName(), "Second");
    EXPECT_EQ(copy->getChildByTag(8), copy->getChildren()[1]);
    // Second's own opacity is 255, so it can show 90 only if the copied parent both has that
    // opacity and cascades it.
    EXPECT_EQ(copy->getChildren()[1]->getDisplayedOpacity(), 90);  // cascading copied
    ASSERT_NE(copy->getLayoutComponent(), nullptr);
    // The copy needs a layout component of its own: with a shared one, changing a margin for one
    // node would change it for the other.
    EXPECT_NE(copy->getLayoutComponent(), component);
    EXPECT_EQ(copy->getLayoutComponent()->getLeftMargin(), 17.0f);
    EXPECT_FALSE(copy->isRunning());
    // Attached to the running scene before the last checks, so that an action or listener carried
    // over would have the chance to show itself there.
    scene->addChild(copy);
    EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(director->getEventDispatcher()->getListenersForTarget(copy).empty());
}

// Follows two nested components through a changed inset, a stretch beyond the parent, a change of
// edge and switching off, with the inner node depending on the size the outer one was just given.
TEST_F(SceneGraphTest, LayoutComponentsPinStretchAndRefreshDownTheTree) {
    auto* parent = eng::Node::create();
    parent->setContentSize(eng::Size(400, 300));
    auto* content = eng::Node::create();
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    content->setContentSize(eng::Size(400, 300));
    content->setPosition(200, 150);
    parent->addChild(content);
    auto* corner = eng::Node::create();
    corner->setContentSize(eng::Size(20, 10));
    corner->setPosition(370, 280);
    content->addChild(corner);

    // Binding reads the margins from the present geometry, so sizes, anchors and positions have to
    // be set first. Here the left margin is 200 - 0.5 * 400 = 0.
    auto* fill = eng::LayoutComponent::bindLayoutComponent(content);
    EXPECT_EQ(fill->getLeftMargin(), 0.0f);  // measured where the node is
    EXPECT_EQ(fill->getTopMargin(), 0.0f);
    fill->setStretchWidthEnabled(true);
    fill->setStretchHeightEnabled(true);
    auto* pin = eng::LayoutComponent::bindLayoutComponent(corner);
    // The corner's anchor is its lower left, so the right margin is 400 - 370 - 20 = 10 and the
    // top margin 300 - 280 - 10 = 10.
    EXPECT_EQ(pin->getRightMargin(), 10.0f);
    EXPECT_EQ(pin->getTopMargin(), 10.0f);
    // From here the right and top margins are the ones kept, and the position is worked out from
    // the parent's size whenever that changes.
    pin->setHorizontalEdge(eng::LayoutComponent::HorizontalEdge::RIGHT);
    pin->setVerticalEdge(eng::LayoutComponent::VerticalEdge::TOP);

    // A safe-area inset: both side margins grow by 45; the pinned corner follows its parent.
    fill->setLeftMargin(fill->getLeftMargin() + 45);
    fill->setRightMargin(fill->getRightMargin() + 45);
    fill->refreshLayout();
    // The width is what the margins leave: 400 - 45 - 45 = 310, with its middle at 45 + 155 = 200.
    // The corner then lands at x = 310 - 10 - 20 = 280, while its y stays at 300 - 10 - 10 = 280.
    EXPECT_EQ(content->getContentSize(), eng::Size(310, 300));
    EXPECT_EQ(content->getPosition(), eng::Vec2(200, 150));
    EXPECT_EQ(corner->getPosition(), eng::Vec2(280, 280));

    // Negative margins stretch beyond the parent (the screen-fit step) and keep it centred.
    fill->setLeftMargin(-100);
    fill->setRightMargin(-100);
    fill->setBottomMargin(-50);
    fill->setTopMargin(-50);
    // Started from the parent, which has no component of its own: the layout goes down to the
    // content and on to the corner.
    eng::LayoutComponent::doLayout(parent);
    // Negative margins add to the size: 400 + 100 + 100 = 600 and 300 + 50 + 50 = 400. The middle
    // stays at -100 + 300 = 200 and -50 + 200 = 150, and the corner goes to 600 - 10 - 20 = 570
    // and 400 - 10 - 10 = 380.
    EXPECT_EQ(content->getContentSize(), eng::Size(600, 400));
    EXPECT_EQ(content->getPosition(), eng::Vec2(200, 150));
    EXPECT_EQ(corner->getPosition(), eng::Vec2(570, 380));

    // Pinned to the left edge with a margin; an inactive component leaves its node alone.
    pin->setHorizontalEdge(eng::LayoutComponent::HorizontalEdge::LEFT);
    pin->setLeftMargin(240);
    pin->refreshLayout();
    // Against the left edge the margin is the position itself, since the anchor is the corner's
    // left side; the parent's width of 600 no longer matters.
    EXPECT_EQ(corner->getPositionX(), 240.0f);
    pin->setActiveEnabled(false);
    // A margin of 0 would move the node to x = 0 if the component still acted, so staying at 240
    // shows that the layout skipped it.
    pin->setLeftMargin(0);
    eng::LayoutComponent::doLayout(parent);
    EXPECT_EQ(corner->getPositionX(), 240.0f);
}

}  // namespace
