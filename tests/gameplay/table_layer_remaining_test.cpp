// The remaining cards shown face up at the end of a match: the row of each seat around its
// marker, the fan-out timing, the special marks, the per-card count of rule 2 and the
// replacement of a seat's row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/card_store.h"
#include "engine/label.h"
#include "gameplay/card.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/support/card_layer_fixture.h"

namespace {

using eng::Vec2;
using gameplay_test::CardLayerTest;
using gameplay_test::item;
using gameplay_test::record;

constexpr float kNear = 0.05f;

// Each test shows rows with showUserRemainCards and reads them back by position. The cards are
// children of the seat's holder, which lies at the seat's marker, so an x of 0 means the marker
// itself.
class RemainingCardsTest : public CardLayerTest {
  protected:
    // The card's x in the holder, after the fan-out.
    float xOf(int position, int i) const {
        return layer->getRemainCards()[position][i]->getPositionX();
    }
    static bool isSpecial(Card* card) {
        return card->getFront()->isFrameDisplayed(
            CardStore::getInstance()->getFrame("plist/ImageCard2/front_special.png"));
    }
    // Gives null when the holder has no count label, since a dynamic_cast of null is null. The
    // tests use that to check that no count is shown.
    eng::Label* countLabel(int position) const {
        return dynamic_cast<eng::Label*>(
            layer->getRemainCardNodes()[position]->getChildByTag(GPTLCardLayer::kTagSpecText));
    }
};

TEST_F(RemainingCardsTest, EachSeatsRowLiesAroundItsMarkerOnAWideScreen) {
    useScreen(1136, 640);
    buildTable(4);
    const std::vector<int> cards = {4, 9, 14, 19};
    for (int position = 0; position < 4; ++position) {
        layer->showUserRemainCards(position, cards);
    }
    runFor(1.1);
    // On the wide screen a card is 58 wide and shows 0.45 of itself, so the step is 26.1. Four
    // cards span 78.3: the centred rows start at -39.15, position 1 at 0 and position 3 at -78.3,
    // so that its last card ends on the marker.
    const float step = 0.45f * 58.0f;
    const float half = step * 3 / 2.0f;
    // Positions 0 and 2 centred, 1 starting at the marker, 3 ending at it.
    const float first[] = {-half, 0.0f, -half, -3 * step};
    for (int position = 0; position < 4; ++position) {
        eng::Node* holder = layer->getRemainCardNodes()[position];
        ASSERT_EQ(holder->getParent(), layer);
        ASSERT_EQ(layer->getRemainCards()[position].size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(xOf(position, i), first[position] + step * i, kNear)
                << "position " << position << " card " << i;
        }
        Card* card = layer->getRemainCards()[position][0];
        EXPECT_NEAR(card->getContentSize().width * card->getScale(), 58.0f, kNear);
        EXPECT_EQ(indexesOf(layer->getRemainCards()[position]), cards);
    }
}

TEST_F(RemainingCardsTest, ANarrowScreenUsesSmallerCardsAndTighterOverlap) {
    buildTable(4);  // ratio 1.5
    EXPECT_NEAR(layer->getRemainOverlapRatio(), 0.375f, 1e-6f);
    layer->showUserRemainCards(1, {4, 9, 14});
    runFor(1.1);
    EXPECT_NEAR(xOf(1, 0), 0.0f, kNear);
    // The step here is 0.375 * 56 = 21, so the third card lies 42 from the first, which stays on
    // the marker.
    EXPECT_NEAR(xOf(1, 2), 2 * 0.375f * 56.0f, kNear);
}

TEST_F(RemainingCardsTest, FiveCardsArriveAQuarterSecondApartAndOneCardStaysInPlace) {
    useScreen(1136, 640);
    buildTable(4);
    layer->showUserRemainCards(1, {4, 9, 14, 19, 24});
    const float step = 0.45f * 58.0f;
    // Card i moves for i / 4 s, eased: it has arrived at its time, the later ones not yet.
    for (int i = 1; i < 5; ++i) {
        runFor(0.25);
        EXPECT_NEAR(xOf(1, i), step * i, 0.05f) << "card " << i;
        if (i == 1) {
            // The last card is still on its way while the second has arrived: its end is 4 * 26.1
            // = 104.4, and after 0.25 s it must be short of 94.
            EXPECT_LT(xOf(1, 4), step * 4 * 0.9f);
        }
    }
    // The only card has index 0 and so no way to go. It must be in place both at once and after a
    // frame.
    layer->showUserRemainCards(2, {30});
    EXPECT_NEAR(xOf(2, 0), 0.0f, kNear);
    frame();
    EXPECT_NEAR(xOf(2, 0), 0.0f, kNear);
}

TEST_F(RemainingCardsTest, OnlyTheCardsOfTheSeatsSpecialItemsAreMarkedSpecial) {
    buildTable(4);
    // The results go in before the rows are shown, because the special marks are taken from the
    // seat's items. Here only cards 0 and 2 are listed, in the second item of the seat at position
    // 1.
    layer->setResultInfo({record(0, 0, {item(0, 900)}),
                          record(1, positionOf(1), {item(0, -300), item(1, -200, {0, 2})})});
    layer->showUserRemainCards(positionOf(1), {0, 2, 17, 30});
    const std::vector<Card*>& shown = layer->getRemainCards()[positionOf(1)];
    EXPECT_TRUE(isSpecial(shown[0]));
    EXPECT_TRUE(isSpecial(shown[1]));
    EXPECT_FALSE(isSpecial(shown[2]));
    EXPECT_FALSE(isSpecial(shown[3]));
    // Card 1 is a 2 like the marked ones, but seat 0 has no item that lists it. The mark follows
    // the result and not the card's rank.
    layer->showUserRemainCards(0, {1});  // not in any item of seat 0
    EXPECT_FALSE(isSpecial(layer->getRemainCards()[0][0]));
}

TEST_F(RemainingCardsTest, RuleTwoShowsTheCountHalfASecondLaterAndOtherRulesNone) {
    buildTable(4);
    table->rule = 2;
    layer->showUserRemainCards(2, {4, 9, 14, 19, 24});
    eng::Label* label = countLabel(2);
    // The label exists with its text from the start and is only hidden, so the delay shows in its
    // visibility: still hidden at 0.45 s, visible at 0.65 s.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "x5");
    EXPECT_FALSE(label->isVisible());
    runFor(0.45);
    EXPECT_FALSE(label->isVisible());
    runFor(0.2);
    EXPECT_TRUE(label->isVisible());
    EXPECT_NEAR(label->getScale(), 0.8f, 0.01f);
    // Just right of the last card's centre half-way out (position 2 is centred).
    const float d = 56.0f * 4 * 0.375f / 2.0f;
    EXPECT_NEAR(label->getPositionX(),
                28.0f + d + 0.8f * label->getContentSize().width / 2.0f + 2.0f, kNear);

    for (int rule : {0, 1}) {
        table->rule = rule;
        layer->showUserRemainCards(1, {4, 9});
        EXPECT_EQ(countLabel(1), nullptr) << "rule " << rule;
    }
    // Bad counts and positions do nothing.
    layer->showRemainCardNumTextEffect(-1, 3);
    layer->showRemainCardNumTextEffect(4, 3);
    layer->showRemainCardNumTextEffect(3, 0);
    EXPECT_EQ(countLabel(3), nullptr);
}

TEST_F(RemainingCardsTest, ShowingASeatAgainReplacesItsRowAndCountAndClearsTheStamps) {
    buildTable(4);
    table->rule = 2;
    layer->setUserWin(1, 1);
    layer->setUserWin(3, 2);
    // A check that there is a stamp to clear. The rows are then shown for seat 2 alone, yet the
    // stamps of positions 1 and 3 must go too.
    EXPECT_EQ(layer->getRankNodes()[1]->getParent(), layer);
    layer->showUserRemainCards(2, {4, 9, 14, 19, 24});
    Card* old = layer->getRemainCards()[2][0];
    old->retain();
    // The second row comes before any time has run, so the first one's moves and its delayed count
    // are still pending. The following second is long enough for anything left of them to show.
    layer->showUserRemainCards(2, {30, 31});
    runFor(1.0);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    EXPECT_EQ(indexesOf(layer->getRemainCards()[2]), (std::vector<int>{30, 31}));
    EXPECT_EQ(countLabel(2)->getString(), "x2");
    int labels = 0;
    for (eng::Node* child : layer->getRemainCardNodes()[2]->getChildren()) {
        // The comparison adds 1 for each child with the label's tag. Looking up the tag alone
        // would find one label and miss a second one left from the first row.
        labels += child->getTag() == GPTLCardLayer::kTagSpecText;
    }
    EXPECT_EQ(labels, 1);
    for (eng::Node* holder : layer->getRankNodes()) {
        EXPECT_EQ(holder->getParent(), nullptr);
        EXPECT_TRUE(holder->getChildren().empty());
    }
    // A position outside the holders is refused.
    layer->showUserRemainCards(4, {1, 2});
    layer->showUserRemainCards(-1, {1, 2});
}

}  // namespace
