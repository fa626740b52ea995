#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace eng {

class Action;
class DrawList;
class EventDispatcher;
class LayoutComponent;
class Touch;

// A scene-graph node: a tree of reference-counted children with a name and a tag, a 2D
// transform, colour and opacity, per-node scheduling and timed actions. A node's schedules,
// actions and event listeners work only while it is running, that is while it belongs to the
// director's running scene (its `onEnter` has been called and its `onExit` has not).
//
// Geometry. A node maps its own space (origin at the lower left of its content) into its
// parent's: the anchor point (a fraction of the content size) is placed at `position`, and the
// content is scaled, skewed and rotated about it. Rotation is in degrees, clockwise; the 3D
// rotation turns the node about its x, y and z axes (z being the plain rotation) and is projected
// orthographically onto the screen, so a node turned 90 degrees about y is seen edge on. With
// `ignoreAnchorPointForPosition` (scenes and layers) `position` is the lower left corner instead.
//
// Colour and opacity. Every node has its own colour and opacity; what it shows (the displayed
// values) is its own multiplied by its parent's displayed values when the parent cascades them
// (`setCascadeOpacityEnabled`, `setCascadeColorEnabled`). Cascading is a property of the parent
// and goes down as far as each level cascades.
//
// Children are kept ordered by local z-order, then by order of arrival. Besides its children a
// node may hold protected children: parts of its own (a widget's pictures, a list's inner
// container) that take part in entering, leaving and drawing but are not listed, searched or
// cloned as children.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node() = default;
    ~Node() override;

    virtual bool init() { return true; }

    // Tree. A child is retained by its parent; removing it with cleanup stops its actions and
    // schedules. A node already in a tree is not added a second time.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    virtual const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return getChildren().size(); }
    // Direct children only; the first in child order.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree below this node (not the node itself), children
    // in child order, each child before its own children. Protected children are not searched,
    // but a list's items are (they are its children).
    Node* getDescendantByName(const std::string& name) const;
    Node* getDescendantByTag(int tag) const;

    // Protected children (see above).
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeAllProtectedChildren();
    const std::vector<Node*>& getProtectedChildren() const { return protectedChildren_; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The horizontal scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_.z; }
    virtual void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Maps this node's space into its parent's (or into the world, the running scene's space).
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same measured from the anchor point instead of the lower left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Visibility, colour and opacity.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return realOpacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recomputes the displayed values from the parent's displayed ones, and down the tree.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Relative-layout component (margins and edges inside the parent); null when none.
    LayoutComponent* getLayoutComponent() const { return layoutComponent_; }
    // Retains the component and binds it to this node (null removes it).
    void setLayoutComponent(LayoutComponent* component);

    // A copy of the node and of its subtree: every property above, children and their order,
    // the layout component; not actions, schedules or event listeners, and not the running state.
    // The copy is autoreleased. Each node class copies its own kind; a class that does not
    // provide `createCloneInstance` copies as its nearest base class that does.
    Node* clone() const;

    // Running state, driven by the director when the node enters or leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every action and schedule of the node and of its children.
    virtual void cleanup();

    // Per-frame update calling `update(dt)`.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed call-backs; see Scheduler::schedule for the timing rules.
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Timed actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // Pauses or resumes this node's schedules and actions.
    void pause();
    void resume();

    // The director's event dispatcher, where listeners of this node are registered.
    EventDispatcher* getEventDispatcher() const;

    // Calls `visit` for this node and every node below it that is drawn, in drawing order:
    // children with a negative z-order, then protected children with a negative z-order, the
    // node itself, protected children with z-order 0 or more, then the other children. A node
    // that is not visible is skipped with its subtree when `visibleOnly` is set.
    void visitInDrawOrder(const std::function<void(Node*)>& visit, bool visibleOnly) const;

    // Adds this node and its subtree to the draw list, in the drawing order above, each node's
    // own commands coming from `draw`; nothing when the node is not visible. `parentToWorld`
    // maps the parent's space into the world (the identity for a scene).
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld) const;

  protected:
    // Makes an empty node of this node's class, for `clone`.
    virtual Node* createCloneInstance() const;
    // Copies the properties of `source` (a node of the same class) onto this node.
    virtual void copyProperties(const Node& source);
    // Adds clones of the children of `source`; classes that keep their children elsewhere
    // (lists) override it.
    virtual void copyClonedChildren(const Node& source);
    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // Adds what the node itself shows, its space mapped into the world by `nodeToWorld`. A plain
    // node shows nothing.
    virtual void draw(DrawList& list, const AffineTransform& nodeToWorld) const;
    // The subtree of a visible node in drawing order: `visit` without the visibility test and
    // with this node's world transform already made.
    void visitSubtree(DrawList& list, const AffineTransform& nodeToWorld) const;

  public:
    // Arranges this node's own children where its class places them (linear layouts, lists);
    // one step of the layout pass (LayoutComponent::doLayout). Nothing for a plain node.
    virtual void doLayout() {}

  protected:
    // Marks the cached transform as stale.
    void setTransformDirty() { transformDirty_ = true; }

  private:
    friend class EventDispatcher;  // keeps listenerCount_

    // Walks the drawing order: `child(node)` for each child and protected child, `self()` for
    // this node in its place among them.
    template <typename ChildStep, typename SelfStep>
    void forEachInDrawOrder(ChildStep&& child, SelfStep&& self) const;
    void insertChild(std::vector<Node*>& list, Node* child, int localZOrder, int tag);
    void detachChild(std::vector<Node*>& list, Node* child, std::size_t index, bool cleanup);
    void sortList(std::vector<Node*>& list);
    void propagateCascadeTo(Node* child) const;
    void updateCascadeOpacity();
    void updateCascadeColor();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Node*> protectedChildren_;
    bool isProtected_ = false;
    std::string name_;
    int tag_ = INVALID_TAG;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    bool running_ = false;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Vec3 rotation_;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t realOpacity_ = 255;
    std::uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    LayoutComponent* layoutComponent_ = nullptr;
    unsigned listenerCount_ = 0;  // event listeners registered for this node
};

// Helper for `create()` functions of node subclasses: constructs, runs `init()`, autoreleases.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

}  // namespace eng
