// Bringing the game's music back after another app's audio, against the stand-in host, which
// says the game may play its own music.

#include <gtest/gtest.h>

#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/support/client_jvm_fixture.h"
#include "client/user_data.h"

namespace {

using client_test::ClientJvmTest;

class MusicRestoreJvmTest : public ClientJvmTest {};

TEST_F(MusicRestoreJvmTest, TheRestoreFlagSwitchesTheMusicBackOnAndStartsThePlaylist) {
    UserData* user = UserData::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    EXPECT_FALSE(sound->isMusicActive());
    user->setRestoreSoundBG(true);
    user->setSoundBackground(false);
    jvm_test::takeHostLog();
    ScreenShortcuts::checkToRestoreSoundBackground();
    EXPECT_EQ(jvm_test::takeHostLog(),
              "AppActivity.willPlayBackgroundMusic()\n"
              "AppActivity.forceToRegisterAudioFocusListenner()");
    EXPECT_FALSE(user->getRestoreSoundBG());
    EXPECT_TRUE(user->getSoundBackground());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // Without the flag nothing happens.
    sound->stopBackgroundMusicAuto();
    ScreenShortcuts::checkToRestoreSoundBackground();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(jvm_test::takeHostLog(), "");
}

}  // namespace
