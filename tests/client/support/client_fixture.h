#pragma once

// The common ground of the client framework's tests: a temporary asset folder and writable
// folder, an in-memory key-value store, a fixed clock that frames advance, the silent audio
// engine, a fresh director with a running scene, and every client singleton torn down afterwards
// in the program's order.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/card_store.h"
#include "client/download_manager.h"
#include "client/loading_layer.h"
#include "client/my_actions_manager.h"
#include "client/native_call_back.h"
#include "client/pending_notices.h"
#include "client/resources_manager.h"
#include "client/scene_manager.h"
#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/adapter_client_server.h"
#include "core/app_globals.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/base/clock.h"
#include "engine/base/kv_store.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "engine/media/audio_engine.h"
#include "engine/media/http_client.h"
#include "engine/media/silent_audio_engine.h"
#include "engine/media/support/media_test_support.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"

namespace client_test {

// 2024-06-12 10:00:00 UTC.
inline constexpr std::int64_t kStartSeconds = 1718186400;

// Tears down every client singleton (and what they stand on) in the program's order.
inline void tearDownClient() {
    PendingNotices::clear();
    LoadingLayer::destroyInstance();
    CardStore::destroyInstance();
    UserData::destroyInstance();
    SceneManager::destroyInstance();
    BoardManager::destroyInstance();
    MessageHandler::destroyInstance();
    TextManager::destroyInstance();
    DownloadManager::destroyInstance();
    ResourcesManager::destroyInstance();
    MyActionsManager::destroyInstance();
    SoundManager::destroyInstance();
    NotificationManager::destroyInstance();
    ClientManager::destroyInstance();
    ServerManager::destroyInstance();
    AdapterClientServer::destroyInstance();
    NativeCallBack::destroyInstance();
    AdsManager::destroyInstance();
    eng::HttpClient::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::AudioEngine::end();
}

class ClientTest : public media_test::AssetFolderTest {
  protected:
    void SetUp() override {
        ::setenv("TL_AUDIO", "silent", 1);
        media_test::AssetFolderTest::SetUp();
        tearDownClient();
        eng::KeyValueStore::setInstance(eng::KeyValueStore::openInMemory());
        eng::seedSharedRandomEngine(20240612);
        s_resolution_ratio = 1.5f;
        s_enableShowAds = true;
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        scene = eng::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        tearDownClient();
        eng::Director::destroyInstance();
        eng::KeyValueStore::destroyInstance();
        s_resolution_ratio = 1.0f;
        s_enableShowAds = true;
        media_test::AssetFolderTest::TearDown();
    }

    // Frames of 1/60 s until the seconds have passed, the clock moving with them.
    void runFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            ++frames_;
            clock_.setMicroseconds(micros_ + frames_ * 1000000 / 60);
            director->step(1.0f / 60.0f);
        }
    }
    void frame() { runFor(1.0 / 60.0); }
    // Moves the clock without stepping frames.
    void advanceClock(std::int64_t seconds) {
        micros_ += seconds * 1000000;
        clock_.setMicroseconds(micros_ + frames_ * 1000000 / 60);
    }

    static eng::SilentAudioEngine* audio() {
        return dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance());
    }

    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;

  private:
    std::int64_t micros_ = kStartSeconds * 1000000;
    std::int64_t frames_ = 0;
    eng::ScopedClock clock_{kStartSeconds * 1000000};
};

}  // namespace client_test
