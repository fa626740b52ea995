// The lobby screen itself: its buttons, the profile panel's touches, the promoted games, the fit to
// the screen's aspect ratio and safe area, and the event decoration.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/download_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/media/support/loopback_http_server.h"
#include "engine/media/support/media_test_support.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/helper.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/game_center_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using Code = eng::EventTouch::EventCode;

class LobbyScreenTest : public LobbySceneTest {
  protected:
    void TearDown() override {
        s_enableSafeArea = false;
        LobbySceneTest::TearDown();
    }
    // A screen of the aspect ratio: the design height 640 and a width that follows it.
    void useScreen(float ratio) {
        s_resolution_ratio = ratio;
        eng::GLView* view = eng::GLView::create("lobby-test");
        view->setFrameSize(640.0f * ratio, 640.0f);
        view->setDesignResolutionSize(960.0f, 640.0f, eng::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
    }
};

TEST_F(LobbyScreenTest, TheButtonsOpenTheirBoardsAndEveryClickSounds) {
    LobbyScene* scene = enterWithGift();
    tap(widget("ButtonSetting"));
    eng::Node* settings = popup(LOBBY_SETTING_BOARD);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(dynamic_cast<LobbySettingBoard*>(settings), nullptr);
    // Opened from the lobby: its exit button works.
    EXPECT_TRUE(eng::ui::Helper::seekWidgetByName(settings, "ButtonExit")->isEnabled());
    EXPECT_EQ(settings->getLocalZOrder(), 300);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    closePopups();
    runFor(0.2);

    tap(widget("ButtonHelp"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // nothing but the layout

    // A newer list of games than the player has seen.
    GameCenterPopup::_versionGameCenter = UserData::getInstance()->getGameCenterVersion() + 1;
    ASSERT_TRUE(GameCenterPopup::isNew());
    tap(widget("ButtonGameCenter"));
    ASSERT_NE(popup(GAME_CENTER_POPUP), nullptr);
    // The popup marks the list as seen when it enters, so the badge goes out.
    EXPECT_FALSE(widget("ButtonGameCenter")->getChildByName("ImageNotify")->isVisible());
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    closePopups();
    runFor(0.2);

    scene->openLeaderboard();
    EXPECT_NE(popup(LEADERBOARD_POPUP), nullptr);
    closePopups();

    // A click from an unknown sender only sounds.
    scene->onButtonClick(nullptr);
    scene->onButtonClick(scene);
    EXPECT_EQ(clicksIn(takeEffects()), 2);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LobbyScreenTest, WithoutAHostTheHostButtonsStayHidden) {
    enterWithGift();
    EXPECT_FALSE(widget("ButtonRating")->isVisible());
    EXPECT_FALSE(widget("ButtonLeaderboard")->isVisible());
    EXPECT_FALSE(widget("ButtonLeaderboardShadow")->isVisible());
    EXPECT_TRUE(widget("ButtonGameCenter")->isVisible());
    // No video and no internet: the free-gold button only sounds (the host would show an alert).
    tap(widget("ButtonFreeGold"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LobbyScreenTest, TheProfilePanelPressesAndOpensTheProfileBoardWhenReleased) {
    enterWithGift();
    eng::Node* panel = widget("PanelInfoUser");
    touch(panel, Code::BEGAN);
    runFor(0.15);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.95f);
    touch(panel, Code::CANCELLED);
    runFor(0.15);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(popup(LOBBY_INFO_USER_BOARD), nullptr);
    EXPECT_EQ(clicksIn(takeEffects()), 0);

    tap(panel);
    EXPECT_EQ(popup(LOBBY_INFO_USER_BOARD), nullptr);
    runFor(0.15);
    eng::Node* board = popup(LOBBY_INFO_USER_BOARD);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(dynamic_cast<LobbyInfoUserBoard*>(board), nullptr);
    EXPECT_EQ(textIn(board, "TextUsername"), "You");  // the unnamed player, in English
    EXPECT_NE(eng::ui::Helper::seekWidgetByName(board, "PanelAvatar")
                  ->getChildByTag(LobbyInfoUserBoard::kAvatarTag),
              nullptr);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
}

TEST_F(LobbyScreenTest, AnUnnamedPlayerIsCalledYouInEnglishWhereverTheNameShows) {
    enterWithGift();
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    notify(CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(0)}}));
    frame();
    EXPECT_EQ(textOf(widget("TextBMNameUser")), "B\xE1\xBA\xA1n");
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    notify(CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(1)}}));
    frame();
    EXPECT_EQ(textOf(widget("TextBMNameUser")), "You");
    tap(widget("PanelInfoUser"));
    runFor(0.5);
    eng::Node* profile = popup(LOBBY_INFO_USER_BOARD);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(textIn(profile, "TextUsername"), "You");
    closePopups();

    // The name board shows it too, and leaving it untouched is no change to save or ask about.
    auto* board = BoardManager::createChangeAvatarPopup();
    ASSERT_NE(board, nullptr);
    board->initValue();
    board->attach(lobby(), 300);
    runFor(0.5);
    EXPECT_EQ(textIn(board, "TextFieldName"), "You");
    takeRequests();
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonClose"));
    runFor(0.5);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    EXPECT_TRUE(takeRequestIds().empty());

    // A name of the player's own shows as it is.
    UserData::getInstance()->setUserName("Mai");
    notify(CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(1)}}));
    frame();
    EXPECT_EQ(textOf(widget("TextBMNameUser")), "Mai");
}

TEST_F(LobbyScreenTest, WithoutAHostTheSettingsShowTheProjectsVersion) {
    enterWithGift();
    ASSERT_EQ(s_versionCode, 0);  // no host to report the app's version
    tap(widget("ButtonSetting"));
    runFor(0.5);
    eng::Node* board = popup(LOBBY_SETTING_BOARD);
    ASSERT_NE(board, nullptr);
    EXPECT_THAT(std::string(LobbySettingBoard::kProjectVersion),
                ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_EQ(textIn(board, "TextVersion"),
              std::string("Version ") + LobbySettingBoard::kProjectVersion + " - Quillmoor Game");
    closePopups();

    // With a host, its version name and code.
    s_versionName = "2.4.1";
    s_versionCode = 57;
    tap(widget("ButtonSetting"));
    runFor(0.5);
    EXPECT_EQ(textIn(popup(LOBBY_SETTING_BOARD), "TextVersion"),
              "Version 2.4.1.57 - Quillmoor Game");
    s_versionName = "0.0.0";
    s_versionCode = 0;
}

TEST_F(LobbyScreenTest, OnlyTheFirstTwoHighlightedGamesWithAnIconArePromoted) {
    // The remote icon waits on a local server until the test has seen it pending.
    media_test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    server.route("/icon.png", {200, media_test::pngBytes(64, 64)});
    server.hold("/icon.png");
    writeData("list_games_data.json",
              gamesData({{"org.plain", "ui/ImageGameIcon/ic_default.png", 0, ""},
                         {"org.remote", server.url("/icon.png"), 1, ""},
                         {"org.framed", "no/such/frame.png", 2, ""},
                         {"org.third", "ui/ImageGameIcon/ic_default.png", 1, ""}}));
    startServer();
    openLobby();
    frame();
    eng::ui::Widget* first = widget("org.remote");
    eng::ui::Widget* second = widget("org.framed");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(widget("org.third"), nullptr);
    EXPECT_EQ(widget("ButtonPromoteGame1"), nullptr);  // renamed to the packages
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // The URL is downloaded over the placeholder; a missing frame falls back to the default.
    EXPECT_EQ(DownloadManager::getInstance()->getPendingUrlCount(), 1u);
    auto* framed = dynamic_cast<eng::Sprite*>(second->getChildByName("SpriteGame"));
    EXPECT_EQ(framed->getSpriteFrame(), eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                            "ui/ImageGameIcon/ic_default.png"));
    EXPECT_FLOAT_EQ(framed->getScaleX() * framed->getContentSize().width,
                    second->getContentSize().width);
    // The picture arrives; nothing is left downloading when the test ends.
    server.release("/icon.png");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (DownloadManager::getInstance()->getPendingUrlCount() > 0 &&
           std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests("/icon.png"), 1);
}

struct ScreenCase {
    float ratio;
    float groupScale;
    float placeWidthShare;  // of the root's width; 0: the layout's own width
};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << "ratio " << screen.ratio;
}

class LobbyScreenFitTest : public LobbyScreenTest,
                           public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LobbyScreenFitTest, TheCornerGroupsAndThePlacePanelFollowTheAspectRatio) {
    const ScreenCase& screen = GetParam();
    useScreen(screen.ratio);
    startServer();
    LobbyScene* scene = openLobby();
    ASSERT_NE(scene, nullptr);
    const float width = director->getWinSize().width;
    EXPECT_FLOAT_EQ(scene->getRootNode()->getContentSize().width, width);
    for (const char* group :
         {"TopRight", "TopCenter", "TopLeft", "BottomRight", "BottomLeft", "CenterRight"}) {
        EXPECT_FLOAT_EQ(widget(group)->getScale(), screen.groupScale) << group;
    }
    const float places = widget("PanelChoosePlace")->getContentSize().width;
    if (screen.placeWidthShare > 0) {
        EXPECT_NEAR(places, width * screen.placeWidthShare, 0.01f);
    } else {
        EXPECT_FLOAT_EQ(places, 744.0f);
    }
    // The rooms keep to the panel's edges.
    EXPECT_NEAR(widget("PanelRoomJackpot")->getPositionX() + 105.0f, places, 0.01f);
}

std::string screenName(const ::testing::TestParamInfo<ScreenCase>& info) {
    const int hundredths = static_cast<int>(info.param.ratio * 100.0f + 0.5f);
    return "Ratio" + std::to_string(hundredths);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, LobbyScreenFitTest,
    ::testing::Values(ScreenCase{1.3333f, 0.86f, 0.75f}, ScreenCase{1.4f, 0.86f, 0.75f},
                      ScreenCase{1.5f, 0.88f, 0.75f}, ScreenCase{1.6f, 0.88f, 0.75f},
                      ScreenCase{1.7f, 1.0f, 0.62f}, ScreenCase{1.875f, 1.0f, 0.62f},
                      ScreenCase{2.1f, 1.0f, 0.0f}),
    screenName);

TEST_F(LobbyScreenTest, ASafeAreaWidensTheTopAndBottomBarsMargins) {
    s_enableSafeArea = true;
    startServer();
    openLobby();
    EXPECT_FLOAT_EQ(widget("TopPanel")->getContentSize().width, 960.0f - 90.0f);
    EXPECT_FLOAT_EQ(widget("TopPanel")->getPositionX(), 45.0f);
    EXPECT_FLOAT_EQ(widget("PanelBottom")->getContentSize().width, 960.0f - 90.0f);
}

TEST_F(LobbyScreenTest, TheEventDecorationIsHiddenWhileItsSwitchIsOff) {
    LobbyScene* scene = enterWithGift();
    EXPECT_FALSE(widget("PanelEventBackground")->isVisible());
    EXPECT_EQ(scene->getRootNode()->getActionByTag(100), nullptr);
}

}  // namespace
