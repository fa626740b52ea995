// The seat widget: its two layouts, the money count on the virtual clock, the level bar filling
// and rolling over, the on-turn pulse, the crown, the bound seat record and reset, and a seat
// whose layout is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/avatar.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/sprite.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_info.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

// Builds seat widgets on the virtual clock and reads back their texts, bar, scale, colour and
// timers. The helper seat() loads the layout for a position and attaches the widget to the scene;
// the tests then call its setters, which either act at once or start a scheduled count that moves
// on as runFor() advances time. Expected amounts go through the same money formatter as the
// widget, so the tests compare values and not a fixed text format. Timed checks depend on the
// order of the runFor() calls, since each one continues from where the last one stopped.
class SeatWidgetTest : public GameplayTest {
  protected:
    // The position does two jobs here: it picks the layout in initLayout() and spreads the widgets
    // out, from x = 200 for seat 0 to x = 650 for seat 3. The null interface layer means that the
    // widget has to work on its own in these tests.
    GPTLUserSlotNode* seat(int position) {
        GPTLUserSlotNode* made = GPTLUserSlotNode::create();
        made->setInterfaceLayer(nullptr);
        made->setPosition(200.0f + 150.0f * position, 300.0f);
        made->initLayout(position);
        scene->addChild(made);
        return made;
    }
    static std::string money(const GPTLUserSlotNode* s) { return s->getTextMoney()->getString(); }
    static std::string dollars(double value) { return GameUtils::MoneyFormat(value, "$"); }
    // Meant for seat 0, like level() below: for the other positions getLevelBar() and
    // getTextLevel() return null, and these helpers don't check.
    static int bar(const GPTLUserSlotNode* s) { return s->getLevelBar()->getPercent(); }
    static std::string level(const GPTLUserSlotNode* s) { return s->getTextLevel()->getString(); }
};

TEST_F(SeatWidgetTest, ThePlayersSeatAndTheOpponentsSeatsLoadTheirOwnLayouts) {
    GPTLUserSlotNode* mine = seat(0);
    // An ASSERT and not an EXPECT, because the lines below dereference the root and would crash
    // the whole test program if the layout had not loaded.
    ASSERT_NE(mine->getRoot(), nullptr);
    EXPECT_EQ(mine->getRoot()->getName(), "Root");
    EXPECT_EQ(mine->getRoot()->getParent(), mine);
    EXPECT_EQ(mine->getRoot()->getPosition(), eng::Vec2::ZERO);
    EXPECT_FALSE(mine->getRoot()->isTouchEnabled());
    EXPECT_NE(mine->getTextName(), nullptr);
    EXPECT_NE(mine->getTextMoney(), nullptr);
    EXPECT_NE(mine->getTextLevel(), nullptr);
    EXPECT_NE(mine->getLevelBar(), nullptr);
    ASSERT_NE(mine->getAvatar(), nullptr);
    EXPECT_EQ(mine->getAvatar()->getParent(), mine->getLayoutAvatar());
    // The negative order puts the avatar beneath those children of its panel that have a higher
    // order.
    EXPECT_EQ(mine->getAvatar()->getLocalZOrder(), -2);
    const eng::Size panel = mine->getLayoutAvatar()->getContentSize();
    EXPECT_EQ(mine->getAvatar()->getPosition(), eng::Vec2(panel.width / 2, panel.height / 2));
    EXPECT_FALSE(mine->getRoot()->getChildByName("Rank1")->isVisible());
    EXPECT_TRUE(mine->isCascadeColorEnabled());

    for (int position : {1, 2, 3}) {
        GPTLUserSlotNode* other = seat(position);
        ASSERT_NE(other->getRoot(), nullptr) << position;
        // The layout of position 3 names its top node differently, so code that looks the root up
        // by name has to accept both names.
        EXPECT_EQ(other->getRoot()->getName(), position == 3 ? "Root1" : "Root");
        EXPECT_NE(other->getTextMoney(), nullptr);
        EXPECT_EQ(other->getLevelBar(), nullptr);  // the opponents' seats show no level
        EXPECT_EQ(other->getTextLevel(), nullptr);
        other->setLevel(5);
        other->setLevelExp(5, 10, 100, true);  // nothing to show it on: nothing happens
        // A few frames pass so that a level count started by mistake would run its step against
        // the missing bar and show up here.
        runFor(0.1);
    }
}

TEST_F(SeatWidgetTest, TheNameTheAvatarAndTheMoneyShowAtOnce) {
    GPTLUserSlotNode* s = seat(1);
    s->setUsername("Minh");
    EXPECT_EQ(s->getTextName()->getString(), "Minh");
    s->setMoney(1234567);
    EXPECT_EQ(money(s), dollars(1234567));
    EXPECT_EQ(s->getMoney(), 1234567);
    s->setAvatarLink("BotAvatar/5.png");
    ASSERT_NE(s->getAvatar()->getSprite()->getSpriteFrame(), nullptr);
    const eng::Size panel = s->getLayoutAvatar()->getContentSize();
    // Content width times scale is the width on screen, so this checks that a picture is scaled to
    // fill the panel's width whatever its own size is.
    EXPECT_NEAR(s->getAvatar()->getSprite()->getContentSize().width *
                    s->getAvatar()->getSprite()->getScaleX(),
                panel.width, 0.01f);
    // The money text's world place is where money effects fly to.
    const eng::Vec2 onScreen = s->getPositionTextMoneyOnScreen();
    // The text's position is relative to its parent, so the parent does the conversion. Converting
    // through the text itself would apply its own offset a second time.
    EXPECT_EQ(onScreen, s->getTextMoney()->getParent()->convertToWorldSpace(
                            s->getTextMoney()->getPosition()));
}

// Follows one count from 1000 to 5000 through its start, middle and end. The shown amount and the
// stored amount are separate: getShownMoney() moves with the count, while getMoney() changes when
// the count is over.
TEST_F(SeatWidgetTest, MoneyCountsToTheNewAmountInAboutASecondAndBounces) {
    GPTLUserSlotNode* s = seat(0);
    s->setMoney(1000);
    const float rest = s->getTextMoney()->getScale();
    s->setMoney(5000, true);
    EXPECT_TRUE(s->isScheduled(GPTLUserSlotNode::kMoneyKey));
    runFor(1.0 / 30.0);
    // A thirtieth of a second brings a thirtieth of the difference: 4000 / 30 is about 133, so
    // about 1133 is shown.
    EXPECT_NEAR(s->getShownMoney(), 1000 + 4000.0 / 30, 0.5);
    runFor(0.3);
    EXPECT_GT(s->getTextMoney()->getScale(), rest);  // the bounce
    const double halfway = s->getShownMoney();
    EXPECT_GT(halfway, 1000);
    EXPECT_LT(halfway, 5000);
    EXPECT_EQ(money(s), dollars(halfway));
    EXPECT_EQ(s->getMoney(), 1000);  // the last amount reached, until the count ends
    // About 1.13 seconds have now passed since the call, a little more than the count needs, so
    // the timer must have removed itself.
    runFor(0.8);
    EXPECT_EQ(money(s), dollars(5000));
    EXPECT_EQ(s->getMoney(), 5000);
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kMoneyKey));
    runFor(0.3);
    EXPECT_NEAR(s->getTextMoney()->getScale(), rest, 1e-4);

    // Downward: the same, ending exactly on the amount.
    s->setMoney(200, true);
    // Halfway down, the amount must lie strictly between the two ends, which rules out both a jump
    // to 200 and a count that has not started.
    runFor(0.5);
    EXPECT_LT(s->getShownMoney(), 5000);
    EXPECT_GT(s->getShownMoney(), 200);
    runFor(0.7);
    EXPECT_EQ(money(s), dollars(200));

    // No change: no count, the same text, still a bounce.
    s->setMoney(200, true);
    // The target equals the stored amount, so there is no difference to spread over time and no
    // timer is started.
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kMoneyKey));
    runFor(0.2);
    EXPECT_EQ(money(s), dollars(200));
    EXPECT_GT(s->getTextMoney()->getScale(), rest);
}

TEST_F(SeatWidgetTest, ANewCountReplacesARunningOneAndStartsFromTheLastAmountReached) {
    GPTLUserSlotNode* s = seat(0);
    s->setMoney(1000);
    s->setMoney(5000, true);
    runFor(0.5);
    s->setMoney(6000, true);
    runFor(1.0 / 30.0);
    // The stored amount is still 1000 because the first count never finished, so the step is 5000
    // / 30, about 167, and about 1167 is shown. Starting from the amount on screen, near 3000,
    // would fail this check.
    EXPECT_NEAR(s->getShownMoney(), 1000 + 5000.0 / 30, 0.5);
    runFor(1.2);
    EXPECT_EQ(money(s), dollars(6000));
    EXPECT_EQ(s->getMoney(), 6000);
}

// The bar works in thousandths, so 30 of 100 points is 300. Each tick adds 7, and a higher target
// level makes the bar fill to 1000 first, then restart under the new level number.
TEST_F(SeatWidgetTest, TheLevelBarFillsRollsOverToTheNextLevelAndLandsOnTheTarget) {
    GPTLUserSlotNode* s = seat(0);
    s->setLevelExp(5, 30, 100, false);
    EXPECT_EQ(s->getLevelBar()->getMaxPercent(), 1000);
    EXPECT_EQ(bar(s), 300);
    EXPECT_EQ(level(s), "Lv. 5");

    s->setLevelExp(6, 10, 120, true);
    runFor(1.0);  // 60 ticks of 7 thousandths
    EXPECT_EQ(bar(s), 300 + 60 * 7);
    EXPECT_EQ(level(s), "Lv. 5");
    // 40 more ticks add 280 to the 720 reached so far, which is exactly 1000. The level text
    // changes on the following tick, not on this one.
    runFor(40.0 / 60.0);  // 100 ticks: the bar is full
    EXPECT_EQ(bar(s), 1000);
    runFor(1.0 / 60.0);  // rolls over
    EXPECT_EQ(level(s), "Lv. 6");
    EXPECT_EQ(s->getShownLevel(), 6);
    EXPECT_EQ(bar(s), 7);
    runFor(0.1);
    EXPECT_GT(s->getTextLevel()->getScale(), 0.6f);  // the bump
    // From 7 the bar needs 11 more ticks: ten bring it to 77 and the next would give 84, so the
    // last step is cut to the target of 83. The half second run here covers 30 ticks.
    runFor(0.4);
    EXPECT_EQ(bar(s), 83);  // 1000 x 10 / 120, truncated
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kLevelKey));

    // Within the level; then a second request replaces the first.
    s->setLevelExp(6, 60, 120, true);
    // Twelve ticks take the bar from 83 to about 167, still below the second target of 250. Left
    // running, the first request would go on to 500 and the check below would fail.
    runFor(0.2);
    s->setLevelExp(6, 30, 120, true);
    runFor(1.0);
    EXPECT_EQ(bar(s), 250);
    // A level below the one shown is taken at once; a total of 0 shows an empty bar.
    s->setLevelExp(2, 50, 100, true);
    EXPECT_EQ(bar(s), 500);
    EXPECT_EQ(level(s), "Lv. 2");
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kLevelKey));
    // With a total of 0 there is no fraction to compute, so the widget must not divide by it.
    s->setLevelExp(2, 5, 0, false);
    EXPECT_EQ(bar(s), 0);
    s->setLevelExp(3, 5, 0, true);
    // Moving up a level still fills the whole bar first: 1000 / 7 takes 143 ticks, about 2.4
    // seconds, so 3 seconds are enough to roll over and stop at 0.
    runFor(3.0);
    EXPECT_EQ(level(s), "Lv. 3");
    EXPECT_EQ(bar(s), 0);
}

TEST_F(SeatWidgetTest, TheTurnPulsesTheSeatOnceAndOtherStatesLeaveItWhite) {
    GPTLUserSlotNode* s = seat(2);
    const float rest = s->getRoot()->getScale();
    // The grey tint is put on before each call so that a return to white proves the call itself
    // resets the colour.
    s->setColor(eng::Color3B(90, 90, 90));
    s->setOnTurn(true);
    EXPECT_EQ(s->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(s->getRoot()->getNumberOfRunningActionsByTag(ActionTag::SEAT_TURN_PULSE), 1u);
    s->setOnTurn(true);  // a running pulse is replaced, not doubled
    EXPECT_EQ(s->getRoot()->getNumberOfRunningActionsByTag(ActionTag::SEAT_TURN_PULSE), 1u);
    // At 0.2 seconds the root is near its largest size; 0.25 seconds later it is back at its
    // resting scale, although the turn was ended in between.
    runFor(0.2);
    EXPECT_NEAR(s->getRoot()->getScale(), rest + 0.15f, 0.01f);
    s->setOnTurn(false);  // stops nothing
    EXPECT_EQ(s->getRoot()->getNumberOfRunningActionsByTag(ActionTag::SEAT_TURN_PULSE), 1u);
    runFor(0.25);
    EXPECT_FLOAT_EQ(s->getRoot()->getScale(), rest);

    for (bool passed : {true, false}) {
        s->setColor(eng::Color3B(90, 90, 90));
        s->setPass(passed);
        EXPECT_EQ(s->getColor(), eng::Color3B::WHITE);
    }
    s->setColor(eng::Color3B(90, 90, 90));
    s->resetState();
    EXPECT_EQ(s->getColor(), eng::Color3B::WHITE);
}

TEST_F(SeatWidgetTest, TheCrownShowsOnTheSeatItIsGivenTo) {
    GPTLUserSlotNode* first = seat(1);
    GPTLUserSlotNode* second = seat(3);
    // The crown belongs to the single widget: giving it to one seat neither shows nor hides it on
    // another, so the caller has to take it from the previous holder.
    first->setRank1(true);
    EXPECT_TRUE(first->getRoot()->getChildByName("Rank1")->isVisible());
    EXPECT_FALSE(second->getRoot()->getChildByName("Rank1")->isVisible());
    first->setRank1(false);
    EXPECT_FALSE(first->getRoot()->getChildByName("Rank1")->isVisible());
}

TEST_F(SeatWidgetTest, TheBoundRecordDrivesTheRefreshesAndResetHidesTheSeat) {
    GPTLUserSlotNode* s = seat(1);
    s->updateMoney();  // nothing bound: nothing happens
    s->updateLevel();
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kMoneyKey));

    SlotInfo record;
    record.setMoney(3000);
    // The setMoney() above has already raised the flag, so it is lowered here to show that binding
    // the record raises it again.
    record.setNeedUpdate(false);
    s->setMoney(3000);
    s->setSlotInfo(&record);
    EXPECT_EQ(s->getSlotInfo(), &record);
    EXPECT_TRUE(record.needUpdate());
    record.setMoney(4500);
    // Changing the record does not move the display by itself. The widget reads the bound record
    // when updateMoney() is called, then counts from 3000 to 4500.
    s->updateMoney();
    runFor(1.2);
    EXPECT_EQ(money(s), dollars(4500));

    s->setActive(true);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->isActive());
    record.setMoney(100);
    s->updateMoney();
    runFor(0.3);
    const std::string during = money(s);
    // Hidden by hand to show that reset() also brings back parts that were hidden separately,
    // while the seat as a whole is hidden.
    s->getTextName()->setVisible(false);
    s->reset();
    EXPECT_FALSE(s->isActive());
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->getTextName()->isVisible());
    EXPECT_FALSE(s->isScheduled(GPTLUserSlotNode::kMoneyKey));
    runFor(0.5);
    EXPECT_EQ(money(s), during);           // the count stopped where it was
    EXPECT_EQ(s->getSlotInfo(), &record);  // still bound until rebound

    // The player's record drives the level bar too.
    GPTLUserSlotNode* mine = seat(0);
    SlotInfo me;
    me.setLevel(4);
    me.setLevelCurrentExp(50);
    me.setLevelTotalExp(100);
    mine->setLevelExp(4, 10, 100, false);
    mine->setSlotInfo(&me);
    mine->updateLevel();
    // The bar goes from 100 to 500 in 58 ticks, just under a second.
    runFor(1.5);
    EXPECT_EQ(bar(mine), 500);
    // The widget holds the address of the record, and this record lives on the stack of the test,
    // so the binding is dropped before it goes away.
    mine->setSlotInfo(nullptr);
}

TEST_F(SeatWidgetTest, ASeatWhoseLayoutIsMissingTakesEveryCallWithoutHarm) {
    // Must come before seat(), because the layout is loaded while the widget is being built.
    eng::FileUtils::getInstance()->setAssetRoot(root());
    GPTLUserSlotNode* s = seat(0);
    EXPECT_EQ(s->getRoot(), nullptr);
    SlotInfo record;
    record.setMoney(500);
    s->setSlotInfo(&record);
    s->setUsername("x");
    s->setMoney(5);
    s->setMoney(500, true);
    s->setAvatarLink("BotAvatar/1.png");
    s->setLevel(1);
    s->setLevelExp(1, 1, 10, true);
    s->updateMoney();
    s->updateLevel();
    s->setOnTurn(true);
    s->setRank1(true);
    runFor(1.5);
    // The count runs to its end and stores the amount even with no text to show it in.
    EXPECT_EQ(s->getMoney(), 500);
    // Without a money text the widget's own origin stands in, so money effects still have a place
    // to go.
    EXPECT_EQ(s->getPositionTextMoneyOnScreen(), s->convertToWorldSpace(eng::Vec2::ZERO));
    s->reset();
    s->setSlotInfo(nullptr);
}

}  // namespace
