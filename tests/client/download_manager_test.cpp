// Image downloads against a loopback HTTP server: one GET per URL however many sprites wait, the
// space escape and the MD5 key, the texture cache and the file cache, out-of-order answers,
// failures and broken cache files, the stretch to the target size and cleared targets.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/download_manager.h"
#include "client/support/client_fixture.h"
#include "engine/base/file_utils.h"
#include "engine/media/digest.h"
#include "engine/media/support/loopback_http_server.h"
#include "engine/media/support/media_test_support.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace {

using client_test::ClientTest;
using media_test::LoopbackHttpServer;

// Sends image downloads to an HTTP server inside the test, which can hold an answer back so that
// the test decides when it arrives. The manager looks in the texture cache, then in its cache
// file, then asks the network. Cached pictures are delivered before downloadImage returns, while
// network answers come in later frames, so tests run frames until a condition holds. Routes and
// holds are set before the download, and a held answer is released once its request has arrived.
// Finished call-backs add to done, whose order is the order of delivery.
class DownloadManagerTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        // A server that could not start fails the test here, before its body runs.
        ASSERT_TRUE(server.ok());
    }

    // Frames until the condition holds; the bound only ends a test that would hang.
    bool frameUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            frame();
            // Leaves time to the threads that carry the request and its answer; without the pause
            // this loop would spin through frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A retained empty sprite, released with the test.
    eng::Sprite* sprite() {
        eng::Sprite* made = eng::Sprite::create();
        // A created sprite is autoreleased and these have no parent, so without the retain it
        // would be gone after the first frames while a download still fills it.
        made->retain();
        sprites_.push_back(made);
        return made;
    }
    void TearDown() override {
        // The manager goes first, while the sprites that unfinished downloads may point to are
        // still held.
        DownloadManager::destroyInstance();
        for (eng::Sprite* made : sprites_) {
            made->release();
        }
        ClientTest::TearDown();
    }
    // Downloads with a call-back that records "<label> ok|failed".
    void download(eng::Sprite* target, const std::string& url, const std::string& label,
                  const eng::Size& size = eng::Size(50, 50), const std::string& placeholder = "") {
        // The fixture passes itself as the last argument, the target under which
        // removeHandlerForTarget() later finds these call-backs.
        DownloadManager::getInstance()->downloadImage(
            target, url, placeholder, size,
            [this, label](eng::Sprite*, bool ok) {
                done.push_back(label + (ok ? " ok" : " failed"));
            },
            this);
    }
    // Expects the URL in its escaped form, because the file is named after the MD5 of that form. A
    // URL with a plain space would give a different path.
    static std::string cacheFile(const std::string& url) {
        return DownloadManager::cacheFilePath(eng::md5Hex(url));
    }
    static bool fileExists(const std::string& path) {
        return eng::FileUtils::getInstance()->isFileExist(path);
    }

    LoopbackHttpServer server;
    std::vector<std::string> done;

  private:
    std::vector<eng::Sprite*> sprites_;
};

TEST_F(DownloadManagerTest, SpritesWaitingForOneUrlShareOneEscapedGetAndAreFilledInOrder) {
    // The route carries the escaped path, since that is what the server sees in the request.
    server.route("/my%20avatar.png", {200, media_test::pngBytes(20, 10)});
    // Held so that the answer cannot arrive until both sprites are waiting for it.
    server.hold("/my%20avatar.png");
    eng::Sprite* first = sprite();
    eng::Sprite* second = sprite();
    const std::string url = server.url("/my avatar.png");
    download(first, url, "first", eng::Size(40, 40));
    download(second, url, "second", eng::Size(10, 30));
    // Two sprites wait, but they count as one pending URL, which is what keeps the server at a
    // single request.
    EXPECT_EQ(DownloadManager::getInstance()->getPendingUrlCount(), 1u);
    ASSERT_TRUE(server.waitForRequests(1));
    server.release("/my%20avatar.png");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 2; }));
    EXPECT_EQ(done, (std::vector<std::string>{"first ok", "second ok"}));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/my%20avatar.png"});
    // Each is stretched to its own size.
    EXPECT_EQ(first->getContentSize(), eng::Size(20, 10));
    // The size stays that of the picture, 20 by 10, and the scale does the stretching: 40 / 20 = 2
    // and 40 / 10 = 4 here, 10 / 20 = 0.5 and 30 / 10 = 3 for the second. The proportions are not
    // kept.
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 4.0f);
    EXPECT_FLOAT_EQ(second->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(second->getScaleY(), 3.0f);
    EXPECT_FALSE(first->isFlippedY());
    // The picture is cached under the MD5 of the escaped URL, in memory and on file.
    const std::string key = eng::md5Hex(server.url("/my%20avatar.png"));
    EXPECT_EQ(DownloadManager::keyFor(DownloadManager::escapeUrl(url)), key);
    EXPECT_NE(director->getTextureCache()->getTextureForKey(key), nullptr);
    EXPECT_TRUE(fileExists(cacheFile(server.url("/my%20avatar.png"))));
    // Handlers are dropped once they have been served, and the URL is no longer pending, so a
    // later request starts afresh.
    EXPECT_EQ(DownloadManager::getInstance()->getHandlerCount(), 0u);
    EXPECT_EQ(DownloadManager::getInstance()->getPendingUrlCount(), 0u);
}

TEST_F(DownloadManagerTest, ALaterRequestIsServedFromTheCachesWithoutTheNetwork) {
    server.route("/a.png", {200, media_test::pngBytes(8, 8)});
    download(sprite(), server.url("/a.png"), "download");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 1; }));

    // From the texture cache: finished before downloadImage returns.
    eng::Sprite* again = sprite();
    download(again, server.url("/a.png"), "memory", eng::Size(16, 4));
    // No frame has run since the call, so the entry can only have been added inside it.
    EXPECT_EQ(done.back(), "memory ok");
    EXPECT_FLOAT_EQ(again->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(again->getScaleY(), 0.5f);

    // After a restart: from the cache file, also at once.
    DownloadManager::destroyInstance();
    // The texture has to go as well as the manager: the texture cache is asked first and would
    // answer before the file is looked at.
    director->getTextureCache()->removeTextureForKey(eng::md5Hex(server.url("/a.png")));
    download(sprite(), server.url("/a.png"), "file");
    EXPECT_EQ(done.back(), "file ok");
    // One request for all three downloads: the second and the third stayed off the network.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(DownloadManagerTest, AnswersArrivingOutOfOrderReachOnlyTheirOwnUrlsSprites) {
    server.route("/slow.png", {200, media_test::pngBytes(30, 30)});
    server.route("/fast.png", {200, media_test::pngBytes(6, 6)});
    // The first request is held, so the one asked later is answered first.
    server.hold("/slow.png");
    eng::Sprite* slow = sprite();
    eng::Sprite* fast = sprite();
    download(slow, server.url("/slow.png"), "slow");
    download(fast, server.url("/fast.png"), "fast");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(done, std::vector<std::string>{"fast ok"});
    EXPECT_EQ(fast->getContentSize(), eng::Size(6, 6));
    // Still without a picture: the answer for the other URL has not touched it.
    EXPECT_EQ(slow->getContentSize(), eng::Size(0, 0));
    server.release("/slow.png");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 2; }));
    EXPECT_EQ(slow->getContentSize(), eng::Size(30, 30));
}

TEST_F(DownloadManagerTest, AFailedDownloadKeepsThePlaceholderFittedCachesNothingAndIsAskedAgain) {
    // One frame of 25 by 10 cut from a sheet of 32 by 32. It must be in the frame cache before the
    // download, as the placeholder is named by its frame.
    const std::string frames =
        "{\"frames\": {\"ui/ImageGameIcon/ic_default.png\": {\"rect\": [0, 0, 25, 10]}}}";
    writeAsset("ui/SpriteSheetGameIcon.png", media_test::pngBytes(32, 32));
    writeAsset("ui/SpriteSheetGameIcon.plist", frames);
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "ui/SpriteSheetGameIcon.plist"));
    // Two ways to fail: an error status, and a status of 200 whose body is no picture. Both must
    // end alike.
    server.route("/missing.png", {404, "not here"});
    server.route("/text.png", {200, "this is no picture"});
    const struct { const char* path; } table[] = {{"/missing.png"}, {"/text.png"}};
    for (const auto& row : table) {
        // Cleared in each round so that the waits for one and for two entries count this URL
        // alone.
        done.clear();
        eng::Sprite* icon = sprite();
        download(icon, server.url(row.path), row.path, eng::Size(50, 20),
                 "ui/ImageGameIcon/ic_default.png");
        EXPECT_EQ(icon->getContentSize(), eng::Size(25, 10));  // the placeholder, at once
        ASSERT_TRUE(frameUntil([this] { return done.size() == 1; }));
        EXPECT_EQ(done.back(), std::string(row.path) + " failed");
        // The placeholder is stretched like a picture would be: 50 / 25 = 2 and 20 / 10 = 2.
        EXPECT_FLOAT_EQ(icon->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(icon->getScaleY(), 2.0f);
        EXPECT_FALSE(fileExists(cacheFile(server.url(row.path))));
        download(sprite(), server.url(row.path), "again");
        ASSERT_TRUE(frameUntil([this] { return done.size() == 2; }));
        // Two requests for the same path show that a failure is not remembered.
        EXPECT_EQ(server.requests(row.path), 2);
    }
    // Without a placeholder a sprite of no size is left unscaled.
    done.clear();
    eng::Sprite* bare = sprite();
    download(bare, server.url("/missing.png"), "bare");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 1; }));
    // With a width of 0 the scale would be 50 / 0, so it has to stay at 1.
    EXPECT_FLOAT_EQ(bare->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(bare->getScaleY(), 1.0f);
}

TEST_F(DownloadManagerTest, ACacheFileThatDoesNotDecodeIsDownloadedAgainAndReplaced) {
    server.route("/b.png", {200, media_test::pngBytes(9, 9)});
    DownloadManager::getInstance();  // makes the folder
    const std::string file = cacheFile(server.url("/b.png"));
    // Planted at the path the manager will look at, with content that does not decode as a
    // picture.
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("broken", file));
    eng::Sprite* target = sprite();
    download(target, server.url("/b.png"), "b");
    ASSERT_TRUE(frameUntil([this] { return done.size() == 1; }));
    EXPECT_EQ(done.back(), "b ok");
    // The request shows that the broken file was turned down; the width of 9 read back below shows
    // that the download was written over it.
    EXPECT_EQ(server.requests(), 1);
    eng::Image image;
    EXPECT_TRUE(image.initWithImageFile(file));
    EXPECT_EQ(image.getWidth(), 9);
}

TEST_F(DownloadManagerTest, AClearedTargetStillFillsAndScalesItsSpriteButIsNotCalledBack) {
    server.route("/c.png", {200, media_test::pngBytes(10, 10)});
    // Held so that the call-back is still waiting when it is removed.
    server.hold("/c.png");
    eng::Sprite* target = sprite();
    download(target, server.url("/c.png"), "c", eng::Size(30, 30));
    DownloadManager::getInstance()->removeHandlerForTarget(this);
    ASSERT_TRUE(server.waitForRequests(1));
    server.release("/c.png");
    // The call-back is gone, so done cannot tell when the picture has arrived; the sprite's own
    // size does.
    ASSERT_TRUE(frameUntil([target] { return target->getContentSize().width > 0; }));
    EXPECT_FLOAT_EQ(target->getScaleX(), 3.0f);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(DownloadManager::getInstance()->getHandlerCount(), 0u);

    // Without a sprite the handler makes one of the picture and hands it to the call-back.
    eng::Sprite* made = nullptr;
    // The picture is in the texture cache by now, so the call-back runs before this call returns
    // and may write to the local variable. It scales to 5 / 10 = 0.5.
    DownloadManager::getInstance()->downloadImage(
        nullptr, server.url("/c.png"), "", eng::Size(5, 5),
        [&made](eng::Sprite* picture, bool ok) { made = ok ? picture : nullptr; }, this);
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->getScaleX(), 0.5f);
}

TEST_F(DownloadManagerTest, ResponsesForAManagerThatIsGoneAreDropped) {
    server.route("/d.png", {200, media_test::pngBytes(4, 4)});
    server.hold("/d.png");
    download(sprite(), server.url("/d.png"), "d");
    // The request must have reached the server before the manager is destroyed, or there would be
    // no late answer to drop.
    ASSERT_TRUE(server.waitForRequests(1));
    DownloadManager::destroyInstance();
    server.release("/d.png");
    // A new manager's download, asked after the old answer was released, comes after it.
    server.route("/e.png", {200, media_test::pngBytes(4, 4)});
    download(sprite(), server.url("/e.png"), "e");
    // Waits for any entry and not for a certain one, so a wrongly delivered "d" would end the wait
    // and fail the comparison below.
    ASSERT_TRUE(frameUntil([this] { return !done.empty(); }));
    EXPECT_EQ(done, std::vector<std::string>{"e ok"});
}

}  // namespace
