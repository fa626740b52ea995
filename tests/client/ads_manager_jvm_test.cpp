// The ads policy against the stand-in host (online, an interstitial and a rewarded video always
// ready): the host's show calls behind the loading overlay, its closing report from a host thread
// turned into notification 108, the timed interstitial preload and the rewarded-video retries.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/ads_manager.h"
#include "client/native_call_back.h"
#include "client/support/client_jvm_fixture.h"
#include "core/notification_manager.h"

namespace {

using client_test::ClientJvmTest;

// Each test starts with the host's native closing report bound to the game, a listener filling
// closings with strings such as "endgame closed", and an emptied host log. Tests then act through
// ads and compare what the host was asked with what the game was told.
class AdsManagerJvmTest : public ClientJvmTest {
  protected:
    void SetUp() override {
        ClientJvmTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so this one
        // has to stop by itself before it touches the JVM.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        JNIEnv* env = eng::JniHelper::getEnv();
        jclass host = env->FindClass("org/hostkit/cpp/Ads/AdManager");
        ASSERT_NE(host, nullptr);
        // The signature means a String and a boolean in, nothing out. The casts are needed because
        // JNINativeMethod holds non-const char pointers.
        JNINativeMethod methods[] = {
            {const_cast<char*>("interstitialHide"), const_cast<char*>("(Ljava/lang/String;Z)V"),
             reinterpret_cast<void*>(&Java_org_hostkit_cpp_Ads_AdManager_interstitialHide)},
        };
        ASSERT_EQ(env->RegisterNatives(host, methods, 1), JNI_OK);
        env->DeleteLocalRef(host);
        NativeCallBack::getInstance();  // on the engine thread, before any report
        NotificationManager::getInstance()->registerNotificationWithData(
            this, INTERSTITIAL_HIDE, [this](void*, int, const eng::Value& value) {
                const eng::ValueMap& map = value.asValueMap();
                closings.push_back(map.at("name_function").asString() + " " +
                                   (map.at("closed").asBool() ? "closed" : "open"));
            });
        ads = AdsManager::getInstance();
        // Drops whatever set-up made the host log, so that a test's first look holds only its own
        // calls.
        jvm_test::takeHostLog();
    }

    // The Java string is a local reference, so it is kept until the call has returned and then
    // freed by hand.
    static void reportFromHostThread(const std::string& name, bool flag) {
        JNIEnv* env = eng::JniHelper::getEnv();
        jvalue text;
        text.l = eng::JniHelper::string2jstring(env, name);
        jvalue closed;
        closed.z = flag ? JNI_TRUE : JNI_FALSE;
        jvm_test::callVoid("org/hostkit/cpp/Ads/AdManager", "reportInterstitialHideFromHostThread",
                           "(Ljava/lang/String;Z)V", {text, closed});
        env->DeleteLocalRef(text.l);
    }
    // The host calls recorded since the last take whose line starts with the prefix.
    static std::vector<std::string> hostCalls(const std::string& prefix) {
        // Taking empties the whole log, so lines that don't match the prefix are lost too. A later
        // call with another prefix sees only what was logged in between.
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> picked;
        for (std::string line; std::getline(lines, line);) {
            // Searching backwards from position 0 can only match at the start of the line, which
            // makes this a starts-with test.
            if (line.rfind(prefix, 0) == 0) {
                picked.push_back(line);
            }
        }
        return picked;
    }

    AdsManager* ads = nullptr;
    std::vector<std::string> closings;
};

TEST_F(AdsManagerJvmTest, AnInterstitialIsShownOneSecondBehindTheOverlayAndItsClosingReported) {
    ads->showInterferingAds(true, true, "exitingame");
    // An ad is ready, so the request stays open instead of being answered at once.
    EXPECT_TRUE(closings.empty());
    EXPECT_EQ(hostCalls("Ads/AdManager."),
              std::vector<std::string>{"Ads/AdManager.call_CanShowInterstitialAds()"});
    frame();
    ASSERT_NE(LoadingLayer::getInstance(), nullptr);
    EXPECT_TRUE(LoadingLayer::getInstance()->isVisible());
    // One frame and 0.95 s are still short of the one-second wait; the next 0.1 s crosses it.
    runFor(0.95);
    EXPECT_TRUE(hostCalls("Ads/AdManager.call_Show").empty());
    runFor(0.1);
    EXPECT_EQ(
        hostCalls("Ads/AdManager.call_Show"),
        std::vector<std::string>{"Ads/AdManager.call_ShowInterstitialAds(true, \"exitingame\")"});
    runFor(0.5);
    // The overlay has left the scene, but its instance still exists and can be asked for its
    // parent.
    EXPECT_EQ(LoadingLayer::getInstance()->getParent(), nullptr);

    // The host reports from a thread of its own; the game hears it 0.1 s later.
    reportFromHostThread("exitingame", false);
    EXPECT_TRUE(closings.empty());
    // 0.15 s covers the 0.1 s hand-over. The request is then under two seconds old, well inside
    // the four-second limit, so the report's false comes through as open.
    runFor(0.15);
    EXPECT_EQ(closings, std::vector<std::string>{"exitingame open"});
    EXPECT_FALSE(ads->isCallbackPending());
}

TEST_F(AdsManagerJvmTest, WithoutTheHostsReportTheRequestEndsClosedAfterFiveSeconds) {
    ads->showInterferingAds(true, true, "endgame");
    // Ages are compared in whole seconds by a step that runs once a second, so the end may fall on
    // the step at 5 s or at 6 s. 6.1 s covers both.
    runFor(6.1);
    EXPECT_EQ(closings, std::vector<std::string>{"endgame closed"});
    reportFromHostThread("endgame", false);  // too late: ignored
    // Longer than the 0.1 s hand-over, so a report that was merely still on its way would show up
    // in the count.
    runFor(0.2);
    EXPECT_EQ(closings.size(), 1u);
}

TEST_F(AdsManagerJvmTest, ARewardedVideoIsAskedForWithItsSourceOneSecondBehindTheOverlay) {
    ads->showRewardedAds(VideoAdsRequestSourceEnum::VIDEO_REWARD_SKIP);
    runFor(1.05);
    // The source reaches the host as the enum's number, here 2.
    EXPECT_EQ(hostCalls("Ads/AdManager.call_ShowRewarded"),
              std::vector<std::string>{"Ads/AdManager.call_ShowRewardedAds(2)"});
    EXPECT_TRUE(ads->isRewardedAdsAvailable());
    EXPECT_TRUE(ads->canShowInterstitialAds());
}

TEST_F(AdsManagerJvmTest, InterstitialsArePreloadedEveryThirtySecondsWhileOnline) {
    // The count grows by one a second and must go past 30. After 30.5 s it stands at exactly 30,
    // the step at 31 s loads, and the count starts again, which puts the next load near 62 s.
    runFor(30.5);
    EXPECT_TRUE(hostCalls("Ads/AdManager.call_Load").empty());
    runFor(1.0);
    EXPECT_EQ(hostCalls("Ads/AdManager.call_Load"),
              std::vector<std::string>{"Ads/AdManager.call_LoadInterstitialAds()"});
    runFor(31.0);
    EXPECT_EQ(hostCalls("Ads/AdManager.call_Load").size(), 1u);
    s_enableShowAds = false;
    // Two full preload periods with ads off. The broad prefix also rules out a mere readiness
    // question to the host.
    runFor(62.0);
    EXPECT_TRUE(hostCalls("Ads/AdManager.").empty());
}

TEST_F(AdsManagerJvmTest, TheVideoRetryRunsThreeTimesFromTheLastCall) {
    ads->scheduleFetchVideo();
    runFor(1.0);
    ads->scheduleFetchVideo();  // starts again
    jvm_test::takeHostLog();
    // 1.9 s after the second call is 2.9 s after the first, so a first schedule still alive would
    // have asked by now.
    runFor(1.9);
    EXPECT_TRUE(hostCalls("Ads/AdManager.call_IsRewarded").empty());
    runFor(0.2);  // 2 s
    EXPECT_EQ(hostCalls("Ads/AdManager.call_IsRewarded").size(), 1u);
    runFor(12.0);  // 7 and 12 s
    EXPECT_EQ(hostCalls("Ads/AdManager.call_IsRewarded").size(), 2u);
    runFor(20.0);  // then no more
    EXPECT_TRUE(hostCalls("Ads/AdManager.call_IsRewarded").empty());
    // A video is ready at the stand-in host, so none is fetched.
    EXPECT_TRUE(hostCalls("Ads/AdManager.call_Fetch").empty());
}

TEST_F(AdsManagerJvmTest, EachCallToTheHostIsSkippedWhileAdsAreOff) {
    s_enableShowAds = false;
    ads->initAds();
    ads->loadAllAds();
    ads->loadInterstitialAds();
    ads->fetchRewardedAds();
    ads->showBannerAds("banner", 0, 0.0f, 0.0f);
    ads->hideBannerAds("banner");
    ads->showInterferingAds(true, true, "endgame");
    ads->scheduleFetchVideo();
    // Outlasts the last video retry, due 12 s after scheduling, so a retry that ignored the switch
    // would be caught.
    runFor(13.0);
    EXPECT_TRUE(hostCalls("Ads/AdManager.").empty());
    EXPECT_TRUE(hostCalls("AppActivity.initAds").empty());
    s_enableShowAds = true;
    ads->initAds();
    ads->loadAllAds();
    ads->fetchRewardedAds();
    // The unfiltered log is compared, so the order counts and no further host call may appear
    // among these three.
    EXPECT_EQ(jvm_test::takeHostLog(),
              "AppActivity.initAds()\nAds/AdManager.callLoadAllAds()\n"
              "Ads/AdManager.call_FetchRewardedAds()");
}

}  // namespace
