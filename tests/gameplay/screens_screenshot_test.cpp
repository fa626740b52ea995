// Screenshots of the gameplay screen's own parts, drawn headless and compared with the stored
// pictures in tests/gameplay/golden/ (tests/engine/render/support/golden.h says how they are
// written again on purpose): the head-up display of a table between matches, and the help view
// with the rules page.

#include <gtest/gtest.h>

#include "core/game_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/rule_details.h"
#include "gameplay/support/interface_layer_fixture.h"
#include "gameplay/tutorial_view.h"

namespace {

using gameplay_test::InterfaceLayerTest;

// Each test fixes the screen size, builds one part of the interface on the fixture's scene with
// hard-coded data, lets it run for a set time, and then compares a captured frame with a stored
// picture. The HUD test feeds the layer through its setters and message handlers directly, so no
// match is played.
constexpr const char* kGoldenFolder = "tests/gameplay/golden";

class ScreensScreenshotTest : public InterfaceLayerTest {
  protected:
    eng::Image shot() { return renderer.captureFrame(); }
    // Belongs to the fixture, which googletest constructs anew for each test, so no renderer state
    // carries over between pictures.
    eng::Renderer renderer;
};

TEST_F(ScreensScreenshotTest, TheHeadUpDisplayOfAJackpotTableBetweenMatches) {
    // Comes before the layout is built, since initLayout below takes the director's visible size.
    useScreen(1136.0f, 640.0f);
    // The scene and the shared jackpot requirement are filled in before the HUD is created and
    // given the scene, so setup code that reads them finds this table's values.
    gameScene->jackpot = true;
    gameScene->jackpotMoney = 12500000;
    s_jackpotRequire.consecutive = 3;
    GPTLInterfaceLayer* hud = GPTLInterfaceLayer::create();
    hud->setGPTLScene(gameScene);
    hud->initLayout(director->getVisibleSize());
    hud->initTable(6);
    gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
    hud->setRule(1);
    hud->setBetMoney(250000);
    hud->setBonusRate(2.0f);
    hud->changeLanguage(Language::VIETNAMESE);
    hud->showJackpotRound(true);
    hud->setRoundJackpot(12500000, 4);
    hud->setRoundJackpotUser(nullptr);
    hud->setRoundJackpotWinConsecutive(0);
    hud->onVideoAdsMoney(JsonHelper::parseStringToJson(R"({"ads_money": 20000})"));
    MessageDocument hourly = JsonHelper::parseStringToJson(
        R"({"message_id": 33, "money": 0, "free_money": 100000, "result": 0})");
    // Added at run time because it is a moment on the clock, 755 seconds (12 min 35 s) ahead; a
    // fixed timestamp in the JSON would leave a different remainder on each run.
    hourly.AddMember("count_down_time", static_cast<double>(GameUtils::getCurrentTime() + 755),
                     hourly.GetAllocator());
    hud->onHourlyBonusData(hourly);
    hud->showLayoutRewards(true);
    hud->showLayoutContinue(true);
    runFor(1.0);
    EXPECT_TRUE(golden::matches(shot(), "hud_jackpot_table", kGoldenFolder));
}

TEST_F(ScreensScreenshotTest, TheHelpViewWithTheRulesPage) {
    useScreen(960.0f, 640.0f);
    TutorialView* view = TutorialView::create();
    gameScene->addChild(view, 300);
    view->setContent({RuleDetails::create()});
    runFor(0.5);
    EXPECT_TRUE(golden::matches(shot(), "help_view_rules", kGoldenFolder));
}

}  // namespace
