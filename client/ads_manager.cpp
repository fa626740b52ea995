/*
 * Forwards ad calls to the host while s_enableShowAds is on, and tracks one pending interstitial
 * request as a flag, a start time and a name. showInterferingAds records the request, then starts
 * an ad or answers at once. callbackInterstitial ends it, called by the host's handler, the timed
 * step or a newer request. getInstance installs that handler, so it must run before host reports
 * can be received.
 */
#include "client/ads_manager.h"

#include "client/native_call_back.h"
#include "client/screen_shortcuts.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/scheduler.h"

bool s_enableShowAds = true;

namespace {

AdsManager* s_adsManager = nullptr;

double now() {
    return static_cast<double>(GameUtils::getCurrentTime());
}

}  // namespace

AdsManager* AdsManager::getInstance() {
    if (s_adsManager == nullptr) {
        auto* manager = new AdsManager();
        manager->init();
        s_adsManager = manager;  // the singleton keeps the creator's reference
        // The handler reads s_adsManager when it is called instead of capturing manager, so a
        // report that comes after destroyInstance finds null and is dropped.
        NativeCallBack::setInterstitialHandler([](const std::string& name, bool flag) {
            if (s_adsManager) {
                s_adsManager->callbackInterstitial(name, flag);
            }
        });
    }
    return s_adsManager;
}

bool AdsManager::hasInstance() {
    return s_adsManager != nullptr;
}

void AdsManager::destroyInstance() {
    if (s_adsManager != nullptr) {
        AdsManager* manager = s_adsManager;
        s_adsManager = nullptr;
        NativeCallBack::setInterstitialHandler(nullptr);
        manager->release();
    }
}

AdsManager::~AdsManager() {
    // Both scheduled callbacks hold this as a raw pointer, so they must leave the scheduler before
    // the object is gone.
    if (eng::Director::hasInstance()) {
        eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
        scheduler->unschedule(kStepKey, this);
        scheduler->unschedule(kFetchVideoKey, this);
    }
}

bool AdsManager::init() {
    if (!Node::init()) {
        return false;
    }
    eng::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { update(dt); }, this, kStepSeconds, eng::Scheduler::REPEAT_FOREVER, 0.0f,
        false, kStepKey);
    return true;
}

void AdsManager::update(float dt) {
    if (!s_enableShowAds) {
        return;
    }
    scheduleFetchInterstitial(dt);
    // With a start time of 100, a reading of 104 keeps waiting and 105 ends the request. The false
    // passed here still reaches listeners as closed, because callbackInterstitial measures the
    // same overrun.
    if (_needCallback && _callbackTime != -1 && now() - _callbackTime > kCallbackTimeoutSeconds) {
        callbackInterstitial(_callbackName, false);
    }
}

void AdsManager::scheduleFetchInterstitial(const float& dt) {
    _timeLoadInterstitial += dt;
    // The test is strict: steps of exactly 1 s pass the 30 s limit on the 31st. The clock is reset
    // even without internet, so the next attempt waits a full period.
    if (_timeLoadInterstitial > kInterstitialPreloadSeconds) {
        _timeLoadInterstitial = 0.0f;
        if (CallToOtherLanguage::checkInternet() && s_enableShowAds) {
            CallToOtherLanguage::loadInterstitialAds();
        }
    }
}

void AdsManager::initAds() {
    if (s_enableShowAds) {
        CallToOtherLanguage::initAds();
    }
}

void AdsManager::loadAllAds() {
    if (s_enableShowAds) {
        CallToOtherLanguage::loadAllAds();
    }
}

void AdsManager::loadInterstitialAds() {
    if (s_enableShowAds) {
        CallToOtherLanguage::loadInterstitialAds();
    }
}

bool AdsManager::canShowInterstitialAds() {
    return s_enableShowAds && CallToOtherLanguage::canShowInterstitialAds();
}

void AdsManager::fetchRewardedAds() {
    if (s_enableShowAds) {
        CallToOtherLanguage::fetchRewardedAds();
    }
}

bool AdsManager::isRewardedAdsAvailable() {
    return s_enableShowAds && CallToOtherLanguage::isRewardedAdsAvailable();
}

void AdsManager::scheduleFetchVideo() {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // Dropping the old schedule makes a new call restart the series. The 2 below counts repeats
    // after the first run, hence three runs.
    scheduler->unschedule(kFetchVideoKey, this);
    scheduler->schedule([this](float) { fetchVideoStep(); }, this, 5.0f, 2, 2.0f, false,
                        kFetchVideoKey);
}

void AdsManager::fetchVideoStep() {
    if (s_enableShowAds && CallToOtherLanguage::isRewardedAdsAvailable()) {
        return;
    }
    if (CallToOtherLanguage::checkInternet() && s_enableShowAds) {
        CallToOtherLanguage::fetchRewardedAds();
    }
}

void AdsManager::showInterferingAds(bool show, bool needCallback, const std::string& name) {
    // An older named request is ended before its fields are overwritten; otherwise its listener
    // would be left waiting.
    if (_needCallback && !_callbackName.empty()) {
        callbackInterstitial(_callbackName, false);
    }
    // These fields must be set before either path below, because callbackInterstitial compares
    // against them. The overlay delay therefore counts towards the timeout.
    _callbackTime = now();
    _needCallback = needCallback;
    _callbackName = name;
    if (s_enableShowAds && show && CallToOtherLanguage::canShowInterstitialAds()) {
        showInterstitialAds(needCallback, name);
        return;
    }
    if (needCallback) {
        callbackInterstitial(name, true);
    }
}

void AdsManager::showInterstitialAds(bool needCallback, const std::string& name) {
    if (!s_enableShowAds) {
        return;
    }
    ScreenShortcuts::showAdsLoading(nullptr, kOverlayDelaySeconds, [needCallback, name] {
        CallToOtherLanguage::showInterstitialAds(needCallback, name);
    });
}

void AdsManager::showRewardedAds(VideoAdsRequestSourceEnum source) {
    if (!s_enableShowAds) {
        return;
    }
    ScreenShortcuts::showAdsLoading(nullptr, kOverlayDelaySeconds, [source] {
        CallToOtherLanguage::showRewardedAds(static_cast<int>(source));
    });
}

// The time must come from the same clock as now(); -1 stands for no request.
void AdsManager::setCallbackInterstitial(bool needCallback, double time, const std::string& name) {
    _needCallback = needCallback;
    _callbackTime = time;
    _callbackName = name;
}

void AdsManager::callbackInterstitial(const std::string& name, bool closed) {
    if (!_needCallback || name != _callbackName || !(_callbackTime > -1)) {
        return;
    }
    // A late report counts as closed whatever was passed: false after 2 s stays false, false after
    // 5 s becomes true.
    const bool reported = closed || now() - _callbackTime > kCallbackTimeoutSeconds;
    eng::ValueMap payload;
    payload["name_function"] = eng::Value(name);
    payload["closed"] = eng::Value(reported);
    retain();  // a listener may tear the manager down
    NotificationManager::getInstance()->postNotification(INTERSTITIAL_HIDE,
                                                         eng::Value(std::move(payload)));
    _needCallback = false;
    _callbackTime = -1;
    // The name argument can be _callbackName itself, as in the call from update, so the field is
    // cleared only once the payload holds the text.
    _callbackName.clear();
    release();
}

void AdsManager::showBannerAds(const std::string& placement, int position, float x, float y) {
    if (s_enableShowAds) {
        CallToOtherLanguage::showBannerAds(placement, position, x, y);
    }
}

void AdsManager::hideBannerAds(const std::string& placement) {
    if (s_enableShowAds) {
        CallToOtherLanguage::hideBannerAds(placement);
    }
}
