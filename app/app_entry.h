#pragma once

#include "engine/application.h"

// The design size the screens are laid out in: 960 x 640, the height always filling the screen.
inline constexpr float kDesignWidth = 960.0f;
inline constexpr float kDesignHeight = 640.0f;

// The program's application object: the engine calls it when the app has launched, goes to the
// background and comes back, and its destruction ends the program. Launching adds the asset
// search paths, reads the device information, sets up the view (named "Zarn" when the engine has
// none), stores the frame's aspect ratio, sets the frame interval and the design resolution and
// opens the start-up scene, which starts everything else. Going to the background hands the
// planned local notifications to the host and pauses the game; coming back clears and cancels
// notifications and resumes it. Its destructor tears down every singleton (Instance).
//
// Constructing it installs the screens of every layer into the scene and board factories and the
// match engine into the offline server.
class AppEntry : public eng::Application {
  public:
    static constexpr const char* kViewName = "Zarn";
    static constexpr float kFrameInterval = 1.0f / 60.0f;

    AppEntry();
    ~AppEntry() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The program's singletons in teardown order.
class Instance {
  public:
    Instance() = delete;

    // Destroys every singleton in one fixed order; those never created are skipped, so a second
    // call does nothing.
    static void destroyInstance();
};

// Installs the screens' builders and the match engine (what constructing AppEntry does).
void installGame();
