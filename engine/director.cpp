#include "engine/director.h"

#include <mutex>
#include <thread>
#include <utility>

#include "engine/action.h"
#include "engine/draw_list.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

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

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      textureCache_(new TextureCache()) {
    ActionManager* actions = actionManager_;
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    delete textureCache_;  // waits for its worker before the scheduler goes
    delete scheduler_;
    actionManager_->release();
    delete eventDispatcher_;
    if (view_) {
        view_->release();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (view_) {
        view_->release();
    }
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize()
                 : Size(GLView::kDefaultFrameWidth, GLView::kDefaultFrameHeight);
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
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
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        // The transition takes over the old scene and exits it when it ends.
        transition->takeOutScene(previous);
        transition->onEnter();
        return;
    }
    if (auto* finished = dynamic_cast<TransitionScene*>(previous);
        finished && finished->getInScene() == scene) {
        // The end of a transition: the new scene is already running.
        finished->releaseInScene();
        finished->onExit();
        finished->cleanup();
        finished->release();
        if (!scene->isRunning()) {
            scene->onEnter();
        }
        return;
    }
    if (previous) {
        previous->onExit();
        previous->cleanup();
        previous->release();
    }
    scene->onEnter();
}

void Director::drawScene(DrawList& list) const {
    list.clear();
    list.addTree(runningScene_);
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
