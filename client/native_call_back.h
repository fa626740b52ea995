#pragma once

#include <functional>
#include <string>

#include <jni.h>

// Turns the host's reports (an interstitial closed, a rewarded video watched, Play Games signed
// in or out, the in-app review finished) into game events. The exported native functions below
// run on host threads and only post to the engine thread (eng::Director::postToEngineThread, the
// one engine call that is safe there); there, after the event's fixed delay, the operation of
// this singleton runs. A report that arrives while no engine runs is dropped. The singleton is
// made on first use and used on the engine thread only.
class NativeCallBack {
  public:
    // Receives interstitial closings (the ads manager installs itself here when it is created;
    // with none installed a closing is dropped).
    using InterstitialHandler = std::function<void(const std::string& name, bool flag)>;

    static NativeCallBack* getInstance();
    static void destroyInstance();

    static void setInterstitialHandler(InterstitialHandler handler);

    void interstitialHide(const std::string& name, bool flag);
    void watchVideoCompleted(int source);
    void onPlayGameServiceSignedIn();
    void onPlayGameServiceSignedOut();
    void completedAppReview();

    // Keys and delays of the one-shots that carry each report to its operation.
    static constexpr const char* kInterstitialHideKey = "interstitialHide";
    static constexpr const char* kWatchVideoCompletedKey = "watchVideoCompleted";
    static constexpr const char* kSignedInKey = "onPlayGameServiceSignedIn";
    static constexpr const char* kSignedOutKey = "onPlayGameServiceSignedOut";
    static constexpr const char* kCompletedAppReviewKey = "completedAppReview";
    static constexpr float kShortDelay = 0.1f;
    static constexpr float kPlayGameServiceDelay = 0.5f;

  private:
    NativeCallBack() = default;

    static NativeCallBack* s_instance;
};

// Native methods of the host classes.
extern "C" {
JNIEXPORT void JNICALL Java_org_hostkit_cpp_Ads_AdManager_interstitialHide(JNIEnv* env,
                                                                           jclass clazz,
                                                                           jstring name,
                                                                           jboolean flag);
JNIEXPORT void JNICALL Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted(JNIEnv* env,
                                                                              jclass clazz,
                                                                              jint source);
JNIEXPORT void JNICALL Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedIn(JNIEnv* env,
                                                                                      jclass clazz);
JNIEXPORT void JNICALL
Java_org_hostkit_cpp_PlayGameService_onPlayGameServiceSignedOut(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_org_hostkit_cpp_StoreService_completedAppReview(JNIEnv* env,
                                                                            jclass clazz);
}
