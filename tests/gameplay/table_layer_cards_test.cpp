// The table layer's setup and the cards on the table: the special-play rule and what each kind of
// play gets, the size and row of a played group, the sliding of older groups, the local player's
// play from the hand, the clearing operations and a seeded run of random plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client/card_store.h"
#include "engine/action.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "gameplay/card.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/support/card_layer_fixture.h"
#include "gameplay/tl_card_property.h"

namespace {

using eng::Vec2;
using gameplay_test::CardLayerTest;

// Positions pass through float arithmetic and conversions between world and layer space, so they
// are compared within a hundredth of a unit. Card widths, a product of content size and scale, get
// the wider 0.05 in the checks below.
constexpr float kNear = 0.01f;

// Card values (GlobalCardIndex): 0..3 the 2s, then 3s from 4 upwards.
const std::vector<int> kSingleTwo = {2};
// Two 2s make a special play, so this pair brings the marked fronts, the particle, the shake and
// the voice.
const std::vector<int> kPairOfTwos = {0, 3};
// Four indexes share a rank: 4..7 are the 3s, 8..11 the 4s and 12..15 the 5s. Two 5s are an
// ordinary pair, used where a play must not count as special.
const std::vector<int> kPairOfFives = {12, 13};

// One row of the rule's table. The type is the number of the claimed combination, and the expected
// value is 1 for a special play, 0 for an ordinary one and -1 when the type is not one the rule
// handles. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct SpecialCase {
    const char* name;
    std::vector<int> cards;
    int type;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpecialCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SpecialCase& c, std::ostream* out) {
    *out << c.name;
}

// The rule is a static function of the cards and the type, so this suite needs no scene and does
// not derive from the card layer's fixture.
class SpecialRule : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialRule, GivesTheKindOfPlay) {
    EXPECT_EQ(GPTLCardLayer::getCombineType(GetParam().cards, GetParam().type),
              GetParam().expected);
}

// The cases sit on both sides of each boundary: a straight of six gives 0 and one of seven gives
// 1, three kings give 0 and three 2s give 1. The type counts as well as the cards: four equal
// cards give 1 as type 5 but -1 as type 8.
INSTANTIATE_TEST_SUITE_P(
    Plays, SpecialRule,
    ::testing::Values(SpecialCase{"SingleFive", {12}, 1, 0}, SpecialCase{"SingleTwo", {3}, 1, 1},
                      SpecialCase{"PairOfFives", {12, 13}, 2, 0},
                      SpecialCase{"PairOfTwos", {0, 1}, 2, 1},
                      SpecialCase{"ThreeTwos", {0, 1, 2}, 3, 1},
                      SpecialCase{"ThreeKings", {44, 45, 46}, 3, 0},
                      SpecialCase{"StraightOfSix", {4, 8, 12, 16, 20, 24}, 4, 0},
                      SpecialCase{"StraightOfSeven", {4, 8, 12, 16, 20, 24, 28}, 4, 1},
                      SpecialCase{"FourOfAKind", {20, 21, 22, 23}, 5, 1},
                      SpecialCase{"ConsecutivePairs", {4, 5, 8, 9, 12, 13}, 6, 1},
                      SpecialCase{"NoCombination", {4, 9}, -1, -1},
                      SpecialCase{"InstantWinType", {4, 5, 6, 7}, 8, -1}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return info.param.name; });

// Tests start with buildTable, act on the layer, then let runFor advance the actions before
// reading positions, sounds and parents. The two helpers tell the effects of a play apart: flashes
// are extra sprites in the group, while a special card shows another frame on its own front.
class TableCardsTest : public CardLayerTest {
  protected:
    // The flash sprites behind the cards of a group.
    static int flashesIn(eng::Node* group) {
        int count = 0;
        for (eng::Node* child : group->getChildren()) {
            // Cards are ruled out first, so a card can't be counted as a flash even where its
            // class is a sprite too.
            if (!dynamic_cast<Card*>(child) && dynamic_cast<eng::Sprite*>(child)) {
                ++count;
            }
        }
        return count;
    }
    // Counts the cards whose front shows the special frame. The frame is looked up once and
    // compared by what the front displays; a card without a front counts as not special.
    static int specialCards(const std::vector<Card*>& cards) {
        eng::SpriteFrame* special =
            CardStore::getInstance()->getFrame("plist/ImageCard2/front_special.png");
        return static_cast<int>(std::count_if(cards.begin(), cards.end(), [special](Card* card) {
            return card->getFront() && card->getFront()->isFrameDisplayed(special);
        }));
    }
};

TEST_F(TableCardsTest, InitLayoutBuildsFourHoldersPerKindAndTheLocalPlayersBox) {
    buildTable(4);
    EXPECT_EQ(layer->getListUserHandNode().size(), 4u);
    EXPECT_EQ(layer->getRemainCardNodes().size(), 4u);
    EXPECT_EQ(layer->getRankNodes().size(), 4u);
    EXPECT_EQ(layer->getPassNodes().size(), 4u);
    EXPECT_EQ(layer->getRemainCards().size(), 4u);
    EXPECT_EQ(layer->getSpecialStepCounters(), std::vector<int>(4, 0));
    for (int i = 0; i < 4; ++i) {
        // A holder has its place from the start but joins the layer only when it has something to
        // show.
        EXPECT_EQ(layer->getRemainCardNodes()[i]->getParent(), nullptr);
        const Vec2 world = hud->getListRemainCardPosition()[i];
        const Vec2 local = layer->getRemainCardNodes()[i]->getPosition();
        // The screen markers are world positions while the holders keep layer positions, and the
        // layer is scaled. Converting back to world space is what makes the two comparable.
        const Vec2 back = layer->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, world.x, kNear);
        EXPECT_NEAR(back.y, world.y, kNear);
    }
    // The box rests over the local player's stamp marker, hidden, on the scene.
    MoneyBoxNode* box = layer->getMoneyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), table);
    EXPECT_EQ(box->getLocalZOrder(), ZOrder::TABLE_EFFECT);
    EXPECT_FALSE(box->isVisible());
    // The box rests 5 units above the stamp marker of position 0, the local player's.
    const Vec2 rest = hud->getListRankEffectPosition()[0] + Vec2(0, 5);
    EXPECT_NEAR(layer->getMoneyBoxPosition().x, rest.x, kNear);
    EXPECT_NEAR(layer->getMoneyBoxPosition().y, rest.y, kNear);
    // The particle waits without a parent; the fit of a 1.5 screen: 0.88.
    ASSERT_NE(layer->getSpecialParticle(), nullptr);
    EXPECT_TRUE(layer->getSpecialParticle()->isLoaded());
    EXPECT_EQ(layer->getSpecialParticle()->getParent(), nullptr);
    EXPECT_NEAR(layer->getScale(), 0.88f, kNear);
    EXPECT_EQ(layer->getRemainCardSize(), eng::Size(56, 56));
}

// The smallest special play: it gets the marked front, the particle on its group and the 90 wide
// card, but the shake and the bomb voice stay out. The next test shows that a pair of 2s adds
// both.
TEST_F(TableCardsTest, ASingleTwoIsMarkedFlashedAndBurstsWithoutShakeOrVoice) {
    buildTable(4);
    layer->showCardOnTable(1, kSingleTwo, 1, 1, 0);
    runFor(0.6);
    ASSERT_EQ(layer->getPlayedGroups().size(), 1u);
    EXPECT_EQ(specialCards(layer->getLastPlayedCards()), 1);
    EXPECT_EQ(layer->getSpecialParticle()->getParent(), layer->getPlayedGroups()[0]);
    EXPECT_TRUE(layer->getSpecialParticle()->isVisible());
    EXPECT_EQ(bombVoices(), 0);
    EXPECT_EQ(plays(SoundEvent::CARDS_ON_TABLE), 1);
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 0u);
    // A special single is 90 wide.
    Card* card = layer->getLastPlayedCards()[0];
    EXPECT_NEAR(card->getContentSize().width * card->getScale(), 90.0f, 0.05f);
}

TEST_F(TableCardsTest, APairOfTwosAlsoShakesTheSceneAndSpeaksOneBombVoice) {
    buildTable(4);
    layer->showCardOnTable(2, kPairOfTwos, 2, 1, 0);
    runFor(0.1);
    // Read after 0.1 s because a shake is short: it is over within 0.3 s of its start, and its tag
    // goes with it.
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 1u);
    runFor(0.9);
    EXPECT_EQ(bombVoices(), 1);
    EXPECT_EQ(specialCards(layer->getLastPlayedCards()), 2);
    // The shake ends where it started.
    EXPECT_EQ(table->getPosition(), Vec2::ZERO);
    EXPECT_EQ(flashesIn(layer->getPlayedGroups()[0]), 0);  // the flashes have faded away
}

TEST_F(TableCardsTest, AnOrdinaryBombFlaggedPlayOnlyFlashes) {
    buildTable(4);
    // The last argument is the bomb flag. The pair of 5s is ordinary by the rule, so the flag
    // alone must bring the flashes and nothing else: no marked fronts, particle, voice or shake.
    layer->showCardOnTable(3, kPairOfFives, 2, 1, 1);
    runFor(0.45);
    eng::Node* group = layer->getPlayedGroups()[0];
    // One flash for each of the two cards. They are temporary, so they are counted while the
    // effect still runs; in the test above they are gone after a second.
    EXPECT_EQ(flashesIn(group), 2);
    runFor(0.3);
    EXPECT_EQ(specialCards(layer->getLastPlayedCards()), 0);
    EXPECT_EQ(layer->getSpecialParticle()->getParent(), nullptr);
    EXPECT_EQ(bombVoices(), 0);
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 0u);
}

// showCardOnTable serves the opponents, whose positions start at 1. The local player at position 0
// goes through showMainUserCardsOnTable, so here 0 and negative positions must add no group and
// play no sound.
TEST_F(TableCardsTest, APlayAtPositionZeroOrBelowShowsNothing) {
    buildTable(4);
    layer->showCardOnTable(0, kPairOfFives, 2, 1, 0);
    layer->showCardOnTable(-2, kPairOfFives, 2, 1, 0);
    runFor(0.5);
    EXPECT_TRUE(layer->getPlayedGroups().empty());
    EXPECT_EQ(plays(SoundEvent::CARDS_ON_TABLE), 0);
}

TEST_F(TableCardsTest, AnOpponentsPlayJumpsFromItsSeatToTheTableAndSpreadsIntoARow) {
    useScreen(1136, 640);  // a wide screen: spacing 0.85
    buildTable(4);
    const std::vector<int> cards = {16, 20, 24};  // a straight 6-7-8
    layer->showCardOnTable(1, cards, 4, 3, 0);
    eng::Node* group = layer->getPlayedGroups()[0];
    // Read before any time passes: the call itself must put the group at the seat's start point,
    // at scale 0.75. The half second after it then carries the group to the table at full scale.
    const Vec2 start = layer->convertToNodeSpace(hud->getListShowCardStartPosition()[1]);
    EXPECT_NEAR(group->getPositionX(), start.x, kNear);
    EXPECT_NEAR(group->getScale(), 0.75f, kNear);
    runFor(0.5);
    const Vec2 tablePoint = layer->getCardOnTablePosition();
    EXPECT_NEAR(group->getPositionX(), tablePoint.x, kNear);
    EXPECT_NEAR(group->getPositionY(), tablePoint.y, kNear);
    EXPECT_NEAR(group->getScale(), 1.0f, kNear);
    EXPECT_EQ(group->getOpacity(), 255);
    EXPECT_EQ(indexesOf(layer->getLastPlayedCards()), cards);
    // Cards are 80 wide here and the spacing is 0.85, so the step is 80 * 0.85 = 68. Three cards
    // centred on the group's origin lie at -68, 0 and 68.
    const float xs[] = {-68, 0, 68};
    for (int i = 0; i < 3; ++i) {
        Card* card = layer->getLastPlayedCards()[i];
        EXPECT_NEAR(card->getPositionX(), xs[i], 0.05f);
        // The tilt is not one fixed angle, so only its bound is checked: 3 degrees either way.
        EXPECT_LE(std::abs(card->getRotation()), 3.0f);
        EXPECT_TRUE(card->isCardOpen());
        EXPECT_FALSE(card->isTouchEnable());
    }
}

TEST_F(TableCardsTest, RowLayoutSizesAndSpacingFollowTheCountAndTheScreen) {
    useScreen(1136, 640);
    buildTable(2);
    std::vector<Card*> three;
    for (int i = 0; i < 3; ++i) {
        Card* card = Card::create();
        // A height other than zero shows that the layout works out x alone and keeps the y each
        // card already has.
        card->setPositionY(7.0f);
        three.push_back(card);
    }
    const std::vector<Vec2> row = layer->calculateCardPositionOnTable(three, false, {80, 80});
    // The tight row steps 52 instead of 68, which is 0.65 of the 80 wide card instead of 0.85.
    // Both rows stay centred, so the outer cards of three lie one step from zero.
    const std::vector<Vec2> tight = layer->calculateCardPositionOnTable(three, true, {80, 80});
    ASSERT_EQ(row.size(), 3u);
    EXPECT_NEAR(row[0].x, -68, kNear);
    EXPECT_NEAR(row[2].x, 68, kNear);
    EXPECT_NEAR(row[1].y, 7, kNear);
    EXPECT_NEAR(tight[0].x, -52, kNear);
    EXPECT_NEAR(tight[2].x, 52, kNear);
    EXPECT_TRUE(layer->calculateCardPositionOnTable({}, false, {80, 80}).empty());
    // The ratio falls with the number of cards so that long rows fit: 0.85 at five, 0.7 from six
    // to nine, 0.6 at ten. The counts are chosen at the edges of these ranges.
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(5), 0.85f, kNear);
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(6), 0.7f, kNear);
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(9), 0.7f, kNear);
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(10), 0.6f, kNear);
    // On this narrower screen each range loses 0.1: 0.75, 0.6 and 0.5. The ratio stays at 1.6 for
    // the rest of the test, so the card widths below are read under it too.
    s_resolution_ratio = 1.6f;
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(5), 0.75f, kNear);
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(6), 0.6f, kNear);
    EXPECT_NEAR(layer->getCardOnTableOverlapRatio(12), 0.5f, kNear);

    // Eight ordinary cards are 73.6 wide; a special straight of twelve 80.4.
    const std::vector<int> eight = {4, 9, 14, 19, 24, 29, 34, 38};
    // No time runs before the width is read, so the size must be set within the call. The last
    // played cards must also be those of the newest play at once, since the second call follows
    // directly.
    layer->showCardOnTable(1, eight, -1, 0, 0);
    Card* card = layer->getLastPlayedCards()[0];
    EXPECT_NEAR(card->getContentSize().width * card->getScale(), 73.6f, 0.05f);
    const std::vector<int> twelve = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 49};
    layer->showCardOnTable(1, twelve, 4, 12, 0);
    card = layer->getLastPlayedCards()[0];
    EXPECT_NEAR(card->getContentSize().width * card->getScale(), 80.4f, 0.05f);
}

TEST_F(TableCardsTest, OlderGroupsSlideLeftThenRightAndOnlyTwoStayOnScreen) {
    buildTable(4);
    layer->showCardOnTable(1, {12}, 1, 1, 0);
    // Each play gets half a second to settle, so the positions read next are resting places and
    // not points on the way.
    runFor(0.5);
    EXPECT_TRUE(layer->isSlideLeft());  // the first play slides nothing
    const Vec2 table0 = layer->getPlayedGroups()[0]->getPosition();

    layer->showCardOnTable(2, {16}, 1, 1, 0);
    runFor(0.5);
    const Vec2 first = layer->getPlayedGroups()[0]->getPosition();
    // The sideways slide is somewhere from 20 to 30 units, so it is checked as a range; the rise
    // is exactly 45. The group is greyed as well, which sets it apart from the newest play.
    EXPECT_GE(table0.x - first.x, 20 - kNear);
    EXPECT_LE(table0.x - first.x, 30 + kNear);
    EXPECT_NEAR(first.y - table0.y, 45, kNear);
    EXPECT_EQ(layer->getPlayedGroups()[0]->getColor(), eng::Color3B(150, 150, 150));
    // The flag names the direction of the next slide, not of the last one: the first group has
    // just gone left, so the next goes right.
    EXPECT_FALSE(layer->isSlideLeft());

    layer->showCardOnTable(3, {20}, 1, 1, 0);
    runFor(0.5);
    // The list keeps all three groups although only two are still on the layer. A faded group
    // loses its parent but stays in the list, so counting the visible ones means checking the
    // parent.
    ASSERT_EQ(layer->getPlayedGroups().size(), 3u);
    const Vec2 second = layer->getPlayedGroups()[1]->getPosition();
    // The second play lay at the table point until the third arrived, so its slide to the right is
    // measured from the same table0.
    EXPECT_GE(second.x - table0.x, 20 - kNear);
    EXPECT_LE(second.x - table0.x, 30 + kNear);
    EXPECT_EQ(layer->getPlayedGroups()[0]->getParent(), nullptr);  // faded and gone
    EXPECT_EQ(layer->getPlayedGroups()[1]->getParent(), layer);
    EXPECT_EQ(layer->getPlayedGroups()[2]->getParent(), layer);
    EXPECT_EQ(indexesOf(layer->getLastPlayedCards()), std::vector<int>{20});

    // After a reset the next slide is to the left again.
    layer->reset();
    runFor(0.2);
    EXPECT_TRUE(layer->getPlayedGroups().empty());
    EXPECT_TRUE(layer->isSlideLeft());
}

TEST_F(TableCardsTest, TheLocalPlayersPlayLeavesTheHandPosesAndLandsOnTheTable) {
    buildTable(4);
    std::vector<TLCardProperty> poses(2);
    // The poses are world positions from the hand. The group starts at their average, (400 + 440)
    // / 2 = 420 and (80 + 84) / 2 = 82, and the cards are offset from it so that none seems to
    // jump when it leaves the hand.
    poses[0].position = Vec2(400, 80);
    poses[0].rotation = -8;
    poses[0].scale = 1.2f;
    poses[1].position = Vec2(440, 84);
    poses[1].rotation = 4;
    poses[1].scale = 1.2f;
    layer->showMainUserCardsOnTable(kPairOfTwos, poses, 2, 1, 0);
    eng::Node* group = layer->getPlayedGroups()[0];
    const Vec2 centre = layer->convertToNodeSpace(Vec2(420, 82));
    EXPECT_NEAR(group->getPositionX(), centre.x, kNear);
    EXPECT_NEAR(group->getPositionY(), centre.y, kNear);
    Card* first = layer->getLastPlayedCards()[0];
    // The card's offset is added to the group's position in layer units, and only the sum is
    // converted to world space. It must give the first pose's x of 400 again.
    const Vec2 fromHand = layer->convertToWorldSpace(group->getPosition() + first->getPosition());
    EXPECT_NEAR(fromHand.x, 400, 0.05f);
    EXPECT_NEAR(first->getRotation(), -8, kNear);
    EXPECT_NEAR(first->getScale(), 1.2f, kNear);
    // The two runs end at 0.19 s and 0.24 s, one on each side of the landing at 0.2 s, so an
    // effect that starts with the call instead of the landing fails here.
    runFor(0.19);
    EXPECT_EQ(plays(SoundEvent::CARDS_ON_TABLE), 0);
    runFor(0.05);
    // Landed at 0.2 s: sound, particle, shake and voice at once.
    EXPECT_EQ(plays(SoundEvent::CARDS_ON_TABLE), 1);
    EXPECT_EQ(bombVoices(), 1);
    EXPECT_EQ(layer->getSpecialParticle()->getParent(), group);
    EXPECT_EQ(table->getNumberOfRunningActionsByTag(ActionTag::TABLE_SHAKE), 1u);
    runFor(0.5);
    const Vec2 tablePoint = layer->getCardOnTablePosition();
    EXPECT_NEAR(group->getPositionX(), tablePoint.x, kNear);
    EXPECT_NEAR(first->getPositionY(), 0, kNear);
    EXPECT_NEAR(first->getContentSize().width * first->getScale(), 90.0f, 0.05f);
}

// A missing pose must not stop a card from being played, and a play without cards still adds a
// group. So the three calls leave three groups, and the last played cards are empty because the
// last play had none.
TEST_F(TableCardsTest, ShortPoseListsAndEmptyPlaysDoNotBreakThePlay) {
    buildTable(4);
    layer->showMainUserCardsOnTable({8, 9, 10}, {}, 3, 1, 0);
    layer->showMainUserCardsOnTable({}, {}, -1, 0, 0);
    layer->showCardOnTable(2, {}, -1, 0, 0);
    runFor(1.0);
    EXPECT_EQ(layer->getPlayedGroups().size(), 3u);
    EXPECT_TRUE(layer->getLastPlayedCards().empty());
}

TEST_F(TableCardsTest, ClearingEmptiesTheTableTheHoldersAndTheMarks) {
    buildTable(4);
    layer->showCardOnTable(1, {12}, 1, 1, 0);
    layer->showCardOnTable(2, {16}, 1, 1, 0);
    layer->showUserRemainCards(2, {4, 5, 6});
    // The win is set after the remaining cards because showing those empties the rank holders. In
    // the other order there would be no stamp left for clearRankEffect to remove.
    layer->setUserWin(1, 1);
    layer->setUserPass(3, true);
    runFor(0.5);
    eng::Node* older = layer->getPlayedGroups()[0];
    // Clearing takes the group out of both the list and the scene, which could destroy it. The
    // extra reference keeps the pointer valid for the parent check and must be released
    // afterwards.
    older->retain();
    layer->clearCardOnTable();
    runFor(0.2);
    EXPECT_EQ(older->getParent(), nullptr);
    older->release();
    EXPECT_TRUE(layer->getPlayedGroups().empty());
    EXPECT_TRUE(layer->getLastPlayedCards().empty());

    layer->clearUserCardsRemain();
    EXPECT_EQ(layer->getRemainCardNodes()[2]->getParent(), nullptr);
    EXPECT_TRUE(layer->getRemainCardNodes()[2]->getChildren().empty());
    EXPECT_TRUE(layer->getRemainCards()[2].empty());
    // Only the seat's own row is emptied. The outer list is indexed by position, so it must keep
    // one entry for each of the four seats.
    EXPECT_EQ(layer->getRemainCards().size(), 4u);

    layer->clearRankEffect();
    EXPECT_EQ(layer->getRankNodes()[1]->getParent(), nullptr);
    EXPECT_TRUE(layer->getRankNodes()[1]->getChildren().empty());

    layer->clearPassEffect();
    EXPECT_EQ(layer->getPassNodes()[3]->getParent(), nullptr);
    EXPECT_FALSE(layer->getPassNodes()[3]->getChildren().empty());  // it keeps its content

    layer->clearUserHandCard(7);  // outside the list: nothing
    layer->clearUserHandCard(-1);
}

TEST_F(TableCardsTest, ResetKeepsTheResultsButEmptiesTheBombAndJackpotLists) {
    buildTable(4);
    // Each of the three lists gets one record first, so the test can tell the list that reset
    // keeps from the two it empties.
    layer->setResultInfo({gameplay_test::record(0, 0, {gameplay_test::item(0, 500)})});
    layer->setBombResultInfo({gameplay_test::record(1, 1, {gameplay_test::item(2, -50)})});
    layer->setJackpotInfo({gameplay_test::record(0, 0, {gameplay_test::item(8, 9000)})});
    layer->reset();
    EXPECT_EQ(layer->getResultInfo().size(), 1u);
    EXPECT_TRUE(layer->getBombResultInfo().empty());
    EXPECT_TRUE(layer->getJackpotInfo().empty());
    EXPECT_EQ(layer->getSpecialStepCount(), 0);
    EXPECT_FALSE(layer->isStepCompleted());
    EXPECT_TRUE(layer->isSlideLeft());
}

// Seeded random plays of every seat: each play shows exactly its cards, once, at most two groups
// are on the screen, the slide alternates, and the particle has at most one parent.
TEST_F(TableCardsTest, SeededRandomPlaysPlaceEveryCardOnceAndKeepTwoGroupsVisible) {
    buildTable(4);
    // The fixed seed makes a failing round repeatable. Each round draws its deck, count, type,
    // position and flag in this order, so an added or moved draw changes all the rounds after it.
    std::mt19937 random(4242);
    for (int round = 0; round < 40; ++round) {
        std::vector<int> deck = gameplay_test::shuffledDeck(random);
        const int n = 1 + static_cast<int>(random() % 12);
        std::vector<int> cards(deck.begin(), deck.begin() + n);
        // The remainder is cast to int before 1 is taken off, because the generator's values are
        // unsigned and 0 - 1 would wrap around. The types run from -1 to 6 and need not fit the
        // cards: a play must show its cards whatever its type.
        const int type = static_cast<int>(random() % 8) - 1;
        const int position = static_cast<int>(random() % 4);
        // Both values are read before the play, since the play itself adds a group and may turn
        // the slide direction.
        const bool wasLeft = layer->isSlideLeft();
        const bool hadGroups = !layer->getPlayedGroups().empty();
        if (position == 0) {
            std::vector<TLCardProperty> poses(cards.size());
            for (std::size_t i = 0; i < poses.size(); ++i) {
                poses[i].position = Vec2(300.0f + 30.0f * i, 90);
                poses[i].scale = 1.0f;
            }
            layer->showMainUserCardsOnTable(cards, poses, type, 1, static_cast<int>(random() % 2));
        } else {
            layer->showCardOnTable(position, cards, type, 1, static_cast<int>(random() % 2));
        }
        runFor(0.5);
        EXPECT_EQ(indexesOf(layer->getLastPlayedCards()), cards);
        eng::Node* newest = layer->getPlayedGroups().back();
        // A multiset keeps duplicates, so a card added twice to the group fails the comparison
        // just as a lost one does.
        std::multiset<int> inGroup;
        for (eng::Node* child : newest->getChildren()) {
            if (auto* card = dynamic_cast<Card*>(child)) {
                inGroup.insert(card->getCardIndex());
            }
        }
        EXPECT_EQ(inGroup, std::multiset<int>(cards.begin(), cards.end()));
        const auto visible =
            std::count_if(layer->getPlayedGroups().begin(), layer->getPlayedGroups().end(),
                          [this](eng::Node* group) { return group->getParent() == layer; });
        EXPECT_LE(visible, 2);
        // The direction turns only when there was an older group to slide. A play on an empty
        // table leaves it as it was.
        EXPECT_EQ(layer->isSlideLeft(), hadGroups ? !wasLeft : wasLeft);
        // Clearing after every tenth round brings back the empty table, so the case without older
        // groups is met several times and not only in the first round.
        if (round % 10 == 9) {
            layer->clearCardOnTable();
        }
    }
    // Whatever mix of special plays shook the scene, each shake must bring it back to the origin;
    // a small error left by each would add up over the rounds.
    EXPECT_EQ(table->getPosition(), Vec2::ZERO);
}

}  // namespace
