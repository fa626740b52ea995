#pragma once

#include <memory>

#include "client/scene_manager.h"
#include "engine/layer.h"

// The base of the program's screens (the start-up scene, the lobby, the gameplay screen), each an
// engine layer inside its own engine scene. It records the window size, has the resource loader
// load the screen's list when the screen enters (the two call-backs tell the screen when each
// half is done), asks it to unload what nothing uses any more when the screen is destroyed, and
// closes popups by tag.
class InterfaceScene : public eng::Layer {
  public:
    InterfaceScene();
    ~InterfaceScene() override;

    // The engine's enter hook, then the resource loading with the two call-backs below (at once,
    // synchronous first, for a scene without a list).
    void onEnter() override;
    void onExit() override;
    bool init() override;

    virtual void onLoadResourcesSyncDone() = 0;
    virtual void onLoadResourcesAsyncDone() = 0;
    virtual SceneID getSceneID() = 0;

    // Closes at once the popup child with that tag (a BoardID); nothing when there is no such
    // child, or it is not a popup, or it has no parent.
    void removePopup(int tag);

  protected:
    eng::Size _winSize;

  private:
    // Cleared when the screen goes, so a loading call-back still due does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
