// The seat marks (pass, banned, place stamps, turn) and the end-of-match result show: its
// timeline and call-backs into the scene, the place money booked and shown in money boxes (the
// local player's with the multiplier), bomb settlements, and result records that make no sense.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/text_manager.h"
#include "core/game_utils.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/support/card_layer_fixture.h"

namespace {

using eng::Vec2;
using gameplay_test::CardLayerTest;
using gameplay_test::item;
using gameplay_test::record;

constexpr double kFrame = 1.0 / 60.0;
// About 42 ms (2.5 * 16.7 ms). The comparisons are two-sided, so a call that comes too early fails
// as well as a late one.
constexpr double kSlack = 2.5 * kFrame;  // the show's calls land on frame boundaries

// StampTest and TimelineTest build on this class too, so its helpers serve tables of two to four
// players; plainResult alone needs four seats.
class ResultShowTest : public CardLayerTest {
  protected:
    static eng::SpriteFrame* frameNamed(const std::string& name) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // Gives null when the holder has no child called "rank", and also when that child is not a
    // sprite; the stamp cases without a picture rely on this. The position is not checked, so it
    // must belong to a seat.
    eng::Sprite* stampOf(int position) const {
        return dynamic_cast<eng::Sprite*>(layer->getRankNodes()[position]->getChildByName("rank"));
    }
    // Runs the show and returns the time of showResult's call.
    double startShow() {
        // Read before the call, so whatever showResult does at once counts as time zero. No frame
        // runs in here: the caller has to advance the clock with runFor.
        const double at = director->getFrameTime();
        layer->showResult();
        return at;
    }
    // A plain four-seat result: the local player wins 900, the others pay 300 each.
    std::vector<TLUserResultInfo> plainResult() const {
        // The amounts cancel out (900 - 3 * 300 = 0). Tests that need another loss or a level
        // change the returned copy before they store it, and rely on slot n sitting at index n
        // with its place item first.
        std::vector<TLUserResultInfo> result;
        result.push_back(record(0, 0, {item(0, 900)}));
        for (int slot = 1; slot < 4; ++slot) {
            result.push_back(record(slot, positionOf(slot), {item(0, -300)}));
        }
        return result;
    }
};

// ----- Marks -----

TEST_F(ResultShowTest, ThePassMarkOfTheLocalPlayerSitsOnItsSeatAndTheOthersOnTheTable) {
    buildTable(4);  // ratio 1.5: the side marks sit 35 further out
    layer->setUserPass(0, true);
    eng::Node* mine = layer->getPassNodes()[0];
    EXPECT_EQ(mine->getParent(), hud->getUserSlot(0));
    EXPECT_EQ(mine->getLocalZOrder(), ZOrder::SEAT_MARK);
    EXPECT_EQ(mine->getPosition(), Vec2(0, 57));
    EXPECT_EQ(textIn(mine, "Label"), GameUtils::getTextById(151));
    // The mark is attached at once but has no size yet; it grows over the next frames and is full
    // after 0.2 s. A check of its size therefore needs runFor first.
    EXPECT_FLOAT_EQ(mine->getScale(), 0.0f);
    runFor(0.2);
    EXPECT_FLOAT_EQ(mine->getScale(), 1.0f);

    for (int position : {1, 3}) {
        layer->setUserPass(position, true);
        eng::Node* mark = layer->getPassNodes()[position];
        EXPECT_EQ(mark->getParent(), layer);
        const Vec2 marker = hud->getListUserEffectPosition()[position];
        // The mark's position is in the layer's own space while the hud's marker is compared in
        // world space, so it has to be converted first.
        const Vec2 world = layer->convertToWorldSpace(mark->getPosition());
        // Further out means left for position 1 and right for position 3, hence the opposite
        // signs.
        EXPECT_NEAR(world.x, marker.x + (position == 1 ? -35.0f : 35.0f), 0.05f);
        runFor(0.2);
        // A mark on the table ends at the scale of its seat, whereas the local player's mark, a
        // child of the seat, ends at 1.
        EXPECT_NEAR(mark->getScale(), hud->getUserSlot(position)->getScale(), 1e-4f);
    }
    // Passing again keeps one content; removing takes the mark off.
    layer->setUserPass(1, true);
    EXPECT_EQ(layer->getPassNodes()[1]->getChildren().size(), 1u);
    layer->setUserPass(1, false);
    EXPECT_EQ(layer->getPassNodes()[1]->getParent(), nullptr);
    // With four seats the valid positions are 0 to 3. Both calls have to return without touching a
    // mark; there is nothing to compare afterwards, so a crash is what would fail here.
    layer->setUserPass(9, true);
    layer->setUserPass(-1, false);
}

TEST_F(ResultShowTest, TheBannedMarkShowsTheFrozenTextAndAddsToTheRankHolder) {
    buildTable(4);
    layer->setUserBanned(2);
    eng::Node* holder = layer->getRankNodes()[2];
    EXPECT_EQ(holder->getParent(), layer);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    EXPECT_EQ(textIn(holder, "Label"), GameUtils::getTextById(180));
    layer->setUserBanned(0);
    // The local player's holder hangs on the seat itself, as the pass mark does, but at height 70
    // instead of 57.
    EXPECT_EQ(layer->getRankNodes()[0]->getParent(), hud->getUserSlot(0));
    EXPECT_EQ(layer->getRankNodes()[0]->getPosition(), Vec2(0, 70));
    layer->setUserBanned(2);
    // Unlike setUserPass, which replaces its content, a second ban puts another child beside the
    // first. Code that reads this holder must not count on a single child.
    EXPECT_EQ(holder->getChildren().size(), 2u);
    // The two nearest invalid positions: one past the last seat and one before the first.
    layer->setUserBanned(4);
    layer->setUserBanned(-1);
}

struct StampCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    int players;
    int place;
    const char* picture;  // "" for none
    bool winSound;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StampCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from a googletest class;
// TestWithParam would bring in a second test base.
class StampTest : public ResultShowTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StampTest, ThePlaceGetsItsPictureAndTheFirstTwoTheWinSound) {
    const StampCase& c = GetParam();
    buildTable(c.players);
    // An opponent is used, so the holder is expected on the layer and not on a seat.
    const int position = positionOf(1);
    layer->setUserWin(position, c.place);
    runFor(0.2);
    EXPECT_EQ(layer->getRankNodes()[position]->getParent(), layer);
    // The tag keeps the place even where no picture is shown: places 0 and 5 are still found here
    // as 0 and 5.
    EXPECT_EQ(layer->getRankNodes()[position]->getTag(), c.place);
    eng::Sprite* stamp = stampOf(position);
    if (std::string(c.picture).empty()) {
        EXPECT_EQ(stamp, nullptr);
    } else {
        ASSERT_NE(stamp, nullptr);
        EXPECT_TRUE(stamp->isVisible());
        // The picture name is built from the case and the language ending: "1st" gives
        // tl_1st_V.png, and after a switch to English the ending is _E.
        EXPECT_TRUE(stamp->isFrameDisplayed(
            frameNamed(std::string("ui/ImageGPTienLen/tl_") + c.picture + "_V.png")));
    }
    EXPECT_EQ(plays(SoundEvent::USER_WIN), c.winSound ? 1 : 0);
}

// The last place takes the "4th" picture whatever the number of players: place 3 of 3 and place 2
// of 2 both show it. The sound follows the place alone, so the loser of a two-player match, being
// second, still gets it.
INSTANTIATE_TEST_SUITE_P(
    Places, StampTest,
    ::testing::Values(StampCase{"FourPlayersFirst", 4, 1, "1st", true},
                      StampCase{"FourPlayersSecond", 4, 2, "2nd", true},
                      StampCase{"FourPlayersThird", 4, 3, "3rd", false},
                      StampCase{"FourPlayersLast", 4, 4, "4th", false},
                      StampCase{"ThreePlayersLastGetsTheFourth", 3, 3, "4th", false},
                      StampCase{"TwoPlayersLoserGetsTheFourthAndTheSound", 2, 2, "4th", true},
                      StampCase{"PlaceZeroShowsNone", 4, 0, "", false},
                      StampCase{"PlaceFiveShowsNone", 4, 5, "", false}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return info.param.name; });

TEST_F(ResultShowTest, AStampClearsTheOpponentsHandButNoStampLeavesIt) {
    buildTable(4);
    layer->showUserStartMatchAnimation({0, 1, 2, 3});
    runFor(1.0);
    GPTLUserHandNode* left = layer->getListUserHandNode()[1];
    GPTLUserHandNode* top = layer->getListUserHandNode()[2];
    EXPECT_EQ(left->getShownCards().size(), 13u);
    // Place 0 gives no stamp, so the hand's container must still hang on its node a second later.
    layer->setUserWin(2, 0);
    runFor(1.0);
    EXPECT_EQ(top->getContainer()->getParent(), top);
    layer->setUserWin(1, 1);
    runFor(1.0);
    // The cards go by taking the container off the hand node. The second of running time before
    // this lets the removal finish.
    EXPECT_EQ(left->getContainer()->getParent(), nullptr);
    layer->setUserWin(7, 1);  // not a marker: nothing
}

TEST_F(ResultShowTest, ALanguageSwitchSwapsEveryStampButNotTheBannedText) {
    buildTable(4);
    layer->setUserWin(1, 1);
    layer->setUserWin(3, 2);
    layer->setUserBanned(2);
    // The text manager is shared by the whole program, so its language is set separately from the
    // layer, which is told through changeLanguage.
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    layer->changeLanguage(Language::ENGLISH);
    EXPECT_TRUE(stampOf(1)->isFrameDisplayed(frameNamed("ui/ImageGPTienLen/tl_1st_E.png")));
    EXPECT_TRUE(stampOf(3)->isFrameDisplayed(frameNamed("ui/ImageGPTienLen/tl_2nd_E.png")));
    // The shared language goes back before the text is looked up, but the layer is not told. The
    // label can match the Vietnamese text only if the earlier switch left it alone.
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    EXPECT_EQ(textIn(layer->getRankNodes()[2], "Label"), GameUtils::getTextById(180));
}

TEST_F(ResultShowTest, TurnMarksMarkOneSeatOrClearOnlyTheOneAsked) {
    buildTable(4);
    const auto& hands = layer->getListUserHandNode();
    layer->setUserOnTurn(2, true);
    EXPECT_TRUE(hands[2]->isOnTurn());
    EXPECT_FALSE(hands[1]->isOnTurn());
    // Switching a seat on also switches off the seat that had the turn, so the caller need not
    // clear the old one.
    layer->setUserOnTurn(1, true);
    EXPECT_FALSE(hands[2]->isOnTurn());
    EXPECT_TRUE(hands[1]->isOnTurn());
    // Switching off a seat that has no turn must not take the mark from seat 1. An invalid
    // position must leave it too, even when asked to switch on.
    layer->setUserOnTurn(3, false);
    EXPECT_TRUE(hands[1]->isOnTurn());
    layer->setUserOnTurn(4, true);
    EXPECT_TRUE(hands[1]->isOnTurn());
}

// ----- The show's timeline -----

struct TimelineCase {
    const char* name;
    bool jackpotTable;
    bool freshBomb;
    bool jackpotWinners;
    int specialSteps;  // 0 or 1 (a penalty), or -1 for an instant win
    // Name of the scene's call and seconds since showResult, in the order they must arrive. The
    // number of calls is compared as well, so an extra call fails the case.
    std::vector<std::pair<std::string, double>> expected;
};

void PrintTo(const TimelineCase& c, std::ostream* out) {
    *out << c.name;
}

class TimelineTest : public ResultShowTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TimelineTest, TheSceneHearsTheEndOfTheShowOnTime) {
    const TimelineCase& c = GetParam();
    buildTable(4);
    table->jackpot = c.jackpotTable;
    std::vector<TLUserResultInfo> result = plainResult();
    if (c.specialSteps == 1) {
        // The penalty is entered on both sides, 200 received and 200 paid with the same card, so
        // the two items pair up and make one step instead of two.
        result[0].results.push_back(item(1, 200, {0}));
        result[1].results.push_back(item(1, -200, {0}));
    } else if (c.specialSteps == -1) {
        result[0].results.push_back(item(6, 1500, {}));
        result[0].cards = {4, 5, 6, 7};
        result[1].results.push_back(item(6, -1500, {}));
    }
    layer->setResultInfo(result);
    // The bomb's records are stored without calling showBombResult, so they are still waiting when
    // the show begins and it has to leave time for them.
    if (c.freshBomb) {
        layer->setBombResultInfo({record(2, positionOf(2), {item(2, -100)})});
    }
    if (c.jackpotWinners) {
        layer->setJackpotInfo({record(0, 0, {item(8, 50000)})});
    }
    const double start = startShow();
    // Longer than the latest expected call (15.5 s), so a repeated or late call would still be
    // caught.
    runFor(20.0);
    // Has to stop the test on a mismatch, because the loop below reads the calls by index.
    ASSERT_EQ(table->calls.size(), c.expected.size())
        << ::testing::PrintToString(table->callNames());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(table->calls[i].name, c.expected[i].first);
        EXPECT_NEAR(table->calls[i].at - start, c.expected[i].second, kSlack)
            << c.expected[i].first;
    }
    EXPECT_TRUE(layer->isStepCompleted());
}

// Measured against the plain 5.5 s, a waiting bomb adds 5 s (10.5) and one penalty step adds 5.5 s
// (11.0). On a jackpot table onMatchBeforeCompleted takes the 5.5 s mark and onMatchCompleted
// follows 3 s later, or 10 s later when there are winners to show; then onAllRoundCompleted comes
// with it.
INSTANTIATE_TEST_SUITE_P(
    Shows, TimelineTest,
    ::testing::Values(
        TimelineCase{"NoSpecialResult", false, false, false, 0, {{"onMatchCompleted", 5.5}}},
        TimelineCase{"JackpotTable",
                     true,
                     false,
                     false,
                     0,
                     {{"onMatchBeforeCompleted", 5.5}, {"onMatchCompleted", 8.5}}},
        TimelineCase{"AfterAFreshBomb", false, true, false, 0, {{"onMatchCompleted", 10.5}}},
        TimelineCase{"OnePenaltyStep", false, false, false, 1, {{"onMatchCompleted", 11.0}}},
        TimelineCase{"InstantWin", false, false, false, -1, {{"onMatchCompleted", 10.0}}},
        TimelineCase{"JackpotWinners",
                     true,
                     false,
                     true,
                     0,
                     {{"onMatchBeforeCompleted", 5.5},
                      {"onMatchCompleted", 15.5},
                      {"onAllRoundCompleted", 15.5}}}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

TEST_F(ResultShowTest, AShowStartedTwiceClosesOnceAndClearsTheRemainingCards) {
    buildTable(4);
    layer->setResultInfo(plainResult());
    layer->showUserRemainCards(1, {4, 9, 14});
    const double start = startShow();
    runFor(0.5);
    // Half a second into the first show. A restart would move the end to 6.0 s, and a second show
    // running beside the first would report the end twice.
    layer->showResult();
    runFor(4.0);
    // The closing step cleared the remaining cards 3 s after it started (at 1 s).
    EXPECT_TRUE(layer->getRemainCards()[1].empty());
    EXPECT_EQ(layer->getRemainCardNodes()[1]->getParent(), nullptr);
    // Brings the clock to 10.5 s, well past 6.0 s, so a second end would be in the list by now.
    runFor(6.0);
    EXPECT_EQ(table->callNames(), std::vector<std::string>{"onMatchCompleted"});
    EXPECT_NEAR(table->timeOf("onMatchCompleted") - start, 5.5, kSlack);
}

// ----- Money -----

TEST_F(ResultShowTest, PlaceMoneyIsBookedNeverBelowZeroWithTheLocalPlayersLevel) {
    // The seats start with 1000 per seat number counted from one: 1000, 2000, 3000 and 4000. That
    // gives 1000 + 900 = 1900 and 2000 - 300 = 1700, while 4000 - 9000 stops at 0.
    buildTable(4);
    std::vector<TLUserResultInfo> result = plainResult();
    result[0].results[0].level = 7;
    result[0].results[0].levelCurrentExp = 55;
    result[0].results[0].levelTotalExp = 300;
    result[3].results[0].money = -9000;  // more than seat 3 holds (4000)
    layer->setResultInfo(result);
    startShow();
    // Just past 1 s, when the place money is booked; the boxes and labels follow later.
    runFor(1.05);
    EXPECT_DOUBLE_EQ(moneyOf(0), 1900);
    EXPECT_DOUBLE_EQ(moneyOf(1), 1700);
    EXPECT_DOUBLE_EQ(moneyOf(3), 0);
    SlotInfo* mine = SlotManager::getInstance()->getSlotInfo(0);
    EXPECT_EQ(mine->getLevel(), 7);
    EXPECT_EQ(mine->getLevelCurrentExp(), 55);
    EXPECT_EQ(mine->getLevelTotalExp(), 300);
    // An opponent's level is not taken.
    EXPECT_EQ(SlotManager::getInstance()->getSlotInfo(1)->getLevel(), 5);
}

TEST_F(ResultShowTest, AGainAtBonusRateTwoShowsHalfThenTheMultiplierThenFliesIntoTheLabel) {
    buildTable(4);
    hud->setBonusRate(2);
    layer->setResultInfo(plainResult());
    GPTLUserSlotNode* mine = hud->getUserSlot(0);
    // Kept to show that the label lags behind the booked money: the amount is booked at 1 s, but
    // the text must not change before the box has flown in.
    const std::string before = widget_helper::getText(mine->getTextMoney());
    startShow();
    runFor(1.25 + 0.6);  // the box has risen (gains start at 1.25 s)
    MoneyBoxNode* box = layer->getMoneyBox();
    EXPECT_TRUE(box->isVisible());
    // The whole gain is 900. It is divided by the rate first (900 / 2 = 450) and becomes 900 again
    // once the multiplier lands.
    EXPECT_EQ(boxText(box), "+450");
    runFor(1.0);  // the "x2" label has landed at 1.5 s of the box
    EXPECT_EQ(boxText(box), "+900");
    EXPECT_EQ(plays(SoundEvent::BONUS_RATE), 1);
    EXPECT_EQ(plays(SoundEvent::MONEY_BOX_ARRIVE), 0);
    EXPECT_EQ(widget_helper::getText(mine->getTextMoney()), before);
    // The box is 1.6 s old here, so this takes it to 3.75 s, just past its end. The arrival sound
    // belongs to that moment and not to the multiplier.
    runFor(3.7 - 1.6 + 0.05);  // gone at 3.7 s of the box
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(plays(SoundEvent::MONEY_BOX_ARRIVE), 1);
    runFor(1.5);
    EXPECT_EQ(widget_helper::getText(mine->getTextMoney()), GameUtils::MoneyFormat(1900, "$"));
}

TEST_F(ResultShowTest, ABonusRateOfZeroShowsTheWholeGainWithoutAMultiplier) {
    buildTable(4);
    hud->setBonusRate(0);
    layer->setResultInfo(plainResult());
    startShow();
    bool multiplierShown = false;
    // One frame at a time for 3 s, looking at the layer's children after every step, so a label
    // that lives briefly is not missed between two checks.
    for (int frame = 0; frame < 3 * 60; ++frame) {
        runFor(1.0 / 60.0);
        for (const eng::Node* child : layer->getChildren()) {
            const auto* label = dynamic_cast<const eng::Label*>(child);
            // The cast gives null for children that are not labels, so the pointer is tested
            // before its text is read.
            multiplierShown = multiplierShown || (label && label->getString() == "x0");
        }
    }
    EXPECT_FALSE(multiplierShown);
    MoneyBoxNode* box = layer->getMoneyBox();
    EXPECT_EQ(boxText(box), "+900");
    EXPECT_EQ(plays(SoundEvent::BONUS_RATE), 0);
}

TEST_F(ResultShowTest, ALossShowsTheFullAmountWithoutTheMultiplier) {
    buildTable(4);
    hud->setBonusRate(3);
    std::vector<TLUserResultInfo> result = plainResult();
    result[0].results[0].money = -600;
    layer->setResultInfo(result);
    startShow();
    // A loss starts at 1 s, a quarter of a second before a gain. At rate 3 the box still says -600
    // and not -200.
    runFor(1.0 + 0.6);
    EXPECT_EQ(boxText(layer->getMoneyBox()), "-600");
    runFor(0.9);  // a loss flies at 1.5 s of the box: gone at 2.95 s
    EXPECT_EQ(plays(SoundEvent::BONUS_RATE), 0);
    // Brings the show to 4.1 s, past the box's end at 1.0 + 2.95 = 3.95 s.
    runFor(1.6);
    EXPECT_FALSE(layer->getMoneyBox()->isVisible());
}

TEST_F(ResultShowTest, TheLocalBoxRestsHigherOverRemainingCardsAndFitsANarrowScreen) {
    useScreen(1040, 800);  // ratio 1.3: scale 0.86
    buildTable(4);
    MoneyBoxNode* box = layer->getMoneyBox();
    layer->moveMoneyBoxToUser(-100, false, false);
    runFor(0.6);
    // Read after the rise and before the flight at 1.5 s, while the box rests. The second reading
    // is taken at the same age, so the difference is the extra height alone.
    const float low = box->getPositionY();
    EXPECT_NEAR(box->getScale(), 0.86f, 1e-4f);
    runFor(3.0);
    EXPECT_FALSE(box->isVisible());
    layer->moveMoneyBoxToUser(-100, false, true);
    runFor(0.6);
    EXPECT_NEAR(box->getPositionY() - low, 72.0f, 0.05f);
    runFor(1.05);  // the pulse's peak, 0.15 s into the flight at 1.5 s
    // The peak is 0.86 * 1.4 = 1.204. The tolerance is wider here because a frame need not fall
    // exactly on the peak.
    EXPECT_NEAR(box->getScale(), 0.86f * 1.4f, 0.02f);
}

TEST_F(ResultShowTest, AnOpponentsBoxRisesFromItsSeatAndItsLabelChangesHalfASecondLater) {
    buildTable(4);
    const int left = positionOf(1);
    GPTLUserSlotNode* seat = hud->getUserSlot(left);
    layer->setResultInfo(plainResult());
    startShow();
    runFor(1.0 + 2 * kFrame);
    // Stops the test if the box is missing, since at() below would throw.
    ASSERT_EQ(layer->getUserMoneyBoxes().count(left), 1u);
    MoneyBoxNode* box = layer->getUserMoneyBoxes().at(left);
    EXPECT_EQ(boxText(box), "-300");
    eng::Node* container = box->getParent();
    ASSERT_NE(container, nullptr);
    // Without this reference the container could be freed when it leaves the layer, and asking for
    // its parent later would read freed memory. The release further down pays it back.
    container->retain();  // to see it leave
    EXPECT_EQ(container->getParent(), layer);
    const Vec2 startWorld =
        seat->getParent()->convertToWorldSpace(seat->getPosition() + Vec2(0, -13));
    // Taken two frames after the start, this is the baseline for the rise of 70, which is in the
    // layer's units and therefore multiplied by its scale.
    const Vec2 risen = layer->convertToWorldSpace(container->getPosition());
    runFor(0.6);
    EXPECT_NEAR(layer->convertToWorldSpace(container->getPosition()).y - risen.y,
                70 * layer->getScale(), 1.0f);
    EXPECT_NEAR(risen.x, startWorld.x, 0.05f);
    // The label may still be counting or may have arrived, depending on the frame, so either state
    // is accepted.
    EXPECT_TRUE(seat->isScheduled(GPTLUserSlotNode::kMoneyKey) ||
                widget_helper::getText(seat->getTextMoney()) == GameUtils::MoneyFormat(1700, "$"));
    runFor(2.5);
    EXPECT_EQ(container->getParent(), nullptr);  // faded and gone; the box stays for next time
    container->release();
    EXPECT_EQ(layer->getUserMoneyBoxes().at(left), box);
    // A second change restarts the same box from the seat.
    layer->showUserMoneyEffect(left, 250);
    EXPECT_EQ(layer->getUserMoneyBoxes().at(left), box);
    EXPECT_EQ(boxText(box), "+250");
    EXPECT_NE(box->getParent(), nullptr);
    layer->showUserMoneyEffect(left, 0);  // nothing for no change
}

TEST_F(ResultShowTest, ABombSettlementClearsThePassMarksAndBooksItsItemsOnly) {
    buildTable(4);
    layer->setUserPass(positionOf(2), true);
    // The type 0 item of 999 is there to be ignored: seat 1 ends at 2000 + 400 = 2400, not 3399.
    layer->setBombResultInfo({record(1, positionOf(1), {item(2, 400), item(0, 999)}),
                              record(2, positionOf(2), {item(2, -400)})});
    layer->showBombResult();
    EXPECT_EQ(layer->getPassNodes()[positionOf(2)]->getParent(), nullptr);
    EXPECT_DOUBLE_EQ(moneyOf(1), 2400);
    EXPECT_DOUBLE_EQ(moneyOf(2), 2600);
    // The money is booked inside the call, but the records stay until the effect is over and are
    // gone by 1.3 s.
    EXPECT_FALSE(layer->getBombResultInfo().empty());
    runFor(1.3);
    EXPECT_TRUE(layer->getBombResultInfo().empty());
    EXPECT_EQ(boxText(layer->getUserMoneyBoxes().at(positionOf(1))), "+400");
}

TEST_F(ResultShowTest, RecordsThatMakeNoSenseStillEndTheShow) {
    // Three seats, so slot 7 and position 9 lie outside the table, as do the negative ones. Card
    // numbers such as 55, -3 and 1000 are outside 0 to 51.
    buildTable(3);
    std::vector<TLUserResultInfo> result;
    result.push_back(record(0, 0, {item(0, 100)}));
    result.push_back(record(7, 9, {item(0, -50), item(1, -20, {55, -3})}));  // no such seat
    result.push_back(record(-1, -4, {item(6, -5), item(12, 3)}));
    result.push_back(record(2, positionOf(2), {}));
    result.push_back(record(2, 1, {item(4, 30, {1000})}));  // a second record of slot 2
    layer->setResultInfo(result);
    layer->showUserRemainCards(0, {3, 60, -1});
    const double start = startShow();
    runFor(40.0);
    EXPECT_EQ(table->callNames(), std::vector<std::string>{"onMatchCompleted"});
    // Just a lower bound: how many steps such records give is left open, but the show must not cut
    // itself short.
    EXPECT_GT(table->timeOf("onMatchCompleted") - start, 5.0);
    EXPECT_GE(moneyOf(0), 0.0);

    // Marks and effects at positions that do not exist do nothing.
    layer->showFinalResultEffectAnimation(8, 100, true, true);
    layer->showFinalResultEffectAnimation(-2, 100, false, false);
    layer->showLastSpecResultAnimation(11, -100, 1, {0}, -1);
    layer->showSpecResOnRemainCard(-3, 1, {0});
    layer->showSpecResTextAnimation(5, 6, 12);
    layer->removeBorder(9);
    layer->removeSpecResText(-1);
    layer->setUserRemainCard(6, 3);
    layer->setJackpotInfo({record(5, 8, {})});
    layer->showClaimJackpotEffect();
    // Lets anything the calls above may have started run on, so a bad position would also show up
    // in a later frame.
    runFor(5.0);
}

}  // namespace
