/*
 * Implements the scene tree's basic node: ownership of children, draw order, transforms, inherited
 * colour and opacity, cloning and running state. A node keeps two child lists, ordinary and
 * protected, both sorted by z-order and then by arrival, and holds one reference to each child.
 * Insertion and removal go through insertChild() and detachChild(), which keep parent pointers,
 * inherited colours and the running state in step. Transforms are rebuilt lazily from a dirty
 * flag, while colour and opacity are pushed down at once. Actions and timed callbacks live in the
 * Director's managers, registered under the node's address and paused while the node isn't
 * running.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/layout_component.h"
#include "engine/touch.h"

namespace eng {

namespace {

// One counter serves all nodes, so a later insertion gets a higher number whichever parent it goes
// to. The numbers break ties between siblings of equal z-order.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Walks a retained copy of a child list: a call-back may change the list.
template <typename Function>
void forEachRetained(const std::vector<Node*>& list, Function function) {
    std::vector<Node*> copy = list;
    // Every node is retained before the first call, so a callback that removes a later sibling
    // can't destroy it before its turn. The function may thus be given a node that has already
    // left the list, which is why the callers check parent_ again.
    for (Node* node : copy) {
        node->retain();
    }
    for (Node* node : copy) {
        function(node);
        node->release();
    }
}

}  // namespace

Node* Node::create() {
    return createNode<Node>();
}

Node::~Node() {
    // Children first lose their parent, then our reference.
    for (auto* list : {&children_, &protectedChildren_}) {
        // A child that someone else still holds outlives this node, so its parent pointer has to
        // be cleared before our reference goes.
        for (Node* child : *list) {
            child->parent_ = nullptr;
            child->isProtected_ = false;
            child->release();
        }
        list->clear();
    }
    if (layoutComponent_) {
        layoutComponent_->setOwner(nullptr);
        layoutComponent_->release();
        layoutComponent_ = nullptr;
    }
    // The managers know this node by its address, so its entries must be gone before the memory
    // is. A node destroyed when no Director exists skips this step.
    if (Director::hasInstance()) {
        Director* director = Director::getInstance();
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// ---- Tree -------------------------------------------------------------------------------

void Node::insertChild(std::vector<Node*>& list, Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (!child || child == this || child->parent_) {
        return;
    }
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            return;  // would make a cycle
        }
    }
    child->retain();
    child->parent_ = this;
    // The flag records which list holds the child, so that later sorting and removal go to the
    // right one.
    child->isProtected_ = &list == &protectedChildren_;
    // INVALID_TAG means "keep the tag the child already has".
    child->tag_ = tag == INVALID_TAG ? child->tag_ : tag;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // The newest arrival goes after every sibling of the same or a lower z-order.
    auto position =
        std::upper_bound(list.begin(), list.end(), localZOrder,
                         [](int z, const Node* sibling) { return z < sibling->localZOrder_; });
    // The search relies on the list being sorted already. With siblings at z 0, 0 and 2, a new
    // child at z 0 goes to index 2, behind its equals and before the 2.
    list.insert(position, child);
    // Inherited colour and opacity are settled before onEnter(), so code run on entering sees the
    // final displayed values.
    propagateCascadeTo(child);
    if (running_) {
        child->onEnter();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    insertChild(children_, child, localZOrder, tag);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        return;
    }
    // The name is set before the insertion, so it is already there if the child enters at once.
    child->setName(name);
    addChild(child, localZOrder, INVALID_TAG);
}

void Node::addProtectedChild(Node* child, int localZOrder, int tag) {
    insertChild(protectedChildren_, child, localZOrder, tag);
}

// Gives the same order that insertChild() builds. The arrival number survives a change of z-order,
// so the second of three siblings at z 0 that moves to z 5 and back to 0 is second again.
void Node::sortList(std::vector<Node*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) {
        parent_->sortList(isProtected_ ? parent_->protectedChildren_ : parent_->children_);
    }
}

// Takes one child out of its list; index must be the child's position there. The child leaves the
// list first, so a removal requested again from onExit() or cleanup() finds nothing to do, while
// parent_ is still set during both. Without cleanup its actions and callbacks stay registered,
// paused by onExit(), and resume when it enters a tree again.
void Node::detachChild(std::vector<Node*>& list, Node* child, std::size_t index, bool cleanup) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    child->isProtected_ = false;
    // Full opacity and white are the neutral parent values, so the child and its descendants lose
    // the old parent's influence.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    // This may be the last reference, so the child must not be touched afterwards.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(children_, child, static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeProtectedChild(Node* child, bool cleanup) {
    auto it = std::find(protectedChildren_.begin(), protectedChildren_.end(), child);
    if (it != protectedChildren_.end()) {
        detachChild(protectedChildren_, child,
                    static_cast<std::size_t>(it - protectedChildren_.begin()), cleanup);
    }
}

void Node::removeAllProtectedChildren() {
    // The list is looked at afresh in each round, because onExit() and cleanup() may change it.
    // Taking the last child also avoids shifting the others.
    while (!protectedChildren_.empty()) {
        detachChild(protectedChildren_, protectedChildren_.back(), protectedChildren_.size() - 1,
                    true);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!parent_) {
        return;
    }
    // The parent may hold the last reference, so this node may no longer exist once the call
    // returns.
    if (isProtected_) {
        parent_->removeProtectedChild(this, cleanup);
    } else {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) {
        detachChild(children_, children_.back(), children_.size() - 1, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// Searches depth first: everything below an earlier child is tried before the next child. A match
// deep under the first child therefore wins over the second child itself.
Node* Node::getDescendantByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
        if (Node* found = child->getDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

Node* Node::getDescendantByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
        if (Node* found = child->getDescendantByTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// Calls child for the negative z-orders, then self, then child for the rest, with protected
// children nearest to the node on both sides. The two lists aren't merged by z-order: children at
// -1 and 0 with protected ones at -2 and 3 give child -1, protected -2, self, protected 3, child
// 0. Both lists must be sorted, since each first loop stops at the first z-order that isn't
// negative. The indices run over the live lists, so the steps must not add or remove siblings.
template <typename ChildStep, typename SelfStep>
void Node::forEachInDrawOrder(ChildStep&& child, SelfStep&& self) const {
    std::size_t c = 0, p = 0;
    while (c < children_.size() && children_[c]->localZOrder_ < 0) {
        child(children_[c++]);
    }
    while (p < protectedChildren_.size() && protectedChildren_[p]->localZOrder_ < 0) {
        child(protectedChildren_[p++]);
    }
    self();
    while (p < protectedChildren_.size()) {
        child(protectedChildren_[p++]);
    }
    while (c < children_.size()) {
        child(children_[c++]);
    }
}

void Node::visitInDrawOrder(const std::function<void(Node*)>& visit, bool visibleOnly) const {
    // A hidden node hides its whole subtree, whatever the visible flags below it say.
    if (visibleOnly && !visible_) {
        return;
    }
    forEachInDrawOrder([&](const Node* node) { node->visitInDrawOrder(visit, visibleOnly); },
                       [&] { visit(const_cast<Node*>(this)); });
}

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) const {
    if (!visible_) {
        return;
    }
    // The node's own transform is on the right, so it applies to a point first and the parent's
    // after it.
    visitSubtree(list, parentToWorld * getNodeToParentTransform());
}

void Node::visitSubtree(DrawList& list, const AffineTransform& nodeToWorld) const {
    forEachInDrawOrder([&](const Node* node) { node->visit(list, nodeToWorld); },
                       [&] { draw(list, nodeToWorld); });
}

void Node::draw(DrawList&, const AffineTransform&) const {}

// ---- Geometry ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    // An unchanged size returns early, so onSizeChanged() runs only for a real change, and after
    // the new size is stored.
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    transformDirty_ = true;
    onSizeChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformDirty_ = true;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_.z = degrees;
    transformDirty_ = true;
}

void Node::setRotation3D(const Vec3& degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    transformDirty_ = true;
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    transformDirty_ = true;
}

// Builds the matrix that takes a point from this node's space to its parent's, and keeps it until
// a setter marks it dirty. Anything new that affects position, anchor, size, scale, skew or
// rotation must set transformDirty_ too, or callers go on getting the old matrix.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) {
        return transform_;
    }
    // Scale, then skew: K * S with K = [1 tan(skewX); tan(skewY) 1].
    const float tanX = skewX_ != 0.0f ? std::tan(radians(skewX_)) : 0.0f;
    const float tanY = skewY_ != 0.0f ? std::tan(radians(skewY_)) : 0.0f;
    const float m00 = scaleX_, m01 = tanX * scaleY_;
    const float m10 = tanY * scaleX_, m11 = scaleY_;
    // Rotation about x, then y, then z (clockwise), projected onto the screen plane.
    float r00 = 1.0f, r01 = 0.0f, r10 = 0.0f, r11 = 1.0f;
    // The depth row is dropped, so tilting only shortens or mirrors the picture: 60 degrees about
    // y halves the width (cos 60 = 0.5), and 180 degrees flips it.
    if (rotation_.x != 0.0f || rotation_.y != 0.0f) {
        const float ca = std::cos(radians(rotation_.x)), sa = std::sin(radians(rotation_.x));
        const float cb = std::cos(radians(rotation_.y)), sb = std::sin(radians(rotation_.y));
        r00 = cb;
        r01 = sb * sa;
        r10 = 0.0f;
        r11 = ca;
    }
    if (rotation_.z != 0.0f) {
        // At 90 degrees cz is 0 and sz is 1, so without tilt the point (1, 0) goes to (0, -1):
        // clockwise with y pointing up. The q values are needed because each result uses the old r
        // values.
        const float cz = std::cos(radians(rotation_.z)), sz = std::sin(radians(rotation_.z));
        const float q00 = cz * r00 + sz * r10, q01 = cz * r01 + sz * r11;
        const float q10 = -sz * r00 + cz * r10, q11 = -sz * r01 + cz * r11;
        r00 = q00;
        r01 = q01;
        r10 = q10;
        r11 = q11;
    }
    AffineTransform t;
    // Rotation times the skewed scale; a and b are where the x axis goes, c and d where the y axis
    // goes.
    t.a = r00 * m00 + r01 * m10;
    t.c = r00 * m01 + r01 * m11;
    t.b = r10 * m00 + r11 * m10;
    t.d = r10 * m01 + r11 * m11;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Here the position places the node's corner, not its anchor. Adding the anchor cancels the
    // shift below when there is no scale, skew or rotation.
    if (ignoreAnchorPointForPosition_) {
        origin += anchor;
    }
    // The translation is chosen so that the anchor lands exactly on origin, which makes it the
    // fixed point of scaling and rotation. With the anchor at (50, 25), scale 2 and position (200,
    // 100), tx is 200 - 100 = 100 and ty is 100 - 50 = 50, and the anchor maps back to (200, 100).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied in from the left, ending with the root. Only the local matrices
    // are cached, so the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the node's origin: with the anchor at (50, 25), the
    // node-space point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- Colour and opacity -----------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    realOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateCascadeColor();
}

// The parent's displayed value already includes its own ancestors, so one step up is enough.
// Without a parent, or with one that doesn't cascade, the neutral 255 is used.
void Node::updateCascadeOpacity() {
    const bool inherit = parent_ && parent_->cascadeOpacity_;
    updateDisplayedOpacity(inherit ? parent_->displayedOpacity_ : 255);
}

void Node::updateCascadeColor() {
    const bool inherit = parent_ && parent_->cascadeColor_;
    updateDisplayedColor(inherit ? parent_->displayedColor_ : Color3B::WHITE);
}

// Keeps the node's own opacity apart from the displayed one, so the parent's share can be replaced
// at any time without loss. The push down stops at a node that doesn't cascade, because nothing
// below it depends on its value.
void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    displayedOpacity_ = multiply(realOpacity_, parentOpacity);
    if (cascadeOpacity_) {
        for (auto* list : {&children_, &protectedChildren_}) {
            for (Node* child : *list) {
                child->updateDisplayedOpacity(displayedOpacity_);
            }
        }
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = multiply(realColor_, parentColor);
    if (cascadeColor_) {
        for (auto* list : {&children_, &protectedChildren_}) {
            for (Node* child : *list) {
                child->updateDisplayedColor(displayedColor_);
            }
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) {
        return;
    }
    cascadeOpacity_ = enabled;
    // The flag governs what the children inherit, so this node's displayed opacity stays as it is.
    // Switching off hands the children the neutral 255, which takes this node's share out again.
    for (auto* list : {&children_, &protectedChildren_}) {
        for (Node* child : *list) {
            child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) {
        return;
    }
    cascadeColor_ = enabled;
    for (auto* list : {&children_, &protectedChildren_}) {
        for (Node* child : *list) {
            child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
        }
    }
}

void Node::propagateCascadeTo(Node* child) const {
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
}

// ---- Layout component and clone ---------------------------------------------------------

void Node::setLayoutComponent(LayoutComponent* component) {
    if (component == layoutComponent_) {
        return;
    }
    // The new component is checked and attached before the old one is let go, so a rejected one
    // leaves the current component in place. Null just drops the current one.
    if (component) {
        if (component->getOwner()) {
            return;  // a component belongs to one node
        }
        component->retain();
        component->setOwner(this);
    }
    if (layoutComponent_) {
        layoutComponent_->setOwner(nullptr);
        layoutComponent_->release();
    }
    layoutComponent_ = component;
}

Node* Node::createCloneInstance() const {
    return Node::create();
}

void Node::copyProperties(const Node& source) {
    name_ = source.name_;
    tag_ = source.tag_;
    // Set directly, with no sorting: a fresh clone has no parent whose list would need it.
    localZOrder_ = source.localZOrder_;
    setIgnoreAnchorPointForPosition(source.ignoreAnchorPointForPosition_);
    setAnchorPoint(source.anchorPoint_);
    setContentSize(source.contentSize_);
    setPosition(source.position_);
    setScale(source.scaleX_, source.scaleY_);
    setRotation3D(source.rotation_);
    setSkewX(source.skewX_);
    setSkewY(source.skewY_);
    setVisible(source.visible_);
    setCascadeOpacityEnabled(source.cascadeOpacity_);
    setCascadeColorEnabled(source.cascadeColor_);
    // The node's own values are copied, not the displayed ones. Otherwise the parent's share would
    // count twice once the clone is added below a parent.
    setOpacity(source.realOpacity_);
    setColor(source.realColor_);
    if (source.layoutComponent_) {
        // The component is cloned because setLayoutComponent() refuses one that already has an
        // owner.
        setLayoutComponent(source.layoutComponent_->clone());
    }
}

void Node::copyClonedChildren(const Node& source) {
    for (const Node* child : source.getChildren()) {
        // Children are added in list order, so their new arrival numbers keep the order among
        // equal z-orders. A child whose clone is null is skipped by insertChild().
        addChild(child->clone(), child->getLocalZOrder(), child->getTag());
    }
}

Node* Node::clone() const {
    // createCloneInstance() supplies the empty object, and its state and children are filled in
    // afterwards. Running actions, scheduled callbacks and event listeners aren't carried over.
    Node* copy = createCloneInstance();
    if (!copy) {
        return nullptr;
    }
    copy->copyProperties(*this);
    copy->copyClonedChildren(*this);
    return copy;
}

// ---- Running state ----------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added by a callback enters at once through
    // insertChild(). The running_ check below then keeps a child from entering twice, and the
    // parent_ check skips one that was removed meanwhile.
    running_ = true;
    resume();
    for (auto* list : {&protectedChildren_, &children_}) {
        forEachRetained(*list, [this](Node* child) {
            if (child->parent_ == this && !child->running_) {
                child->onEnter();
            }
        });
    }
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so a child added during it doesn't enter a tree that is being left.
    // A child removed by a callback has already exited in detachChild() and is skipped.
    running_ = false;
    for (auto* list : {&protectedChildren_, &children_}) {
        forEachRetained(*list, [this](Node* child) {
            if (child->parent_ == this && child->running_) {
                child->onExit();
            }
        });
    }
}

// Drops the actions and callbacks of the whole subtree for good, whereas onExit() only pauses
// them. It doesn't depend on the running state.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto* list : {&protectedChildren_, &children_}) {
        for (Node* child : *list) {
            child->cleanup();
        }
    }
}

// ---- Scheduling and actions -------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The third argument registers the update as paused while the node is outside a running tree;
    // onEnter() resumes it. The lambda holds a bare pointer to this node, which is why the
    // destructor has to unschedule it.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !running_,
                                                            [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The other schedule() forms and scheduleOnce() all end here, so the paused state is decided
    // in one place. The key goes together with this node, so different nodes can use the same key.
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !running_, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    // The cast is there because the scheduler takes a non-const target; the node serves only to
    // find the entry.
    return Director::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
    // An action given to a node that isn't running is added paused and starts to move on
    // onEnter(). The same pointer is returned, so the caller can keep it for stopAction().
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

// Holds this node's callbacks and actions only: children go on, event listeners aren't touched and
// running_ stays as it is. onEnter() calls resume(), so a pause made by hand ends when the node
// next enters a tree.
void Node::pause() {
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const {
    // The dispatcher is the Director's and shared by all nodes; the destructor removes this node's
    // listeners from it.
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace eng
