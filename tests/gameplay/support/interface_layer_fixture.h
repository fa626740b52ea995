#pragma once

// The ground of the interface layer's tests: the gameplay fixture with the real builders of the
// client's dialogs and the lobby's settings board installed, a test gameplay scene that answers the
// layer's calls and counts the button actions, and helpers for screen ratios, taps on widgets,
// key releases and the sounds played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/client_screens.h"
#include "client/interface_scene.h"
#include "client/sound_manager.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/ui/helper.h"
#include "engine/ui/widget.h"
#include "gameplay/gptl_scene_calls.h"
#include "gameplay/support/gameplay_fixture.h"
#include "lobby/lobby_setting_board.h"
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
    // The popups of one class attached to the scene, in order.
    template <typename Popup>
    std::vector<Popup*> popupsOf() const {
        std::vector<Popup*> found;
        for (eng::Node* child : getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) {
                found.push_back(popup);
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

// Over the client fixture, or over its embedded-host variant for the tests that need the host's
// answers.
template <typename Base>
class InterfaceLayerTestOn : public GameplayTestOn<Base> {
  protected:
    using GameplayTestOn<Base>::tap;

    void SetUp() override {
        GameplayTestOn<Base>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        s_jackpotRequire = JackpotRequire{};
        s_enableSafeArea = false;
        installClientScreens();
        // Of the lobby's boards the layer opens only the settings.
        BoardManager::setBoardBuilder(BoardID::LOBBY_SETTING_BOARD,
                                      [] { return new LobbySettingBoard(); });
        gameScene = FakeGameScene::create();
        this->scene->addChild(gameScene);
    }
    void TearDown() override {
        for (int id = 1000; id < 1100; ++id) {
            BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
        }
        SceneManager::setSceneBuilder(SceneID::SPLASH, nullptr);
        s_enableSafeArea = false;
        s_jackpotRequire = JackpotRequire{};
        GameplayTestOn<Base>::TearDown();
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

    // A widget below a node (a popup's content), by name; null when there is none.
    static eng::ui::Widget* widgetIn(eng::Node* node, const std::string& name) {
        return node ? dynamic_cast<eng::ui::Widget*>(eng::ui::Helper::seekNodeByName(node, name))
                    : nullptr;
    }
    // The text a text widget below a node shows; "<none>" when there is no such widget.
    static std::string textIn(eng::Node* node, const std::string& name) {
        eng::Node* widget = widgetIn(node, name);
        return widget ? widget_helper::getText(widget) : "<none>";
    }
    // The size of a popup's content (the "Root" of its layout).
    static eng::Size contentSizeOf(eng::Node* popup) {
        eng::Node* content = popup ? popup->getChildByName("Root") : nullptr;
        return content ? content->getContentSize() : eng::Size();
    }

    FakeGameScene* gameScene = nullptr;
};

using InterfaceLayerTest = InterfaceLayerTestOn<client_test::ClientTest>;

}  // namespace gameplay_test
