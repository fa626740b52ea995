#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/scene_manager.h"
#include "engine/ref.h"

namespace eng {
class Texture2D;
}

// One resource of a screen's list: a sprite sheet, an image or a sound effect, by path, loaded at
// once (SYNC) or in the background through the texture cache (ASYNC, images and sheets only).
class ResourcesDefine : public eng::Ref {
  public:
    enum class LoadingType : int { SYNC = 0, ASYNC = 1 };
    // The kind, from the path's extension; NONE loads and unloads nothing.
    enum class Kind : int { NONE = -1, IMAGE = 0, SHEET = 1, SOUND = 2 };

    ResourcesDefine(const std::string& path, LoadingType type);

    const std::string& getPath() const { return path_; }
    Kind getKind() const { return kind_; }
    LoadingType getLoadingType() const { return loadingType_; }

    // Sound: preloaded through SoundManager; sheet: its frames into the sprite-frame cache;
    // image: into the texture cache.
    void load();
    void unload();
    // A sheet's texture by the first-dot rule ("ui/SpriteSheetCommon.png"); "" for other kinds.
    std::string getTextureNameFromPlist() const;

  private:
    std::string path_;
    Kind kind_;
    LoadingType loadingType_;
};

// Preloads, per screen, the sheets, images and sound effects the screen needs, sound effects and
// synchronous images at once and textures in the background, and says when each half is done.
// Only the start-up scene has a list: the five common sheets and every sound effect, which then
// stay loaded for the whole run.
//
// One load at a time: a new load replaces the call-backs and the counter of the one before.
// A process-wide singleton, created on first use. Engine thread only.
class ResourcesManager {
  public:
    using ResourceList = std::vector<ResourcesDefine*>;  // each entry retained by its list
    using Callback = std::function<void()>;

    static ResourcesManager* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    void addResourceToScene(SceneID id, const std::string& path, ResourcesDefine::LoadingType type);
    // The working list rebuilt from the entries of a whose path no entry of b has, in a's order.
    ResourceList& getUniqueResourcesFromList(const ResourceList& a, const ResourceList& b);

    // Loads the current scene's list (SceneManager::getCurrentSceneID); a scene without one gets
    // both call-backs at once, synchronous first.
    void loadResources(const Callback& syncDone, const Callback& asyncDone);
    void loadSyncResources(const Callback& done);
    void loadAsyncResources(const Callback& done);
    void loadAsyncTexture(const std::string& path);
    void onLoadTexture2D(eng::Texture2D* texture);
    // Unloads what the shared list holds and the current scene's does not (nothing while there is
    // no shared list, as in this program).
    void unloadUnusedResources();

    // The list of a scene; null when it has none.
    const ResourceList* getResources(SceneID id) const;
    const ResourceList& getWorkingList() const { return working_; }
    int getPendingCount() const { return pending_; }

  private:
    ResourcesManager();
    ~ResourcesManager();
    void defineSceneResources();
    void clearWorkingList();

    int pending_ = 0;
    std::map<SceneID, ResourceList> lists_;
    ResourceList working_;
    Callback syncDone_;
    Callback asyncDone_;
    // Cleared when the manager goes, so textures still arriving for it do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
