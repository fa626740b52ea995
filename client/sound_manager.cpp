/*
 * Plays sound effects by event and keeps the background playlist going. An effect is looked up in
 * _maps and passed to the audio engine if the player's switch allows it. The playlist is a
 * scheduled call of update, which counts time in _timeCheckMusic and picks the next track from
 * _musics; playBackgroundMusicAuto adds that step and stopBackgroundMusicAuto removes it. The
 * calls that take a file or an effect id go to the audio engine without asking the player's
 * settings.
 */
#include "client/sound_manager.h"

#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "engine/director.h"
#include "engine/media/audio_engine.h"
#include "engine/scheduler.h"

namespace {

SoundManager* s_soundManager = nullptr;

// Fetched anew for each use instead of being kept, since the destructor ends the audio engine.
eng::AudioEngine* audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (s_soundManager == nullptr) {
        auto* manager = new SoundManager();
        // The static pointer is still null during init, so nothing called from there may use
        // getInstance: it would build a second manager.
        manager->init();
        s_soundManager = manager;  // the singleton keeps the creator's reference
    }
    return s_soundManager;
}

bool SoundManager::hasInstance() {
    return s_soundManager != nullptr;
}

void SoundManager::destroyInstance() {
    if (s_soundManager != nullptr) {
        SoundManager* manager = s_soundManager;
        // Cleared before the release, so hasInstance already answers false while the destructor
        // runs.
        s_soundManager = nullptr;
        manager->release();
    }
}

SoundManager::~SoundManager() {
    // The scheduled step captures this manager and must be gone before the object is. At shutdown
    // the director may have been destroyed earlier, hence the test.
    if (eng::Director::hasInstance()) {
        eng::Director::getInstance()->getScheduler()->unschedule(kPlaylistKey, this);
    }
    eng::AudioEngine::end();
}

bool SoundManager::init() {
    if (!Node::init()) {
        return false;
    }
    initMaps();
    return true;
}

void SoundManager::initMaps() {
    // Files used by more than one event are named once, so replacing one changes all its events:
    // click, for example, serves both BUTTON_CLICK and CARD_SELECT.
    const char* const click = "sound/effect/button_click2.mp3";
    const char* const drawCard = "sound/effect/tienlen/zarn_draw_card.mp3";
    const char* const score = "sound/effect/tienlen/zarn_score.mp3";
    const char* const scoreBox = "sound/effect/zarn_score_box.mp3";
    const char* const tongits = "sound/effect/tienlen/zarn_tongits.mp3";
    const char* const complete = "sound/effect/tienlen/zarn_complete.mp3";
    const char* const fight = "sound/effect/tienlen/zarn_fight.mp3";
    const char* const bomb4 = "sound/effect/tienlen/zarn_tlmn_chatheo4.mp3";
    // A new SoundEvent needs an entry here, otherwise playSoundEffect stays silent for it and
    // returns -1.
    _maps = {
        {SoundEvent::BUTTON_CLICK, click},
        {SoundEvent::DEAL_CARD, drawCard},
        {SoundEvent::TAKE_OFF, "sound/effect/zarn_take_off.mp3"},
        {SoundEvent::BONUS_RATE, "sound/effect/zarn_higher_point_1_comp.mp3"},
        {SoundEvent::MONEY_BOX_MOVE, score},
        {SoundEvent::CARD_SELECT, click},
        {SoundEvent::REWARD_POPUP_OPEN, score},
        {SoundEvent::DAILY_BONUS_OPEN, score},
        {SoundEvent::RECEIVE_MONEY, scoreBox},
        {SoundEvent::UNLOCK_TABLE, score},
        {SoundEvent::LOTTERY_OPEN, tongits},
        {SoundEvent::CARDS_ON_TABLE, drawCard},
        {SoundEvent::SPECIAL_RESULT_LOSE, "sound/effect/tienlen/zarn_fold.mp3"},
        {SoundEvent::SPECIAL_RESULT_WIN, complete},
        {SoundEvent::MONEY_BOX_ARRIVE, scoreBox},
        {SoundEvent::BOMB_1, "sound/effect/tienlen/zarn_tlmn_chatheo1.mp3"},
        {SoundEvent::BOMB_2, "sound/effect/tienlen/zarn_tlmn_chatheo2.mp3"},
        {SoundEvent::BOMB_3, "sound/effect/tienlen/zarn_tlmn_chatheo3.mp3"},
        {SoundEvent::BOMB_4, bomb4},
        {SoundEvent::BOMB_5, "sound/effect/tienlen/zarn_tlmn_chatheo5.mp3"},
        {SoundEvent::USER_WIN, tongits},
        {SoundEvent::HIGHLIGHT_ON_TURN, fight},
        {SoundEvent::HIGHLIGHT_ON_DEAL, complete},
        {SoundEvent::LAYOUT_BONUS, fight},
        {SoundEvent::JACKPOT_MONEY_BOX, scoreBox},
        {SoundEvent::WIN_CONSECUTIVE, "sound/effect/zarn_open_tier.mp3"},
        {SoundEvent::ROUND_JACKPOT_WIN_CONSECUTIVE, "sound/effect/straight.mp3"},
        {SoundEvent::JACKPOT_END_ROUND, "sound/effect/flush.mp3"},
        {SoundEvent::JACKPOT_END_ROUND_VOICE, bomb4},
        {SoundEvent::START_ROUND, "sound/effect/tienlen/zarn_ready.mp3"},
        {SoundEvent::GIVE_JACKPOT, score},
    };
    _musics = {"sound/background/tunewell-jazzcomedy.mp3",
               "sound/background/tunewell-retrosoul.mp3",
               "sound/background/tunewell-theelevatorzarnanova.mp3"};
}

void SoundManager::update(float dt) {
    // The time keeps growing while a track plays, so after a long track the next one starts at the
    // first step that finds silence. After each start it counts from zero again, so a track that
    // ends or fails early is followed no sooner than 10 s after its start.
    _timeCheckMusic += dt;
    if (_timeCheckMusic < kTrackMinimum || isPlayingBackgroundMusic() || _musics.empty()) {
        return;
    }
    const int count = static_cast<int>(_musics.size());
    int index = GameUtils::randomIntInRange(0, count - 1);
    // Draws again until the track differs from the last: with three tracks and 1 played last, a 1
    // is thrown away and 0 or 2 accepted. The count test prevents an endless loop with a single
    // track, and the initial -1 lets the first draw stand.
    while (count >= 2 && index == _lastMusicIndex) {
        index = GameUtils::randomIntInRange(0, count - 1);
    }
    _lastMusicIndex = index;
    stopBackgroundMusic();
    _loopBG = false;
    audio()->playBackgroundMusic(_musics[static_cast<std::size_t>(index)], false);
    _timeCheckMusic = 0.0f;
}

int SoundManager::playSoundEffect(SoundEvent event, bool loop, float gain) {
    // The switch is read when an effect starts, so turning it off does not stop a looping effect
    // that is already playing. The -1 can be passed to stopSoundEffect without harm.
    if (!UserData::getInstance()->getSoundEffect()) {
        return -1;
    }
    const auto& maps = getInstance()->_maps;
    const auto found = maps.find(event);
    if (found == maps.end()) {
        return -1;
    }
    return audio()->playEffect(found->second, loop, 1.0f, 0.0f, gain);
}

void SoundManager::playSoundEffectRandom(const std::vector<SoundEvent>& events) {
    if (events.empty()) {
        return;
    }
    // Both ends of the range count, hence the - 1: three events give an index from 0 to 2.
    const int index = GameUtils::randomIntInRange(0, static_cast<int>(events.size()) - 1);
    playSoundEffect(events[static_cast<std::size_t>(index)], false, 1.0f);
}

void SoundManager::stopSoundEffect(int id) {
    if (id >= 0) {
        audio()->stopEffect(id);
    }
}

void SoundManager::playBackgroundMusicAuto() {
    // A step of kTrackMinimum reaches the limit whatever time was counted before, so music starts
    // now instead of ten seconds later. If a track is already playing it is left to finish.
    update(kTrackMinimum);
    // The key and this manager together identify the step, and unschedule must be given the same
    // pair.
    eng::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { update(dt); }, this, kPlaylistStep, eng::Scheduler::REPEAT_FOREVER, 0.0f,
        false, kPlaylistKey);
}

void SoundManager::stopBackgroundMusicAuto() {
    eng::Director::getInstance()->getScheduler()->unschedule(kPlaylistKey, this);
    stopBackgroundMusic();
}

// This is the host's answer about music outside the game; whether the game's own track is running
// is told by isPlayingBackgroundMusic.
bool SoundManager::isMusicActive() const {
    return !CallToOtherLanguage::willPlayBackgroundMusic();
}

void SoundManager::preloadBackgroundMusic(const char* file) {
    audio()->preloadBackgroundMusic(file);
}

void SoundManager::playBackgroundMusic(const char* file, bool loop) {
    // Only a record for getLoopBG: changing it through setLoopBG does not affect a track already
    // playing.
    _loopBG = loop;
    audio()->playBackgroundMusic(file, loop);
}

// Leaves the playlist step scheduled, so a running playlist will start another track later. For
// lasting silence use stopBackgroundMusicAuto.
void SoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(false);
}

void SoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void SoundManager::resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}

void SoundManager::rewindBackgroundMusic() {
    audio()->rewindBackgroundMusic();
}

bool SoundManager::isPlayingBackgroundMusic() const {
    return audio()->isBackgroundMusicPlaying();
}

float SoundManager::getBackgroundMusicVolume() const {
    return audio()->getBackgroundMusicVolume();
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

void SoundManager::preloadEffect(const char* file) {
    audio()->preloadEffect(file);
}

void SoundManager::unloadEffect(const char* file) {
    audio()->unloadEffect(file);
}

// Ignores the player's effects switch, unlike playSoundEffect, so a caller that should respect it
// must ask first.
int SoundManager::playEffect(const char* file, bool loop, float gain) {
    return audio()->playEffect(file, loop, 1.0f, 0.0f, gain);
}

void SoundManager::pauseEffect(int id) {
    audio()->pauseEffect(id);
}

void SoundManager::pauseAllEffects() {
    audio()->pauseAllEffects();
}

void SoundManager::resumeEffect(int id) {
    audio()->resumeEffect(id);
}

void SoundManager::resumeAllEffects() {
    audio()->resumeAllEffects();
}

// Passes the id on unchecked; stopSoundEffect is the one that filters out the -1 of an effect that
// was not played.
void SoundManager::stopEffect(int id) {
    audio()->stopEffect(id);
}

void SoundManager::stopAllEffects() {
    audio()->stopAllEffects();
}

float SoundManager::getEffectsVolume() const {
    return audio()->getEffectsVolume();
}

// The volume is handed on as given, with no limit applied here.
void SoundManager::setEffectsVolume(float volume) {
    audio()->setEffectsVolume(volume);
}
