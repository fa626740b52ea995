// The screen short-cuts that stand on the client: pausing and resuming the game, vibration by
// the player's switch, and the music restore when the host cannot be asked.

#include <gtest/gtest.h>

#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/user_data.h"
#include "engine/device.h"

namespace {

using client_test::ClientTest;

class ScreenShortcutsTest : public ClientTest {
  protected:
    void TearDown() override {
        eng::Device::clearVibrations();
        ClientTest::TearDown();
    }
};

TEST_F(ScreenShortcutsTest, PausingStopsTheFrameLoopAndTheMusicAndResumingRestartsBoth) {
    SoundManager::getInstance()->playBackgroundMusic("sound/background/tunewell-retrosoul.mp3",
                                                     false);
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    ScreenShortcuts::pauseGame();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    runFor(1.0);
    EXPECT_EQ(ticks, 0);
    ScreenShortcuts::resumeGame();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    runFor(0.1);
    EXPECT_GT(ticks, 0);
}

TEST_F(ScreenShortcutsTest, VibrationFollowsThePlayersSwitch) {
    UserData::getInstance()->setVibration(true);
    ScreenShortcuts::vibration();
    UserData::getInstance()->setVibration(false);
    ScreenShortcuts::vibration();
    EXPECT_EQ(eng::Device::getVibrations(), std::vector<float>{1.0f});
}

TEST_F(ScreenShortcutsTest, WithoutAHostTheMusicIsNeverRestored) {
    UserData* user = UserData::getInstance();
    user->setRestoreSoundBG(true);
    user->setSoundBackground(false);
    ScreenShortcuts::checkToRestoreSoundBackground();  // the host cannot say music is allowed
    EXPECT_TRUE(user->getRestoreSoundBG());
    EXPECT_FALSE(user->getSoundBackground());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

}  // namespace
