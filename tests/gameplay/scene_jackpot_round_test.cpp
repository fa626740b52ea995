// The gameplay scene's side of a jackpot round on the real road at the jackpot table: once the
// seats have paid in, the jackpot panel counts the pot up to the engine's amount with the round
// number and the round's banner follows a second later; at the end of the match the holder of the
// streak gets the crown on the table, and the panel then shows the holder and the streak's crown.

#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "server/svr_jackpot.h"

namespace gameplay_test {
namespace {

class SceneJackpotRoundTest : public SceneTest {
  protected:
    GPTLInterfaceLayer* hud() const { return game()->getInterfaceLayer(); }
    eng::ui::Widget* hudWidget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(dynamic_cast<eng::ui::Widget*>(hud()->getRoot()),
                                                 name);
    }
    static std::string textOf(const eng::Node* node) {
        return node ? widget_helper::getText(node) : "<none>";
    }
    static bool shown(const eng::Node* node) {
        for (const eng::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return node != nullptr;
    }
    // Whether the seat at the screen position wears the table's crown.
    bool crowned(int position) const {
        GPTLUserSlotNode* seat = hud()->getUserSlot(position);
        eng::Node* crown = seat ? eng::ui::Helper::seekNodeByName(seat, "Rank1") : nullptr;
        return crown && crown->isVisible();
    }
    // Whether the panel's crown of the i-th first place in a row is lit.
    bool streakCrownLit(int i) const {
        eng::Node* crown =
            eng::ui::Helper::seekNodeByName(hudWidget("LayoutCrown"), "Rank" + std::to_string(i));
        eng::Node* active = crown ? eng::ui::Helper::seekNodeByName(crown, "Active") : nullptr;
        return shown(active);
    }
};

TEST_F(SceneJackpotRoundTest, ThePotTheRoundBannerAndTheStreaksCrownsFollowTheEngine) {
    setMoney(20000000);
    GPTienLenScene* scene = join(4, 1, 10000, 0);
    ASSERT_NE(scene, nullptr);
    runFor(1.1);
    ASSERT_TRUE(acceptNotice());
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_JACKPOT); }, 3.0));
    eng::ui::Widget* panel = hudWidget("LayoutJackpot");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(shown(panel));
    const double pot = 4 * s_jackpotRequire.giveMoney;  // four seats paid in
    // Nobody holds a streak yet: no crown on the table.
    for (int position = 0; position < 4; ++position) {
        EXPECT_FALSE(crowned(position)) << position;
    }

    // When the coins have reached the pot it counts up to the engine's amount, with the round.
    eng::Node* money = hudWidget("TextJackpotMoney");
    ASSERT_TRUE(runUntil([&] { return textOf(money) == GameUtils::MoneyFormat(pot, "$"); }, 6.0))
        << textOf(money);
    EXPECT_DOUBLE_EQ(scene->getJackpotMoney(), pot);
    EXPECT_EQ(textOf(hudWidget("LabelRoundValue")), "1");
    // A second later the round's banner stands over the table.
    eng::Node* banner = hud()->getLayoutStartRound();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(runUntil([&] { return banner->getParent() == scene && shown(banner); }, 2.0));
    EXPECT_EQ(textOf(eng::ui::Helper::seekNodeByName(banner, "Label")),
              GameUtils::formatTemplate(GameUtils::getTextById(137), {"1"}));

    // The match ends: the engine names the streak's holder, whose seat gets the crown.
    ASSERT_TRUE(playMatch(300.0));
    ASSERT_TRUE(runUntil(
        [scene] {
            return JsonHelper::getInt(JsonHelper::parseStringToJson(scene->getRoundJackpotData()),
                                      "consecutive", 0) >= 1;
        },
        2.0));
    const PoolDocument round = JsonHelper::parseStringToJson(scene->getRoundJackpotData());
    const int holder = JsonHelper::getInt(round, "win_slot_index", -2) + 1;
    ASSERT_GE(holder, 0);
    const int position = SlotManager::getInstance()->getSlotOrderIdx(holder);
    EXPECT_FALSE(crowned(position));  // not before the result show is over
    ASSERT_TRUE(runUntil([&] { return crowned(position); }, 20.0));
    for (int other = 0; other < 4; ++other) {
        EXPECT_EQ(crowned(other), other == position) << other;
    }
    // The streak's badge flies to the panel, which then shows the holder and one lit crown.
    runFor(2.5);
    EXPECT_TRUE(shown(hudWidget("Border")));
    EXPECT_FALSE(shown(hudWidget("BorderEmpty")));
    EXPECT_TRUE(streakCrownLit(1));
    EXPECT_FALSE(streakCrownLit(2));
}

}  // namespace
}  // namespace gameplay_test
