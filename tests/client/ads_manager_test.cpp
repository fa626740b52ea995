// The ads policy without a host (no ad is ever ready, the device is offline): exactly one
// notification 108 per request that wants one, from a report, the 4-second rule, a newer request
// or at once; reports for other names or after the end are ignored; the master switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ads_manager.h"
#include "client/support/client_fixture.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"

namespace {

using client_test::ClientTest;

struct Closing {
    std::string name;
    bool closed;
    bool operator==(const Closing&) const = default;
};

void PrintTo(const Closing& closing, std::ostream* out) {
    *out << "{" << closing.name << ", " << (closing.closed ? "closed" : "open") << "}";
}

class AdsManagerTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        NotificationManager::getInstance()->registerNotificationWithData(
            this, INTERSTITIAL_HIDE, [this](void*, int, const eng::Value& value) {
                const eng::ValueMap& map = value.asValueMap();
                closings.push_back({map.at("name_function").asString(), map.at("closed").asBool()});
            });
        ads = AdsManager::getInstance();
    }
    double now() const { return static_cast<double>(GameUtils::getCurrentTime()); }

    AdsManager* ads = nullptr;
    std::vector<Closing> closings;
};

TEST_F(AdsManagerTest, ARequestThatCannotBeShownIsAnsweredBeforeItReturns) {
    ads->showInterferingAds(false, true, "endgame");
    EXPECT_EQ(closings, (std::vector<Closing>{{"endgame", true}}));
    EXPECT_FALSE(ads->isCallbackPending());
    // No ad is ready either when the player may see one.
    ads->showInterferingAds(true, true, "exitingame");
    EXPECT_EQ(closings.back(), (Closing{"exitingame", true}));
    EXPECT_FALSE(ads->isCallbackPending());
}

TEST_F(AdsManagerTest, ARequestWithoutCallBackPostsNothingAndIgnoresLaterReports) {
    ads->showInterferingAds(true, false, "getmoneybonus");
    ads->callbackInterstitial("getmoneybonus", true);
    runFor(6.0);
    EXPECT_TRUE(closings.empty());
    EXPECT_EQ(ads->getCallbackName(), "getmoneybonus");  // remembered, never answered
    // A later request with a call-back does not end it: it wanted none.
    ads->showInterferingAds(false, true, "endgame");
    EXPECT_EQ(closings, (std::vector<Closing>{{"endgame", true}}));
}

TEST_F(AdsManagerTest, ANewerRequestEndsAnOlderPendingOneFirst) {
    ads->setCallbackInterstitial(true, now() - 2, "exitingame");
    ads->showInterferingAds(false, true, "endgame");
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", false}, {"endgame", true}}));
    // More than 4 s old, the older one reports closed.
    closings.clear();
    ads->setCallbackInterstitial(true, now() - 5, "exitingame");
    ads->showInterferingAds(false, false, "");
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", true}}));
}

TEST_F(AdsManagerTest, AReportPostsOpenUntilFourWholeSecondsHavePassedThenClosed) {
    const struct {
        std::int64_t age;
        bool closed;
    } table[] = {{0, false}, {4, false}, {5, true}, {60, true}};
    for (const auto& row : table) {
        closings.clear();
        ads->setCallbackInterstitial(true, now() - row.age, "exitingame");
        ads->callbackInterstitial("exitingame", false);
        EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", row.closed}})) << row.age;
        EXPECT_FALSE(ads->isCallbackPending());
        ads->callbackInterstitial("exitingame", false);  // ended: no second notification
        EXPECT_EQ(closings.size(), 1u);
    }
    closings.clear();
    ads->setCallbackInterstitial(true, now(), "exitingame");
    ads->callbackInterstitial("exitingame", true);
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", true}}));
}

TEST_F(AdsManagerTest, AReportForAnotherNameIsIgnoredAndTheRequestStaysPending) {
    ads->setCallbackInterstitial(true, now(), "endgame");
    ads->callbackInterstitial("endgam", false);
    ads->callbackInterstitial("endgame ", false);
    ads->callbackInterstitial("", false);
    EXPECT_TRUE(closings.empty());
    EXPECT_TRUE(ads->isCallbackPending());
    ads->callbackInterstitial("endgame", false);
    EXPECT_EQ(closings.size(), 1u);
}

TEST_F(AdsManagerTest, ThePerSecondStepEndsARequestOnceFiveWholeSecondsHavePassed) {
    ads->setCallbackInterstitial(true, now(), "exitingame");
    runFor(4.5);
    EXPECT_TRUE(closings.empty());
    runFor(1.6);  // the steps at 5 and 6 s
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", true}}));
    // The host's report coming after that is ignored.
    ads->callbackInterstitial("exitingame", false);
    EXPECT_EQ(closings.size(), 1u);
}

TEST_F(AdsManagerTest, TheInterstitialPreloadTimerResetsOnlyOnceItIsPastThirtySeconds) {
    runFor(30.0);  // 30 steps of 1 s: exactly 30, not past it
    EXPECT_NEAR(ads->getTimeLoadInterstitial(), 30.0f, 0.1f);
    float sum = 0.0f;
    ads->scheduleFetchInterstitial(sum);
    EXPECT_NEAR(ads->getTimeLoadInterstitial(), 30.0f, 0.1f);
    runFor(1.0);
    EXPECT_LT(ads->getTimeLoadInterstitial(), 1.0f);
}

TEST_F(AdsManagerTest, WithAdsSwitchedOffNothingIsAskedButCallBacksAreStillAnswered) {
    s_enableShowAds = false;
    EXPECT_FALSE(ads->canShowInterstitialAds());
    EXPECT_FALSE(ads->isRewardedAdsAvailable());
    ads->showInterstitialAds(true, "endgame");
    ads->showRewardedAds(VideoAdsRequestSourceEnum::BONUS_MONEY_WATCH_VIDEO);
    frame();
    EXPECT_EQ(LoadingLayer::getInstance(), nullptr);  // no overlay either
    ads->showInterferingAds(true, true, "exitingame");
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", true}}));
    // The step does nothing at all: no preload count, no time-out.
    ads->setCallbackInterstitial(true, now(), "endgame");
    runFor(40.0);
    EXPECT_EQ(ads->getTimeLoadInterstitial(), 0.0f);
    EXPECT_TRUE(ads->isCallbackPending());
}

TEST_F(AdsManagerTest, TheHostsClosingReachesTheManagerThroughTheNativeCallBack) {
    ads->setCallbackInterstitial(true, now(), "exitingame");
    NativeCallBack::getInstance()->interstitialHide("exitingame", false);
    EXPECT_EQ(closings, (std::vector<Closing>{{"exitingame", false}}));
    AdsManager::destroyInstance();
    NativeCallBack::getInstance()->interstitialHide("exitingame", false);  // nobody listens
    EXPECT_EQ(closings.size(), 1u);
}

}  // namespace
