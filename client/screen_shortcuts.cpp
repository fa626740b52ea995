/*
 * Gives the screens single calls for popups, the loading overlay, pausing, music and vibration.
 * The popup calls take a popup from BoardManager, fill it and attach it to the parent, and the two
 * that show the overlay share attachLoading. No state is kept here: lasting values live in
 * UserData, the other singletons and s_jackpotRequire.
 */
#include "client/screen_shortcuts.h"

#include "client/board_manager.h"
#include "client/loading_layer.h"
#include "client/notify_popup.h"
#include "client/rating_popup.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "engine/device.h"
#include "engine/director.h"
#include "server/svr_jackpot.h"

namespace {

// A jackpot notice with its text, the button label 143 and its size, attached to the parent.
void showJackpotNotice(eng::Node* parent, const std::string& text,
                       const std::function<void()>& callback, float height) {
    // Both jackpot explanations end here and differ in text and height. When no popup can be built
    // the callback is not run, so callers must not count on it.
    NotifyPopup* notice = BoardManager::createNotifyPopup();
    if (notice == nullptr) {
        return;
    }
    notice->initValue(text, callback);
    notice->setButtonLable(GameUtils::getTextById(text_id::kGotIt));
    notice->setSize(ScreenShortcuts::kJackpotNoticeWidth, height);
    notice->attach(parent, ScreenShortcuts::kPopupZOrder);
}

// The parent, or the running scene for null; null when there is neither.
eng::Node* parentOrRunningScene(eng::Node* parent) {
    if (parent) {
        return parent;
    }
    // Asks hasInstance first, so the director is used here only when it already exists.
    return eng::Director::hasInstance() ? eng::Director::getInstance()->getRunningScene() : nullptr;
}

}  // namespace

LoadingLayer* ScreenShortcuts::attachLoading(eng::Node* parent) {
    eng::Node* target = parentOrRunningScene(parent);
    if (target == nullptr) {
        return nullptr;
    }
    LoadingLayer* overlay = LoadingLayer::createInstance();
    if (overlay == nullptr) {
        return nullptr;
    }
    // The overlay is attached but not yet shown: the caller follows with show or showAdsLoading,
    // which start from these settings.
    overlay->setDelayTime(0.0f);
    overlay->attach(target);
    overlay->setAutoHide(true);
    return overlay;
}

void ScreenShortcuts::showNotice(eng::Node* parent, const std::string& text) {
    if (parent == nullptr) {
        return;
    }
    if (NotifyPopup* notice = BoardManager::createNotifyPopup()) {
        notice->initValue(text, {});
        notice->attach(parent, kPopupZOrder);
    }
}

void ScreenShortcuts::showLoading(eng::Node* parent) {
    if (LoadingLayer* overlay = attachLoading(parent)) {
        overlay->show();
    }
}

void ScreenShortcuts::showAdsLoading(eng::Node* parent, float delay,
                                     const std::function<void()>& action) {
    // The action is handed to the overlay, so without one it is dropped and does not run at all.
    if (LoadingLayer* overlay = attachLoading(parent)) {
        overlay->showAdsLoading(delay, action);
    }
}

void ScreenShortcuts::hideLoading() {
    if (LoadingLayer* overlay = LoadingLayer::getInstance()) {
        overlay->hide();
    }
}

void ScreenShortcuts::pauseGame() {
    eng::Director::getInstance()->stopAnimation();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void ScreenShortcuts::resumeGame() {
    eng::Director::getInstance()->startAnimation();
    SoundManager::getInstance()->resumeBackgroundMusic();
}

void ScreenShortcuts::checkToRestoreSoundBackground() {
    UserData* user = UserData::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    // The restore flag marks music that was switched off because another app was playing. Without
    // it the player's own choice of silence is left alone.
    if (!user->getRestoreSoundBG() || sound->isMusicActive()) {
        return;
    }
    CallToOtherLanguage::forceToRegisterAudioFocusListenner();
    // With the flag cleared, later calls do nothing until it is set again.
    user->setRestoreSoundBG(false);
    user->setSoundBackground(true);
    // Stopping comes first because the playlist's first step starts a track only when none is
    // playing.
    sound->stopBackgroundMusicAuto();
    sound->playBackgroundMusicAuto();
}

void ScreenShortcuts::vibration() {
    if (UserData::getInstance()->getVibration()) {
        eng::Device::vibrate(kVibrationSeconds);
    }
}

void ScreenShortcuts::showJackpotExplain(eng::Node* parent, const std::function<void()>& callback) {
    if (parent == nullptr) {
        return;
    }
    // The values are read when the notice is opened and written into its text, so a later change
    // does not reach a notice already on screen.
    const JackpotRequire& jackpot = s_jackpotRequire;
    // The values carry no names, so their order here must match what the text expects.
    const std::string text = GameUtils::formatTemplate(
        GameUtils::getTextById(text_id::kJackpotExplain),
        {std::to_string(jackpot.consecutive),
         GameUtils::MoneyFormatShortCut(jackpot.requireMoneyMinimum, "$")});
    showJackpotNotice(parent, text, callback, kJackpotNoticeHeight);
}

void ScreenShortcuts::showJackpotExplain2(eng::Node* parent, const std::function<void()>& callback,
                                          int rule, double bet, double contribution) {
    if (parent == nullptr) {
        return;
    }
    const JackpotRequire& jackpot = s_jackpotRequire;
    // The order is contribution, rule, bet, wins in a row, money needed. The bet is formatted
    // without the "$" that the other two amounts get.
    const std::string text = GameUtils::formatTemplate(
        GameUtils::getTextById(text_id::kJackpotTableExplain),
        {GameUtils::MoneyFormatShortCut(contribution, "$"), GameUtils::getRuleName(rule),
         GameUtils::MoneyFormatShortCut(bet, ""), std::to_string(jackpot.consecutive),
         GameUtils::MoneyFormatShortCut(jackpot.requireMoneyMinimum, "$")});
    showJackpotNotice(parent, text, callback, kJackpotTableNoticeHeight);
}

void ScreenShortcuts::showRatingPopup(eng::Node* parent, int state, const std::string& condition) {
    if (parent == nullptr) {
        return;
    }
    RatingPopup* prompt = BoardManager::createRatingPopup();
    if (prompt == nullptr) {
        return;
    }
    // State and condition are set before attaching, so the prompt is complete when it joins the
    // parent.
    prompt->setStateRating(state);
    prompt->setConditionOpen(condition);
    prompt->attach(parent, kPopupZOrder);
    // The tag lets other code find the prompt among the parent's children.
    prompt->setTag(RATING_POPUP);
}
