#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Image;
class Sprite;
class Texture2D;
}  // namespace eng

// One pending request of the download manager.
class RequestHandler : public eng::Ref {
  public:
    // Takes the handler out of the manager's list (dropping the list's reference).
    virtual void finish();

    void setTarget(void* target) { target_ = target; }
    void* getTarget() const { return target_; }
    const std::string& getUrl() const { return url_; }

  protected:
    void* target_ = nullptr;  // who wants the result; null: nobody to call back
    std::string url_;
};

// A sprite waiting for a picture: filled from the texture cache, the cache file or the network,
// then stretched to the target size, then the call-back (when set and the target is not null).
class DownloadImageHandler : public RequestHandler {
  public:
    using Callback = std::function<void(eng::Sprite*, bool)>;

    ~DownloadImageHandler() override;

    // Finishes at once from the texture cache or the cache file, else joins the URL's download.
    void downloadImage(eng::Sprite* sprite, const std::string& url, const eng::Size& size);
    // The download of the URL ended: fills the sprite when it succeeded and finishes.
    void onDownloadCompleted(const std::string& url, bool ok);
    using RequestHandler::finish;
    virtual void finish(bool ok);

    // The key's cache file when it exists and decodes; false otherwise.
    static bool loadImageFromCache(const std::string& key, eng::Image& image);
    static bool saveImage(const eng::Image& image, const std::string& key, const std::string&);
    // Shows the whole texture on the sprite, not flipped (nothing when either is null).
    static void setSpriteTexture(eng::Sprite* sprite, eng::Texture2D* texture);
    // Stretches the sprite to the size (nothing for a sprite of no size).
    void setSpriteSize(const eng::Size& size);
    void setImageResponseCallback(Callback callback) { callback_ = std::move(callback); }

    eng::Sprite* getSprite() const { return sprite_; }

  private:
    // Shows the texture, or keeps a new sprite of it when there is no sprite.
    void takeTexture(eng::Texture2D* texture);

    eng::Sprite* sprite_ = nullptr;  // retained
    eng::Size size_;
    Callback callback_;
};

// Fetches raw text; no screen uses it.
class RequestDataHandler : public RequestHandler {
  public:
    using Callback = std::function<void(std::string)>;

    void requestData(const std::string& url, Callback callback);
    void onRequestDataCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void finish() override;

    const std::string& getData() const { return data_; }

  private:
    std::string data_;
    Callback callback_;
};

// Puts pictures from the web onto sprites: first from the texture cache, then from a file cache
// of its own ("DownloadFolder/<md5 of the URL>.png" in the writable folder), and only then with one
// HTTP GET per URL however many sprites wait for it. A URL is requested with every space written
// as "%20" and is keyed by the MD5 of that form. A downloaded picture stays in both caches.
//
// A process-wide singleton, created on first use. Engine thread only (the HTTP client answers on
// the engine thread).
class DownloadManager {
  public:
    using ImageCallback = DownloadImageHandler::Callback;
    static constexpr const char* kFolder = "DownloadFolder";

    static DownloadManager* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // The URL as requested (spaces as "%20") and its cache key.
    static std::string escapeUrl(const std::string& url);
    static std::string keyFor(const std::string& escapedUrl);
    // The cache file of a key, under the writable folder.
    static std::string cacheFilePath(const std::string& key);

    void downloadImage(eng::Sprite* sprite, const std::string& url,
                       const std::string& placeholderFrame, const eng::Size& size,
                       const ImageCallback& callback, void* target);
    void requestImageUrl(const std::string& url, DownloadImageHandler* handler);
    void onImageDownloadCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void finishRequestImageUrl(const std::string& url, bool ok);
    static bool saveImage(const eng::Image& image, const std::string& key, const std::string&);

    void requestData(const std::string& url, const std::function<void(std::string)>& callback);

    // Clears the target of every handler that has it, so their call-backs do not run.
    void removeHandlerForTarget(void* target);
    void removeHandler(RequestHandler* handler);
    void addHandler(RequestHandler* handler);
    bool holdsHandler(const RequestHandler* handler) const;

    std::size_t getHandlerCount() const { return handlers_.size(); }
    std::size_t getPendingUrlCount() const { return requests_.size(); }

  private:
    DownloadManager();
    ~DownloadManager();

    std::vector<RequestHandler*> handlers_;  // retained
    // The URLs with a GET in flight and their waiting handlers (retained), in first-asked order.
    std::vector<std::pair<std::string, std::vector<DownloadImageHandler*>>> requests_;
};
