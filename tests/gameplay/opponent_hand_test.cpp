// The opponent's hand widget: thirteen card backs made once, dealt in along the circle, opened
// and closed with the turn, cut from the right as the opponent plays, folded away and reset.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game_utils.h"
#include "engine/sprite.h"
#include "engine/texture_2d.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

// With the radius of 100 used below, the top of the circle falls on (0, 0), the point where
// undealt cards wait and to which the fan folds.
const eng::Vec2 kCentre(0, -100);

// Gives the place of card i of n in the container's coordinates, so it compares directly with a
// card's position. The tests pass the arc in degrees, negative, and scaled by n / 13 when fewer
// than thirteen cards are left.
eng::Vec2 onCircle(int n, int i, float arc) {
    return GameUtils::getPositionOnCircle(n, static_cast<float>(i), 100, arc);
}

::testing::AssertionResult at(const eng::Sprite* card, const eng::Vec2& place) {
    // Places come out of trigonometry and finished moves, so a hundredth of a unit is allowed. The
    // failure text prints both points, which a bare boolean check would not.
    if (card->getPosition().distance(place) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << card->getPositionX() << ", " << card->getPositionY() << ") is not (" << place.x
           << ", " << place.y << ")";
}

// hand() gives a widget that has not been dealt to, dealt() one whose deal has finished. Each call
// makes a new widget, so a test can hold two at once without their states mixing.
class OpponentHandTest : public GameplayTest {
  protected:
    GPTLUserHandNode* hand() {
        GPTLUserHandNode* made = GPTLUserHandNode::create();
        made->setPosition(120, 400);
        scene->addChild(made);
        return made;
    }
    // Dealt in and settled.
    GPTLUserHandNode* dealt() {
        GPTLUserHandNode* made = hand();
        made->showHand(13, true);
        // The deal takes 0.6 s; the extra tenth makes sure that no deal action is still running,
        // which the checks on running actions depend on.
        runFor(0.7);
        return made;
    }
};

TEST_F(OpponentHandTest, ThirteenDimmedBacksAreMadeOnceAndWaitOffTheWidget) {
    GPTLUserHandNode* h = hand();
    ASSERT_EQ(h->getAllCards().size(), 13u);
    EXPECT_TRUE(h->getShownCards().empty());
    // The cards exist from creation, but their container has no parent until showHand() attaches
    // it.
    EXPECT_EQ(h->getContainer()->getParent(), nullptr);
    EXPECT_EQ(h->getContainer()->getColor(), eng::Color3B(220, 220, 220));
    EXPECT_TRUE(h->getContainer()->isCascadeColorEnabled());
    EXPECT_TRUE(h->getContainer()->isCascadeOpacityEnabled());
    EXPECT_EQ(h->getRemainCardNum(), 13);
    for (int i = 0; i < 13; ++i) {
        const eng::Sprite* card = h->getAllCards()[i];
        EXPECT_FALSE(card->isVisible());
        EXPECT_EQ(card->getLocalZOrder(), i);
        // The scale is derived from the texture's width, so the check is on the product: a back
        // 102 wide would need scale 0.4.
        EXPECT_NEAR(card->getContentSize().width * card->getScaleX(), 40.8f, 1e-3);
        EXPECT_TRUE(card->getTexture()->isAntialiased());
        EXPECT_TRUE(at(card, eng::Vec2::ZERO));
    }
    // The dealt fan: 30 degrees, card 0 left of the top at 105 degrees, card 12 at 75.
    const auto& places = h->getHandPositions();
    // Turns degrees into radians. Thirteen cards over 30 degrees lie 2.5 degrees apart, so card 6
    // stands at 90 degrees, the top, with no rotation.
    const float k = 3.14159265f / 180;
    EXPECT_NEAR(places[0].x, 100 * std::cos(105 * k), 1e-3);
    // The circle's centre is 100 below the origin, hence the subtraction: card 0 is at about
    // (-25.9, -3.4).
    EXPECT_NEAR(places[0].y, 100 * std::sin(105 * k) - 100, 1e-3);
    EXPECT_NEAR(places[12].x, 100 * std::cos(75 * k), 1e-3);
    EXPECT_NEAR(h->getHandRotations()[0], -h->getHandRotations()[12], 0.1f);
    EXPECT_NEAR(std::abs(h->getHandRotations()[0]), 15.0f, 0.5f);
    EXPECT_NEAR(h->getHandRotations()[6], 0.0f, 1e-3);
}

TEST_F(OpponentHandTest, TheDealInSendsCardZeroAtOnceAndTheLastCardInSixTenths) {
    GPTLUserHandNode* h = hand();
    h->showHand(13, true);
    EXPECT_EQ(h->getContainer()->getParent(), h);
    EXPECT_EQ(h->getContainer()->getLocalZOrder(), 1);
    ASSERT_EQ(h->getShownCards().size(), 13u);
    EXPECT_EQ(h->getContainer()->getChildrenCount(), 13u);
    for (const eng::Sprite* card : h->getShownCards()) {
        EXPECT_TRUE(card->isVisible());
    }
    // Card 0 is checked before the clock moves and has its own expectation; the loop below
    // therefore starts at 1.
    EXPECT_TRUE(at(h->getShownCards()[0], h->getHandPositions()[0]));  // at once
    for (int i = 1; i < 13; ++i) {
        EXPECT_TRUE(at(h->getShownCards()[i], eng::Vec2::ZERO));  // from the top of an empty fan
    }
    // Halfway through the deal the last card must still be travelling; at 0.62 s, just past the
    // 0.6 s deal, the whole fan must have arrived.
    runFor(0.3);
    EXPECT_FALSE(at(h->getShownCards()[12], h->getHandPositions()[12]));
    runFor(0.32);
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(at(h->getShownCards()[i], h->getHandPositions()[i])) << i;
        EXPECT_NEAR(h->getShownCards()[i]->getRotation(), h->getHandRotations()[i], 1e-3);
    }
}

TEST_F(OpponentHandTest, TheFanOpensOnceForTheTurnAndClosesOntoTheDealtPlaces) {
    GPTLUserHandNode* h = dealt();
    h->setOnTurn(false);  // closed already: nothing
    // The deal has settled, so an action found here could come only from the needless close.
    EXPECT_EQ(h->getShownCards()[12]->getNumberOfRunningActions(), 0u);
    h->setOnTurn(true);
    EXPECT_TRUE(h->isOnTurn());
    runFor(0.1);
    h->setOnTurn(true);  // open already: the running opening goes on
    // A count of one shows that the repeated call did not stack a second move on the first.
    EXPECT_EQ(h->getShownCards()[12]->getNumberOfRunningActions(), 1u);
    runFor(0.25);
    for (int i = 0; i < 13; ++i) {
        // The open fan spans 50 degrees against the dealt 30, about 4.2 degrees between neighbours
        // instead of 2.5.
        EXPECT_TRUE(at(h->getShownCards()[i], onCircle(13, i, -50))) << i;
        EXPECT_NEAR(h->getShownCards()[i]->getRotation(),
                    GameUtils::getAngleForFacingAPoint(onCircle(13, i, -50), kCentre), 1e-3);
    }
    h->setOnTurn(false);
    runFor(0.35);
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(at(h->getShownCards()[i], h->getHandPositions()[i])) << i;
    }
}

TEST_F(OpponentHandTest, PlayedCardsLeaveFromTheRightAndTheRestRespaceAtTheNextTurn) {
    GPTLUserHandNode* h = dealt();
    // Cutting to five keeps cards 0 to 4 and takes the others out of the container. The kept cards
    // hold their old places until the next turn change spaces them again.
    h->relignHand(5);
    EXPECT_EQ(h->getRemainCardNum(), 5);
    ASSERT_EQ(h->getShownCards().size(), 5u);
    EXPECT_EQ(h->getContainer()->getChildrenCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h->getShownCards()[i], h->getAllCards()[i]);
        EXPECT_TRUE(at(h->getShownCards()[i], h->getHandPositions()[i]));  // unmoved
    }
    h->setOnTurn(true);
    runFor(0.35);
    for (int i = 0; i < 5; ++i) {
        // The arc shrinks with the hand: 50 * 5 / 13 is about 19.2 degrees open, and 30 * 5 / 13
        // about 11.5 closed below.
        EXPECT_TRUE(at(h->getShownCards()[i], onCircle(5, i, -50.0f * 5 / 13))) << i;
    }
    h->setOnTurn(false);
    runFor(0.35);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(at(h->getShownCards()[i], onCircle(5, i, -30.0f * 5 / 13))) << i;
    }
    h->setRemainCardNum(2);  // the same as relignHand
    EXPECT_EQ(h->getShownCards().size(), 2u);
    // Two cards are placed at once.
    h->setOnTurn(true);
    // The clock has not moved since the turn began, so the card must already be at its open place,
    // on an arc of about 7.7 degrees.
    EXPECT_TRUE(at(h->getShownCards()[1], onCircle(2, 1, -50.0f * 2 / 13)));
}

TEST_F(OpponentHandTest, ANewDealStartsFromTheTopOfAnEmptyFanOrFromTheLeftOfAKeptOne) {
    GPTLUserHandNode* emptied = dealt();
    // Zero is a valid count: it leaves no shown cards, and both the turn and the next deal have to
    // cope with that.
    emptied->relignHand(0);
    EXPECT_TRUE(emptied->getShownCards().empty());
    emptied->setOnTurn(true);  // nothing to open
    emptied->showHand(13, true);
    for (int i = 1; i < 13; ++i) {
        EXPECT_TRUE(at(emptied->getShownCards()[i], eng::Vec2::ZERO));
    }

    GPTLUserHandNode* kept = dealt();
    // With four cards left the fan is not empty, so the new deal gathers all thirteen at card 0's
    // place instead of at the origin.
    kept->relignHand(4);
    kept->showHand(13, true);
    ASSERT_EQ(kept->getShownCards().size(), 13u);
    for (const eng::Sprite* card : kept->getShownCards()) {
        EXPECT_TRUE(at(card, kept->getHandPositions()[0]));
    }
    // After one frame card 0 is where it belongs, since it started there, while card 12 still has
    // the whole fan to cross.
    runFor(1.0 / 60.0);
    EXPECT_TRUE(at(kept->getShownCards()[0], kept->getHandPositions()[0]));
    EXPECT_FALSE(at(kept->getShownCards()[12], kept->getHandPositions()[12]));
}

TEST_F(OpponentHandTest, OpeningLeavesHiddenCardsAloneAndClosingShowsThemAll) {
    GPTLUserHandNode* h = dealt();
    eng::Sprite* hidden = h->getShownCards()[3];
    // Opening passes over an invisible card, so this one stays at its dealt place while the others
    // spread. Closing makes it visible again and leaves it on that same place.
    hidden->setVisible(false);
    h->setOnTurn(true);
    runFor(0.35);
    EXPECT_TRUE(at(hidden, h->getHandPositions()[3]));
    EXPECT_FALSE(hidden->isVisible());
    // The dimmed colour is the container's normal one, so it is changed first; otherwise the check
    // would pass even if setPass() did nothing.
    h->getContainer()->setColor(eng::Color3B::WHITE);
    h->setPass(true);
    EXPECT_EQ(h->getContainer()->getColor(), eng::Color3B(220, 220, 220));
    h->setOnTurn(false);
    EXPECT_TRUE(hidden->isVisible());
    runFor(0.35);
    EXPECT_TRUE(at(hidden, h->getHandPositions()[3]));
}

TEST_F(OpponentHandTest, ClearingFoldsTheFanInFadesItAndTakesItOff) {
    GPTLUserHandNode* h = dealt();
    h->clearHand();
    // Looks into the middle of the fade: the opacity is already falling, while the container is
    // still attached.
    runFor(0.05);
    EXPECT_LT(h->getContainer()->getOpacity(), 255);
    EXPECT_TRUE(at(h->getShownCards()[6], eng::Vec2::ZERO));  // the middle card at once
    runFor(0.1);
    EXPECT_EQ(h->getContainer()->getParent(), nullptr);
    // The opacity has to be back at full once the container is off, or the next deal would come in
    // faded.
    EXPECT_EQ(h->getContainer()->getOpacity(), 255);
    EXPECT_EQ(h->getShownCards().size(), 13u);  // kept for the next deal

    GPTLUserHandNode* other = dealt();
    other->setOnTurn(true);
    // The widget is left open and cut to three before the reset, so the reset has real state to
    // undo. Afterwards the remaining count is 13 while the shown list still holds three; the next
    // showHand() brings the two together.
    other->relignHand(3);
    other->reset();
    EXPECT_FALSE(other->isOnTurn());
    EXPECT_EQ(other->getRemainCardNum(), 13);
    EXPECT_EQ(other->getContainer()->getParent(), nullptr);
    EXPECT_EQ(other->getContainer()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getShownCards().size(), 3u);
    other->showHand(13, true);  // shown again after a reset
    EXPECT_EQ(other->getContainer()->getParent(), other);
    other->clearHand();
    other->showHand(13, true);  // a deal before the fade ends cancels the fade
    // The fade is over within 0.15 s, so 0.3 s is long enough for a surviving fade to have taken
    // the container off again.
    runFor(0.3);
    EXPECT_EQ(other->getContainer()->getParent(), other);
}

}  // namespace
