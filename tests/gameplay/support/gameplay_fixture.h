#pragma once

// The common ground of the gameplay screen's tests: the client fixture (temporary writable
// folder, in-memory store, a clock that frames advance, the silent audio engine, a running scene)
// over the shipped assets (layouts, sprite sheets, the text table), a stand-in gameplay scene
// that answers the layers' calls and counts the button actions, and the stand-ins of the seats
// and popups.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/interface_scene.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "core/app_globals.h"
#include "engine/base/file_utils.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/sprite_frame_cache.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/support/stand_ins.h"
#include "server/svr_jackpot.h"

namespace gameplay_test {

// The gameplay scene as the interface layer sees it.
class FakeGameScene : public InterfaceScene, public GPTLSceneCalls {
  public:
    static FakeGameScene* create() { return eng::createNode<FakeGameScene>(); }

    void onLoadResourcesSyncDone() override {}
    void onLoadResourcesAsyncDone() override {}
    SceneID getSceneID() override { return SceneID::TIENLEN_GAME; }

    InterfaceScene* getGameScene() override { return this; }
    int getRule() override { return rule; }
    bool isJackpot() override { return jackpot; }
    bool inRound() override { return round; }
    double getJackpotMoney() override { return jackpotMoney; }
    void onContinue() override { ++continues; }
    void onChooseBet() override { ++chooseBets; }
    void showTutorial(bool tutorial, int page) override {
        tutorials.push_back(tutorial ? page : -1);
    }
    void openRoundPopup() override { ++roundPopups; }

    // The popups attached to the scene, of one tag.
    std::vector<InterfacePopupBoard*> popupsWithTag(int tag) const {
        std::vector<InterfacePopupBoard*> found;
        for (eng::Node* child : getChildren()) {
            if (child->getTag() == tag) {
                if (auto* popup = dynamic_cast<InterfacePopupBoard*>(child)) {
                    found.push_back(popup);
                }
            }
        }
        return found;
    }

    int rule = 0;
    bool jackpot = false;
    bool round = false;
    double jackpotMoney = 0.0;
    int continues = 0;
    int chooseBets = 0;
    int roundPopups = 0;
    std::vector<int> tutorials;
};

// Over the client fixture, or over its Java-VM variant for the tests that need the host's
// answers.
template <typename Base>
class GameplayTestOn : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        const char* source = std::getenv("TL_TEST_SOURCE_DIR");
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setAssetRoot(std::string(source ? source : ".") + "/assets");
        files->setSearchPaths({""});
        files->addSearchPath("cstd");
        files->addSearchPath("data");
        for (const char* sheet :
             {"ui/SpriteSheetCommon.plist", "ui/SpritesheetTLGameplayScene.plist",
              "plist/SpriteSheetCard2.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        TextManager::getInstance()->loadData("localize.json");
        s_jackpotRequire = JackpotRequire{};
        s_enableSafeArea = false;
        clearStandIns();
        installPopupBuilders();
        gameScene = FakeGameScene::create();
        this->scene->addChild(gameScene);
    }
    void TearDown() override {
        removePopupBuilders();
        clearStandIns();
        s_enableSafeArea = false;
        s_jackpotRequire = JackpotRequire{};
        Base::TearDown();
    }

    // A frame of `width` x 640 design units (the design height is fixed), its ratio stored as
    // the application entry stores it.
    void useScreen(float frameWidth, float frameHeight) {
        eng::GLView* view = eng::GLView::create("test");
        view->setFrameSize(frameWidth, frameHeight);
        view->setDesignResolutionSize(960.0f, 640.0f, eng::ResolutionPolicy::FIXED_HEIGHT);
        this->director->setOpenGLView(view);
        s_resolution_ratio = frameWidth / frameHeight;
    }

    // A tap at a world point: began and ended there.
    void tap(const eng::Vec2& point) {
        eng::EventDispatcher* events = this->director->getEventDispatcher();
        events->dispatchTouch(eng::EventTouch::EventCode::BEGAN, point);
        events->dispatchTouch(eng::EventTouch::EventCode::ENDED, point);
    }
    // A tap on the middle of a node.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    void releaseKey(eng::KeyCode key) {
        this->director->getEventDispatcher()->dispatchKey(key, true);
        this->director->getEventDispatcher()->dispatchKey(key, false);
    }

    // How often the event's sound file has been played so far.
    static int plays(SoundEvent event) {
        const auto& files = SoundManager::getInstance()->getMaps();
        const auto found = files.find(event);
        int count = 0;
        for (const eng::AudioCall& call : Base::audio()->getCalls()) {
            if (found != files.end() && call.operation == "playEffect" &&
                call.path == found->second) {
                ++count;
            }
        }
        return count;
    }
    static int clicks() { return plays(SoundEvent::BUTTON_CLICK); }

    FakeGameScene* gameScene = nullptr;
};

using GameplayTest = GameplayTestOn<client_test::ClientTest>;

}  // namespace gameplay_test
