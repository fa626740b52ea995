#include "client/native_call_back.h"

#include <utility>

#include "core/host/call_to_other_language.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/jni/jni_helper.h"
#include "engine/scheduler.h"
#include "engine/value.h"
#include "protocol/message_sender.h"

NativeCallBack* NativeCallBack::s_instance = nullptr;

namespace {

NativeCallBack::InterstitialHandler& interstitialHandler() {
    static NativeCallBack::InterstitialHandler handler;
    return handler;
}

// On a host thread: carries the report over to the engine thread, where it waits under its key
// for the delay (a repeat while it waits re-arms it and keeps the waiting values) and then runs
// the operation. The host thread touches nothing of the game but the engine's queue of posted
// functions, and never makes an engine: a report that arrives while no engine runs (before
// launch, during or after shutdown) is dropped.
void deliverOnEngineThread(const char* key, float delay, std::function<void()> operation) {
    eng::Director::postToEngineThread([oneShotKey = std::string(key), delay,
                                       operation = std::move(operation)] {
        // On the engine thread, inside a frame of the director that took the function.
        eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
        scheduler->scheduleOnce([operation](float) { operation(); }, scheduler, delay, oneShotKey);
    });
}

}  // namespace

NativeCallBack* NativeCallBack::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new NativeCallBack();
    }
    return s_instance;
}

void NativeCallBack::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void NativeCallBack::setInterstitialHandler(InterstitialHandler handler) {
    interstitialHandler() = std::move(handler);
}

void NativeCallBack::interstitialHide(const std::string& name, bool flag) {
    // Copied first: the handler may replace itself while it runs.
    InterstitialHandler handler = interstitialHandler();
    if (handler) {
        handler(name, flag);
    }
}

void NativeCallBack::watchVideoCompleted(int source) {
    switch (source) {
        case static_cast<int>(VideoAdsRequestSourceEnum::BONUS_MONEY_WATCH_VIDEO):
            MessageSender::requestBonusMoneyWatchVideo();
            break;
        case static_cast<int>(VideoAdsRequestSourceEnum::VIDEO_REWARD_SKIP):
            MessageSender::requestVideoRewardSkip();
            break;
        default:
            break;
    }
}

void NativeCallBack::onPlayGameServiceSignedIn() {
    NotificationManager::getInstance()->postNotification(
        NotificationID::PLAY_GAME_SERVICE_SIGNED_IN, eng::Value("signin"));
}

void NativeCallBack::onPlayGameServiceSignedOut() {
    NotificationManager::getInstance()->postNotification(
        NotificationID::PLAY_GAME_SERVICE_SIGNED_OUT, eng::Value("signout"));
}

void NativeCallBack::completedAppReview() {
    MessageSender::requestRatingSubmit(5);
    NotificationManager::getInstance()->postNotification(NotificationID::COMPLETED_APP_REVIEW,
                                                         eng::Value());
}

extern "C" {

JNIEXPORT void JNICALL Java_org_hostkit_cpp_Ads_AdManager_interstitialHide(JNIEnv* env,
                                                                           jclass /*clazz*/,
                                                                           jstring name,
                                                                           jboolean flag) {
    std::string placement = eng::JniHelper::jstring2string(env, name);
    const bool closed = flag != JNI_FALSE;
    deliverOnEngineThread(NativeCallBack::kInterstitialHideKey, NativeCallBack::kShortDelay,
                          [placement = std::move(placement), closed] {
                              NativeCallBack::getInstance()->interstitialHide(placement, closed);
                          });
}

JNIEXPORT void JNICALL Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(JNIEnv* /*env*/,
                                                                              jclass /*clazz*/,
                                                                              jint source) {
    const int requestSource = static_cast<int>(source);
    deliverOnEngineThread(
        NativeCallBack::kWatchVideoCompletedKey, NativeCallBack::kShortDelay,
        [requestSource] { NativeCallBack::getInstance()->watchVideoCompleted(requestSource); });
}

JNIEXPORT void JNICALL
Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(JNIEnv* /*env*/, jclass /*clazz*/) {
    deliverOnEngineThread(NativeCallBack::kSignedInKey, NativeCallBack::kPlayGameServiceDelay,
                          [] { NativeCallBack::getInstance()->onPlayGameServiceSignedIn(); });
}

JNIEXPORT void JNICALL
Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(JNIEnv* /*env*/, jclass /*clazz*/) {
    deliverOnEngineThread(NativeCallBack::kSignedOutKey, NativeCallBack::kPlayGameServiceDelay,
                          [] { NativeCallBack::getInstance()->onPlayGameServiceSignedOut(); });
}

JNIEXPORT void JNICALL Java_org_hostkit_cpp_StoreService_completedAppReview(JNIEnv* /*env*/,
                                                                            jclass /*clazz*/) {
    deliverOnEngineThread(NativeCallBack::kCompletedAppReviewKey, NativeCallBack::kShortDelay,
                          [] { NativeCallBack::getInstance()->completedAppReview(); });
}

}  // extern "C"
