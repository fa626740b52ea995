#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scheduler.h"

namespace eng {

class Action;

// A scene-graph node: a tree of reference-counted children with a name and a tag, per-node
// scheduling and timed actions. A node's schedules and actions run only while it is running,
// that is while it belongs to the director's running scene (its `onEnter` has been called and
// its `onExit` has not). The visual nodes come on top of this one.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node() = default;
    ~Node() override;

    virtual bool init() { return true; }

    // Tree. A child is retained by its parent; removing it with cleanup stops its actions and
    // schedules.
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
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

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

  private:
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void sortChildren();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::string name_;
    int tag_ = INVALID_TAG;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    bool running_ = false;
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
