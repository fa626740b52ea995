/*
 * Drives an eng::Scheduler by hand, one fixed step per update() call, and checks which callbacks
 * ran and in what order. Priority updates, keyed timers and functions posted from other threads
 * are registered first; the callbacks then append to a log, a counter or a list of frame numbers
 * that is compared after the updates. No real time passes, so a delay is simply a number of
 * update() calls. A large share of the tests cover changes made while a frame is running: entries
 * added, removed or posted from inside a callback.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// At this step 0.1 s is six updates, 0.05 s is three and 1 s is sixty; the frame numbers expected
// below rest on that.
constexpr float kFrame = 1.0f / 60.0f;

struct SchedulerTest : ::testing::Test {
    eng::Scheduler scheduler;
    std::vector<std::string> log;
    int a = 0, b = 0, c = 0;  // distinct target addresses
};

// Registration order is deliberately unlike the expected order: "posted" is registered first yet
// must run last, so running entries in the order they were added cannot pass.
TEST_F(SchedulerTest, FrameRunsUpdatesByPriorityThenTimersThenPostedFunctions) {
    scheduler.performFunctionInEngineThread([this] { log.push_back("posted"); });
    scheduler.schedule([this](float) { log.push_back("timer"); }, &a, 0.0f, false, "t");
    scheduler.scheduleUpdate(&b, 5, false, [this](float) { log.push_back("update5"); });
    scheduler.scheduleUpdate(&c, eng::Scheduler::PRIORITY_SYSTEM, false,
                             [this](float) { log.push_back("system"); });
    scheduler.scheduleUpdate(&a, eng::Scheduler::PRIORITY_NON_SYSTEM_MIN, false,
                             [this](float) { log.push_back("first"); });
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"system", "first", "update5", "timer", "posted"}));
}

// The entry for c is added last but has the lowest priority number, so it runs first; a and b tie
// at 0 and keep the order in which they were added.
TEST_F(SchedulerTest, EqualPrioritiesRunInSchedulingOrder) {
    scheduler.scheduleUpdate(&a, 0, false, [this](float) { log.push_back("a"); });
    scheduler.scheduleUpdate(&b, 0, false, [this](float) { log.push_back("b"); });
    scheduler.scheduleUpdate(&c, -1, false, [this](float) { log.push_back("c"); });
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b"}));
}

// One row of the timing table. The repeat value counts the calls after the first, so 2 means three
// calls. With no delay the first call comes after one interval (frame 60 for 1 s); with a delay it
// comes when the delay ends, and the interval counts from there: 0.1 s then 0.05 s gives 6, 9, 12.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    // For timers that end, this runs past the last expected frame, so a call too many would show
    // up in the result.
    int frames;
    std::vector<int> expectedFrames;  // frames (1-based) in which the timer fired
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TimerCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TimerCase& tc, std::ostream* out) {
    *out << tc.name;
}

class TimerTiming : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& tc = GetParam();
    eng::Scheduler scheduler;
    int target = 0;
    // Declared outside the loop because the callback captures it by reference and records its
    // value at the moment of the call.
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, tc.interval, tc.repeat,
                       tc.delay, false, "timer");
    for (frame = 1; frame <= tc.frames; ++frame) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, tc.expectedFrames) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTiming,
    ::testing::Values(
        TimerCase{"every frame, forever", 0.0f, eng::Scheduler::REPEAT_FOREVER, 0.0f, 3, {1, 2, 3}},
        TimerCase{"one-shot of 0.1 s: six frames", 0.0f, 0, 0.1f, 10, {6}},
        TimerCase{"one-shot of 0.5 s: thirty frames", 0.0f, 0, 0.5f, 40, {30}},
        TimerCase{"1 s ticks, three calls in all", 1.0f, 2, 0.0f, 240, {60, 120, 180}},
        TimerCase{"delay 0.1 s then every 0.05 s, twice more", 0.05f, 2, 0.1f, 60, {6, 9, 12}},
        TimerCase{"zero delay one-shot runs next frame", 0.0f, 0, 0.0f, 5, {1}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Traced: frames 1 to 4 use up four of the six frames, re-arming starts the wait afresh, and
// updates 5 to 10 are the six that lead to "first@10".
TEST_F(SchedulerTest, RearmingAWaitingKeyRestartsItAndKeepsTheWaitingFunction) {
    int frame = 0;
    std::vector<std::string> fired;
    scheduler.scheduleOnce([&](float) { fired.push_back("first@" + std::to_string(frame)); }, &a,
                           0.1f, "key");
    for (frame = 1; frame <= 4; ++frame) {
        scheduler.update(kFrame);
    }
    // Still waiting (4 of 6 frames): the new function is dropped, the delay starts again.
    scheduler.scheduleOnce([&](float) { fired.push_back("second@" + std::to_string(frame)); }, &a,
                           0.1f, "key");
    // Has no initialiser, so the numbering carries on at 5. It leaves frame at 21, and the third
    // timer, armed before that update, fires on the sixth one, 26.
    for (; frame <= 20; ++frame) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"first@10"}));

    // Once it has run, the same key schedules the new function.
    scheduler.scheduleOnce([&](float) { fired.push_back("third@" + std::to_string(frame)); }, &a,
                           0.1f, "key");
    for (; frame <= 30; ++frame) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"first@10", "third@26"}));
}

TEST_F(SchedulerTest, SameKeyOnAnotherTargetIsAnotherTimer) {
    int fired = 0;
    scheduler.scheduleOnce([&](float) { ++fired; }, &a, 0.0f, "key");
    scheduler.scheduleOnce([&](float) { ++fired; }, &b, 0.0f, "key");
    scheduler.update(kFrame);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, OneShotMayScheduleItsOwnKeyAgainFromItsCallback) {
    int calls = 0;
    // A named std::function, because the callback has to pass itself on to scheduleOnce. It
    // captures itself by reference and so must outlive the updates below.
    std::function<void(float)> again = [&](float) {
        if (++calls < 3) {
            scheduler.scheduleOnce(again, &a, 0.0f, "loop");
        }
    };
    scheduler.scheduleOnce(again, &a, 0.0f, "loop");
    for (int i = 0; i < 10; ++i) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(calls, 3);  // one per frame: an entry made during a frame starts with the next
}

// The update for a has the lower priority number and updates run ahead of timers, so both removals
// happen before b or "t" has had a turn, even in the first frame.
TEST_F(SchedulerTest, EntriesRemovedDuringAFrameAreNotCalledAgain) {
    scheduler.scheduleUpdate(&a, 0, false, [this](float) {
        log.push_back("a");
        scheduler.unscheduleUpdate(&b);
        scheduler.unschedule("t", &c);
    });
    scheduler.scheduleUpdate(&b, 1, false, [this](float) { log.push_back("b"); });
    scheduler.schedule([this](float) { log.push_back("t"); }, &c, 0.0f, false, "t");
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
    EXPECT_FALSE(scheduler.hasUpdate(&b));
    EXPECT_FALSE(scheduler.isScheduled("t", &c));
}

TEST_F(SchedulerTest, EntriesAddedDuringAFrameStartNextFrame) {
    // Limits the additions to the first call; otherwise the second frame would schedule b and "t"
    // again.
    bool first = true;
    scheduler.scheduleUpdate(&a, 0, false, [this, &first](float) {
        log.push_back("a");
        if (first) {
            first = false;
            // Priority -5 sorts ahead of a, which is why the second frame logs "b" before "a".
            scheduler.scheduleUpdate(&b, -5, false, [this](float) { log.push_back("b"); });
            scheduler.schedule([this](float) { log.push_back("t"); }, &c, 0.0f, false, "t");
        }
    });
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "t"}));
}

// The callback of "t1" removes its own entry and that of "t2", which is next in line in the same
// frame. The timer on b must be unaffected and so logs in both frames.
TEST_F(SchedulerTest, UnscheduleAllForTargetDuringItsOwnCallback) {
    scheduler.schedule(
        [this](float) {
            log.push_back("t1");
            scheduler.unscheduleAllForTarget(&a);
        },
        &a, 0.0f, false, "t1");
    scheduler.schedule([this](float) { log.push_back("t2"); }, &a, 0.0f, false, "t2");
    scheduler.schedule([this](float) { log.push_back("other"); }, &b, 0.0f, false, "t3");
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "other", "other"}));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndResumeWhereTheyWere) {
    int fired = 0;
    scheduler.scheduleOnce([&](float) { ++fired; }, &a, 0.1f, "once");
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    // Thirty paused frames are five times the whole delay, so a timer that kept counting while
    // paused would have fired here.
    for (int i = 0; i < 30; ++i) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&a);
    for (int i = 0; i < 3; ++i) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, 0);
    scheduler.update(kFrame);  // 2 + 4 frames of running time
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, FunctionsPostedFromOtherThreadsRunOnTheEngineThreadInOrder) {
    const auto engineThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnEngineThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value, since the loop variable no longer exists when the
            // function runs in update().
            scheduler.performFunctionInEngineThread([&, i] {
                order.push_back(i);
                allOnEngineThread &= std::this_thread::get_id() == engineThread;
            });
        }
    });
    // Joining first means all 100 functions are queued before the update, and the vector and flag
    // are touched by the test thread alone, with no lock needed.
    worker.join();
    EXPECT_TRUE(order.empty());
    scheduler.update(kFrame);
    // An ASSERT rather than an EXPECT, as the loop below indexes 100 elements.
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(allOnEngineThread);
}

// Waiting a frame also means that a function which keeps posting itself cannot hold a single
// update() forever.
TEST_F(SchedulerTest, FunctionPostedByAPostedFunctionWaitsAFrame) {
    scheduler.performFunctionInEngineThread([this] {
        log.push_back("outer");
        scheduler.performFunctionInEngineThread([this] { log.push_back("inner"); });
    });
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
