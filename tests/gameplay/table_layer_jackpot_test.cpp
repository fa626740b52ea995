// The jackpot and round effects: the table shake, the contributions flying into the pot, the
// round banner, the streak badge and the winners' claim.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "engine/particle_system.h"
#include "engine/ui/layout.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/support/card_layer_fixture.h"

namespace {

using eng::Vec2;
using gameplay_test::CardLayerTest;
using gameplay_test::item;
using gameplay_test::record;

// Every test here runs on a jackpot table with four seats. The effects put their money boxes on
// the scene, next to the local player's result box that is there from the setup, so the tests look
// at them through effectBoxes.
class JackpotEffectsTest : public CardLayerTest {
  protected:
    void SetUp() override {
        CardLayerTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function. Without
        // this check buildTable would run on a fixture that is not set up.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        table->jackpot = true;
        buildTable(4);
    }
    // The money boxes on the scene other than the local player's result box.
    std::vector<MoneyBoxNode*> effectBoxes() const {
        std::vector<MoneyBoxNode*> boxes;
        for (MoneyBoxNode* box : sceneBoxes()) {
            // The result box sits hidden on the scene all the time. Counted in, it would spoil the
            // box counts and the checks that no effect box is left.
            if (box != layer->getMoneyBox()) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }
};

TEST_F(JackpotEffectsTest, TwoQuickShakesRestartAndTheSceneEndsAtTheOrigin) {
    layer->shakeTable();
    runFor(0.1);
    EXPECT_NE(table->getPosition(), Vec2::ZERO);
    layer->shakeTable();
    // The restart first puts the scene back at the origin. Starting from the displaced position
    // could leave the table shifted for good. The old shake is replaced, so one action carries the
    // tag and not two.
    EXPECT_EQ(table->getPosition(), Vec2::ZERO);
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 1u);
    runFor(0.3);
    EXPECT_EQ(table->getPosition(), Vec2::ZERO);
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 0u);

    GPTLCardLayer* alone = GPTLCardLayer::create();
    alone->shakeTable();  // without a scene: nothing
}

TEST_F(JackpotEffectsTest, FourContributionsOfAHundredPopUpAsFourHundredAtThePot) {
    for (int position = 0; position < 4; ++position) {
        // Contributions come in as negative amounts and are summed with their sign, 4 * -100 =
        // -400, while the boxes show them without it. The four calls share one sound.
        layer->showGiveJackpotMoney(position, -100);
    }
    EXPECT_EQ(plays(SoundEvent::GIVE_JACKPOT), 1);
    EXPECT_DOUBLE_EQ(layer->getCollectedJackpotMoney(), -400);
    std::vector<MoneyBoxNode*> boxes = effectBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    for (MoneyBoxNode* box : boxes) {
        EXPECT_EQ(boxText(box), "100");  // no minus sign
    }
    runFor(2.05);
    // The boxes have flown to the pot and faded.
    const Vec2 pot = hud->getPositionJackpotMoneyOnScreen();
    EXPECT_NEAR(boxes[1]->getPositionX(), pot.x, 0.05f);
    // timeOf gives -1 for a call that has not been made. The boxes have reached the pot at 2.05 s,
    // but the scene is not told yet.
    EXPECT_EQ(table->timeOf("updateRoundJackpot"), -1.0);
    runFor(0.1);
    std::vector<MoneyBoxNode*> now = effectBoxes();
    std::vector<MoneyBoxNode*> totals;
    // Boxes that have flown may still be on the scene beside the total, so the total is found by
    // its text and not by the number of boxes.
    for (MoneyBoxNode* box : now) {
        if (boxText(box) == "+400") {
            totals.push_back(box);
        }
    }
    ASSERT_EQ(totals.size(), 1u);
    // The sum starts again from zero once the total pops up, so the next round's contributions
    // don't add to this one.
    EXPECT_DOUBLE_EQ(layer->getCollectedJackpotMoney(), 0);
    runFor(1.0);
    EXPECT_EQ(table->callNames(), std::vector<std::string>{"updateRoundJackpot"});
    EXPECT_EQ(plays(SoundEvent::JACKPOT_MONEY_BOX), 1);
    runFor(0.1);
    EXPECT_TRUE(effectBoxes().empty());
}

TEST_F(JackpotEffectsTest, TheBannerShowsTheRoundTextAndGoesAfterFourSeconds) {
    eng::ui::Layout* banner = hud->getLayoutStartRound();
    ASSERT_NE(banner, nullptr);
    layer->showStartRoundEffect(1);
    EXPECT_EQ(banner->getParent(), table);
    EXPECT_EQ(banner->getLocalZOrder(), ZOrder::ROUND_BANNER);
    // Round 1 uses another text than round 4 below, 137 instead of 136, with the round number
    // filled into the template.
    EXPECT_EQ(textIn(banner, "Label"),
              GameUtils::formatTemplate(GameUtils::getTextById(137), {"1"}));
    runFor(0.35);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_NEAR(banner->getScale(), 1.0f, 1e-4f);
    EXPECT_EQ(plays(SoundEvent::START_ROUND), 1);
    runFor(4.2);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(hud->getLayoutStartRound(), banner);  // kept for the next round

    layer->showStartRoundEffect(4);
    EXPECT_EQ(textIn(banner, "Label"),
              GameUtils::formatTemplate(GameUtils::getTextById(136), {"4"}));
    // Round 2 is shown while the banner of round 4 is still up. The same node is used again, so
    // the new call must take it over and leave it on the scene.
    layer->showStartRoundEffect(2);  // a new round takes the banner over
    runFor(0.5);
    EXPECT_EQ(banner->getParent(), table);
}

TEST_F(JackpotEffectsTest, TheStreakBadgeFliesToItsCrownAndSetsThePanel) {
    const int holder = positionOf(2);
    layer->showWinConsecutive(holder, 2);
    eng::Node* badge = nullptr;
    for (eng::Node* child : layer->getChildren()) {
        if (child->getName() == "LayoutWinConsecutive") {
            badge = child;
        }
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(plays(SoundEvent::WIN_CONSECUTIVE), 0);
    // The sound belongs to the badge's actions and not to the call, so it is heard only after the
    // first frame.
    frame();
    EXPECT_EQ(plays(SoundEvent::WIN_CONSECUTIVE), 1);
    runFor(1.0 + 0.7 + 0.02);
    const Vec2 crown = hud->getWinConsecutiveIconPosition(2);
    const Vec2 at = layer->convertToWorldSpace(badge->getPosition());
    EXPECT_NEAR(at.x, crown.x, 0.5f);
    EXPECT_NEAR(at.y, crown.y, 0.5f);
    // The badge removes itself at the end. The extra reference keeps it valid for the parent
    // check.
    badge->retain();
    runFor(0.2);
    EXPECT_EQ(badge->getParent(), nullptr);
    badge->release();
}

TEST_F(JackpotEffectsTest, AClaimFliesEachWinnersShareAndTheParticleRidesTheLastBox) {
    SlotManager::getInstance()->getSlotInfo(0)->setMoney(1000);
    SlotManager::getInstance()->getSlotInfo(2)->setMoney(3000);
    // The item carries the winner's new balance, and the box shows the gain over the slot's money:
    // 21000 - 1000 = 20000 and 13000 - 3000 = 10000. The third record has no items and gets no
    // box.
    TLResultInfo mine = item(8, 21000);
    mine.level = 9;
    mine.levelCurrentExp = 12;
    mine.levelTotalExp = 400;
    layer->setJackpotInfo({record(0, 0, {mine}), record(2, positionOf(2), {item(8, 13000)}),
                           record(3, positionOf(3), {})});
    layer->showClaimJackpotEffect();
    EXPECT_TRUE(layer->getJackpotInfo().empty());
    std::vector<MoneyBoxNode*> boxes = effectBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxText(boxes[0]), "+20.000");
    EXPECT_EQ(boxText(boxes[1]), "+10.000");
    // There is one particle and it can have one parent, so it ends up on the last box made.
    EXPECT_EQ(layer->getSpecialParticle()->getParent(), boxes[1]);
    // The local winner's level before the box flies; the money at once in the record.
    SlotInfo* info = SlotManager::getInstance()->getSlotInfo(0);
    EXPECT_EQ(info->getLevel(), 9);
    EXPECT_DOUBLE_EQ(info->getMoney(), 21000);
    EXPECT_DOUBLE_EQ(moneyOf(2), 13000);
    GPTLUserSlotNode* seat = hud->getUserSlot(0);
    // The record changes at once but the seat's text must wait for the box. The old text is kept
    // to show that it is unchanged just before the arrival, which falls between 3.4 s and 3.5 s.
    const std::string before = widget_helper::getText(seat->getTextMoney());
    runFor(3.4);
    EXPECT_EQ(plays(SoundEvent::MONEY_BOX_ARRIVE), 0);
    EXPECT_EQ(widget_helper::getText(seat->getTextMoney()), before);
    runFor(0.1);
    EXPECT_EQ(plays(SoundEvent::MONEY_BOX_ARRIVE), 2);
    runFor(1.5);
    EXPECT_EQ(widget_helper::getText(seat->getTextMoney()), GameUtils::MoneyFormat(21000, "$"));
    EXPECT_TRUE(effectBoxes().empty());

    // A second claim shows nothing.
    layer->showClaimJackpotEffect();
    EXPECT_TRUE(effectBoxes().empty());
}

}  // namespace
