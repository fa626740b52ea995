#include "engine/director.h"

#include <mutex>
#include <thread>
#include <utility>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace eng {

namespace {
Director* s_director = nullptr;

// The running director's scheduler as other threads may reach it: set when the director is made
// and cleared before it is torn down, both under the mutex that postToEngineThread holds while it
// queues, so a queued function never reaches a scheduler that is gone.
std::mutex& postTargetMutex() {
    static std::mutex m;
    return m;
}
Scheduler* s_postTarget = nullptr;

void setPostTarget(Scheduler* scheduler) {
    std::lock_guard<std::mutex> lock(postTargetMutex());
    s_postTarget = scheduler;
}

}  // namespace

Director* Director::getInstance() {
    if (!s_director) {
        s_director = new Director();
        setPostTarget(s_director->scheduler_);
    }
    return s_director;
}

bool Director::postToEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(postTargetMutex());
    if (s_postTarget == nullptr) {
        return false;
    }
    s_postTarget->performFunctionInEngineThread(std::move(function));
    return true;
}

bool Director::hasInstance() {
    return s_director != nullptr;
}

void Director::destroyInstance() {
    if (!s_director) {
        return;
    }
    // From here on nothing is queued from other threads; what was queued and has not run goes
    // with the scheduler.
    setPostTarget(nullptr);
    Director* director = s_director;
    if (director->nextScene_) {
        director->nextScene_->release();
        director->nextScene_ = nullptr;
    }
    if (Node* scene = director->runningScene_) {
        director->runningScene_ = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    AutoreleasePool::drain();
    director->scheduler_->unscheduleAll();
    director->actionManager_->removeAllActions();
    AutoreleasePool::drain();
    s_director = nullptr;
    delete director;
}

Director::Director() : scheduler_(new Scheduler()), actionManager_(new ActionManager()) {
    ActionManager* actions = actionManager_;
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    delete scheduler_;
    actionManager_->release();
}

void Director::step(float dt) {
    if (!animating_) {
        return;
    }
    if (nextScene_) {
        setScene(nextScene_);
        nextScene_->release();
        nextScene_ = nullptr;
    }
    ++totalFrames_;
    frameTime_ += dt;
    scheduler_->update(dt);
    AutoreleasePool::drain();
}

void Director::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        step(static_cast<float>(animationInterval_));
    }
}

void Director::stepSeconds(double seconds) {
    const double end = frameTime_ + seconds - 1e-9;
    while (animating_ && frameTime_ < end) {
        step(static_cast<float>(animationInterval_));
    }
}

void Director::runRealTime(const std::function<bool()>& keepRunning) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (keepRunning()) {
        const auto frameStart = Clock::now();
        const float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        step(dt);
        const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(animationInterval_));
        std::this_thread::sleep_until(next);
    }
}

void Director::setScene(Node* scene) {
    Node* previous = runningScene_;
    scene->retain();
    runningScene_ = scene;
    if (previous) {
        previous->onExit();
        previous->cleanup();
        previous->release();
    }
    scene->onEnter();
}

void Director::runWithScene(Node* scene) {
    if (!scene) {
        return;
    }
    if (!runningScene_) {
        setScene(scene);
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Node* scene) {
    if (!scene) {
        return;
    }
    if (!runningScene_) {
        setScene(scene);
        return;
    }
    // The switch happens at the start of the next frame, so the scene whose call-back asked
    // for it is not torn down under its own feet.
    scene->retain();
    if (nextScene_) {
        nextScene_->release();
    }
    nextScene_ = scene;
}

}  // namespace eng
