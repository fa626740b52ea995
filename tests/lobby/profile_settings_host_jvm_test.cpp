// The profile and settings boards with a host that answers (the stand-in host classes): the
// profile board shows the games service's sign-in state and follows the host's sign-in and
// sign-out notices while it is open; the settings board's version line names the app's version
// and the developer given by remote configuration, in the player's language.

#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/native_call_back.h"
#include "client/text_manager.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/ui/helper.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_jvm_fixture.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;

class ProfileSettingsHostTest : public lobby_test::LobbyJvmTestOn<LobbySceneTest> {
  protected:
    void TearDown() override {
        s_versionName = "0.0.0";
        s_versionCode = 0;
        lobby_test::LobbyJvmTestOn<LobbySceneTest>::TearDown();
    }
    static bool visible(eng::Node* board, const std::string& name) {
        eng::Node* node = eng::ui::Helper::seekWidgetByName(board, name);
        return node && node->isVisible();
    }
};

TEST_F(ProfileSettingsHostTest, TheProfileFollowsTheHostsSignInStateWhileOpen) {
    enterWithGift();
    tap(widget("PanelInfoUser"));
    runFor(0.45);
    eng::Node* board = popup(LOBBY_INFO_USER_BOARD);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(visible(board, "LayoutPlayGameService"));
    EXPECT_TRUE(visible(board, "SignedIn"));  // the host says signed in
    EXPECT_FALSE(visible(board, "NotSigned"));

    jvm_test::takeHostLog();
    takeEffects();
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonSignOut"));
    EXPECT_EQ(hostCalls({"PlayGameService.signout"}),
              std::vector<std::string>{"PlayGameService.signoutPlayGameService()"});
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // The host's notices change the board without reopening it; a repeated one changes nothing.
    for (int i = 0; i < 2; ++i) {
        NativeCallBack::getInstance()->onPlayGameServiceSignedOut();
        EXPECT_FALSE(visible(board, "SignedIn"));
        EXPECT_TRUE(visible(board, "NotSigned"));
    }
    NativeCallBack::getInstance()->onPlayGameServiceSignedIn();
    EXPECT_TRUE(visible(board, "SignedIn"));
    EXPECT_FALSE(visible(board, "NotSigned"));

    // Closed, the board has left the buses: a later notice reaches nothing of it.
    closePopups();
    runFor(0.2);
    NativeCallBack::getInstance()->onPlayGameServiceSignedOut();
    EXPECT_EQ(popup(LOBBY_INFO_USER_BOARD), nullptr);
}

TEST_F(ProfileSettingsHostTest, TheVersionLineNamesTheVersionAndTheRemoteDeveloper) {
    s_versionName = "2.0";
    s_versionCode = 7;
    jvm_test::setRemote("function_developer_name", "Lantern Tables");
    enterWithGift();
    tap(widget("ButtonSetting"));
    runFor(0.3);
    eng::Node* board = popup(LOBBY_SETTING_BOARD);
    ASSERT_NE(board, nullptr);
    for (Language language : {Language::ENGLISH, Language::VIETNAMESE}) {
        if (language != TextManager::getInstance()->getLanguageType()) {
            tap(eng::ui::Helper::seekWidgetByName(board, language == Language::VIETNAMESE
                                                             ? "CheckBoxLanguageVN"
                                                             : "CheckBoxLanguageEN"));
        }
        const std::string line = textIn(board, "TextVersion");
        EXPECT_EQ(line, GameUtils::formatTemplate(text(117), {"2.0.7", "Lantern Tables"}))
            << static_cast<int>(language);
        EXPECT_NE(line.find("2.0.7"), std::string::npos) << line;
        EXPECT_NE(line.find("Lantern Tables"), std::string::npos) << line;
    }
}

}  // namespace
