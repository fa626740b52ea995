/*
 * Loads a scene's resources in two halves and reports each half. loadResources copies the scene's
 * entries into the working list, leaving out those the shared list holds; the synchronous ones are
 * loaded and dropped from it, then textures are requested for the rest. Each arriving texture
 * passes through onLoadTexture2D, which registers sheet frames and counts pending_ down to the
 * final call-back. Scene lists and the working list hold separate references to their entries, so
 * rebuilding the working list never frees a scene's entry.
 */
#include "client/resources_manager.h"

#include "client/sound_manager.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace {

ResourcesManager* s_resourcesManager = nullptr;

// The extension alone decides, dot included; a path with another extension becomes NONE, which
// load and unload pass over.
ResourcesDefine::Kind kindOf(const std::string& path) {
    const std::string extension = eng::FileUtils::getFileExtension(path);
    if (extension == ".plist") {
        return ResourcesDefine::Kind::SHEET;
    }
    if (extension == ".png" || extension == ".jpg") {
        return ResourcesDefine::Kind::IMAGE;
    }
    if (extension == ".wav" || extension == ".mp3") {
        return ResourcesDefine::Kind::SOUND;
    }
    return ResourcesDefine::Kind::NONE;
}

eng::TextureCache* textures() {
    return eng::Director::getInstance()->getTextureCache();
}

}  // namespace

// ----- ResourcesDefine -----

ResourcesDefine::ResourcesDefine(const std::string& path, LoadingType type)
    : path_(path), kind_(kindOf(path)), loadingType_(type) {}

// Loads within the call. ASYNC entries do not come through here: their textures are requested by
// loadAsyncTexture and a sheet's frames follow in onLoadTexture2D.
void ResourcesDefine::load() {
    switch (kind_) {
        case Kind::SOUND:
            SoundManager::getInstance()->preloadEffect(path_.c_str());
            break;
        case Kind::SHEET:
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path_);
            break;
        case Kind::IMAGE:
            textures()->addImage(path_);
            break;
        case Kind::NONE:
            break;
    }
}

void ResourcesDefine::unload() {
    switch (kind_) {
        case Kind::SOUND:
            SoundManager::getInstance()->unloadEffect(path_.c_str());
            break;
        case Kind::SHEET:
            // A sheet occupies two caches, so both its texture and its frames are removed;
            // dropping the texture alone would leave the frames registered.
            textures()->removeTextureForKey(getTextureNameFromPlist());
            eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(path_);
            break;
        case Kind::IMAGE:
            textures()->removeTextureForKey(path_);
            break;
        case Kind::NONE:
            break;
    }
}

std::string ResourcesDefine::getTextureNameFromPlist() const {
    if (kind_ != Kind::SHEET) {
        return {};
    }
    return eng::SpriteFrameCache::getTextureFileNameForSheet(path_);
}

// ----- ResourcesManager -----

ResourcesManager* ResourcesManager::getInstance() {
    if (s_resourcesManager == nullptr) {
        s_resourcesManager = new ResourcesManager();
    }
    return s_resourcesManager;
}

bool ResourcesManager::hasInstance() {
    return s_resourcesManager != nullptr;
}

void ResourcesManager::destroyInstance() {
    delete s_resourcesManager;
    // Cleared so that a later getInstance builds a new manager instead of returning the deleted
    // one.
    s_resourcesManager = nullptr;
}

ResourcesManager::ResourcesManager() {
    defineSceneResources();
}

ResourcesManager::~ResourcesManager() {
    *alive_ = false;
    // Gives back the working list's own references; the loop below gives back those the scene
    // lists have held since each entry was created.
    clearWorkingList();
    for (auto& [id, list] : lists_) {
        for (ResourcesDefine* entry : list) {
            entry->release();
        }
    }
}

void ResourcesManager::defineSceneResources() {
    using Type = ResourcesDefine::LoadingType;
    for (const char* sheet : {"ui/SpriteSheetCommon.plist", "ui/SpriteSheetNewLobbyScene.plist",
                              "ui/SpritesheetTLGameplayScene.plist", "plist/SpriteSheetCard2.plist",
                              "ui/SpriteSheetGameIcon.plist"}) {
        addResourceToScene(SceneID::SPLASH, sheet, Type::ASYNC);
    }
    // Sounds are listed as SYNC because the asynchronous path requests textures only and would
    // pass over them.
    for (const auto& [event, file] : SoundManager::getInstance()->getMaps()) {
        addResourceToScene(SceneID::SPLASH, file, Type::SYNC);
    }
}

void ResourcesManager::addResourceToScene(SceneID id, const std::string& path,
                                          ResourcesDefine::LoadingType type) {
    // The new entry's initial reference belongs to the list and is released in the destructor.
    // Paths are not checked for duplicates.
    lists_[id].push_back(new ResourcesDefine(path, type));
}

const ResourcesManager::ResourceList* ResourcesManager::getResources(SceneID id) const {
    const auto found = lists_.find(id);
    return found == lists_.end() ? nullptr : &found->second;
}

void ResourcesManager::clearWorkingList() {
    ResourceList old;
    // Emptied before the releases, so working_ never holds an entry already given up.
    old.swap(working_);
    for (ResourcesDefine* entry : old) {
        entry->release();
    }
}

// Entries are compared by path alone, whatever their loading type: with a = {x.png, y.png} and b =
// {y.png} the result is {x.png}. The returned reference is to working_ itself, so the next call
// overwrites it.
ResourcesManager::ResourceList& ResourcesManager::getUniqueResourcesFromList(
    const ResourceList& a, const ResourceList& b) {
    // Retain first: a may be the working list itself.
    ResourceList kept;
    for (ResourcesDefine* entry : a) {
        bool inB = false;
        for (const ResourcesDefine* other : b) {
            if (other->getPath() == entry->getPath()) {
                inB = true;
                break;
            }
        }
        if (!inB) {
            entry->retain();
            kept.push_back(entry);
        }
    }
    clearWorkingList();
    working_ = std::move(kept);
    return working_;
}

void ResourcesManager::loadResources(const Callback& syncDone, const Callback& asyncDone) {
    // Kept because textures arrive after this call has returned; onLoadTexture2D reports through
    // asyncDone_.
    syncDone_ = syncDone;
    asyncDone_ = asyncDone;
    const ResourceList* list = getResources(SceneManager::getInstance()->getCurrentSceneID());
    if (list == nullptr) {
        if (syncDone) {
            syncDone();
        }
        if (asyncDone) {
            asyncDone();
        }
        return;
    }
    const ResourceList* shared = getResources(SceneID::NONE);
    // Without a shared list nothing is filtered out and the whole scene list is taken.
    getUniqueResourcesFromList(*list, shared ? *shared : ResourceList{});
    // Has to come first: it takes the SYNC entries out of the working list, so only the others are
    // looked at for background loading.
    loadSyncResources(syncDone);
    loadAsyncResources(asyncDone);
}

void ResourcesManager::loadSyncResources(const Callback& done) {
    ResourceList remaining;
    ResourceList loaded;
    for (ResourcesDefine* entry : working_) {
        if (entry->getLoadingType() == ResourcesDefine::LoadingType::SYNC) {
            loaded.push_back(entry);
        } else {
            remaining.push_back(entry);
        }
    }
    // No reference changes hands in the count: each entry is now in exactly one of the two lists,
    // and those in loaded are released below once loaded.
    working_ = std::move(remaining);
    for (ResourcesDefine* entry : loaded) {
        entry->load();
        entry->release();
    }
    if (done) {
        done();
    }
}

// Calls done itself only when there is no texture to wait for; otherwise the end is reported
// through asyncDone_, which loadResources sets.
void ResourcesManager::loadAsyncResources(const Callback& done) {
    // Only the textures asked for are counted: an entry that loads no texture (a sound or an
    // unknown kind wrongly listed as ASYNC) would otherwise keep the load from ever finishing.
    std::vector<std::string> paths;
    for (const ResourcesDefine* entry : working_) {
        if (entry->getKind() == ResourcesDefine::Kind::SHEET) {
            paths.push_back(entry->getTextureNameFromPlist());
        } else if (entry->getKind() == ResourcesDefine::Kind::IMAGE) {
            paths.push_back(entry->getPath());
        }
    }
    // Set to the full number before the first request, so an arrival during the loop cannot bring
    // the count to zero early. The loop runs over copied paths and is unaffected if a call-back
    // rebuilds the working list.
    pending_ = static_cast<int>(paths.size());
    if (pending_ == 0) {
        if (done) {
            done();
        }
        return;
    }
    for (const std::string& path : paths) {
        loadAsyncTexture(path);
    }
}

void ResourcesManager::loadAsyncTexture(const std::string& path) {
    // Ties the request to the manager that made it. Testing s_resourcesManager alone would let a
    // texture requested by a destroyed manager count down in its successor.
    std::weak_ptr<bool> alive = alive_;
    textures()->addImageAsync(path, [alive](eng::Texture2D* texture) {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living && s_resourcesManager) {
            s_resourcesManager->onLoadTexture2D(texture);
        }
    });
}

void ResourcesManager::onLoadTexture2D(eng::Texture2D* texture) {
    // A texture that failed to load arrives as null; it registers no frames but is still counted
    // below, so the load can finish.
    if (texture) {
        const std::string& recorded = texture->getPath();
        const std::size_t slash = recorded.find_last_of('/');
        // Compares file names only, as the recorded path may carry other folders:
        // "ui/SpriteSheetCommon.png" is cut to "SpriteSheetCommon.png" and looked for within each
        // sheet's texture name.
        const std::string file = slash == std::string::npos ? recorded : recorded.substr(slash + 1);
        const ResourceList entries = working_;
        for (ResourcesDefine* entry : entries) {
            if (entry->getKind() == ResourcesDefine::Kind::SHEET &&
                entry->getTextureNameFromPlist().find(file) != std::string::npos) {
                // Passes the texture that has just arrived, so the frames are tied to it. An image
                // entry needs no such step.
                eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry->getPath(),
                                                                              texture);
            }
        }
    }
    --pending_;
    if (pending_ <= 0 && asyncDone_) {
        // Copied because the call-back may start another load, which replaces asyncDone_ while it
        // is running.
        const Callback done = asyncDone_;
        done();
    }
}

// Rebuilds the working list, in which onLoadTexture2D looks up arriving sheets, so it must not run
// while textures are still awaited. Entries stay in their scene lists and can be loaded again.
void ResourcesManager::unloadUnusedResources() {
    const ResourceList* shared = getResources(SceneID::NONE);
    if (shared == nullptr) {
        return;
    }
    const ResourceList* current = getResources(SceneManager::getInstance()->getCurrentSceneID());
    if (current == nullptr) {
        return;
    }
    for (ResourcesDefine* entry : getUniqueResourcesFromList(*shared, *current)) {
        entry->unload();
    }
}
