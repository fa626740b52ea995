#pragma once

// The ground of the application-entry tests: the client fixture's store, clock, silent audio and
// writable folder, the repository's assets as the asset root (the entry adds "cstd" and "data"
// itself), and an empty director, as when the engine has just started.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_entry.h"
#include "client/support/client_fixture.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/transition.h"
#include "server/server_offline.h"
#include "support/repository_assets.h"

namespace app_test {

template <typename Base>
class AppTestOn : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(test_support::repositoryAssetsFolder());
        eng::Director::destroyInstance();
        this->director = eng::Director::getInstance();
        this->scene = nullptr;
    }
    void TearDown() override {
        Instance::destroyInstance();
        SceneManager::setSceneBuilder(SceneID::SPLASH, nullptr);
        SceneManager::setSceneBuilder(SceneID::LOBBY, nullptr);
        SceneManager::setGameSceneBuilder(nullptr);
        for (int id = 1000; id < 1100; ++id) {
            BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
        }
        ServerOffline::setMatchEngineProvider(nullptr);
        Base::TearDown();
    }

    // The screen of type Screen in the running scene, once no transition is under way; null
    // before.
    template <typename Screen>
    Screen* runningScreen() const {
        eng::Node* running = this->director->getRunningScene();
        if (running == nullptr || dynamic_cast<eng::TransitionScene*>(running) != nullptr) {
            return nullptr;
        }
        for (eng::Node* child : running->getChildren()) {
            if (auto* screen = dynamic_cast<Screen*>(child)) {
                return screen;
            }
        }
        return nullptr;
    }
};

using AppTest = AppTestOn<client_test::ClientTest>;

}  // namespace app_test
