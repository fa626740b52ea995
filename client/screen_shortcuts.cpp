#include "client/screen_shortcuts.h"

#include "client/loading_layer.h"
#include "client/sound_manager.h"
#include "client/user_data.h"
#include "core/host/call_to_other_language.h"
#include "engine/device.h"
#include "engine/director.h"

eng::Node* ScreenShortcuts::parentOrRunningScene(eng::Node* parent) {
    if (parent) {
        return parent;
    }
    return eng::Director::hasInstance() ? eng::Director::getInstance()->getRunningScene() : nullptr;
}

void ScreenShortcuts::showLoading(eng::Node* parent) {
    eng::Node* target = parentOrRunningScene(parent);
    if (target == nullptr) {
        return;
    }
    LoadingLayer* overlay = LoadingLayer::createInstance();
    if (overlay == nullptr) {
        return;
    }
    overlay->setDelayTime(0.0f);
    overlay->attach(target);
    overlay->setAutoHide(true);
    overlay->show();
}

void ScreenShortcuts::showAdsLoading(eng::Node* parent, float delay,
                                     const std::function<void()>& action) {
    eng::Node* target = parentOrRunningScene(parent);
    if (target == nullptr) {
        return;
    }
    LoadingLayer* overlay = LoadingLayer::createInstance();
    if (overlay == nullptr) {
        return;
    }
    overlay->setDelayTime(0.0f);
    overlay->attach(target);
    overlay->setAutoHide(true);
    overlay->showAdsLoading(delay, action);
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
    if (!user->getRestoreSoundBG() || sound->isMusicActive()) {
        return;
    }
    CallToOtherLanguage::forceToRegisterAudioFocusListenner();
    user->setRestoreSoundBG(false);
    user->setSoundBackground(true);
    sound->stopBackgroundMusicAuto();
    sound->playBackgroundMusicAuto();
}

void ScreenShortcuts::vibration() {
    if (UserData::getInstance()->getVibration()) {
        eng::Device::vibrate(kVibrationSeconds);
    }
}
