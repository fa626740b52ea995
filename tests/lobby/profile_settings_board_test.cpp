// The profile and settings boards on the lobby with the real offline server. The profile board
// shows what the server's profile reply gave the player (money, level) with the stored match
// counts, and leaves the name as it is on a refused change. The settings board's language
// boxes and labels store the language, tell the client and re-text the board and the lobby; its
// sound switches store their value, take effect at once and start or stop the music.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "engine/media/audio_engine.h"
#include "engine/media/silent_audio_engine.h"
#include "engine/ui/check_box.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_level.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

class ProfileSettingsTest : public LobbySceneTest {
  protected:
    void TearDown() override {
        s_winNumber = 0;
        s_loseNumber = 0;
        NotificationManager::unregisterNotification(&languageTarget_);
        LobbySceneTest::TearDown();
    }
    // Back in the lobby after the server's record changed: its entry asks for the profile again.
    void reenter() {
        openLobby();
        runFor(1.0);
        closePopups();
        frame();
        takeRequests();
        takeEffects();
    }
    eng::Node* openProfile() {
        tap(widget("PanelInfoUser"));
        runFor(0.45);
        return popup(LOBBY_INFO_USER_BOARD);
    }
    LobbySettingBoard* openSettings() {
        tap(widget("ButtonSetting"));
        runFor(0.3);
        takeEffects();
        return dynamic_cast<LobbySettingBoard*>(popup(LOBBY_SETTING_BOARD));
    }
    static eng::ui::CheckBox* box(eng::Node* board, const std::string& name) {
        return dynamic_cast<eng::ui::CheckBox*>(eng::ui::Helper::seekWidgetByName(board, name));
    }
    static eng::Node* labelOf(eng::Node* board, const std::string& boxName) {
        eng::Node* found = box(board, boxName);
        return found ? found->getChildByName("Label") : nullptr;
    }
    // The "language_type" of every language notification since the last take.
    void listenToLanguage() {
        NotificationManager::getInstance()->registerNotificationWithData(
            &languageTarget_, CHANGE_LANGUAGE, [this](void*, int, const eng::Value& value) {
                const eng::ValueMap& map = value.asValueMap();
                languages_.push_back(map.count("language_type") ? map.at("language_type").asInt()
                                                                : -1);
            });
    }
    std::vector<int> takeLanguages() {
        std::vector<int> taken;
        taken.swap(languages_);
        return taken;
    }
    // The flash over the board: a solid black layer at the front, gone after its fades.
    static int flashesOn(eng::Node* board) {
        int count = 0;
        for (eng::Node* child : board->getChildren()) {
            auto* layer = dynamic_cast<eng::ui::Layout*>(child);
            count += layer && child->getLocalZOrder() == 300 &&
                     layer->getBackGroundColorType() == eng::ui::Layout::BackGroundColorType::SOLID;
        }
        return count;
    }
    // The music operations since the last take ("play" or "stop").
    static std::vector<std::string> takeMusic() {
        std::vector<std::string> music;
        auto* audio = dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance());
        if (audio == nullptr) {
            return music;
        }
        for (const eng::AudioCall& call : audio->getCalls()) {
            if (call.operation == "playBackgroundMusic") {
                music.push_back("play");
            } else if (call.operation == "stopBackgroundMusic") {
                music.push_back("stop");
            }
        }
        audio->clearCalls();
        return music;
    }
    static int storedLanguage() {
        return eng::KeyValueStore::getInstance()->getIntegerForKey(TextManager::kLanguageKey, -1);
    }

  private:
    eng::Node languageTarget_;
    std::vector<int> languages_;
};

TEST_F(ProfileSettingsTest, TheProfileShowsTheServersMoneyAndLevelAndTheStoredMatchCounts) {
    enterWithGift();
    setServerMoney(1234567);
    SvrLevel::setLevel(5);
    reenter();
    ASSERT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 1234567.0);
    struct Case {
        int wins;
        int losses;
        const char* total;
        const char* won;
        const char* rate;
    };
    const Case cases[] = {
        {0, 0, "0", "0", "0.00%"}, {2, 1, "3", "2", "66.67%"}, {1, 3, "4", "1", "25.00%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " won, " + std::to_string(c.losses) + " lost");
        s_winNumber = c.wins;
        s_loseNumber = c.losses;
        eng::Node* board = openProfile();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(textIn(board, "LabelMoney"), "$1.234.567");
        EXPECT_EQ(textIn(board, "LabelLevel"), "Lv. 5");
        EXPECT_EQ(textIn(board, "LabelTotal"), c.total);
        EXPECT_EQ(textIn(board, "LabelTotalWin"), c.won);
        EXPECT_EQ(textIn(board, "LabelTotalWinRate"), c.rate);
        EXPECT_EQ(textIn(board, "TextUsername"), UserData::getInstance()->getShownUserName());
        closePopups();
        runFor(0.2);
    }

    // A refused name change leaves the board and the player as they are.
    eng::Node* board = openProfile();
    ASSERT_NE(board, nullptr);
    const std::string name = UserData::getInstance()->getUserName();
    const std::string shown = UserData::getInstance()->getShownUserName();
    deliver(R"({"message_id":16,"result":0,"name":"Someone"})");
    EXPECT_EQ(textIn(board, "TextUsername"), shown);
    EXPECT_EQ(UserData::getInstance()->getUserName(), name);
}

TEST_F(ProfileSettingsTest, ALanguageIsStoredToldToTheClientAndReTextsTheBoardAndTheLobby) {
    enterWithGift();
    listenToLanguage();
    LobbySettingBoard* board = openSettings();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(TextManager::getInstance()->getLanguageType(), Language::ENGLISH);
    EXPECT_TRUE(box(board, "CheckBoxLanguageEN")->isSelected());
    EXPECT_FALSE(box(board, "CheckBoxLanguageVN")->isSelected());
    const std::string englishTitle = textIn(board, "LabelTitle");
    EXPECT_EQ(englishTitle, text(21));
    const std::string englishHint = textOf(widget("TextVideoHint"));

    // The text beside the box works like the box, with the click sound.
    touch(labelOf(board, "CheckBoxLanguageVN"), eng::EventTouch::EventCode::BEGAN);
    touch(labelOf(board, "CheckBoxLanguageVN"), eng::EventTouch::EventCode::ENDED);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_EQ(TextManager::getInstance()->getLanguageType(), Language::VIETNAMESE);
    EXPECT_EQ(storedLanguage(), 0);
    EXPECT_THAT(takeLanguages(), ElementsAre(0));
    EXPECT_EQ(flashesOn(board), 1);
    EXPECT_TRUE(box(board, "CheckBoxLanguageVN")->isSelected());
    EXPECT_FALSE(box(board, "CheckBoxLanguageEN")->isSelected());
    EXPECT_EQ(textIn(board, "LabelTitle"), text(21));
    EXPECT_NE(textIn(board, "LabelTitle"), englishTitle);
    EXPECT_EQ(textOf(labelOf(board, "CheckBoxSoundBackground")), text(20));
    EXPECT_NE(textOf(widget("TextVideoHint")), englishHint);  // the lobby heard it too
    runFor(0.3);
    EXPECT_EQ(flashesOn(board), 0);

    // The selected box tapped again stays selected and tells nobody.
    tap(box(board, "CheckBoxLanguageVN"));
    EXPECT_TRUE(box(board, "CheckBoxLanguageVN")->isSelected());
    EXPECT_TRUE(takeLanguages().empty());
    EXPECT_EQ(flashesOn(board), 0);
    // The box itself switches back without a click sound.
    runFor(0.3);
    takeEffects();
    tap(box(board, "CheckBoxLanguageEN"));
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    EXPECT_EQ(storedLanguage(), 1);
    EXPECT_THAT(takeLanguages(), ElementsAre(1));
    EXPECT_EQ(textIn(board, "LabelTitle"), englishTitle);
    EXPECT_EQ(textOf(widget("TextVideoHint")), englishHint);

    // A new board shows the stored language.
    closePopups();
    runFor(0.2);
    board = openSettings();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(box(board, "CheckBoxLanguageEN")->isSelected());
    EXPECT_EQ(textIn(board, "LabelTitle"), englishTitle);
}

TEST_F(ProfileSettingsTest, TheSoundSwitchesStoreTheirValueAndTakeEffectAtOnce) {
    enterWithGift();
    LobbySettingBoard* board = openSettings();
    ASSERT_NE(board, nullptr);
    UserData* user = UserData::getInstance();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    ASSERT_TRUE(user->getSoundEffect());
    ASSERT_TRUE(user->getSoundBackground());
    EXPECT_TRUE(box(board, "CheckBoxSoundEffect")->isSelected());
    EXPECT_TRUE(box(board, "CheckBoxSoundBackground")->isSelected());

    // Effects off: stored, and the next click is silent.
    tap(box(board, "CheckBoxSoundEffect"));
    EXPECT_FALSE(user->getSoundEffect());
    EXPECT_FALSE(store->getBoolForKey("SoundEffect", true));
    EXPECT_FALSE(box(board, "CheckBoxSoundEffect")->isSelected());
    takeEffects();
    touch(labelOf(board, "CheckBoxSoundEffect"), eng::EventTouch::EventCode::BEGAN);
    touch(labelOf(board, "CheckBoxSoundEffect"), eng::EventTouch::EventCode::ENDED);
    EXPECT_TRUE(user->getSoundEffect());  // the label switched them on again
    EXPECT_TRUE(store->getBoolForKey("SoundEffect", false));
    EXPECT_TRUE(box(board, "CheckBoxSoundEffect")->isSelected());
    EXPECT_EQ(clicksIn(takeEffects()), 0);  // its click came while the effects were off

    // Music off stops the playlist; on again, with the music to be restored, it starts it.
    takeMusic();
    tap(box(board, "CheckBoxSoundBackground"));
    EXPECT_FALSE(user->getSoundBackground());
    EXPECT_FALSE(store->getBoolForKey("SoundBackground", true));
    EXPECT_THAT(takeMusic(), ElementsAre("stop"));
    runFor(30.0);
    EXPECT_TRUE(takeMusic().empty());  // no track comes back while it is off
    user->setRestoreSoundBG(true);
    runFor(0.3);
    tap(box(board, "CheckBoxSoundBackground"));
    EXPECT_TRUE(user->getSoundBackground());
    EXPECT_TRUE(store->getBoolForKey("SoundBackground", false));
    EXPECT_FALSE(user->getRestoreSoundBG());
    EXPECT_THAT(takeMusic(), ElementsAre("stop", "play"));

    // The board opened again shows the stored switches.
    runFor(0.3);
    tap(box(board, "CheckBoxSoundEffect"));
    closePopups();
    runFor(0.2);
    board = openSettings();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(box(board, "CheckBoxSoundEffect")->isSelected());
    EXPECT_TRUE(box(board, "CheckBoxSoundBackground")->isSelected());
}

}  // namespace
