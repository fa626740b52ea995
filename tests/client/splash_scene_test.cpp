// The start-up scene: its screen and loading dots, the gate (sheets in, then 7 s without a host),
// the start-up values and services it creates only then, the music decision without a host, the
// load-saved-match request and its reply that opens the lobby, the user-data reply, and the
// subscriptions it drops when it goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/ads_manager.h"
#include "client/card_store.h"
#include "client/client_globals.h"
#include "client/pending_notices.h"
#include "client/splash_scene.h"
#include "client/support/dialog_fixture.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/ui/text.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"

namespace {

using client_test::DialogTest;

class SplashSceneTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        TextManager::destroyInstance();  // the scene loads the texts itself
        // The program's first scene comes from an empty director.
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        scene = nullptr;
        SceneManager::setSceneBuilder(SceneID::LOBBY, [this] {
            ++lobbies;
            return eng::Scene::create();
        });
        s_versionCode = 7;
        s_versionName = "?";
        s_enableShowAds = false;
        s_enableGameService = false;
        s_enableSafeArea = true;
    }
    void TearDown() override {
        ServerOffline::destroyInstance();
        s_versionCode = 0;
        s_versionName = "0.0.0";
        s_enableGameService = true;
        s_enableSafeArea = false;
        DialogTest::TearDown();
    }

    SplashScene* start() {
        SceneManager::getInstance()->openScene(SceneID::SPLASH, eng::Value());
        eng::Node* running = director->getRunningScene();
        EXPECT_NE(running, nullptr);
        SplashScene* splash = nullptr;
        if (running && !running->getChildren().empty()) {
            splash = dynamic_cast<SplashScene*>(running->getChildren().front());
        }
        EXPECT_NE(splash, nullptr);
        return splash;
    }
    // Lets the texture worker finish the sheets and hands them over.
    void deliverSheets() {
        director->getTextureCache()->waitForAsyncLoads();
        frame();
    }
    static int visibleDots(SplashScene* splash) {
        int visible = 0;
        for (const eng::ui::TextBMFont* dot : splash->getDots()) {
            visible += dot->isVisible() ? 1 : 0;
        }
        return visible;
    }
    // Points the asset root at a copy of the repository's assets (links) that lacks one file.
    void useAssetsWithout(const std::string& missing) {
        namespace fs = std::filesystem;
        const char* source = std::getenv("TL_TEST_SOURCE_DIR");
        const fs::path assets = fs::path(source ? source : ".") / "assets";
        const fs::path mirror = fs::path(root()) / "assets";
        // Down the missing file's folders, every other entry is linked; the file itself is not.
        fs::path from = assets;
        fs::path to = mirror;
        for (const fs::path& part : fs::path(missing)) {
            fs::create_directories(to);
            for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
                if (entry.path().filename() != part) {
                    fs::create_symlink(entry.path(), to / entry.path().filename());
                }
            }
            from /= part;
            to /= part;
        }
        eng::FileUtils::getInstance()->setAssetRoot(mirror.string());
    }
    static bool servicesExist() {
        return AdapterClientServer::hasInstance() || AdsManager::hasInstance() ||
               ServerOffline::hasInstance();
    }

    int lobbies = 0;
};

TEST_F(SplashSceneTest, TheScreenShowsTheBackgroundTheFadingLogoTheCaptionAndThreeHiddenDots) {
    SplashScene* splash = start();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getSceneID(), SceneID::SPLASH);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::SPLASH);
    const eng::Size window = director->getWinSize();
    const std::vector<eng::Node*>& children = splash->getChildren();
    ASSERT_EQ(children.size(), 6u);
    auto* background = dynamic_cast<eng::Sprite*>(children[0]);
    auto* logo = dynamic_cast<eng::Sprite*>(children[1]);
    auto* caption = dynamic_cast<eng::ui::TextBMFont*>(children[2]);
    ASSERT_TRUE(background && logo && caption);
    EXPECT_EQ(background->getPosition(), eng::Vec2(window.width / 2, window.height / 2));
    EXPECT_EQ(background->getContentSize(), eng::Size(960, 640));
    EXPECT_EQ(logo->getPosition(), eng::Vec2(window.width / 2, window.height / 2 + 10));
    EXPECT_EQ(caption->getString(), " ");
    EXPECT_EQ(caption->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(caption->getFntFile(), "ui/fonts/font_normal.fnt");
    const float dotsX = caption->getPositionX() + caption->getContentSize().width * 0.5f;
    for (int i = 0; i < 3; ++i) {
        const eng::ui::TextBMFont* dot = splash->getDots()[i];
        EXPECT_EQ(dot->getString(), ".");
        EXPECT_FLOAT_EQ(dot->getPositionX(), dotsX + 30.0f + 20.0f * i);
        EXPECT_FLOAT_EQ(dot->getPositionY(), window.height * 0.01f);
        EXPECT_FALSE(dot->isVisible());
    }

    EXPECT_EQ(logo->getOpacity(), 0);
    runFor(0.5);
    EXPECT_LT(logo->getOpacity(), 10);
    runFor(0.5);
    EXPECT_NEAR(logo->getOpacity(), 128, 10);
    runFor(0.55);
    EXPECT_EQ(logo->getOpacity(), 255);
}

// An incomplete asset folder: one of the two pictures is missing.
class SplashMissingPictureTest : public SplashSceneTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(SplashMissingPictureTest, ItIsLoggedAndTheStartUpGoesOnWithoutIt) {
    const std::string missing = GetParam();
    useAssetsWithout(missing);
    media_test::LogCapture log;
    SplashScene* splash = start();
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(log.take().find("\"" + missing + "\": no such file"), std::string::npos);
    EXPECT_EQ(splash->getChildrenCount(), 5u);  // the other picture, the caption, the dots
    for (const eng::Node* child : splash->getChildren()) {
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(child)) {
            EXPECT_GT(sprite->getContentSize().width, 0.0f);
        }
    }
    deliverSheets();
    runFor(10.0);
    EXPECT_EQ(lobbies, 1);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SplashMissingPictureTest,
                         ::testing::Values("ui/background/bg2.png", "background/logo.png"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("Background")
                                                    : std::string("Logo");
                         });

TEST_F(SplashSceneTest, AMatchLeftByClosingTheGameIsChargedAndTheLobbyWillSayHowMuch) {
    // An earlier run: the player's record with 100,000, and a match of bet 2,000 on city 2 dealt
    // when the window was closed.
    ServerOffline::getInstance()->resetUserData();
    SvrUserProfile::setMoney("Test", 100000 - SvrUserProfile::getMoney());
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
    GameUtils::setStringForKeyUserDefault("saved_match_data",
                                          R"({"match_data":{"city_id":2,"bet":2000.0,"rule":0}})");
    ServerOffline::destroyInstance();

    start();
    deliverSheets();
    runFor(10.0);
    ASSERT_EQ(lobbies, 1);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), 94000);
    // One notice waits for the lobby, with the amount charged.
    EXPECT_EQ(PendingNotices::take(), std::vector<std::string>{GameUtils::formatTemplate(
                                          TextManager::getInstance()->getTextById(302),
                                          {GameUtils::MoneyFormat(6000, "$")})});
    EXPECT_EQ(TextManager::getInstance()->getTextById(302),
              "Bạn đã thoát khi ván đấu chưa kết thúc nên bị trừ {0}.");
}

TEST_F(SplashSceneTest, WithoutALeftMatchNoNoticeWaits) {
    start();
    deliverSheets();
    runFor(10.0);
    ASSERT_EQ(lobbies, 1);
    EXPECT_FALSE(PendingNotices::hasAny());
}

TEST_F(SplashSceneTest, TheDotsStepEveryFifthOfASecondFromOneSecondOnNoneOneTwoThreeNone) {
    SplashScene* splash = start();
    runFor(1.0);
    EXPECT_EQ(visibleDots(splash), 0);
    std::vector<int> pattern;
    for (int step = 0; step < 9; ++step) {
        runFor(0.2);
        pattern.push_back(visibleDots(splash));
    }
    EXPECT_EQ(pattern, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_TRUE(splash->getDots()[0]->isVisible());  // the first of the list lights first
}

TEST_F(SplashSceneTest, WithoutAHostTheGateOpensAtSevenSecondsAndTheStartUpReachesTheLobby) {
    SplashScene* splash = start();
    splash->retain();  // held here so the scene can still be asked once it has gone
    deliverSheets();
    EXPECT_TRUE(splash->isLoaded());
    runFor(5.9);
    EXPECT_FALSE(servicesExist());  // nothing of the game runs before the gate
    EXPECT_EQ(s_versionCode, 7);
    int frames = 0;
    while (!ServerOffline::hasInstance() && frames < 120) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(splash->getElapsed(), 7.0, 0.05);  // the seventh tick
    EXPECT_TRUE(AdapterClientServer::hasInstance());
    EXPECT_TRUE(AdsManager::hasInstance());
    EXPECT_TRUE(ServerOffline::hasInstance());
    EXPECT_EQ(s_versionCode, 0);
    EXPECT_EQ(s_versionName, "0.0.0");
    EXPECT_TRUE(s_enableShowAds);
    EXPECT_TRUE(s_enableGameService);
    EXPECT_FALSE(s_enableSafeArea);
    EXPECT_EQ(TextManager::getInstance()->getTextById(1), "Có");
    EXPECT_NE(CardStore::getInstance()->getCardFront(51)->getChildrenCount(), 0u);
    // The server prepared the record: every city is unlocked by default.
    EXPECT_TRUE(eng::KeyValueStore::getInstance()->hasKey("first_time_in_game"));

    // Two seconds later: the music (the host cannot say it may play: the setting goes off until
    // it can be restored) and request 30, which the server answers in the same frame (a timed
    // action sent it) with the reply that opens the lobby.
    {
        client_test::MessageLog seen({REQUEST_LOAD_SAVED_MATCH, RESPONSE_LOAD_SAVED_MATCH});
        runFor(1.95);
        EXPECT_TRUE(seen.ids().empty());
        EXPECT_TRUE(UserData::getInstance()->getSoundBackground());
        EXPECT_EQ(lobbies, 0);
        runFor(0.1);
        EXPECT_EQ(seen.ids(), (std::vector<int>{30, 31}));
        EXPECT_FALSE(UserData::getInstance()->getSoundBackground());
        EXPECT_TRUE(UserData::getInstance()->getRestoreSoundBG());
        EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
        EXPECT_EQ(lobbies, 1);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
    }
    runFor(0.5);  // the fade is over: the start-up scene has gone
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_LOAD_SAVED_MATCH), 0u);
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_USER_DATA), 0u);
    runFor(10.0);
    EXPECT_NEAR(splash->getElapsed(), 7.0, 0.05);  // the gate never ticked again
    splash->release();
}

TEST_F(SplashSceneTest, WithoutTheSheetsTheGateNeverOpensHoweverLongItWaits) {
    SplashScene* splash = SplashScene::create();  // not shown: nothing loads its sheets
    ASSERT_NE(splash, nullptr);
    splash->retain();
    for (int tick = 0; tick < 20; ++tick) {
        splash->updateCheckStartup(1.0f);
    }
    EXPECT_FALSE(splash->isLoaded());
    EXPECT_DOUBLE_EQ(splash->getElapsed(), 20.0);
    EXPECT_FALSE(servicesExist());
    // Arriving late, the sheets open the gate on the next tick.
    splash->onLoadResourcesAsyncDone();
    splash->updateCheckStartup(1.0f);
    EXPECT_TRUE(ServerOffline::hasInstance());
    splash->release();
    frame();  // the pool lets it go: never shown, it still leaves the bus
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_LOAD_SAVED_MATCH), 0u);
}

TEST_F(SplashSceneTest, AnyAnswerToTheSavedMatchOpensTheLobbyAndTheUserDataReplyFillsTheModel) {
    SplashScene* splash = start();
    ASSERT_NE(splash, nullptr);
    MessageHandler* bus = MessageHandler::getInstance();
    const struct {
        const char* json;
        double money;
        const char* name;
        const char* avatar;
        int level, exp, next;
    } cases[] = {
        {R"({"money":125000.0,"name":"An","img_path":"BotAvatar/3.png","level":4,"level_exp":120,
            "next_exp":400})",
         125000, "An", "BotAvatar/3.png", 4, 120, 400},
        {R"({"money":9000,"level":2})", 9000, "", "", 2, 0, 0},
        {R"({"money":"lots","name":5,"img_path":null,"level":2.5,"level_exp":"1","next_exp":[]})",
         0, "", "", 0, 0, 0},
        {"[]", 0, "", "", 0, 0, 0},
    };
    std::vector<double> moneyPosts;
    NotificationManager::getInstance()->registerNotificationWithData(
        this, MONEY_CHANGED, [&moneyPosts](void*, int, const eng::Value& value) {
            moneyPosts.push_back(value.asDouble());
        });
    for (const auto& row : cases) {
        bus->postMessage(RESPONSE_USER_DATA, JsonHelper::parseStringToJson(row.json));
        const UserData* user = UserData::getInstance();
        EXPECT_DOUBLE_EQ(user->getMoney(), row.money) << row.json;
        EXPECT_EQ(user->getUserName(), row.name) << row.json;
        EXPECT_EQ(user->getAvatarLink(), row.avatar) << row.json;
        EXPECT_EQ(user->getLevel(), row.level) << row.json;
        EXPECT_EQ(user->getLevelExp(), row.exp) << row.json;
        EXPECT_EQ(user->getNextLevelExp(), row.next) << row.json;
    }
    EXPECT_EQ(moneyPosts, (std::vector<double>{125000, 9000, 0, 0}));
    NotificationManager::unregisterNotification(this);

    bus->postMessage(RESPONSE_LOAD_SAVED_MATCH,
                     JsonHelper::parseStringToJson(R"({"message_id":31,"result":0})"));
    EXPECT_EQ(lobbies, 1);
    splash->onLoadSave(JsonHelper::parseStringToJson("{}"));  // the same as the reply
    EXPECT_EQ(lobbies, 2);
}

}  // namespace
