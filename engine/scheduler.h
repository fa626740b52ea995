#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

// The frame scheduler. One `update(dt)` per frame runs, in this order:
//  1. per-frame updates in ascending priority value (the action manager sits at the system
//     priority, INT_MIN, before everything else);
//  2. interval timers and keyed one-shots, in the order they were first scheduled;
//  3. functions posted to the engine thread, oldest first.
// Targets are opaque keys (usually a node). Anything may be scheduled or unscheduled from inside
// a call-back: a removed entry is never called again, and new entries start with the next frame.
class Scheduler {
  public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update of a target; one per target (scheduling again changes priority, paused
    // state and call-back).
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback);
    void unscheduleUpdate(void* target);
    bool hasUpdate(void* target) const;

    // Interval timer under (key, target): first call after `delay` (or `interval` when the delay
    // is 0), then every `interval` seconds (0: every frame), `repeat` more times after the first
    // (REPEAT_FOREVER: without end). Scheduling a key that is still waiting re-arms it with the
    // new interval, repeat and delay and keeps the function that was waiting.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused,
                  const std::string& key);
    // Keyed one-shot: runs once after `delay`. Re-arms (and keeps the waiting function) when the
    // key is still waiting.
    void scheduleOnce(SchedulerFunc callback, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // Pausing applies to the target's entries that exist now; later entries take the `paused`
    // argument they are scheduled with.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Queues a function to run on the engine thread at the end of the next frame's update.
    // Safe to call from any thread.
    void performFunctionInEngineThread(std::function<void()> function);

    // Runs one frame's worth of work for `dt` seconds.
    void update(float dt);

  private:
    struct UpdateEntry;
    struct TimerEntry;

    void purgeRemoved();
    TimerEntry* findTimer(const std::string& key, void* target) const;

    std::vector<UpdateEntry*> updates_;  // kept sorted by priority, stable by insertion
    std::vector<TimerEntry*> timers_;    // in order of first scheduling
    int dispatchDepth_ = 0;
    std::uint64_t frameCounter_ = 0;
    std::uint64_t currentFrame_ = 0;

    mutable std::mutex functionsMutex_;
    std::vector<std::function<void()>> functions_;
};

}  // namespace eng
