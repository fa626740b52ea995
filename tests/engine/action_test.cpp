/*
 * Checks when actions run and when they stop, counted in engine frames. Each test gives actions to
 * a node, steps the director a fixed number of frames and compares what the callbacks recorded,
 * often the frame number from getTotalFrames(). The expected numbers rest on a frame of 1/60 s, so
 * 0.5 s is 30 frames. Callbacks write to locals by reference, so those locals must live until the
 * last step.
 */
#include "engine/action.h"

#include <string>
#include <vector>

#include "engine/scheduler.h"
#include "kernel_support.h"

namespace {

using ActionTest = KernelTest;

TEST_F(ActionTest, DelayThenCallBackRunsInTheFrameTheDelayEnds) {
    std::vector<std::uint64_t> calls;
    scene->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f),
         eng::CallFunc::create([&] { calls.push_back(director->getTotalFrames()); })}));
    // 29 frames are about 0.483 s, one short of the delay; the 30th reaches 0.5 s and must run the
    // call itself, not leave it for frame 31.
    director->stepFrames(29);
    EXPECT_TRUE(calls.empty());
    director->stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{30}));
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftOverTimeAndRunsTrailingCallsTogether) {
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        // what is captured by value because the parameter is gone by the time the callback runs;
        // log belongs to the test and outlives it.
        return eng::CallFunc::create([&log, what, this] {
            log.push_back(std::string(what) + "@" + std::to_string(director->getTotalFrames()));
        });
    };
    scene->runAction(eng::Sequence::create({mark("start"), eng::DelayTime::create(0.1f), mark("a"),
                                            mark("b"), eng::DelayTime::create(0.05f), mark("c")}));
    director->stepFrames(20);
    // The start call takes no time, so the first delay gets all of frame 1 and ends at 6/60 = 0.1
    // s. Both a and b run in that frame, and c follows at 0.15 s, frame 9.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "a@6", "b@6", "c@9"}));
}

TEST_F(ActionTest, NestedSequencesKeepTheirTiming) {
    std::vector<std::uint64_t> calls;
    auto call = [&] {
        return eng::CallFunc::create([&] { calls.push_back(director->getTotalFrames()); });
    };
    auto* inner = eng::Sequence::create({eng::DelayTime::create(0.1f), call()});
    scene->runAction(eng::Sequence::create({inner, eng::DelayTime::create(0.1f), call()}));
    director->stepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{6, 12}));
}

TEST_F(ActionTest, StopByTagStopsOnlyThatTag) {
    int next = 0, other = 0;
    auto* turn = eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { ++next; })});
    turn->setTag(9999);
    scene->runAction(turn);
    scene->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { ++other; })}));
    EXPECT_EQ(scene->getActionByTag(9999), turn);
    EXPECT_EQ(scene->getNumberOfRunningActionsByTag(9999), 1u);
    director->stepFrames(10);
    scene->stopActionByTag(9999);
    EXPECT_EQ(scene->getActionByTag(9999), nullptr);
    // The 70 frames in all go past frame 30, where both calls were due, so a zero in next comes
    // from the stop and not from stepping too little.
    director->stepFrames(60);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(ActionTest, StopAllActionsFromACallBackStopsTheRestOfItsSequence) {
    std::vector<std::string> log;
    scene->runAction(
        eng::Sequence::create({eng::CallFunc::create([&] {
                                   log.push_back("first");
                                   scene->stopAllActions();
                               }),
                               eng::CallFunc::create([&] { log.push_back("second"); })}));
    auto* later = eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::CallFunc::create([&] { log.push_back("later"); })});
    // Added before the first step, so the stop made in frame 1 reaches this sequence too, long
    // before its 0.1 s are up.
    scene->runAction(later);
    director->stepFrames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(ActionTest, CallBackMayRemoveAndDestroyItsOwnNode) {
    bool destroyed = false;
    auto* node = TrackedNode::create(&destroyed);
    scene->addChild(node);
    int after = 0;
    node->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f),
                                           eng::CallFunc::create([&] { node->removeFromParent(); }),
                                           eng::CallFunc::create([&] { ++after; })}));
    // The delay ends in frame 6, and the node is destroyed in that same frame, while its own
    // sequence is still being stepped.
    director->stepFrames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);  // removal with cleanup stopped the rest
    director->stepFrames(10);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ActionStartedDuringTheActionStepBeginsNextFrame) {
    std::vector<std::uint64_t> calls;
    scene->runAction(eng::CallFunc::create([&] {
        scene->runAction(
            eng::CallFunc::create([&] { calls.push_back(director->getTotalFrames()); }));
    }));
    director->stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{2}));
}

TEST_F(ActionTest, ActionsStepBeforeEveryOtherUpdate) {
    std::vector<std::string> log;
    int target = 0;
    // The address of target only identifies the schedule. The update is registered before the
    // action, so the logged order cannot come from registration.
    director->getScheduler()->scheduleUpdate(&target, eng::Scheduler::PRIORITY_NON_SYSTEM_MIN,
                                             false, [&](float) { log.push_back("update"); });
    scene->runAction(eng::CallFunc::create([&] { log.push_back("action"); }));
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update"}));
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWait) {
    auto* node = eng::Node::create();
    // No parent holds the node during the first five frames, so the test keeps its own reference
    // until the release at the end.
    node->retain();
    int calls = 0;
    node->runAction(eng::CallFunc::create([&] { ++calls; }));
    director->stepFrames(5);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    director->stepFrames(1);
    EXPECT_EQ(calls, 1);
    node->release();
}

}  // namespace
