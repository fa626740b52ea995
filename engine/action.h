#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/ref.h"

namespace eng {

class Node;

// A timed action run on a node by the action manager, which steps every running action once per
// frame at the scheduler's system priority (before any other per-frame update).
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Node* getTarget() const { return target_; }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances the action by `dt` seconds of frame time.
    virtual void step(float dt) = 0;

  protected:
    Action() = default;
    Node* target_ = nullptr;

  private:
    int tag_ = INVALID_TAG;
};

// An action with a duration. `update(t)` receives the progress 0..1 (an ease may take it a
// little outside that range).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    virtual void update(float progress) = 0;
    // The action that undoes this one (autoreleased), or null when there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

  protected:
    float duration_ = 0.0f;
};

// An action that finishes in the frame it starts.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  private:
    bool done_ = false;
};

// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    virtual float getElapsed() const { return elapsed_; }
    // Sets the duration (negative counts as 0); for the `create` functions.
    void initWithDuration(float duration) { duration_ = duration > 0.0f ? duration : 0.0f; }

  private:
    float elapsed_ = 0.0f;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void update(float progress) override;

  private:
    std::function<void()> function_;
};

// Runs its actions one after the other; the sequence's duration is the sum of theirs. Instant
// actions at the end run in the frame the preceding timed step completes. Driven by progress
// (under an ease), it moves forward as far as the progress says; a progress that goes back (an
// overshooting ease) moves only the current action back.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return current_ >= actions_.size(); }
    // Steps the current action; time left over when it completes goes to the next one.
    void step(float dt) override;
    void update(float progress) override;
    float getElapsed() const override { return sequenceElapsed_; }

  private:
    std::vector<FiniteTimeAction*> actions_;
    float sequenceElapsed_ = 0.0f;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Steps the running actions of every target.
class ActionManager : public Ref {
  public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

  private:
    struct Entry {
        Action* action;
        Node* target;
        bool paused;
        bool removed;
    };
    void purge();
    void markRemoved(Entry& entry);

    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace eng
