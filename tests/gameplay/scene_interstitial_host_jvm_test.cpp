// The end-of-match interstitial on the real road with a host that shows ads (the stand-in host
// classes): forced by its remote switches after the first match, once until the counters are
// reset; the flow waits for the host to report the ad closed and then goes on to the after-match
// panel (or to the rescue when the money is below 1000), counting the closed ad and resetting the
// counters only when it was closed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/native_call_back.h"
#include "engine/jni_embedded_jvm.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/support/scene_fixture.h"

namespace gameplay_test {
namespace {

using ::testing::ElementsAre;

class SceneInterstitialTest : public jvm_test::HostJvmTestOn<SceneTest> {
  protected:
    // The host's ad closings reach the game as they do from the host application.
    static void bindInterstitialCallBack() {
        JNIEnv* env = eng::JniHelper::getEnv();
        jclass ads = env->FindClass("org/hostkit/cpp/Ads/AdManager");
        ASSERT_NE(ads, nullptr);
        JNINativeMethod methods[] = {
            {const_cast<char*>("interstitialHide"), const_cast<char*>("(Ljava/lang/String;Z)V"),
             reinterpret_cast<void*>(&Java_org_hostkit_cpp_Ads_AdManager_interstitialHide)},
        };
        ASSERT_EQ(env->RegisterNatives(ads, methods, 1), JNI_OK);
        env->DeleteLocalRef(ads);
    }
    static void hostClosesAd(const std::string& name, bool closed) {
        JNIEnv* env = eng::JniHelper::getEnv();
        jvalue args[2];
        args[0].l = eng::JniHelper::string2jstring(env, name);
        args[1].z = closed ? JNI_TRUE : JNI_FALSE;
        jvm_test::callVoid("org/hostkit/cpp/Ads/AdManager", "reportInterstitialHideFromHostThread",
                           "(Ljava/lang/String;Z)V", {args[0], args[1]});
        env->DeleteLocalRef(args[0].l);
    }
    // The interstitials the host was asked to show and the closed ads counted, since the last take.
    static std::vector<std::string> adCalls() {
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> calls;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Ads/AdManager.call_ShowInterstitialAds", 0) == 0 ||
                line.rfind("FirebaseAnalyticsController.logShowFullAds", 0) == 0) {
                calls.push_back(line);
            }
        }
        return calls;
    }
    // One whole match through the hand controls, up to the end of the result show.
    void playToEnd() {
        takeReplies();
        takeRequests();
        ASSERT_TRUE(playMatch(300.0));
        ASSERT_TRUE(runUntil([this] { return game()->isBetweenMatches(); }, 40.0));
        runFor(1.2);  // the ad's loading cover
    }
    bool panelShown() { return hasRequest(REQUEST_VIDEO_REWARD_ENABLE); }
};

TEST_F(SceneInterstitialTest, AForcedAdWaitsForTheHostAndComesOnceUntilTheCountersAreReset) {
    jvm_test::setRemote("function_ads_show_exit_game_enable", "false");
    jvm_test::setRemote("function_ads_show_force_enable", "true");
    jvm_test::setRemote("function_ads_show_force_rate", "0");
    jvm_test::setRemote("function_ads_show_ingame_frequency", "3");
    bindInterstitialCallBack();
    setMoney(500000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    jvm_test::takeHostLog();

    // The first match: the ad is forced, and the flow waits for it.
    playToEnd();
    EXPECT_THAT(adCalls(),
                ElementsAre(R"(Ads/AdManager.call_ShowInterstitialAds(true, "endgame"))"));
    runFor(0.5);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(s_countShowInterstitial, 1);
    // Closed (within the few seconds the game waits for the host): counted, the counters reset,
    // and the panel follows.
    hostClosesAd("endgame", true);
    ASSERT_TRUE(runUntil([this] { return panelShown(); }, 1.0));
    EXPECT_THAT(adCalls(), ElementsAre("FirebaseAnalyticsController.logShowFullAds()"));
    EXPECT_EQ(s_countShowInterstitial, 0);
    EXPECT_TRUE(scene->isBetweenMatches());

    // The reset lets the forced ad come again; not closed, it is not counted and resets nothing.
    scene->onContinue();
    playToEnd();
    EXPECT_THAT(adCalls(),
                ElementsAre(R"(Ads/AdManager.call_ShowInterstitialAds(true, "endgame"))"));
    EXPECT_FALSE(panelShown());
    hostClosesAd("endgame", false);
    ASSERT_TRUE(runUntil([this] { return panelShown(); }, 1.0));
    EXPECT_TRUE(adCalls().empty());
    EXPECT_EQ(s_countShowInterstitial, 1);

    // Forced once already, and the count not yet at three: the third match has no ad.
    scene->onContinue();
    playToEnd();
    EXPECT_TRUE(adCalls().empty());
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(s_countShowInterstitial, 2);
}

TEST_F(SceneInterstitialTest, AfterTheAdTooLittleMoneyAsksForTheRescue) {
    bindInterstitialCallBack();
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 500, 0);
    ASSERT_NE(scene, nullptr);
    // The third match of the count ends before the first start here, leaving the player 999.
    s_countShowInterstitial = 2;
    setMoney(999);
    takeRequests();
    jvm_test::takeHostLog();
    post(TL_RESULT, R"({"list_user_data":{"money":999,"hand_cards":[],"user_reward":[)"
                    R"({"reward_type":0,"reward_money":-500}]},"list_bot_data":[{"bot_id":0,)"
                    R"("hand_cards":[],"bot_reward":[]}]})");
    ASSERT_TRUE(runUntil([this] { return !adCalls().empty(); }, 15.0));
    EXPECT_FALSE(hasRequest(REQUEST_GOLD_BONUS_POPUP));
    hostClosesAd("endgame", true);
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_GOLD_BONUS_POPUP); }, 1.0));
    EXPECT_FALSE(panelShown());
    runFor(0.2);
    EXPECT_NE(scene->getChildByTag(BoardID::GET_MONEY_TO_PLAY_POPUP), nullptr);
}

// The forced ad's remote switches that still force nothing after the first match.
struct NotForced {
    const char* name;
    const char* rate;   // nullptr: the default
    const char* level;  // the level from which it applies; nullptr: the default
};

void PrintTo(const NotForced& c, std::ostream* out) {
    *out << c.name;
}

class SceneNotForcedTest : public SceneInterstitialTest,
                           public ::testing::WithParamInterface<NotForced> {};

TEST_P(SceneNotForcedTest, TheFirstMatchGoesStraightToThePanel) {
    jvm_test::setRemote("function_ads_show_exit_game_enable", "false");
    jvm_test::setRemote("function_ads_show_force_enable", "true");
    if (GetParam().rate) {
        jvm_test::setRemote("function_ads_show_force_rate", GetParam().rate);
    }
    if (GetParam().level) {
        jvm_test::setRemote("function_ads_show_force_apply_level", GetParam().level);
    }
    setMoney(500000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    jvm_test::takeHostLog();
    playToEnd();
    EXPECT_TRUE(adCalls().empty());
    EXPECT_TRUE(panelShown());
}

INSTANTIATE_TEST_SUITE_P(Switches, SceneNotForcedTest,
                         ::testing::Values(NotForced{"DefaultRate", nullptr, nullptr},
                                           NotForced{"LevelBelowTheApplyLevel", "0", "50"}),
                         [](const ::testing::TestParamInfo<NotForced>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gameplay_test
