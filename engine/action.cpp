/*
 * Runs timed actions on nodes. ActionManager::update steps each running entry; an interval action
 * turns the time it gathers into progress and passes that to its update, while a Sequence hands
 * the time on to its children in turn. Starting an action sets its target and stopping clears it,
 * which is how code in the middle of a step notices that a callback stopped it. Entries removed
 * during an update are only marked, and purge drops them when the outermost update has finished.
 */
#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update, so the action already counts as done for whatever code the update runs.
    done_ = true;
    update(1.0f);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
}

void ActionInterval::step(float dt) {
    // Clamped at both ends: a negative frame time cannot rewind the action, and a long frame
    // cannot push progress past 1. With duration 0.5, elapsed 0.45 and dt 0.1, elapsed becomes
    // 0.5.
    elapsed_ = std::min(duration_, elapsed_ + std::max(0.0f, dt));
    // Accumulated float frame times can fall a hair short of the duration; treat that as done.
    if (duration_ - elapsed_ <= 1e-6f * std::max(1.0f, duration_)) {
        elapsed_ = duration_;
    }
    // A zero duration would divide by zero, so such an action goes straight to its end state.
    update(duration_ > 0.0f ? elapsed_ / duration_ : 1.0f);
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    // The creation reference goes to the autorelease pool; the action lives on only if something
    // retains it, as addAction and Sequence::create do.
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (function_) {
        function_();
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        // Null entries are left out and add no duration. Each kept child is retained here and
        // released in the destructor.
        if (action) {
            action->retain();
            sequence->actions_.push_back(action);
            duration += action->getDuration();
        }
    }
    sequence->initWithDuration(duration);
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) {
        action->release();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    sequenceElapsed_ = 0.0f;
}

void Sequence::stop() {
    // Only the current child can be running: step has already stopped the earlier ones, and the
    // later ones were never started.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    // Moving past the last child makes isDone true, so a stopped sequence does not go on.
    current_ = actions_.size();
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    const float frame = std::max(0.0f, dt);
    float budget = frame;
    // The sequence may be stopped (its target cleared) by a call-back of one of its actions.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Read after the start, which resets a child's elapsed time, and before the step, which
        // changes it. Instant actions use up none of the budget.
        float before = 0.0f;
        auto* interval = dynamic_cast<ActionInterval*>(action);
        if (interval) {
            before = interval->getElapsed();
        }
        action->step(budget);
        if (!action->isDone()) {
            sequenceElapsed_ += budget;
            return;
        }
        if (interval) {
            // Only the time the child still needed is charged. With 0.25 s left in a child and a
            // budget of 0.4, it uses 0.25 and the next child gets 0.15 in the same frame.
            const float used = std::min(budget, std::max(0.0f, action->getDuration() - before));
            sequenceElapsed_ += used;
            budget -= used;
        }
        // A callback stopped the whole sequence. Its stop has already stopped this child and moved
        // current_ to the end, so advancing again would run past it.
        if (!target_) {
            return;
        }
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::update(float progress) {
    // Turns progress back into sequence time and steps by the difference: with duration 2,
    // progress 0.5 and 0.6 s already played, it steps 0.4 s.
    const float target = progress * getDuration();
    if (target >= sequenceElapsed_) {
        step(target - sequenceElapsed_);
        return;
    }
    // Going backwards leaves sequenceElapsed_ and current_ alone. With two 1 s children, 1.6 s
    // played and a target of 1.4, the second child is set to progress 0.4; a target before its
    // start holds it at 0.
    if (current_ < actions_.size() && currentStarted_ && target_) {
        float start = 0.0f;
        for (std::size_t i = 0; i < current_; ++i) {
            start += actions_[i]->getDuration();
        }
        FiniteTimeAction* action = actions_[current_];
        const float duration = action->getDuration();
        action->update(duration > 0.0f ? std::max(0.0f, (target - start) / duration) : 1.0f);
    }
}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    action->retain();
    // The entry is listed before the action starts, so a lookup or removal made from
    // startWithTarget finds it. The target is not retained here, so its entries must be removed
    // before the node dies.
    entries_.push_back(Entry{action, target, paused, false});
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& entry) {
    if (!entry.removed) {
        // Flagged before stop runs, so a removal made from inside stop does not stop the action
        // twice.
        entry.removed = true;
        entry.action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    // Walks by index because stop is virtual and may add actions, which can move the vector's
    // storage. Only the first live entry of the action is removed.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action && !entries_[i].removed) {
            markRemoved(entries_[i]);
            break;
        }
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) {
            markRemoved(entry);
            break;
        }
    }
    purge();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.target == target && entry.action->getTag() == tag) {
            markRemoved(entry);
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target) {
            markRemoved(entries_[i]);
        }
    }
    purge();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        markRemoved(entries_[i]);
    }
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_) {
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(),
        [target](const Entry& entry) { return entry.target == target && !entry.removed; }));
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [target, tag](const Entry& entry) {
            return entry.target == target && !entry.removed && entry.action->getTag() == tag;
        }));
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
}

void ActionManager::purge() {
    // Erasing now would shift the entries that update is walking by index.
    if (updating_ > 0) {
        return;
    }
    std::vector<Action*> released;
    auto end = std::remove_if(entries_.begin(), entries_.end(), [&released](const Entry& entry) {
        if (entry.removed) {
            released.push_back(entry.action);
            return true;
        }
        return false;
    });
    entries_.erase(end, entries_.end());
    // Released after the list is consistent: an action's destructor may release a node whose
    // destructor comes back here.
    for (Action* action : released) {
        action->release();
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions added while stepping start with the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused) {
            continue;
        }
        Action* action = entries_[i].action;
        Node* target = entries_[i].target;
        // Keep both alive through the step: a call-back may stop the action or drop the node.
        action->retain();
        target->retain();
        action->step(dt);
        // The entry is indexed afresh, since the step may have added actions and moved the
        // storage. One removed during the step has already been stopped.
        if (!entries_[i].removed && action->isDone()) {
            markRemoved(entries_[i]);
        }
        // Released only after markRemoved, so stop still runs with a living node.
        target->release();
        action->release();
    }
    --updating_;
    purge();
}

}  // namespace eng
