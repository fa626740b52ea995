// The interface layer against the test host of the bridge tests (online, a rewarded video always
// ready, remote values as the test sets them): the free-gold button's video or alert, and the
// seasonal decoration switched on from remote configuration.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/ads_manager.h"
#include "client/support/client_jvm_fixture.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/helper.h"
#include "engine/ui/widget.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/support/interface_layer_fixture.h"

namespace {

class InterfaceLayerHostJvmTest
    : public gameplay_test::InterfaceLayerTestOn<client_test::ClientJvmTest> {
  protected:
    GPTLInterfaceLayer* build() {
        GPTLInterfaceLayer* hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(gameScene);
        hud->initLayout(director->getVisibleSize());
        gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
        return hud;
    }
    // The host calls recorded since the last take whose line starts with one of the prefixes.
    static std::vector<std::string> hostCalls(const std::vector<std::string>& prefixes) {
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> picked;
        for (std::string line; std::getline(lines, line);) {
            for (const std::string& prefix : prefixes) {
                if (line.rfind(prefix, 0) == 0) {
                    picked.push_back(line);
                }
            }
        }
        return picked;
    }
    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }
};

TEST_F(InterfaceLayerHostJvmTest, FreeGoldPlaysAReadyVideoOrSaysWhyNot) {
    GPTLInterfaceLayer* hud = build();
    hud->showLayoutRewards(true);
    eng::Node* freeGold = eng::ui::Helper::seekWidgetByName(hud, "ButtonFreeGold");
    const std::vector<std::string> watched = {
        "FirebaseAnalyticsController.logOpenWatchVideo", "Ads/AdManager.call_ShowRewardedAds",
        "Ads/AdManager.call_FetchRewardedAds", "AppActivity.showAlert"};
    jvm_test::takeHostLog();
    tap(freeGold);
    runFor(1.2);  // the video comes behind the loading overlay
    EXPECT_EQ(
        hostCalls(watched),
        (std::vector<std::string>{"FirebaseAnalyticsController.logOpenWatchVideo(\"available\")",
                                  "Ads/AdManager.call_ShowRewardedAds(1)"}));
    runFor(1.0);

    // With ads switched off no video is ready; the host is online, so it says to try later.
    s_enableShowAds = false;
    jvm_test::takeHostLog();
    tap(freeGold);
    runFor(1.2);
    EXPECT_EQ(hostCalls(watched),
              (std::vector<std::string>{
                  "FirebaseAnalyticsController.logOpenWatchVideo(\"not available\")",
                  "AppActivity.showAlert(\"" + text(10) + "\")"}));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(InterfaceLayerHostJvmTest, TheSeasonalDecorationShowsAndPlaysOnlyWithinItsDates) {
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    struct Case {
        const char* name;
        const char* enabled;
        double start;
        double end;
        bool shown;
    };
    for (const Case& c : {Case{"within its dates", "true", now - 60, now + 60, true},
                          Case{"after its dates", "true", now - 120, now - 60, false},
                          Case{"switched off", "false", now - 60, now + 60, false}}) {
        jvm_test::setRemote("function_event_decor_enable", c.enabled);
        jvm_test::setRemote("function_event_decor_json",
                            "{\"start_time\": " + std::to_string(c.start) +
                                ", \"end_time\": " + std::to_string(c.end) + "}");
        GPTLInterfaceLayer* hud = build();
        EXPECT_EQ(eng::ui::Helper::seekWidgetByName(hud, "PanelEventBackground")->isVisible(),
                  c.shown)
            << c.name;
        auto* timeline = dynamic_cast<eng::ui::ActionTimeline*>(
            hud->getRoot()->getActionByTag(GPTLInterfaceLayer::kTagEventDecor));
        EXPECT_EQ(timeline != nullptr, c.shown) << c.name;
        if (timeline) {
            EXPECT_TRUE(timeline->isPlaying());
            EXPECT_TRUE(timeline->isLooping());
            // Checked again: one timeline, never two.
            hud->checkAndEnableEventDecorLayer();
            EXPECT_EQ(
                hud->getRoot()->getNumberOfRunningActionsByTag(GPTLInterfaceLayer::kTagEventDecor),
                1u);
        }
        hud->removeFromParent();
    }
}

}  // namespace
