// The hand of the player's hand layer: the layout fitted to the screen, the fan poses, the deal
// poses, the reveal of a dealt hand, taps through the engine's dispatch, cards leaving for the
// table, the clearing of the hand, and seeded whole hands that keep every card shown once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client/client_globals.h"
#include "client/sound_manager.h"
#include "core/app_globals.h"
#include "engine/layout_component.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/support/hand_layer_fixture.h"

namespace {

using gameplay_test::HandLayerTest;

// The order matters as much as the values. The tests lean on neighbours (19 beside 22, 27 beside
// 30) and on 4, 9 and 14 being the left-most three. The hand must also stay without a bomb, since
// one test expects it to blink nothing. The 1 at the end keeps the hand from being in ascending
// order.
const std::vector<int> kThirteen = {4, 9, 14, 19, 22, 27, 30, 35, 38, 43, 46, 49, 1};

// The result is signed: it is positive when pose b is turned further than pose a, as it is for a
// later card on the fan. Both indices must lie inside the list, since nothing checks them.
float angleBetween(const std::vector<TLCardProperty>& poses, int a, int b) {
    return poses[b].rotation - poses[a].rotation;
}

// Checks the state right after the fixture has laid out the layer, before any deal or turn. The
// other tests take this as their starting point.
TEST_F(HandLayerTest, TheLayoutFillsTheLayerAndTheButtonsStartPutAway) {
    ASSERT_NE(layer->getRoot(), nullptr);
    EXPECT_EQ(layer->getRoot()->getParent(), layer);
    EXPECT_EQ(layer->getRoot()->getLocalZOrder(), GPTLControlCardLayer::kRootZOrder);
    EXPECT_EQ(layer->getRoot()->getContentSize(), director->getWinSize());
    ASSERT_NE(layer->getLayoutCard(), nullptr);
    ASSERT_NE(layer->getNodeAnchorCard(), nullptr);
    ASSERT_NE(layer->getButtonFighting(), nullptr);
    ASSERT_NE(layer->getButtonPass(), nullptr);
    ASSERT_NE(layer->getButtonSort(), nullptr);
    EXPECT_FALSE(layer->getButtonFighting()->isVisible());
    EXPECT_FALSE(layer->getButtonPass()->isVisible());
    EXPECT_FALSE(layer->getButtonFighting()->isEnabled());
    // The tint goes with the disabled state, so a disabled Fight button is also drawn darker.
    EXPECT_EQ(layer->getButtonFighting()->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_FALSE(layer->getLayoutNotify()->isVisible());
    EXPECT_EQ(layer->getTextNotify()->getString(), "");
    EXPECT_FALSE(layer->getImageSuggestPass()->isVisible());
    // The anchor of the fan lies below the cards panel.
    EXPECT_LT(layer->getAnchorPosition().y, 0.0f);
    EXPECT_EQ(layer->getCardSize(), eng::Size(100, 142));  // a ratio of at most 1.6
    EXPECT_FALSE(layer->isMainUserOnTurn());
}

// One row of expected results for a screen shape. The first three fields are the name and the
// inputs, the rest is what the layout must come to.
struct FitCase {
    const char* name;
    float ratio;
    bool safeArea;
    float scale;
    float cardWidth;
    // Height in pixels above the button's place on a wide screen: 10 for the two narrow ratios, 0
    // for ratio 2.
    float buttonLift;
};

// googletest finds this overload through the namespace of FitCase, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the hand fixture with the parameter interface. Each case therefore still gets the
// fixture's own layer at ratio 1.5, which serves as the baseline for the button positions.
class HandLayerFitTest : public HandLayerTest, public ::testing::WithParamInterface<FitCase> {};

// Lays out a second layer under the case's ratio and compares it with the fixture's layer. The
// ratio and the safe-area switch are globals, so they are set before the new layer is created and
// laid out.
TEST_P(HandLayerFitTest, TheContentIsScaledByTheAspectRatioAndStillCoversTheLayer) {
    const FitCase& fit = GetParam();
    const eng::Vec2 restingFight = layer->getButtonFighting()->getPosition();  // ratio 1.5
    s_resolution_ratio = fit.ratio;
    s_enableSafeArea = fit.safeArea;
    GPTLControlCardLayer* fitted = GPTLControlCardLayer::create();
    const eng::Size size(640.0f * fit.ratio, 640.0f);
    fitted->initLayout(size);
    // Switched off again before the first assertion. A failing ASSERT returns from the test at
    // once and would otherwise leave the flag on.
    s_enableSafeArea = false;
    eng::ui::Widget* content = fitted->getLayoutContent();
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->getScale(), fit.scale);
    const float margins = fit.safeArea ? 2 * GPTLControlCardLayer::kSafeAreaMargin : 0.0f;
    // The content is made larger by the inverse of its scale so that it still fills the screen. At
    // ratio 1.33 the layer is 851.2 wide and the scale 0.86, so the content is about 989.8 wide.
    // With the safe area, the margin on both sides is taken off the content's width.
    EXPECT_NEAR(content->getContentSize().width * fit.scale + margins * fit.scale, size.width,
                0.01f);
    EXPECT_NEAR(content->getContentSize().height * fit.scale, size.height, 0.01f);
    // The scaled content stays centred in the layer.
    const eng::Vec2 centre = content->convertToWorldSpace(
        eng::Vec2(content->getContentSize().width / 2, content->getContentSize().height / 2));
    EXPECT_NEAR(centre.x, size.width / 2, 0.01f);
    EXPECT_NEAR(centre.y, size.height / 2, 0.01f);
    EXPECT_EQ(fitted->getCardSize().width, fit.cardWidth);
    // The Fight button keeps its margin to the right edge, lifted by 10 px on narrow screens.
    const float right =
        content->getContentSize().width - fitted->getButtonFighting()->getPositionX();
    // The fixture's button stands kButtonSlide further right than the one just laid out. That
    // offset is taken off first, so both margins are measured from the same resting place.
    const float restingRight = layer->getLayoutContent()->getContentSize().width -
                               (restingFight.x - GPTLControlCardLayer::kButtonSlide);  // slid out
    EXPECT_NEAR(right, restingRight, 0.01f);
    // The baseline was read at ratio 1.5, where the lift of 10 is already included. It is removed
    // before the case's own lift is added: a narrow case ends at the same height, a wide one 10
    // lower.
    EXPECT_NEAR(fitted->getButtonFighting()->getPositionY(),
                restingFight.y - 10.0f + fit.buttonLift, 0.01f);
}

// The two rows at ratio 2 differ only in the safe area, so a failure in just one of them points at
// the margins. The lambda turns each name into a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ratios, HandLayerFitTest,
                         ::testing::Values(FitCase{"FourThirds", 1.33f, false, 0.86f, 100, 10},
                                           FitCase{"ThreeHalves", 1.5f, false, 0.88f, 100, 10},
                                           FitCase{"Wide", 2.0f, false, 1.0f, 110, 0},
                                           FitCase{"WideSafeArea", 2.0f, true, 1.0f, 110, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Works on the pose lists alone, without dealing a hand. The angle between two cards is static
// state that each listing call sets anew, so it has to be read straight after the call it belongs
// to.
TEST_F(HandLayerTest, TheFanPutsTheMiddleCardStraightUpAndSpacesTheOthersByTheCount) {
    EXPECT_TRUE(layer->listPositionCardsOnHandAccordingNumberCards_Curve(0).empty());
    const auto one = layer->listPositionCardsOnHandAccordingNumberCards_Curve(1);
    ASSERT_EQ(one.size(), 1u);
    const float radius = GPTLControlCardLayer::getFanRadius();
    const eng::Vec2 anchor = layer->getAnchorPosition();
    EXPECT_FLOAT_EQ(one[0].rotation, 0.0f);
    EXPECT_NEAR(one[0].position.x, anchor.x, 1e-3);
    // A single card sits at the top of the circle, exactly one radius above the anchor.
    EXPECT_NEAR(one[0].position.y, anchor.y + radius, 1e-3);
    // The top of the circle is the panel's half height.
    EXPECT_NEAR(one[0].position.y, layer->getLayoutCard()->getContentSize().height / 2, 1e-3);

    // The angle of n cards is a fixed angle divided by D (10, 11, 12 or 13 by the count).
    auto angleFor = [&](int n) {
        // The returned poses are dropped on purpose. The call is made for its side effect, as it
        // sets the angle that the next line reads.
        layer->listPositionCardsOnHandAccordingNumberCards_Curve(n);
        return GPTLControlCardLayer::getAngleBetweenTwoCards();
    };
    // Thirteen cards use the divisor 13, so multiplying by 13 gives back the fixed angle that the
    // other counts are checked against.
    const float base = angleFor(13) * 13.0f;
    for (int n = 1; n <= 13; ++n) {
        // The steps fall after 4, 7 and 10 cards: 4 cards divide by 10, 5 cards by 11, 10 cards by
        // 12 and 11 cards by 13. Fewer cards thus stand a little further apart.
        const float divisor = n <= 4 ? 10.0f : n <= 7 ? 11.0f : n <= 10 ? 12.0f : 13.0f;
        EXPECT_NEAR(angleFor(n), base / divisor, 1e-4) << n;
    }
    const auto two = layer->listPositionCardsOnHandAccordingNumberCards_Curve(2);
    const float a2 = GPTLControlCardLayer::getAngleBetweenTwoCards();
    // With an even count no card stands upright. The two cards lean half a step to either side of
    // the middle.
    EXPECT_NEAR(two[0].rotation, -a2 / 2, 1e-4);
    EXPECT_NEAR(two[1].rotation, a2 / 2, 1e-4);

    const auto thirteen = layer->listPositionCardsOnHandAccordingNumberCards(13);
    const float a13 = GPTLControlCardLayer::getAngleBetweenTwoCards();
    // Thirteen cards have twelve gaps between them.
    EXPECT_NEAR(angleBetween(thirteen, 0, 12), 12 * a13, 1e-3);
    EXPECT_FLOAT_EQ(thirteen[6].rotation, 0.0f);
    const auto ten = layer->listPositionCardsOnHandAccordingNumberCards(10);
    // a13 was read before the ten-card listing changed the static angle. Times 13 it is the fixed
    // angle, divided by 12 it is the step for ten cards, and ten cards have nine gaps.
    EXPECT_NEAR(angleBetween(ten, 0, 9), 9 * a13 * 13 / 12, 1e-3);
    for (int i = 0; i < 13; ++i) {
        const TLCardProperty& p = thirteen[i];
        EXPECT_EQ(p.zOrder, i);
        // A listed pose says nothing about where a selected card stands. That place is read from
        // the card's own property, as the seeded test does.
        EXPECT_EQ(p.raisedPosition, eng::Vec2::ZERO);
        EXPECT_EQ(p.size, layer->getCardSize());
        EXPECT_NEAR(p.position.distance(anchor), radius, 1e-2) << i;  // on the circle
        // Card i mirrors card 12 - i around the anchor. Card 6 is paired with itself, which holds
        // only if it stands exactly above the anchor.
        EXPECT_NEAR(p.position.x - anchor.x, -(thirteen[12 - i].position.x - anchor.x), 1e-2);
        EXPECT_GE(p.position.x, 0.0f);  // inside the panel
        EXPECT_LE(p.position.x, layer->getLayoutCard()->getContentSize().width);
    }
}

// The deal poses are asked for while the hand is still empty, so they must come from the full
// count of 13 and not from the cards held.
TEST_F(HandLayerTest, TheDealPosesAreTheFullHandsFanInWorldSpace) {
    const std::vector<TLCardProperty> deal = layer->getPositionDealCard();
    ASSERT_EQ(deal.size(), 13u);
    // The local list named deal hides the fixture's method, so the method needs this-> here.
    this->deal(kThirteen);
    const auto& cards = layer->getListHandCards();
    ASSERT_EQ(cards.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_FLOAT_EQ(deal[i].rotation, cards[i]->getRotation()) << i;
        EXPECT_EQ(deal[i].zOrder, cards[i]->getLocalZOrder());
        // Cards are positioned inside the cards panel while the deal poses are in world space, so
        // the card's place is converted before the two are compared.
        const eng::Vec2 world =
            layer->getLayoutCard()->convertToWorldSpace(cards[i]->getPosition());
        EXPECT_NEAR(deal[i].position.x, world.x, 1e-2) << i;
        EXPECT_NEAR(deal[i].position.y, world.y, 1e-2) << i;
    }
}

// Passing false leaves the hand at the start of its reveal, so the test can step through it: part
// of the hand is open after 0.12 s, all of it after 0.27 s, and touches are accepted at 0.42 s.
TEST_F(HandLayerTest, ADealtHandLiesFaceDownOnTheFanAndTurnsUpLeftToRight) {
    deal(kThirteen, false);
    const auto& cards = layer->getListHandCards();
    ASSERT_EQ(cards.size(), 13u);
    const auto poses = layer->listPositionCardsOnHandAccordingNumberCards(13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(cards[i]->getCardIndex(), kThirteen[i]);
        EXPECT_EQ(cards[i]->getParent(), layer->getLayoutCard());
        EXPECT_EQ(cards[i]->getPosition(), poses[i].position);
        // The card is scaled to the width of 100 that this screen ratio gives, here 0.78125.
        EXPECT_FLOAT_EQ(cards[i]->getScale(), 100.0f / 128.0f);
        EXPECT_TRUE(cards[i]->getBack()->isVisible());
        EXPECT_EQ(cards[i]->getState(), TLCardState::NONE);
    }
    EXPECT_FALSE(layer->isHandCollected());
    runFor(0.12);
    EXPECT_TRUE(cards[0]->isCardOpen());
    EXPECT_TRUE(cards[4]->isCardOpen());
    EXPECT_FALSE(cards[7]->isCardOpen());
    EXPECT_FALSE(cards[12]->isCardOpen());
    runFor(0.15);
    for (const TLCard* card : cards) {
        EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
        EXPECT_TRUE(card->getFront()->isVisible());
    }
    // Taps count, and Sort shows, only 0.4 s after the reveal began.
    EXPECT_FALSE(layer->isHandTouchReady());
    EXPECT_FALSE(layer->getButtonSort()->isVisible());
    tapCard(22);
    // The early tap must be dropped, not kept for later. If it were replayed once touches are
    // accepted, the second tap on 22 would deselect the card again.
    EXPECT_TRUE(selection().empty());
    runFor(0.15);
    EXPECT_TRUE(layer->isHandTouchReady());
    EXPECT_TRUE(layer->getButtonSort()->isVisible());
    tapCard(22);
    EXPECT_EQ(selection(), std::vector<int>{22});
}

// The highlight starts only once the reveal is over: there is none after 0.3 s, and it is there
// after 0.45 s.
TEST_F(HandLayerTest, AfterTheDealTheHandsBombsBlinkWithTheDealSound) {
    // Four eights (GlobalCardIndex 24..27) among other cards.
    deal({3, 24, 25, 26, 27, 30, 33, 36, 41, 44, 47, 50, 9}, false);
    runFor(0.3);
    EXPECT_EQ(layer->getListHandCards()[1]->getHighLight(), nullptr);
    // Reading the played effects also empties the record. The result is dropped here so that the
    // later check sees only the sounds made from now on.
    playedEffects();
    runFor(0.15);
    for (const TLCard* card : layer->getListHandCards()) {
        const bool eight = card->getCardIndex() >= 24 && card->getCardIndex() <= 27;
        EXPECT_EQ(card->getHighLight() != nullptr, eight) << card->getCardIndex();
    }
    // Four cards blink, but the sound is played once for the whole hand.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{SoundManager::getInstance()->getMaps().at(
                                   SoundEvent::HIGHLIGHT_ON_DEAL)});
    // A hand without a bomb blinks nothing and stays quiet.
    deal(kThirteen);
    for (const TLCard* card : layer->getListHandCards()) {
        EXPECT_EQ(card->getHighLight(), nullptr);
    }
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(HandLayerTest, TheCardUnderTheReleaseCountsAndTouchesOutsideTheCardsDoNothing) {
    deal(kThirteen);
    // Begun on one card and released on its neighbour: the neighbour toggles.
    tap(pointOn(cardOf(19)), pointOn(cardOf(22)));
    EXPECT_EQ(selection(), std::vector<int>{22});
    // Begun off the cards and released on one: declined at the start.
    tap(eng::Vec2(480, 600), pointOn(cardOf(30)));
    EXPECT_EQ(selection(), std::vector<int>{22});
    // Begun on a card and released off the cards: nothing toggles.
    tap(pointOn(cardOf(30)), eng::Vec2(480, 600));
    EXPECT_EQ(selection(), std::vector<int>{22});
    runFor(0.2);
    tapCard(22);
    EXPECT_TRUE(selection().empty());
    // A cancelled touch changes nothing.
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN,
                                                  pointOn(cardOf(30)));
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::CANCELLED,
                                                  pointOn(cardOf(30)));
    EXPECT_TRUE(selection().empty());
    // The top-most card under the finger takes the tap where cards overlap.
    TLCard* left = cardOf(kThirteen[5]);
    TLCard* right = cardOf(kThirteen[6]);
    // The card's own space has its origin at the centre, so -0.45 of the width lies just inside
    // the left edge.
    const eng::Vec2 leftEdgeOfRight =
        right->convertToWorldSpace(eng::Vec2(-right->getContentSize().width * 0.45f, 0.0f));
    // Makes sure the point really lies on both cards. Without the overlap the tap would hit the
    // right card anyway and prove nothing about which one is on top.
    ASSERT_TRUE(left->containPoint(left->convertToNodeSpace(leftEdgeOfRight)));
    tap(leftEdgeOfRight);
    EXPECT_EQ(selection(), std::vector<int>{kThirteen[6]});

    // Unlike collectAllCards, reset empties the hand within the call, without waiting for a frame.
    // It also closes the hand to touches until the next deal.
    layer->reset();
    EXPECT_TRUE(layer->getListHandCards().empty());
    EXPECT_EQ(layer->getLayoutCard()->getChildrenCount(), 0u);
    EXPECT_FALSE(layer->isHandTouchReady());
    EXPECT_FALSE(layer->getButtonSort()->isVisible());
    tap(eng::Vec2(480, 100));  // nothing to tap, nothing breaks
}

// Follows one play from the request to the table and back to the fan. The table must receive the
// cards in the order asked for, with the world positions they had in the hand.
TEST_F(HandLayerTest, APlayedSetLeavesForTheTableAndTheRestCloseUpOnASmallerFan) {
    deal(kThirteen);
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.5);
    // The positions are taken before the play because fightCards removes the cards from the hand.
    // The list keeps a dummy entry for 99, so card 4 is at index 3 here but at index 2 in what the
    // table receives.
    const std::vector<eng::Vec2> before = [&] {
        std::vector<eng::Vec2> world;
        for (int index : {14, 9, 99, 4}) {
            TLCard* card = cardOf(index);
            world.push_back(card ? layer->getLayoutCard()->convertToWorldSpace(card->getPosition())
                                 : eng::Vec2());
        }
        return world;
    }();
    layer->fightCards({14, 9, 99, 4}, 4, 3, 0);  // 99 is not in the hand: skipped
    ASSERT_EQ(tableScene.shown.size(), 1u);
    const auto& shown = tableScene.shown[0];
    EXPECT_EQ(shown.cards, (std::vector<int>{14, 9, 4}));
    EXPECT_EQ(shown.type, 4);
    EXPECT_EQ(shown.count, 3);
    EXPECT_EQ(shown.bombFlag, 0);
    ASSERT_EQ(shown.poses.size(), 3u);
    EXPECT_EQ(shown.poses[0].position, before[0]);
    EXPECT_EQ(shown.poses[1].position, before[1]);
    EXPECT_EQ(shown.poses[2].position, before[3]);
    // Card 4 was the left-most card of the hand and brings its drawing order of 0 with it,
    // although it comes last in the played set.
    EXPECT_EQ(shown.poses[2].zOrder, 0);
    EXPECT_EQ(shown.poses[0].size, eng::Size());
    EXPECT_EQ(layer->getListHandCards().size(), 10u);
    EXPECT_EQ(layer->getLayoutCard()->getChildrenCount(), 10u);
    EXPECT_EQ(cardOf(9), nullptr);
    EXPECT_TRUE(layer->isMainUserTurnEnded());

    // Ten cards move to their places on a fan of D = 12 in 0.2 s.
    const auto poses = layer->listPositionCardsOnHandAccordingNumberCards(10);
    const auto& cards = layer->getListHandCards();
    // Exactly one move runs on the card, so moves do not pile up on each other.
    EXPECT_EQ(cards[0]->getNumberOfRunningActionsByTag(ActionTag::CARD_MOVE), 1u);
    runFor(0.21);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(cards[i]->getPositionX(), poses[i].position.x, 1e-2) << i;
        EXPECT_NEAR(cards[i]->getPositionY(), poses[i].position.y, 1e-2) << i;
        EXPECT_EQ(cards[i]->getLocalZOrder(), i);
    }
    // Positions are settled after 0.2 s, but the time for turning grows with the distance
    // travelled. The rotations are therefore checked only after a further wait.
    runFor(0.2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(cards[i]->getRotation(), poses[i].rotation, 1e-3) << i;
    }
    EXPECT_FALSE(layer->getButtonFighting()->isVisible());
    EXPECT_FALSE(layer->getButtonPass()->isVisible());
    EXPECT_TRUE(layer->getButtonSort()->isVisible());

    std::vector<int> rest = hand();
    // All ten remaining cards go out as type 1 and count 1. The layer does not match these values
    // against the cards, it plays what it is told. With the last card gone, Sort has nothing left
    // to order and is hidden.
    layer->fightCards(rest, 1, 1, 0);
    EXPECT_TRUE(layer->getListHandCards().empty());
    EXPECT_FALSE(layer->getButtonSort()->isVisible());
}

TEST_F(HandLayerTest, TurnsFarFromTheirNewPlaceTakeLongerToTurn) {
    deal(kThirteen);
    // Taking the three left-most cards leaves a gap on one side only, so the cards near it have
    // the longest way to go.
    layer->fightCards({kThirteen[0], kThirteen[1], kThirteen[2]}, 3, 1, 0);
    // The left-most card travels furthest and turns over the longest time: distance x 0.5 ms.
    const auto poses = layer->listPositionCardsOnHandAccordingNumberCards(10);
    const auto& cards = layer->getListHandCards();
    EXPECT_EQ(cards[0]->getNumberOfRunningActionsByTag(ActionTag::CARD_ROTATE), 1u);
    runFor(0.02);
    // Both values are the angle still left to turn, so the larger one belongs to the card that is
    // further from its final pose. They are sampled after 0.02 s, while the turns are still
    // running.
    const float leftDone = std::abs(cards[0]->getRotation() - poses[0].rotation);
    const float rightDone = std::abs(cards[9]->getRotation() - poses[9].rotation);
    EXPECT_GT(leftDone, rightDone);
}

// Clearing happens in three stages: the flag and the Sort button change at once, the cards go on
// the next frame, and the layer is hidden some time later.
TEST_F(HandLayerTest, ClearingTheHandRemovesTheCardsNextFrameAndHidesTheLayerOnce) {
    deal(kThirteen);
    layer->collectAllCards();
    EXPECT_TRUE(layer->isHandCollected());
    EXPECT_FALSE(layer->getButtonSort()->isVisible());
    // The cards are still held right after the call. Code that runs in the same frame must check
    // isHandCollected and not the size of the hand.
    EXPECT_EQ(layer->getListHandCards().size(), 13u);
    runFor(1.0 / 60.0);
    EXPECT_TRUE(layer->getListHandCards().empty());
    EXPECT_EQ(layer->getLayoutCard()->getChildrenCount(), 0u);
    EXPECT_TRUE(layer->isVisible());
    layer->collectAllCards();  // already collected: nothing more
    runFor(0.5);
    EXPECT_FALSE(layer->isVisible());
    // Shown again by hand to catch a second hide. Had the repeated collectAllCards queued one, the
    // layer would vanish during the next second.
    layer->setVisible(true);
    runFor(1.0);
    EXPECT_TRUE(layer->isVisible());

    // The next hand clears the flag; clearing an empty hand leaves the layer shown.
    deal(kThirteen);
    EXPECT_FALSE(layer->isHandCollected());
    layer->fightCards(hand(), 1, 1, 0);
    layer->collectAllCards();
    runFor(1.0);
    EXPECT_TRUE(layer->isVisible());
    // The flag is set even though there was nothing to remove, so it tells that clearing was asked
    // for, not that cards were taken away.
    EXPECT_TRUE(layer->isHandCollected());
}

// Seeded whole hands: deals, taps, sorts and plays in random order keep every card of the hand
// exactly once on the panel, in its fan place, drawn in hand order.
TEST_F(HandLayerTest, SeededHandsKeepEveryCardShownOnceThroughTapsSortsAndPlays) {
    // The fixed seed makes a failure reported by round and step come back on the next run.
    std::mt19937 random(20240612);
    for (int round = 0; round < 12; ++round) {
        const std::vector<int> deck = gameplay_test::shuffledDeck(random);
        std::vector<int> expected(deck.begin(), deck.begin() + 13);
        deal(expected);
        layer->setMainUserOnTurn(round % 2 == 0, {}, 1, 1);
        // Stopping at an empty hand also protects the tap below, where the remainder by the hand's
        // size would otherwise divide by zero.
        for (int step = 0; step < 14 && !expected.empty(); ++step) {
            const int action = static_cast<int>(random() % 3);
            if (action == 0) {
                tapCard(expected[random() % expected.size()]);
            } else if (action == 1) {
                layer->sortCardOnHand();
            } else {
                std::vector<int> play;
                for (int card : expected) {
                    // Each card is picked with a chance of one in four, so the set may be empty.
                    // Playing nothing must leave the hand as it is.
                    if (random() % 4 == 0) {
                        play.push_back(card);
                    }
                }
                // In odd rounds it is not the player's turn, yet the play must still take the
                // cards out.
                layer->fightCards(play, 1, 1, 0);
                for (int card : play) {
                    expected.erase(std::find(expected.begin(), expected.end(), card));
                }
            }
            // Long enough for moves and turns to end, so the checks below compare resting places.
            runFor(0.5);
            const auto& cards = layer->getListHandCards();
            // Sorting changes the order of the hand but not of the expected list, so both are
            // compared as multisets. A lost or doubled card still shows up.
            std::multiset<int> shown;
            for (const TLCard* card : cards) {
                shown.insert(card->getCardIndex());
            }
            ASSERT_EQ(shown, std::multiset<int>(expected.begin(), expected.end()))
                << "round " << round << " step " << step;
            ASSERT_EQ(layer->getLayoutCard()->getChildrenCount(), cards.size());
            const auto poses =
                layer->listPositionCardsOnHandAccordingNumberCards(static_cast<int>(cards.size()));
            for (std::size_t i = 0; i < cards.size(); ++i) {
                const TLCard* card = cards[i];
                ASSERT_EQ(card->getParent(), layer->getLayoutCard());
                ASSERT_EQ(card->getLocalZOrder(), static_cast<int>(i));
                ASSERT_TRUE(card->isCardOpen());
                // A selected card rests at its raised place, and the others rest on the fan for
                // the current count.
                const eng::Vec2 place = card->getState() == TLCardState::SELECTED
                                            ? card->getProperty().raisedPosition
                                            : poses[i].position;
                ASSERT_NEAR(card->getPosition().distance(place), 0.0f, 0.05f)
                    << "round " << round << " step " << step << " card " << i;
            }
        }
    }
}

// A deal holding values that are no card, and a card twice, goes through the hand's whole road
// without harm and keeps every value shown once.
TEST_F(HandLayerTest, AHandWithValuesThatAreNoCardsIsShownAndPlayedWithoutHarm) {
    // -1, 52 and 99 lie outside the deck's 0 to 51, and 5 appears twice. Only 17 is an ordinary
    // single card.
    const std::vector<int> odd = {-1, 99, 5, 5, 52, 17};
    deal(odd);
    EXPECT_EQ(hand(), odd);
    tableScene.table = {-3, 200};
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.5);
    for (int index : {5, 17, 99}) {
        // cardOf gives null for a value that is not in the hand, so the tap is made only when a
        // card was found.
        if (TLCard* card = cardOf(index)) {
            tap(pointOn(card));
        }
    }
    runFor(0.3);
    layer->checkEnableForButtonThrowDown();
    EXPECT_FALSE(fightEnabled());
    layer->sortCardOnHand();
    layer->sortCardOnHand();
    runFor(0.3);
    const std::vector<int> sorted = hand();
    // The double 5 must survive both sorts, which a plain set could not show.
    EXPECT_EQ(std::multiset<int>(sorted.begin(), sorted.end()),
              std::multiset<int>(odd.begin(), odd.end()));
    layer->showNotify(-1);
    layer->highlightSpecialCards(true);
    layer->fightCards({5, 99, 1000}, -1, 0, 0);
    // Each value played takes out one card at most: one of the two 5s and the 99 leave, and 1000
    // is not held. Six cards become four.
    EXPECT_EQ(layer->getListHandCards().size(), 4u);
    layer->collectAllCards();
    runFor(1.0);
    EXPECT_TRUE(layer->getListHandCards().empty());
}

}  // namespace
