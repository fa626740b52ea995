// Host calls with no Java VM, the normal state off Android: every call of the host table
// answers its fixed default and nothing fails.

#include <gtest/gtest.h>

#include "core/host/call_to_other_language.h"
#include "core/host/host_call_table.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/jni/jni_helper.h"

namespace {

class HostCallsWithoutHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(eng::JniHelper::getJavaVM(), nullptr);
        s_enableGameService = true;
    }
    void TearDown() override { s_enableGameService = true; }
};

TEST_F(HostCallsWithoutHost, EveryCallOfTheTableReturnsItsDefault) {
    std::vector<host_table::HostCall> calls = host_table::hostCalls();
    for (host_table::HostCall& call : host_table::analyticsCalls()) {
        calls.push_back(call);
    }
    for (const host_table::HostCall& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), call.withoutHost);
        if (call.twin) {
            EXPECT_EQ(call.twin(), call.withoutHost);
        }
    }
}

TEST_F(HostCallsWithoutHost, GameServiceSwitchedOffAnswersFalseAsWell) {
    s_enableGameService = false;
    for (const host_table::HostCall& call : host_table::hostCalls()) {
        if (call.gameService) {
            SCOPED_TRACE(call.name);
            EXPECT_EQ(call.call(), call.withoutHost);
        }
    }
}

TEST_F(HostCallsWithoutHost, StartUpSeesNoHost) {
    // What the start-up scene reads with no host: version 0 / "0.0.0", no internet, no ads, no
    // Play Games, and a host start-up that never completes (so it waits its full time).
    EXPECT_EQ(CallToOtherLanguage::getVersionCode(), 0);
    EXPECT_EQ(CallToOtherLanguage::getVersionName(), "0.0.0");
    EXPECT_FALSE(CallToOtherLanguage::checkInternet());
    EXPECT_FALSE(CallToOtherLanguage::isRewardedAdsAvailable());
    EXPECT_FALSE(CallToOtherLanguage::canShowInterstitialAds());
    EXPECT_FALSE(CallToOtherLanguage::havePlayGameService());
    EXPECT_FALSE(CallToOtherLanguage::checkStartup());
    EXPECT_FALSE(CallToOtherLanguage::hasSafeArea());
    CallToOtherLanguage::showAlert(nullptr);  // a null text is an empty alert, not a crash
    CallToOtherLanguage::showBannerAds("lobby", 1, 0.5f, 0.0f);
    CallToOtherLanguage::hideBannerAds("lobby");
    CallToOtherLanguage::showAppTrackingTransparency();
}

TEST_F(HostCallsWithoutHost, SingletonIsCreatedOnFirstUseAndForgottenOnDestroy) {
    CallToOtherLanguage* first = CallToOtherLanguage::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CallToOtherLanguage::getInstance(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    CallToOtherLanguage::destroyInstance();
    CallToOtherLanguage::destroyInstance();  // a second call finds nothing
    CallToOtherLanguage* second = CallToOtherLanguage::getInstance();
    ASSERT_NE(second, nullptr);
    CallToOtherLanguage::destroyInstance();
}

// Off Android the store pages the game links to (rate the game, a promoted game's Install or
// Get) open as their web pages in the desktop's browser; an id that is no package name and a
// link that is no web address open nothing.
class DesktopApp : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(HostCallsWithoutHost, StorePagesOpenAsWebPagesInTheBrowser) {
    DesktopApp app;
    std::vector<std::string> opened;
    app.setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    CallToOtherLanguage::openAppInStore();
    CallToOtherLanguage::openAnotherAppInStore("org.hostkit.quillmoor.phom");
    CallToOtherLanguage::openAnotherAppInStore("org.hostkit.x&y=1");
    CallToOtherLanguage::openAnotherAppInStore("");
    CallToOtherLanguage::openAnotherAppInStoreByLink("https://example.org/game?id=1");
    CallToOtherLanguage::openAnotherAppInStoreByLink("market://details?id=org.hostkit.x");
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=org.hostkit.velmora",
                  "https://play.google.com/store/apps/details?id=org.hostkit.quillmoor.phom",
                  "https://example.org/game?id=1"}));
    eng::Director::destroyInstance();
}

}  // namespace
