// Sounds: the effect table, the effects switch, random voices, and the background playlist of
// three tracks that never repeats a track and waits for the one playing to end, on the silent
// audio engine and the director's virtual clock.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/user_data.h"

namespace {

using client_test::ClientTest;

// Both helpers read the silent engine's own state and call log, not what SoundManager remembers,
// so the tests compare against what was really started.
class SoundManagerTest : public ClientTest {
  protected:
    // The track the silent engine plays now, as an index of the playlist; -1 for none.
    static int playingIndex() {
        if (!audio()->isBackgroundMusicPlaying()) {
            return -1;
        }
        const auto& musics = SoundManager::getInstance()->getMusics();
        for (std::size_t i = 0; i < musics.size(); ++i) {
            if (musics[i] == audio()->getBackgroundMusicPath()) {
                return static_cast<int>(i);
            }
        }
        // Something plays that is not on the playlist. It is negative like -1, so a check for an
        // index of at least 0 fails in both cases, yet the printed value tells them apart.
        return -2;
    }
    // Counts the starts logged since the log was last cleared, whether they came from the playlist
    // or from a direct playBackgroundMusic call.
    static int musicStarts() {
        int starts = 0;
        for (const eng::AudioCall& call : audio()->getCalls()) {
            starts += call.operation == "playBackgroundMusic" ? 1 : 0;
        }
        return starts;
    }
};

TEST_F(SoundManagerTest, EveryEventHasItsFileAndThereIsNoTwentyNine) {
    // The keys are the numeric values of the events, so renumbering the enum fails here even if
    // every name keeps its file. Different events may share a file, as 0 and 5 do.
    const std::map<int, std::string> expected = {
        {0, "sound/effect/button_click2.mp3"},
        {1, "sound/effect/tienlen/zarn_draw_card.mp3"},
        {2, "sound/effect/zarn_take_off.mp3"},
        {3, "sound/effect/zarn_higher_point_1_comp.mp3"},
        {4, "sound/effect/tienlen/zarn_score.mp3"},
        {5, "sound/effect/button_click2.mp3"},
        {6, "sound/effect/tienlen/zarn_score.mp3"},
        {7, "sound/effect/tienlen/zarn_score.mp3"},
        {8, "sound/effect/zarn_score_box.mp3"},
        {9, "sound/effect/tienlen/zarn_score.mp3"},
        {10, "sound/effect/tienlen/zarn_tongits.mp3"},
        {11, "sound/effect/tienlen/zarn_draw_card.mp3"},
        {12, "sound/effect/tienlen/zarn_fold.mp3"},
        {13, "sound/effect/tienlen/zarn_complete.mp3"},
        {14, "sound/effect/zarn_score_box.mp3"},
        {15, "sound/effect/tienlen/zarn_tlmn_chatheo1.mp3"},
        {16, "sound/effect/tienlen/zarn_tlmn_chatheo2.mp3"},
        {17, "sound/effect/tienlen/zarn_tlmn_chatheo3.mp3"},
        {18, "sound/effect/tienlen/zarn_tlmn_chatheo4.mp3"},
        {19, "sound/effect/tienlen/zarn_tlmn_chatheo5.mp3"},
        {20, "sound/effect/tienlen/zarn_tongits.mp3"},
        {21, "sound/effect/tienlen/zarn_fight.mp3"},
        {22, "sound/effect/tienlen/zarn_complete.mp3"},
        {23, "sound/effect/tienlen/zarn_fight.mp3"},
        {24, "sound/effect/zarn_score_box.mp3"},
        {25, "sound/effect/zarn_open_tier.mp3"},
        {26, "sound/effect/straight.mp3"},
        {27, "sound/effect/flush.mp3"},
        {28, "sound/effect/tienlen/zarn_tlmn_chatheo4.mp3"},
        {30, "sound/effect/tienlen/zarn_ready.mp3"},
        {31, "sound/effect/tienlen/zarn_score.mp3"},
    };
    std::map<int, std::string> actual;
    for (const auto& [event, file] : SoundManager::getInstance()->getMaps()) {
        actual[static_cast<int>(event)] = file;
    }
    // Whole maps are compared, so an extra event, such as a 29, fails just as a missing one does.
    EXPECT_EQ(actual, expected);
    // The order counts as well, because getLastMusicIndex() and playingIndex() are positions in
    // this list.
    EXPECT_EQ(SoundManager::getInstance()->getMusics(),
              (std::vector<std::string>{"sound/background/tunewell-jazzcomedy.mp3",
                                        "sound/background/tunewell-retrosoul.mp3",
                                        "sound/background/tunewell-theelevatorzarnanova.mp3"}));
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWhileSwitchedOnAndOnlyForEventsWithAFile) {
    const int id = SoundManager::playSoundEffect(SoundEvent::BONUS_RATE, false, 0.4f);
    ASSERT_GT(id, 0);
    EXPECT_EQ(audio()->getCalls().back().describe(),
              "playEffect sound/effect/zarn_higher_point_1_comp.mp3 loop=0 pitch=1 pan=0 gain=0.4 "
              "-> " +
                  std::to_string(id));
    // 29 is the gap in the effect table; the cast makes an event without a file, which gives -1
    // even though effects are switched on.
    EXPECT_EQ(SoundManager::playSoundEffect(static_cast<SoundEvent>(29), false, 1.0f), -1);

    UserData::getInstance()->setSoundEffect(false);
    // Clearing the log here makes the empty check below cover just the calls made while effects
    // are off, including the stop of the invalid id -1.
    audio()->clearCalls();
    EXPECT_EQ(SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f), -1);
    SoundManager::stopSoundEffect(-1);
    SoundManager::playSoundEffectRandom({SoundEvent::BOMB_1, SoundEvent::BOMB_2});
    EXPECT_TRUE(audio()->getCalls().empty());

    UserData::getInstance()->setSoundEffect(true);
    // The effect is started looping, so it does not run out by itself and the stop call is what
    // ends it.
    const int playing = SoundManager::playSoundEffect(SoundEvent::DEAL_CARD, true, 1.0f);
    SoundManager::stopSoundEffect(playing);
    EXPECT_EQ(audio()->getEffectState(playing), eng::AudioEngine::EffectState::NONE);
}

TEST_F(SoundManagerTest, TheRandomVoiceIsOneOfTheListEachAsLikely) {
    SoundManager::playSoundEffectRandom({});
    EXPECT_TRUE(audio()->getCalls().empty());
    const std::vector<SoundEvent> bombs = {SoundEvent::BOMB_1, SoundEvent::BOMB_2,
                                           SoundEvent::BOMB_3, SoundEvent::BOMB_4,
                                           SoundEvent::BOMB_5};
    std::map<std::string, int> counts;
    for (int i = 0; i < 500; ++i) {
        SoundManager::playSoundEffectRandom(bombs);
        // The log grows with each play, so the reference is fetched anew every round and not kept
        // across the next play.
        const eng::AudioCall& call = audio()->getCalls().back();
        EXPECT_FALSE(call.flag);
        EXPECT_FLOAT_EQ(call.value, 1.0f);
        ++counts[call.path];
    }
    // Five distinct paths means that every voice in the list was drawn at least once and that no
    // two of them share a file.
    ASSERT_EQ(counts.size(), 5u);
    for (const auto& [file, count] : counts) {
        EXPECT_GT(count, 60) << file;  // 100 expected; seeded, so the same every run
    }
}

TEST_F(SoundManagerTest, ThePlaylistStartsATrackAtOnceAndTheNextWhenItHasEnded) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBackgroundMusicAuto();
    const int first = playingIndex();
    ASSERT_GE(first, 0);
    // The playlist moves on when a track has ended, so a looping track would hold it forever.
    EXPECT_FALSE(audio()->isBackgroundMusicLooping());
    EXPECT_FALSE(sound->getLoopBG());
    EXPECT_EQ(sound->getLastMusicIndex(), first);

    // A playing track is never cut, however long it plays.
    runFor(60.0);
    EXPECT_EQ(playingIndex(), first);
    EXPECT_EQ(musicStarts(), 1);
    // Once it has ended the next step starts another, within about a second.
    audio()->finishBackgroundMusic();
    // The first track started more than 60 s ago, so the ten-second spacing between starts has
    // long passed and the next step may start a track.
    runFor(1.05);
    const int second = playingIndex();
    EXPECT_GE(second, 0);
    EXPECT_NE(second, first);

    // A track that ends early: the next comes 10 to 11 s after the one before started.
    audio()->finishBackgroundMusic();
    // The second track started at most 1.05 s before it was ended, so after 8.9 s between 8.9 and
    // 9.95 s have passed since its start, still short of 10.
    runFor(8.9);
    EXPECT_EQ(playingIndex(), -1);
    // Now 11.1 to 12.15 s have passed since that start, beyond the latest moment of 11 s, so a
    // third track must be playing.
    runFor(2.2);
    EXPECT_GE(playingIndex(), 0);
    EXPECT_NE(playingIndex(), second);
}

TEST_F(SoundManagerTest, TheSameTrackNeverComesTwiceInARow) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBackgroundMusicAuto();
    std::set<int> seen;
    int last = playingIndex();
    for (int i = 0; i < 300; ++i) {
        audio()->finishBackgroundMusic();
        // Each round ends the track and then allows just the ten-second spacing, so a playlist
        // that waited longer would leave nothing playing and stop the test.
        runFor(10.0);
        const int now = playingIndex();
        ASSERT_GE(now, 0) << i;
        ASSERT_NE(now, last) << i;
        seen.insert(now);
        last = now;
    }
    // Without this check, a playlist that swapped between two tracks forever would pass the loop
    // above.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoundManagerTest, StoppingAndStartingThePlaylistStartsAnotherTrackAtOnce) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBackgroundMusicAuto();
    const int first = playingIndex();
    runFor(2.0);
    sound->stopBackgroundMusicAuto();
    EXPECT_EQ(playingIndex(), -1);
    runFor(30.0);  // no step runs while stopped
    EXPECT_EQ(playingIndex(), -1);
    // No time is run between this call and the checks, so the track must start inside the call
    // itself. It must also differ from the one cut off earlier, so the last index has to survive
    // the stop.
    sound->playBackgroundMusicAuto();
    EXPECT_GE(playingIndex(), 0);
    EXPECT_NE(playingIndex(), first);

    // With music already playing, starting the playlist starts nothing.
    audio()->clearCalls();
    sound->stopBackgroundMusicAuto();
    sound->playBackgroundMusic("sound/background/tunewell-retrosoul.mp3", true);
    EXPECT_TRUE(sound->getLoopBG());
    sound->playBackgroundMusicAuto();
    // The one start is the direct playBackgroundMusic call after the log was cleared; a second
    // would mean that the playlist had cut into it.
    EXPECT_EQ(musicStarts(), 1);
}

TEST_F(SoundManagerTest, PassThroughsReachTheAudioEngineAndTheEndStopsIt) {
    SoundManager* sound = SoundManager::getInstance();
    sound->playBackgroundMusic("sound/background/tunewell-jazzcomedy.mp3", false);
    sound->pauseBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    // A paused track does not count as playing, although it can still be resumed.
    EXPECT_FALSE(sound->isPlayingBackgroundMusic());
    sound->resumeBackgroundMusic();
    EXPECT_TRUE(sound->isPlayingBackgroundMusic());
    sound->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->getEffectsVolume(), 0.5f);
    sound->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(sound->getBackgroundMusicVolume(), 0.25f);
    sound->preloadEffect("sound/effect/flush.mp3");
    // Seeing the effect loaded first is what gives the later check its meaning: false then shows
    // that unloading worked.
    EXPECT_TRUE(audio()->isEffectPreloaded("sound/effect/flush.mp3"));
    sound->unloadEffect("sound/effect/flush.mp3");
    EXPECT_FALSE(audio()->isEffectPreloaded("sound/effect/flush.mp3"));
    // Without a host the game is told not to play its own music.
    EXPECT_TRUE(sound->isMusicActive());

    // This comes last because destroying the manager also ends the audio engine, which the checks
    // above read from.
    SoundManager::destroyInstance();
    EXPECT_FALSE(eng::AudioEngine::hasInstance());
}

}  // namespace
