#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/node.h"

// The sound effects the screens ask for, each mapped to one file under "sound/effect/" (several
// share a file; there is no 29).
enum class SoundEvent : int {
    BUTTON_CLICK = 0,
    DEAL_CARD = 1,
    TAKE_OFF = 2,
    BONUS_RATE = 3,
    MONEY_BOX_MOVE = 4,
    CARD_SELECT = 5,
    REWARD_POPUP_OPEN = 6,
    DAILY_BONUS_OPEN = 7,
    RECEIVE_MONEY = 8,
    UNLOCK_TABLE = 9,
    LOTTERY_OPEN = 10,
    CARDS_ON_TABLE = 11,
    SPECIAL_RESULT_LOSE = 12,
    SPECIAL_RESULT_WIN = 13,
    MONEY_BOX_ARRIVE = 14,
    BOMB_1 = 15,
    BOMB_2 = 16,
    BOMB_3 = 17,
    BOMB_4 = 18,
    BOMB_5 = 19,
    USER_WIN = 20,
    HIGHLIGHT_ON_TURN = 21,
    HIGHLIGHT_ON_DEAL = 22,
    LAYOUT_BONUS = 23,
    JACKPOT_MONEY_BOX = 24,
    WIN_CONSECUTIVE = 25,
    ROUND_JACKPOT_WIN_CONSECUTIVE = 26,
    JACKPOT_END_ROUND = 27,
    JACKPOT_END_ROUND_VOICE = 28,
    START_ROUND = 30,
    GIVE_JACKPOT = 31,
};

// The one place where the game makes sound. Effects play only while the player's effects switch
// (UserData::getSoundEffect) is on. The background music is a playlist of three tracks started one
// at a time at random, never looped and never the same twice in a row; the screens decide when
// it runs. Everything else passes through to the engine's audio player.
//
// A node that is never part of a scene: its playlist step is scheduled on the engine's scheduler
// directly, so it runs whatever is shown. Engine thread only.
class SoundManager : public eng::Node {
  public:
    static constexpr float kPlaylistStep = 1.0f;   // seconds between playlist checks
    static constexpr float kTrackMinimum = 10.0f;  // seconds before the next track may start
    static constexpr const char* kPlaylistKey = "playlist";

    static SoundManager* getInstance();
    static bool hasInstance();
    // Drops the singleton; its destructor ends the engine's audio player.
    static void destroyInstance();

    ~SoundManager() override;
    bool init() override;
    // One playlist step of dt seconds.
    void update(float dt) override;

    // Plays the event's file when effects are on and the event has one; its effect id, else -1.
    static int playSoundEffect(SoundEvent event, bool loop, float gain);
    // One event of the list, each as likely, played once at gain 1.0; nothing for an empty list.
    static void playSoundEffectRandom(const std::vector<SoundEvent>& events);
    // Stops the effect; a negative id does nothing.
    static void stopSoundEffect(int id);

    // Starts the playlist: one step of 10 s at once, then a step every second.
    void playBackgroundMusicAuto();
    // Stops the playlist's steps and the music (its data stays loaded).
    void stopBackgroundMusicAuto();
    // True when the host says the game should not play its own music now (also when it cannot
    // be asked).
    bool isMusicActive() const;

    const std::map<SoundEvent, std::string>& getMaps() const { return _maps; }
    const std::vector<std::string>& getMusics() const { return _musics; }
    int getLastMusicIndex() const { return _lastMusicIndex; }

    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isPlayingBackgroundMusic() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    int playEffect(const char* file, bool loop, float gain);
    void pauseEffect(int id);
    void pauseAllEffects();
    void resumeEffect(int id);
    void resumeAllEffects();
    void stopEffect(int id);
    void stopAllEffects();
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);
    bool getLoopBG() const { return _loopBG; }
    void setLoopBG(bool loop) { _loopBG = loop; }

  private:
    SoundManager() = default;
    void initMaps();

    bool _loopBG = false;
    std::vector<std::string> _musics;
    float _timeCheckMusic = 0.0f;
    int _lastMusicIndex = -1;
    std::map<SoundEvent, std::string> _maps;
};
