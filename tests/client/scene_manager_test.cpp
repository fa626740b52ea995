// The screen base and the scene factory: building a screen from its id and argument, showing it
// at once or through the fade, the current id, the resource call-backs of a screen entering, and
// closing popups by tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/interface_popup_board.h"
#include "client/interface_scene.h"
#include "client/scene_manager.h"
#include "client/support/client_fixture.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

namespace {

using client_test::ClientTest;

// A screen that records what happens to it.
class RecordingScreen : public InterfaceScene {
  public:
    // The log belongs to the fixture and must outlive the screen, since the destructor still
    // writes to it.
    RecordingScreen(SceneID id, std::vector<std::string>* log) : id_(id), log_(log) {}
    // Logs the id as a number: the splash screen leaves "destroyed 2".
    ~RecordingScreen() override { log_->push_back("destroyed " + std::to_string(int(id_))); }

    // The base init runs even when a failure is wanted; failInit only turns the result to false
    // afterwards.
    bool init() override {
        log_->push_back("init");
        return InterfaceScene::init() && !failInit;
    }
    // "enter" and "entered" bracket the base call, so a call-back logged between them ran inside
    // the base onEnter(). The id is read before that call, to show that it was set earlier.
    void onEnter() override {
        log_->push_back("enter");
        enteredWithId = SceneManager::getInstance()->getCurrentSceneID();
        InterfaceScene::onEnter();
        log_->push_back("entered");
    }
    void onLoadResourcesSyncDone() override { log_->push_back("sync"); }
    void onLoadResourcesAsyncDone() override { log_->push_back("async"); }
    SceneID getSceneID() override { return id_; }

    bool failInit = false;
    SceneID enteredWithId = SceneID::NONE;

  private:
    SceneID id_;
    std::vector<std::string>* log_;
};

// A popup with a content node of 200 x 100.
class PlainPopup : public InterfacePopupBoard {
  public:
    // Uses the content member of the base class, which a popup has to fill with its own node.
    bool init() override {
        if (!InterfacePopupBoard::init()) {
            return false;
        }
        content = eng::Node::create();
        content->setContentSize(eng::Size(200, 100));
        addChild(content, 100);
        return true;
    }
};

class SceneManagerTest : public ClientTest {
  protected:
    // Replaces the director with a new one and fetches the pointer again, as the old one no longer
    // points to a live object. Then it installs recording builders for the splash, the lobby and
    // the game.
    void SetUp() override {
        ClientTest::SetUp();
        // The program's first scene comes from an empty director.
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        install(SceneID::SPLASH);
        install(SceneID::LOBBY);
        SceneManager::setGameSceneBuilder([this](int city, int table, int rule, double bet,
                                                 float bonus, float unused, bool jackpot) {
            // All seven arguments become doubles in call order, the flag as 1.0 or 0.0, so one
            // vector comparison covers them.
            gameArguments = {double(city), double(table), double(rule),       bet,
                             bonus,        unused,        jackpot ? 1.0 : 0.0};
            return wrap(SceneID::TIENLEN_GAME);
        });
    }
    // The builders capture this fixture, so they must be taken out before it is destroyed.
    void TearDown() override {
        SceneManager::setSceneBuilder(SceneID::SPLASH, nullptr);
        SceneManager::setSceneBuilder(SceneID::LOBBY, nullptr);
        SceneManager::setGameSceneBuilder(nullptr);
        ClientTest::TearDown();
    }

    void install(SceneID id) {
        SceneManager::setSceneBuilder(id, [this, id] { return wrap(id); });
    }
    // Builds a screen the way a builder should: null when init() fails, otherwise an engine scene
    // that holds the screen as its child. A failed screen is deleted here and lastScreen keeps its
    // former value.
    eng::Scene* wrap(SceneID id) {
        auto* screen = new RecordingScreen(id, &log);
        screen->failInit = failNextInit;
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        lastScreen = screen;
        eng::Scene* engineScene = eng::Scene::create();
        engineScene->addChild(screen);
        return engineScene;
    }

    std::vector<std::string> log;
    std::vector<double> gameArguments;
    // Not a reference: it may be read only while the scene that holds the screen lives.
    RecordingScreen* lastScreen = nullptr;
    // Stays set until the test clears it, so every screen built meanwhile fails.
    bool failNextInit = false;
};

TEST_F(SceneManagerTest, TheFirstSceneRunsAtOnceAndLaterOnesFadeInForFourTenthsOfASecond) {
    SceneManager* manager = SceneManager::getInstance();
    EXPECT_EQ(manager->getCurrentSceneID(), SceneID::NONE);

    manager->openScene(SceneID::SPLASH, eng::Value());
    EXPECT_EQ(manager->getCurrentSceneID(), SceneID::SPLASH);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(director->getRunningScene()), nullptr);
    // The screen entered at once; the start-up list's sounds loaded during its onEnter, its
    // sheets arrive later (none exists here, and a missing one still counts).
    EXPECT_EQ(log, (std::vector<std::string>{"init", "enter", "sync", "entered"}));
    director->getTextureCache()->waitForAsyncLoads();
    // One frame hands over the loads the worker has finished, and the last of them triggers
    // "async".
    runFor(1.0 / 60.0);
    EXPECT_EQ(log.back(), "async");
    log.clear();

    // Kept aside because opening the lobby moves lastScreen on to the new screen.
    RecordingScreen* splash = lastScreen;
    manager->openScene(SceneID::LOBBY, eng::Value());
    EXPECT_EQ(manager->getCurrentSceneID(), SceneID::LOBBY);
    // The new scene becomes the running one only with the next frame.
    runFor(1.0 / 60.0);
    auto* fade = dynamic_cast<eng::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), SceneManager::kFadeSeconds);
    EXPECT_EQ(lastScreen->enteredWithId, SceneID::LOBBY);  // the id is set before it enters
    // The lobby has no list: both call-backs ran inside its onEnter, the synchronous one first.
    EXPECT_EQ(log, (std::vector<std::string>{"init", "enter", "sync", "async", "entered"}));
    EXPECT_TRUE(splash->isRunning());  // the old one lives during the fade
    // Longer than the fade of 0.4 s, so the lobby now runs without the transition and the splash
    // has been let go.
    runFor(0.5);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(log.back(), "destroyed 2");  // and dies after it
}

TEST_F(SceneManagerTest, OpeningTheLobbyFromTheLobbyBuildsASecondOneAndFadesToIt) {
    SceneManager* manager = SceneManager::getInstance();
    manager->openScene(SceneID::LOBBY, eng::Value());
    RecordingScreen* first = lastScreen;
    manager->openScene(SceneID::LOBBY, eng::Value());
    // The first lobby is still running here, so its address cannot have been reused and different
    // pointers mean different screens.
    EXPECT_NE(lastScreen, first);
    runFor(1.0 / 60.0);
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(director->getRunningScene()), nullptr);
}

TEST_F(SceneManagerTest, NoneUnknownUnbuiltAndFailingScreensChangeNothing) {
    SceneManager* manager = SceneManager::getInstance();
    manager->openScene(SceneID::SPLASH, eng::Value());
    eng::Node* running = director->getRunningScene();

    // Four ways to get no scene follow: the NONE id, an id outside the known ones, a known id
    // without a builder, and a builder whose screen fails in init().
    manager->openScene(SceneID::NONE, eng::Value());
    manager->openScene(static_cast<SceneID>(5), eng::Value());
    SceneManager::setSceneBuilder(SceneID::LOBBY, nullptr);
    manager->openScene(SceneID::LOBBY, eng::Value());
    install(SceneID::LOBBY);
    failNextInit = true;
    manager->openScene(SceneID::LOBBY, eng::Value());
    // Time enough for a wrongly started transition to become the running scene.
    runFor(0.1);

    EXPECT_EQ(manager->getCurrentSceneID(), SceneID::SPLASH);
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_EQ(manager->getScene(SceneID::NONE, eng::Value()),
              std::make_pair(SceneID::NONE, static_cast<eng::Scene*>(nullptr)));
    failNextInit = false;
    // getScene() only builds: the pair carries the id and the scene, and the current id is left
    // alone.
    const auto built = manager->getScene(SceneID::LOBBY, eng::Value());
    EXPECT_EQ(built.first, SceneID::LOBBY);
    EXPECT_NE(built.second, nullptr);
    EXPECT_EQ(manager->getCurrentSceneID(), SceneID::SPLASH);  // built, not shown
}

TEST_F(SceneManagerTest, TheGameSceneReadsItsIntKeyedArgumentAndPassesZeroForTheSecondFloat) {
    eng::ValueMapIntKey map;
    map[GAME_SCENE_CITY] = eng::Value(4);
    map[GAME_SCENE_TABLE] = eng::Value(3);
    map[GAME_SCENE_BET] = eng::Value(25000.0);
    map[GAME_SCENE_BONUS] = eng::Value(0.25f);
    map[4] = eng::Value(99.0f);  // not read
    map[GAME_SCENE_RULE] = eng::Value(2);
    map[GAME_SCENE_JACKPOT] = eng::Value(true);
    SceneManager::getInstance()->openScene(SceneID::TIENLEN_GAME, eng::Value(map));
    // In order: city, table, rule, bet, bonus, the second float, jackpot. The 99 under key 4
    // appears nowhere, and 0.25 converts from float to double exactly, so plain equality works.
    EXPECT_EQ(gameArguments, (std::vector<double>{4, 3, 2, 25000.0, 0.25, 0.0, 1.0}));
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::TIENLEN_GAME);

    // An empty map, or no map at all, reads as zeros and false.
    SceneManager::getInstance()->createNewScene(SceneID::TIENLEN_GAME,
                                                eng::Value(eng::ValueMapIntKey{}));
    // The zeros replace the values recorded above, which shows that the builder did run for the
    // empty map.
    EXPECT_EQ(gameArguments, (std::vector<double>{0, 0, 0, 0, 0, 0, 0}));
    SceneManager::getInstance()->createNewScene(SceneID::TIENLEN_GAME, eng::Value());
    EXPECT_EQ(gameArguments, (std::vector<double>{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SceneManagerTest, RemovePopupClosesOnlyAPopupChildOfThatTagAtOnce) {
    SceneManager::getInstance()->openScene(SceneID::LOBBY, eng::Value());
    RecordingScreen* screen = lastScreen;
    // Two children with different tags: a real popup, and a plain node that merely carries a
    // popup's tag.
    auto* popup = eng::createNode<PlainPopup>();
    popup->setTag(LOBBY_SETTING_BOARD);
    popup->attach(screen, 300);
    eng::Node* plain = eng::Node::create();
    plain->setTag(NOTIFY_POPUP);
    screen->addChild(plain);

    screen->removePopup(NOTIFY_POPUP);   // not a popup
    screen->removePopup(MAILBOX_POPUP);  // no such child
    EXPECT_EQ(plain->getParent(), screen);
    EXPECT_EQ(popup->getParent(), screen);

    // Without this reference the popup could be gone before its parent and state are read.
    popup->retain();
    // No frame runs before the checks, so the popup must be removed within this call.
    screen->removePopup(LOBBY_SETTING_BOARD);
    EXPECT_EQ(popup->getParent(), nullptr);  // no closing animation
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
    popup->release();
}

}  // namespace
