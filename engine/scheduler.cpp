/*
 * Runs per-frame callbacks, timers and posted functions, all driven by one call to update per
 * frame. Entries are heap objects owned by two vectors, and update walks copies of those vectors,
 * so callbacks can add or drop entries during the walk. Unscheduling therefore only flags an
 * entry, and purgeRemoved deletes the flagged ones once no dispatch is running. Lookups skip
 * flagged entries, so a target or key can be scheduled again within the same dispatch. The mutex
 * guards just the queue of posted functions, not the entry lists.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

// Frame times are floats; timers compare accumulated time against their interval with this
// tolerance so that, for example, six frames of 1/60 s always make a 0.1 s delay.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    bool paused;
    bool removed;
    SchedulerFunc callback;
};

struct Scheduler::TimerEntry {
    void* target;
    std::string key;
    SchedulerFunc callback;
    double interval;
    unsigned repeat;  // further calls after the first
    double delay;
    double elapsed;
    unsigned timesExecuted;
    bool paused;
    bool removed;
    std::uint64_t armedInFrame;  // frame number during which it was (re-)armed, 0 outside frames

    // Restarts the count from zero, with negative times clamped to 0. The callback and the paused
    // and removed flags are left as they are.
    void arm(float newInterval, unsigned newRepeat, float newDelay, std::uint64_t frame) {
        interval = std::max(0.0f, newInterval);
        repeat = newRepeat;
        delay = std::max(0.0f, newDelay);
        elapsed = 0.0;
        timesExecuted = 0;
        armedInFrame = frame;
    }

    // Time until the next call, measured from the previous one (or from arming).
    double nextDue() const { return (timesExecuted == 0 && delay > 0.0) ? delay : interval; }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (UpdateEntry* entry : updates_) {
        delete entry;
    }
    for (TimerEntry* entry : timers_) {
        delete entry;
    }
}

// A target has at most one live update entry: scheduling it again replaces the callback and pause
// state in place.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target && !entry->removed) {
            entry->callback = std::move(callback);
            entry->paused = paused;
            if (entry->priority != priority) {
                entry->priority = priority;
                // The vector must stay sorted by priority for the upper_bound below; a stable sort
                // keeps the order among equal priorities.
                std::stable_sort(updates_.begin(), updates_.end(),
                                 [](const UpdateEntry* a, const UpdateEntry* b) {
                                     return a->priority < b->priority;
                                 });
            }
            return;
        }
    }
    auto* entry = new UpdateEntry{target, priority, paused, false, std::move(callback)};
    // Inserts after entries of equal priority, so they run in order of scheduling: a new 0 in [0,
    // 0, 5] goes to index 2.
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int value, const UpdateEntry* other) { return value < other->priority; });
    updates_.insert(position, entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    purgeRemoved();
}

bool Scheduler::hasUpdate(void* target) const {
    return std::any_of(updates_.begin(), updates_.end(), [target](const UpdateEntry* entry) {
        return entry->target == target && !entry->removed;
    });
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    for (TimerEntry* entry : timers_) {
        if (entry->target == target && !entry->removed && entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // A timer armed inside a dispatch carries that frame's number, which makes update skip it
    // until the next frame.
    const std::uint64_t frame = dispatchDepth_ > 0 ? currentFrame_ : 0;
    if (TimerEntry* waiting = findTimer(key, target)) {
        // Still waiting: re-arm it and keep the function it is waiting to run.
        waiting->arm(interval, repeat, delay, frame);
        return;
    }
    auto* entry = new TimerEntry{target, key, std::move(callback), 0, 0, 0, 0, 0, paused, false, 0};
    entry->arm(interval, repeat, delay, frame);
    timers_.push_back(entry);
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

// A repeat of 0 allows a single call, and with a delay of 0 that call is due at once, in the next
// update that counts the timer.
void Scheduler::scheduleOnce(SchedulerFunc callback, void* target, float delay,
                             const std::string& key) {
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (TimerEntry* entry : timers_) {
        if (entry->target == target && entry->key == key) {
            entry->removed = true;
        }
    }
    purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    for (TimerEntry* entry : timers_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry* entry : updates_) {
        entry->removed = true;
    }
    for (TimerEntry* entry : timers_) {
        entry->removed = true;
    }
    purgeRemoved();
}

void Scheduler::pauseTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->paused = true;
        }
    }
    for (TimerEntry* entry : timers_) {
        if (entry->target == target) {
            entry->paused = true;
        }
    }
}

void Scheduler::resumeTarget(void* target) {
    for (UpdateEntry* entry : updates_) {
        if (entry->target == target) {
            entry->paused = false;
        }
    }
    for (TimerEntry* entry : timers_) {
        if (entry->target == target) {
            entry->paused = false;
        }
    }
}

// One live entry that is not paused is enough for false, and a target with no live entries also
// gives false.
bool Scheduler::isTargetPaused(void* target) const {
    bool found = false;
    for (const UpdateEntry* entry : updates_) {
        if (entry->target == target && !entry->removed) {
            if (!entry->paused) {
                return false;
            }
            found = true;
        }
    }
    for (const TimerEntry* entry : timers_) {
        if (entry->target == target && !entry->removed) {
            if (!entry->paused) {
                return false;
            }
            found = true;
        }
    }
    return found;
}

// Queues the function under the lock; it runs at the end of an update, after the timers.
void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.push_back(std::move(function));
}

void Scheduler::purgeRemoved() {
    if (dispatchDepth_ > 0) {
        return;  // entries are taken out once the outermost dispatch has returned
    }
    auto purge = [](auto& entries) {
        // The predicate runs exactly once per element, so each flagged entry is deleted once; the
        // leftover tail pointers are erased without being read.
        auto end = std::remove_if(entries.begin(), entries.end(), [](auto* entry) {
            if (entry->removed) {
                delete entry;
                return true;
            }
            return false;
        });
        entries.erase(end, entries.end());
    };
    purge(updates_);
    purge(timers_);
}

// The raised depth holds back deletion, so pointers in the copied lists stay valid even when a
// callback unschedules its own or another entry.
void Scheduler::update(float dt) {
    ++dispatchDepth_;
    ++frameCounter_;
    currentFrame_ = frameCounter_;

    // 1. Per-frame updates, ascending priority. Entries added during the walk start next frame.
    const std::vector<UpdateEntry*> updates = updates_;
    // The flags are read just before each call, so an entry removed or paused by an earlier
    // callback is skipped in this same walk.
    for (UpdateEntry* entry : updates) {
        if (!entry->removed && !entry->paused && entry->callback) {
            entry->callback(dt);
        }
    }

    // 2. Timers, in order of first scheduling.
    const std::vector<TimerEntry*> timers = timers_;
    for (TimerEntry* entry : timers) {
        // The copy is taken after the per-frame updates, so it can hold timers they have just
        // armed; without the frame check this frame's dt would count towards their wait.
        if (entry->removed || entry->paused || entry->armedInFrame == currentFrame_) {
            continue;
        }
        entry->elapsed += dt;
        const double due = entry->nextDue();
        if (entry->elapsed + kTimeTolerance < due) {
            continue;
        }
        // The callback gets the whole time since the last call, and the overshoot is not carried
        // over: an interval of 0.1 with a dt of 0.25 gives one call with 0.25, then a fresh wait
        // of 0.1.
        const float sinceLast = static_cast<float>(entry->elapsed);
        entry->elapsed = 0.0;
        ++entry->timesExecuted;
        // The first call is not counted as a repeat: with a repeat of 2, the third call makes
        // timesExecuted 3 and is the last.
        if (entry->repeat != REPEAT_FOREVER && entry->timesExecuted > entry->repeat) {
            // This is the last call: the entry is no longer waiting, so scheduling its key from
            // inside the call-back makes a new entry with the new function.
            entry->removed = true;
        }
        if (entry->callback) {
            entry->callback(sinceLast);
        }
    }

    // 3. Functions posted to the engine thread before this point.
    std::vector<std::function<void()>> functions;
    {
        // Swapping the queue out keeps the lock short and lets a posted function post another
        // without deadlock; that one runs in the next update.
        std::lock_guard<std::mutex> lock(functionsMutex_);
        functions.swap(functions_);
    }
    for (auto& function : functions) {
        if (function) {
            function();
        }
    }

    // The depth must drop before the purge, which returns early while it is above zero.
    --dispatchDepth_;
    purgeRemoved();
}

}  // namespace eng
