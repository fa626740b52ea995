/*
 * Fetches images and raw data over HTTP and hands them to sprites and callbacks. An image is
 * looked for in the texture cache, then as a file on disk, then on the network, under one key made
 * from its URL. Each request is a reference-counted handler that the manager's list keeps until
 * finish() removes it; a handler waiting for an image holds a second reference through requests_.
 * Replies go through the static manager pointer, so one that arrives after the manager is
 * destroyed does nothing.
 */
#include "client/download_manager.h"

#include <algorithm>
#include <memory>

#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/media/digest.h"
#include "engine/media/http_client.h"
#include "engine/media/image.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace {

DownloadManager* s_downloadManager = nullptr;

eng::TextureCache* textures() {
    return eng::Director::getInstance()->getTextureCache();
}

}  // namespace

// ----- RequestHandler -----

void RequestHandler::finish() {
    // Without this test getInstance() would create a new manager just to remove a handler from it.
    if (DownloadManager::hasInstance()) {
        DownloadManager::getInstance()->removeHandler(this);
    }
}

// ----- DownloadImageHandler -----

DownloadImageHandler::~DownloadImageHandler() {
    eng::safeRelease(sprite_);
}

void DownloadImageHandler::downloadImage(eng::Sprite* sprite, const std::string& url,
                                         const eng::Size& size) {
    if (sprite) {
        // Retained before the old sprite is released, so passing the same sprite again cannot
        // destroy it in between.
        sprite->retain();
    }
    eng::safeRelease(sprite_);
    sprite_ = sprite;
    size_ = size;
    // The URL is escaped before the key is made, so the texture cache, the disk file and the
    // pending requests agree on one spelling.
    url_ = DownloadManager::escapeUrl(url);
    const std::string key = DownloadManager::keyFor(url_);
    // On a hit here or on disk, the callback runs before downloadImage() returns.
    if (eng::Texture2D* cached = textures()->getTextureForKey(key)) {
        takeTexture(cached);
        finish(true);
        return;
    }
    eng::Image image;
    if (loadImageFromCache(key, image)) {
        // Adding the decoded file under the same key lets the next request stop at the texture
        // cache. A file that is absent or cannot be decoded falls through to the network.
        if (eng::Texture2D* texture = textures()->addImage(image, key)) {
            takeTexture(texture);
            finish(true);
            return;
        }
    }
    DownloadManager::getInstance()->requestImageUrl(url_, this);
}

void DownloadImageHandler::onDownloadCompleted(const std::string& url, bool ok) {
    // The texture itself is not passed along: the manager has stored it under the key of this URL,
    // and each waiting handler looks it up there.
    eng::Texture2D* texture =
        ok ? textures()->getTextureForKey(DownloadManager::keyFor(url)) : nullptr;
    if (texture) {
        takeTexture(texture);
        finish(true);
    } else {
        finish(false);
    }
}

void DownloadImageHandler::takeTexture(eng::Texture2D* texture) {
    if (sprite_) {
        setSpriteTexture(sprite_, texture);
        return;
    }
    // With no sprite given, the handler makes one and owns a reference until it is destroyed. A
    // callback that wants to keep the sprite must retain it or add it to a parent.
    sprite_ = eng::Sprite::createWithTexture(texture);
    if (sprite_) {
        sprite_->retain();
    }
}

void DownloadImageHandler::finish(bool ok) {
    retain();  // the manager's list may hold the last reference
    // The size is applied on failure as well, so a placeholder is scaled to the requested size
    // too.
    setSpriteSize(size_);
    // A null target silences the callback; removeHandlerForTarget() relies on this.
    if (callback_ && target_ != nullptr) {
        callback_(sprite_, ok);
    }
    RequestHandler::finish();
    release();
}

void DownloadImageHandler::setSpriteSize(const eng::Size& size) {
    if (sprite_ == nullptr) {
        return;
    }
    // Width and height are scaled separately, so proportions may change: a 200 by 100 sprite asked
    // to be 50 by 50 gets scales 0.25 and 0.5. A zero side is skipped to avoid dividing by it.
    const eng::Size content = sprite_->getContentSize();
    if (content.width != 0.0f && content.height != 0.0f) {
        sprite_->setScaleX(size.width / content.width);
        sprite_->setScaleY(size.height / content.height);
    }
}

void DownloadImageHandler::setSpriteTexture(eng::Sprite* sprite, eng::Texture2D* texture) {
    if (sprite == nullptr || texture == nullptr) {
        return;
    }
    const eng::Size whole = texture->getContentSize();
    // The frame spans the whole texture, replacing the smaller rectangle a placeholder frame may
    // have had.
    sprite->setSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, whole.width, whole.height)));
    sprite->setFlippedY(false);
}

bool DownloadImageHandler::loadImageFromCache(const std::string& key, eng::Image& image) {
    const std::string path = DownloadManager::cacheFilePath(key);
    if (path.empty() || !eng::FileUtils::getInstance()->isFileExist(path)) {
        return false;
    }
    return image.initWithImageFile(path);
}

bool DownloadImageHandler::saveImage(const eng::Image& image, const std::string& key,
                                     const std::string& unused) {
    return DownloadManager::saveImage(image, key, unused);
}

// ----- RequestDataHandler -----

void RequestDataHandler::requestData(const std::string& url, Callback callback) {
    url_ = url;
    callback_ = std::move(callback);
    // The manager's list keeps the handler until it finishes; an answer for a handler that is
    // no longer listed (the manager went away) is dropped.
    eng::HttpClient::getInstance()->get(
        url, "", [this](eng::HttpClient* client, eng::HttpResponse* response) {
            // The handler's address is only compared with the list before anything in it is
            // touched.
            if (s_downloadManager && s_downloadManager->holdsHandler(this)) {
                onRequestDataCompleted(client, response);
            }
        });
}

void RequestDataHandler::onRequestDataCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (response && response->isSucceed()) {
        data_ = response->getResponseData();
    }
    // Runs after a failed reply too, so the handler still leaves the list; data_ is then
    // unchanged.
    finish();
}

void RequestDataHandler::finish() {
    // Leaving the list below may drop the last reference, so the handler holds itself until the
    // end.
    retain();
    if (callback_ && target_ != nullptr) {
        callback_(data_);
    }
    RequestHandler::finish();
    release();
}

// ----- DownloadManager -----

DownloadManager* DownloadManager::getInstance() {
    if (s_downloadManager == nullptr) {
        s_downloadManager = new DownloadManager();
    }
    return s_downloadManager;
}

bool DownloadManager::hasInstance() {
    return s_downloadManager != nullptr;
}

void DownloadManager::destroyInstance() {
    DownloadManager* manager = s_downloadManager;
    // Cleared before the delete, so code that runs during destruction finds no manager.
    s_downloadManager = nullptr;
    delete manager;
}

DownloadManager::DownloadManager() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    if (!writable.empty()) {
        // Files are later saved into this folder. Without a writable path the disk cache is simply
        // not used.
        files->createDirectory(writable + kFolder);
    }
}

DownloadManager::~DownloadManager() {
    std::vector<RequestHandler*> handlers;
    // Both lists are moved to locals first, so releasing a handler cannot disturb a list being
    // walked. Waiting handlers are released without being told of a result.
    handlers.swap(handlers_);
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& [url, waiting] : requests) {
        for (DownloadImageHandler* handler : waiting) {
            handler->release();
        }
    }
    for (RequestHandler* handler : handlers) {
        handler->release();
    }
}

std::string DownloadManager::escapeUrl(const std::string& url) {
    std::string escaped;
    escaped.reserve(url.size());
    for (char c : url) {
        // Only spaces are replaced: "a b.png" becomes "a%20b.png". A "%" is copied as it is, so
        // escaping an escaped URL changes nothing.
        if (c == ' ') {
            escaped += "%20";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string DownloadManager::keyFor(const std::string& escapedUrl) {
    // The digest is plain hexadecimal, so it can serve as a file name whatever characters the URL
    // contains. Pass the escaped URL, or the key will not match.
    return eng::md5Hex(escapedUrl);
}

std::string DownloadManager::cacheFilePath(const std::string& key) {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    if (writable.empty()) {
        return {};
    }
    // The suffix is ".png" whatever the URL's own ending.
    return writable + kFolder + "/" + key + ".png";
}

void DownloadManager::addHandler(RequestHandler* handler) {
    handler->retain();
    handlers_.push_back(handler);
}

bool DownloadManager::holdsHandler(const RequestHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void DownloadManager::removeHandler(RequestHandler* handler) {
    eng::eraseAndRelease(handlers_, [handler](RequestHandler* kept) { return kept == handler; });
}

// Meant for a target that is going away. The handler stays listed and its download continues,
// still updating the sprite and the caches; only the callback is dropped.
void DownloadManager::removeHandlerForTarget(void* target) {
    for (RequestHandler* handler : handlers_) {
        if (handler->getTarget() == target) {
            handler->setTarget(nullptr);
        }
    }
}

void DownloadManager::downloadImage(eng::Sprite* sprite, const std::string& url,
                                    const std::string& placeholderFrame, const eng::Size& size,
                                    const ImageCallback& callback, void* target) {
    if (sprite && !placeholderFrame.empty()) {
        if (eng::SpriteFrame* frame =
                eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(placeholderFrame)) {
            sprite->setSpriteFrame(frame);
        }
    }
    auto* handler = new DownloadImageHandler();
    // The callback and target are set, and the handler listed, before the download starts, because
    // a cached image finishes the handler within that call. It may be destroyed by the time the
    // call returns, so it must not be used afterwards.
    handler->setImageResponseCallback(callback);
    handler->setTarget(target);
    addHandler(handler);
    handler->release();  // the list holds it now
    handler->downloadImage(sprite, url, size);
}

void DownloadManager::requestImageUrl(const std::string& url, DownloadImageHandler* handler) {
    // Handlers that want the same URL share one transfer: three sprites asking for it at once
    // cause one GET and one entry with three handlers. Each is retained until the answer is handed
    // out.
    for (auto& [pending, waiting] : requests_) {
        if (pending == url) {
            handler->retain();
            waiting.push_back(handler);
            return;
        }
    }
    handler->retain();
    // The entry is recorded before the request starts, since a reply whose URL is not found here
    // is ignored. The key travels as the request's tag and comes back with the response.
    requests_.emplace_back(url, std::vector<DownloadImageHandler*>{handler});
    eng::HttpClient::getInstance()->get(
        url, keyFor(url), [](eng::HttpClient* client, eng::HttpResponse* response) {
            if (s_downloadManager) {
                s_downloadManager->onImageDownloadCompleted(client, response);
            }
        });
}

void DownloadManager::onImageDownloadCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (response == nullptr || response->getHttpRequest() == nullptr) {
        return;
    }
    const std::string url = response->getHttpRequest()->getUrl();
    const std::string key = response->getHttpRequest()->getTag();
    bool ok = false;
    if (response->isSucceed()) {
        eng::Image image;
        // A successful reply whose body is not a readable image still counts as a failure.
        if (image.initWithImageData(response->getResponseData())) {
            // The result of saving is not used: the image is shown even when it cannot be written
            // to disk, and only the texture decides ok.
            saveImage(image, key, "");
            ok = textures()->addImage(image, key) != nullptr;
        }
    }
    finishRequestImageUrl(url, ok);
}

void DownloadManager::finishRequestImageUrl(const std::string& url, bool ok) {
    const auto found = std::find_if(requests_.begin(), requests_.end(),
                                    [&url](const auto& entry) { return entry.first == url; });
    // This can happen when a reply to a destroyed manager's request reaches a newer one.
    if (found == requests_.end()) {
        return;
    }
    // Taken out first: a handler's call-back may ask for the same URL again.
    std::vector<DownloadImageHandler*> waiting = std::move(found->second);
    requests_.erase(found);
    for (DownloadImageHandler* handler : waiting) {
        handler->onDownloadCompleted(url, ok);
        // Gives back the reference taken in requestImageUrl(); the list's own went when the
        // handler finished.
        handler->release();
    }
}

bool DownloadManager::saveImage(const eng::Image& image, const std::string& key,
                                const std::string&) {
    const std::string path = cacheFilePath(key);
    return !path.empty() && image.saveToFile(path);
}

void DownloadManager::requestData(const std::string& url,
                                  const std::function<void(std::string)>& callback) {
    auto* handler = new RequestDataHandler();
    // Listed before the request goes out, because the reply is dropped for a handler that is not
    // in the list. Neither the texture cache nor the disk is consulted for data.
    addHandler(handler);
    handler->release();
    handler->requestData(url, callback);
}
