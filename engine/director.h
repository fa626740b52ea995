#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/base/geometry.h"

namespace eng {

class ActionManager;
class DrawList;
class EventDispatcher;
class GLView;
class Node;
class Scheduler;
class TextureCache;

// The director owns the scheduler and the action manager and steps frames. Tests drive it on a
// virtual clock (`stepFrames`, `step`); programs run it on the real clock (`runRealTime`).
// One frame: scheduler update (timed actions, per-frame updates, timers, posted functions),
// then the autorelease pool is drained. While the frame loop is stopped, frames do nothing.
class Director {
  public:
    static Director* getInstance();
    static bool hasInstance();
    // Queues a function to run on the engine thread at the end of the running director's next
    // frame. The one director call that is safe from any thread: it never makes a director, and
    // while none runs (before the first getInstance, from destroyInstance on) the function is
    // dropped and false is returned.
    static bool postToEngineThread(std::function<void()> function);
    // Tears the director down: the running scene exits and is released, every schedule and
    // action is dropped and the autorelease pool is drained.
    static void destroyInstance();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    TextureCache* getTextureCache() const { return textureCache_; }

    // The view (retained). Without one the window is 960 x 640 design units.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The size of the scene in design units (the design resolution fitted to the frame).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Records that the application asked to end; the host decides what follows.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of `dt` seconds (nothing while the frame loop is stopped).
    void step(float dt);
    // `frames` frames of the animation interval each.
    void stepFrames(int frames);
    // Frames of the animation interval until at least `seconds` of frame time have passed.
    void stepSeconds(double seconds);
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // Frame time accumulated by stepped frames.
    double getFrameTime() const { return frameTime_; }

    // Runs frames on the real clock at the animation interval while `keepRunning()` is true.
    void runRealTime(const std::function<bool()>& keepRunning);

    // Scenes. The running scene is retained by the director and receives onEnter/onExit.
    // `runWithScene` starts the first scene at once; `replaceScene` switches at the start of the
    // next frame. Replacing with a transition (TransitionScene) makes the transition the running
    // scene: the new scene enters when the transition starts, and the old one exits and is
    // released when the transition ends, at which point the new scene becomes the running scene.
    Node* getRunningScene() const { return runningScene_; }
    // The frame as it stands: the running scene's draw list (during a transition, the scenes it
    // shows), replacing what the list held.
    void drawScene(DrawList& list) const;
    void runWithScene(Node* scene);
    void replaceScene(Node* scene);

  private:
    Director();
    ~Director();
    void setScene(Node* scene);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    TextureCache* textureCache_;
    GLView* view_ = nullptr;
    bool ended_ = false;
    Node* runningScene_ = nullptr;
    Node* nextScene_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    std::uint64_t totalFrames_ = 0;
    double frameTime_ = 0.0;
};

}  // namespace eng
