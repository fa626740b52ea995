/*
 * Loads pictures into a map of retained textures, either at once or through one worker thread. An
 * asynchronous request parks its call-back in `waiting_` and queues the key; the worker decodes
 * without the lock and posts the image back, and `deliver` makes the texture on the engine thread
 * and runs the call-backs. `queue_`, `busy_` and `quit_` are shared with the worker under
 * `mutex_`, while `textures_` and `waiting_` have no lock and must stay on the engine thread.
 */
#include "engine/texture_cache.h"

#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/media/image.h"
#include "engine/scheduler.h"
#include "engine/texture_2d.h"

namespace eng {

namespace {

// Keeps a reference for a posted function and gives it up however the function ends.
struct Held {
    explicit Held(Texture2D* texture);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Texture2D* texture;
};

Held::Held(Texture2D* t) : texture(t) {
    if (texture) {
        texture->retain();
    }
}

Held::~Held() {
    if (texture) {
        texture->release();
    }
}

}  // namespace

TextureCache::TextureCache() : alive_(std::make_shared<bool>(true)) {}

// The worker uses the members, so it is joined before they go; requests still queued are abandoned
// because it tests `quit_` first. Posted hand-overs carry a bare `this`, and clearing the flag
// stops them from using it.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    *alive_ = false;
    removeAllTextures();
}

// A name the lookup cannot find is its own key, which keeps keys of in-memory pictures usable.
std::string TextureCache::keyFor(const std::string& path) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    const std::string key = keyFor(path);
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    auto image = std::make_shared<Image>();
    if (!image->initWithImageFile(key)) {
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image), key);
    texture->retain();
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(std::make_shared<Image>(image), key);
    if (!texture) {
        return nullptr;
    }
    // The map's own reference, which remains after the autorelease pool gives up the creating one.
    texture->retain();
    removeTextureForKey(key);
    textures_[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    const std::string key = keyFor(path);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (Texture2D* cached = getTextureForKey(key)) {
        // Keeps the texture alive until the posted function runs, even if it leaves the cache
        // first. It is shared because a std::function must be copyable and Held is not.
        auto held = std::make_shared<Held>(cached);
        scheduler->performFunctionInEngineThread([alive = alive_, held, callback] {
            if (*alive && callback) {
                callback(held->texture);
            }
        });
        return;
    }
    auto& waiters = waiting_[key];
    waiters.push_back(std::move(callback));
    // The first waiter alone queues a decode: three requests for one file make a list of three and
    // one queue entry.
    if (waiters.size() > 1) {
        return;  // that file is already being decoded
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Request{key});
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { workerLoop(); });
        }
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // The condition is tested under the lock before sleeping, so a request queued earlier or a
        // spurious wake-up is handled correctly.
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) {
            return;
        }
        Request request = std::move(queue_.front());
        queue_.pop_front();
        // Set in the same locked section as the pop; otherwise `waitForAsyncLoads` could see an
        // empty queue and return during the decode.
        busy_ = true;
        lock.unlock();
        auto image = std::make_shared<Image>();
        if (!image->initWithImageFile(request.key)) {
            image.reset();
        }
        // Posted before `busy_` is cleared, so whoever `idle_` wakes finds the hand-over already
        // posted.
        Director::postToEngineThread(
            [this, alive = alive_, key = request.key, image = std::move(image)] {
                if (*alive) {
                    deliver(key, image);
                }
            });
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

void TextureCache::deliver(const std::string& key, std::shared_ptr<Image> image) {
    // The file may have been loaded by `addImage` during the decode; that texture then wins and
    // the decoded image is dropped.
    Texture2D* texture = getTextureForKey(key);
    if (!texture && image) {
        texture = Texture2D::createWithImage(std::move(image), key);
        texture->retain();
        textures_[key] = texture;
    }
    std::vector<Callback> callbacks;
    auto found = waiting_.find(key);
    if (found != waiting_.end()) {
        // The list is taken out before the calls, because a call-back may ask for the same key
        // again and would otherwise change the list being walked.
        callbacks = std::move(found->second);
        waiting_.erase(found);
    }
    // Keeps the texture alive through the loop should a call-back remove it from the cache.
    Held held(texture);
    for (auto& callback : callbacks) {
        if (callback) {
            callback(texture);
        }
    }
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        return found->second;
    }
    if (key.empty()) {
        return nullptr;
    }
    // The exact key is tried first, so the asset lookup is needed just on a miss.
    found = textures_.find(keyFor(key));
    return found != textures_.end() ? found->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(keyFor(key));
    }
    if (found != textures_.end()) {
        Texture2D* texture = found->second;
        textures_.erase(found);
        texture->release();
    }
}

// Searches by pointer; a texture the cache does not hold is left alone, with no release.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    // Empties the member first, so the map holds no released pointers while the loop runs.
    textures.swap(textures_);
    for (auto& [key, texture] : textures) {
        texture->release();
    }
}

}  // namespace eng
