// Posting to the engine thread from other threads: the one director call that is safe off the
// engine thread never makes a director, runs what it queued on the engine thread at the end of
// the next frame, and drops what arrives while no engine runs, so nothing ever reaches a freed
// scheduler.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/director.h"

namespace {

using eng::Director;

// Runs f on a thread of its own and waits for it.
template <typename F>
void onOtherThread(F f) {
    std::thread other(f);
    other.join();
}

struct PostToEngineThread : ::testing::Test {
    void SetUp() override { Director::destroyInstance(); }
    void TearDown() override { Director::destroyInstance(); }
};

TEST_F(PostToEngineThread, WithoutADirectorTheFunctionIsDroppedAndNoneIsMade) {
    bool ran = false;
    onOtherThread([&] { EXPECT_FALSE(Director::postToEngineThread([&] { ran = true; })); });
    EXPECT_FALSE(Director::hasInstance());
    Director::getInstance()->stepFrames(2);
    EXPECT_FALSE(ran);
}

TEST_F(PostToEngineThread, RunsOnTheEngineThreadAtTheEndOfTheNextFrame) {
    Director* director = Director::getInstance();
    director->stepFrames(3);
    std::thread::id ranOn;
    std::uint64_t ranInFrame = 0;
    onOtherThread([&] {
        EXPECT_TRUE(Director::postToEngineThread([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = director->getTotalFrames();
        }));
    });
    EXPECT_EQ(ranInFrame, 0u) << "nothing runs on the posting thread";
    director->stepFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranInFrame, 4u);
}

TEST_F(PostToEngineThread, WhatIsQueuedWhenTheDirectorGoesIsDroppedWithIt) {
    Director::getInstance();
    bool ran = false;
    onOtherThread([&] { EXPECT_TRUE(Director::postToEngineThread([&] { ran = true; })); });
    Director::destroyInstance();
    onOtherThread([&] { EXPECT_FALSE(Director::postToEngineThread([&] { ran = true; })); });
    EXPECT_FALSE(Director::hasInstance());
    Director::getInstance()->stepFrames(2);
    EXPECT_FALSE(ran) << "a new engine runs only what was posted to it";
}

TEST_F(PostToEngineThread, OtherThreadsPostingWhileDirectorsComeAndGo) {
    const std::thread::id engineThread = std::this_thread::get_id();
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::atomic<int> ran{0};
    std::atomic<int> ranElsewhere{0};
    std::vector<std::thread> others;
    for (int i = 0; i < 4; ++i) {
        others.emplace_back([&] {
            while (!stop.load()) {
                const bool taken = Director::postToEngineThread([&] {
                    if (std::this_thread::get_id() != engineThread) {
                        ++ranElsewhere;
                    }
                    ++ran;
                });
                if (taken) {
                    ++accepted;
                }
            }
        });
    }
    for (int cycle = 0; cycle < 200; ++cycle) {
        Director::getInstance()->stepFrames(3);
        Director::destroyInstance();
        EXPECT_FALSE(Director::hasInstance()) << "no other thread may make a director";
    }
    stop.store(true);
    for (std::thread& other : others) {
        other.join();
    }
    EXPECT_EQ(ranElsewhere.load(), 0);
    EXPECT_LE(ran.load(), accepted.load());
}

}  // namespace
