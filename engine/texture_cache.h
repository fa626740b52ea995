#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Image;
class Texture2D;

// The textures of the process by key, owned by the director.
//
// A file texture is keyed by the full path the asset lookup finds for its name; it may be asked
// for by that name or by the full path. Pictures made in memory are added under a key of the
// caller's choosing. A picture that cannot be found or decoded gives no texture (the image
// decoder logs why).
//
// Asynchronous loading decodes on a worker thread and hands the texture (null on failure) to the
// call-back on the engine thread, through the scheduler's posted functions, so the call-back runs
// in a later frame, never inside `addImageAsync`. Several requests for one file share a single
// decode; a file already loaded is handed over the same way.
class TextureCache {
  public:
    using Callback = std::function<void(Texture2D*)>;

    TextureCache();
    // Waits for the worker; call-backs not yet run are dropped.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, Callback callback);
    // Adds (or replaces) the texture of a decoded picture under the key; null for an empty one.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    // Blocks until every decode asked for so far has finished and its hand-over is posted to the
    // engine thread (the next frame runs the call-backs). For tests and orderly shutdown.
    void waitForAsyncLoads();

  private:
    struct Request {
        std::string key;  // full path
    };

    std::string keyFor(const std::string& path) const;
    void workerLoop();
    void deliver(const std::string& key, std::shared_ptr<Image> image);

    std::map<std::string, Texture2D*> textures_;  // retained
    // Call-backs waiting for a decode, by key (engine thread only).
    std::map<std::string, std::vector<Callback>> waiting_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> queue_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
    // Cleared when the cache goes away, so hand-overs still posted do nothing.
    std::shared_ptr<bool> alive_;
};

}  // namespace eng
