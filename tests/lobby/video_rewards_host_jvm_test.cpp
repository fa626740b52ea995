// The video-reward ladder with a host that shows videos (the stand-in host classes): a step that
// may be skipped is skipped by a watched video and paid on the real offline server without the
// reward interstitial, a normal claim is followed by that interstitial, and without a connection
// the ladder says so when it opens and when a video is asked for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/native_call_back.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/ui/helper.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_scene.h"
#include "lobby/reward_item.h"
#include "lobby/support/lobby_jvm_fixture.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "lobby/video_rewards_popup.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

class VideoRewardsHostTest : public lobby_test::LobbyJvmTestOn<LobbySceneTest> {
  protected:
    VideoRewardsPopup* openLadder() {
        tap(widget("ButtonVideoBonusReward"));
        runFor(0.7);
        takeRequests();
        takeEffects();
        return dynamic_cast<VideoRewardsPopup*>(popup(VIDEO_REWARDS_POPUP));
    }
    RewardItem* row(VideoRewardsPopup* ladder, int step) const {
        return ladder ? ladder->getRow(step) : nullptr;
    }
    // The first step claimed through its button and the reward popup; the second then counts.
    void claimFirstStep(VideoRewardsPopup* ladder) {
        ASSERT_NE(row(ladder, 0), nullptr);
        tap(row(ladder, 0)->getButtonGet());
        runFor(0.3);
        eng::Node* reward = ladder->getChildByTag(REWARD_POPUP);
        ASSERT_NE(reward, nullptr);
        claim(reward);
        // The money counts, then the reward interstitial's loading cover comes and goes.
        runFor(3.0);
    }
    // The host's video call-backs reach the game as they do from the host application.
    static void bindVideoCallBacks() {
        JNIEnv* env = eng::JniHelper::getEnv();
        jclass ads = env->FindClass("org/hostkit/cpp/Ads/AdManager");
        ASSERT_NE(ads, nullptr);
        JNINativeMethod methods[] = {
            {const_cast<char*>("watchVideoCompleted"), const_cast<char*>("(I)V"),
             reinterpret_cast<void*>(&Java_org_hostkit_cpp_Ads_AdManager_watchVideoCompleted)},
        };
        ASSERT_EQ(env->RegisterNatives(ads, methods, 1), JNI_OK);
        env->DeleteLocalRef(ads);
    }
    static std::vector<std::string> calls() {
        return hostCalls(
            {"Ads/AdManager.call_ShowRewardedAds", "Ads/AdManager.call_FetchRewardedAds",
             "Ads/AdManager.call_LoadInterstitialAds", "Ads/AdManager.call_ShowInterstitialAds",
             "AppActivity.showAlert", "FirebaseAnalyticsController.logOpenWatchVideo"});
    }
};

TEST_F(VideoRewardsHostTest, AWatchedVideoSkipsTheWaitAndTheServerPaysTheStep) {
    enterWithGift();
    VideoRewardsPopup* ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    jvm_test::takeHostLog();
    claimFirstStep(ladder);
    // A normal claim is followed by the reward interstitial a second after the collection.
    EXPECT_THAT(
        calls(),
        ElementsAre(R"(Ads/AdManager.call_ShowInterstitialAds(false, "getmoneytimebonus"))"));

    RewardItem* second = row(ladder, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->getButtonVideo()->isVisible());
    tap(second->getButtonVideo());
    runFor(0.3);
    eng::Node* question = ladder->getChildByTag(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(questionOf(question).substr(0, questionOf(question).rfind('|')),
              GameUtils::formatTemplate(text(121), {}) + "|" +
                  GameUtils::formatTemplate(text(122), {"$20.000"}) + "|" + text(124) + "|" +
                  text(125));
    jvm_test::takeHostLog();
    answer(question, true);
    runFor(1.5);  // the video is shown behind the loading cover
    EXPECT_THAT(calls(),
                ElementsAre(R"(FirebaseAnalyticsController.logOpenWatchVideo("available"))",
                            "Ads/AdManager.call_ShowRewardedAds(2)"));
    EXPECT_EQ(ladder->getChildByTag(YES_NO_CONFIRM_POPUP), nullptr);

    // The host reports the video watched: the skip is granted and the step claimed at once.
    const double before = SvrUserProfile::getMoney();
    takeRequests();
    bindVideoCallBacks();
    jvalue source;
    source.i = 2;
    jvm_test::callVoid("org/hostkit/cpp/Ads/AdManager", "reportWatchVideoCompletedFromHostThread",
                       "(I)V", {source});
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_SKIP, 1.0), R"({"message_id":52})");
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_CLAIM, 0.2),
              R"({"message_id":50,"is_skip_waiting_phase":true})");
    runFor(0.3);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 20000);
    eng::Node* reward = ladder->getChildByTag(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    claim(reward);
    runFor(2.0);
    EXPECT_EQ(ladder->getCurrentStep(), 2);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before + 20000);
    // After a skip no interstitial follows, and online nothing is said.
    EXPECT_TRUE(calls().empty());
}

TEST_F(VideoRewardsHostTest, OfflineTheLadderSaysSoWhenItOpensAndWhenAVideoIsAskedFor) {
    enterWithGift();
    // Online, the ladder prepares the interstitial and a video as it opens, and says nothing.
    jvm_test::takeHostLog();
    VideoRewardsPopup* ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    EXPECT_THAT(calls(), ElementsAre("Ads/AdManager.call_LoadInterstitialAds()",
                                     "Ads/AdManager.call_FetchRewardedAds()"));
    closePopups();
    runFor(0.3);

    jvm_test::setOnline(false);
    ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    EXPECT_THAT(calls(), ElementsAre(R"(AppActivity.showAlert(")" + text(9) + R"("))"));
    claimFirstStep(ladder);
    jvm_test::takeHostLog();
    RewardItem* second = row(ladder, 1);
    ASSERT_NE(second, nullptr);
    tap(second->getButtonVideo());
    runFor(0.3);
    EXPECT_EQ(ladder->getChildByTag(YES_NO_CONFIRM_POPUP), nullptr);  // no question offline
    EXPECT_THAT(calls(),
                ElementsAre(R"(FirebaseAnalyticsController.logOpenWatchVideo("no internet"))",
                            R"(AppActivity.showAlert(")" + text(9) + R"("))"));
}

}  // namespace
