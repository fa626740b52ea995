// The deal animation: the deck, the order and spacing of the 13 rounds, the flights to the seats
// and to the player's fan, the call-backs, and a deal started again while one runs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/card_store.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/support/interface_layer_fixture.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

constexpr float kStep = 0.001f;  // the clock of these tests: one millisecond a frame

// Records what the layer does from outside: three counters fed by its call-backs, and the time
// each card leaves the deck, found by watching the sprites. elapsed starts at 0 and adds up over
// calls to advance, so departures are measured from the deal only when it starts before the first
// advance.
class DealCardLayerTest : public InterfaceLayerTest {
  protected:
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        // The screen is set before the size is read, because the visible size, and the centre
        // worked out from it, depend on it.
        useScreen(1136.0f, 640.0f);  // no screen fit: the layer's space is the world's
        size = director->getVisibleSize();
        centre = Vec2(size.width / 2, size.height / 2 + 15);
        // The 13 poses differ in place and angle: x runs from 300 to 780 and the rotation from -24
        // to 24 degrees, with card 6 upright. A card landing on another card's pose is therefore
        // noticed.
        for (int i = 0; i < 13; ++i) {
            TLCardProperty pose;
            pose.position = Vec2(300.0f + 40.0f * i, 90.0f);
            pose.rotation = -24.0f + 4.0f * i;
            pose.size = eng::Size(90.0f, 117.0f);
            poses.push_back(pose);
        }
    }

    // The layer as the scene builds it, dealing to the given seats (the first is the player).
    DealCardLayer* build(const std::vector<Vec2>& seats) {
        DealCardLayer* layer =
            DealCardLayer::createLayerForGame(size, Vec2::ZERO, seats, 0, centre, 0);
        layer->setListDealCardPropertyOfMainUser(poses);
        layer->setDealCardCallback([this] { ++starts; }, [this] { ++localCards; },
                                   [this] { ++ends; });
        scene->addChild(layer);
        return layer;
    }

    // Seats run from the player at the bottom to the left, the top and the right. The count must
    // be 0 to 4; a larger one would copy past the end of the list.
    static std::vector<Vec2> seats(int count) {
        const std::vector<Vec2> all = {Vec2(568, 110), Vec2(175, 320), Vec2(568, 565),
                                       Vec2(960, 320)};
        return std::vector<Vec2>(all.begin(), all.begin() + count);
    }

    // Steps the clock a millisecond at a time for `seconds`, noting when each card leaves the
    // deck (it turns face down, away from 0 degrees, as it goes).
    void advance(DealCardLayer* layer, float seconds) {
        // Rounded, since a float quotient may fall just below a whole number and truncating it
        // would lose a millisecond.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int s = 0; s < steps; ++s) {
            director->step(kStep);
            elapsed += kStep;
            const std::vector<eng::Sprite*>& cards = layer->getFakeCards();
            // Cards not seen before start at -1, meaning still on the deck, while times already
            // noted are kept. The test for a negative time below then records just the first
            // departure.
            departures.resize(cards.size(), -1.0f);
            for (std::size_t k = 0; k < cards.size(); ++k) {
                if (departures[k] < 0 && cards[k]->getRotation() != 0.0f) {
                    departures[k] = elapsed;
                }
            }
        }
    }

    // Where card i lies in the waiting deck: each card under the top is shifted by (0.2, -0.3)
    // from the one above. Card 51 lies on the centre, and card 0, with e = 51, at (-10.2, 15.3)
    // from it.
    static Vec2 stacked(const Vec2& centre, int i) {
        const float e = static_cast<float>(DealCardLayer::kDeckSize - 1 - i);
        return centre + Vec2(-0.2f * e, 0.3f * e);
    }

    eng::Size size;
    Vec2 centre;
    std::vector<TLCardProperty> poses;
    int starts = 0;
    int localCards = 0;
    int ends = 0;
    float elapsed = 0.0f;
    std::vector<float> departures;
};

struct Table {
    const char* name;
    int seats;
    float spacing;
};

// Found by GoogleTest through the argument's type, so a failing case is printed by its name
// instead of as raw bytes.
void PrintTo(const Table& table, std::ostream* out) {
    *out << table.name;
}

class DealTableTest : public DealCardLayerTest, public ::testing::WithParamInterface<Table> {};

TEST_P(DealTableTest, EveryRoundServesEachSeatOnceInOrderAndTheRestStayOnTheDeck) {
    const Table& table = GetParam();
    DealCardLayer* layer = build(seats(table.seats));
    layer->setVisible(true);
    layer->playDealCardAnimation();
    EXPECT_EQ(starts, 1);
    // Long enough for every table: with four seats the last card leaves at 1.3 s and flies for 0.6
    // s, landing at 1.9 s.
    advance(layer, 2.5f);

    const int dealt = 13 * table.seats;
    const std::vector<eng::Sprite*>& cards = layer->getFakeCards();
    for (int k = 0; k < DealCardLayer::kDeckSize; ++k) {
        if (k < dealt) {
            ASSERT_GT(departures[k], 0.0f) << "card " << k;
            // Card k leaves after k + 1 spacings, with no extra pause between rounds: at four
            // seats card 0 goes at 0.025 s, card 4, the first of the second round, at 0.125 s and
            // card 51 at 1.3 s.
            EXPECT_NEAR(departures[k], (k + 1) * table.spacing, 1.5f * kStep) << "card " << k;
        } else {
            EXPECT_LT(departures[k], 0.0f) << "card " << k;
            EXPECT_EQ(cards[k]->getPosition(), stacked(centre, k)) << "card " << k;
            EXPECT_EQ(cards[k]->getOpacity(), 255) << "card " << k;
        }
    }
    // The player's cards (every seats-th card from the first) lie on the fan, in the fan's order.
    for (int round = 0; round < 13; ++round) {
        // Seats are served in turn, so with three seats the player gets cards 0, 3, 6 and so on up
        // to 36.
        eng::Sprite* card = cards[round * table.seats];
        EXPECT_NEAR(card->getPositionX(), poses[round].position.x, 0.01f) << round;
        EXPECT_NEAR(card->getPositionY(), poses[round].position.y, 0.01f) << round;
        EXPECT_NEAR(card->getRotation(), poses[round].rotation, 0.01f) << round;
        EXPECT_NEAR(card->getScaleX() * card->getContentSize().width, 90.0f, 0.01f) << round;
        EXPECT_EQ(card->getLocalZOrder(), round) << round;
        EXPECT_EQ(card->getOpacity(), 255) << round;
    }
    // The opponents' cards faded out on their way.
    for (int k = 0; k < dealt; ++k) {
        if (k % table.seats != 0) {
            EXPECT_EQ(cards[k]->getOpacity(), 0) << "card " << k;
            EXPECT_EQ(cards[k]->getLocalZOrder(), 0) << "card " << k;
        }
    }
    EXPECT_EQ(localCards, 13);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, DealTableTest,
                         ::testing::Values(Table{"two_seats", 2, 0.04f},
                                           Table{"three_seats", 3, 0.025f},
                                           Table{"four_seats", 4, 0.025f}),
                         [](const ::testing::TestParamInfo<Table>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DealCardLayerTest, TheEndCallBackComesWhenTheLastCardOfTheLastRoundLands) {
    DealCardLayer* layer = build(seats(4));
    layer->playDealCardAnimation();
    // The last card leaves at 52 x 0.025 = 1.3 s, to the right seat, more than half the
    // layer's height away: its flight takes 0.6 s.
    const Vec2 gap = seats(4)[3] - centre;
    const float flight = 0.3f * std::trunc(std::hypot(gap.x, gap.y) / 320.0f + 1.0f);
    ASSERT_FLOAT_EQ(flight, 0.6f);
    // Stops a millisecond before the landing and then goes 2 ms past it, so both an early and a
    // late call-back are caught. The further 2 s show that the end is not told twice.
    advance(layer, 1.3f + flight - 0.001f);
    EXPECT_EQ(ends, 0);
    advance(layer, 0.003f);
    EXPECT_EQ(ends, 1);
    advance(layer, 2.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(DealCardLayerTest, AFlightLastsThreeTenthsOfASecondPerHalfLayerHeightStarted) {
    // Seats exactly half the layer's height (320) from the deck's centre, and just nearer.
    const Vec2 far = centre + Vec2(0.0f, -320.0f);
    // The flight time steps up at whole half-heights: 320 / 320 + 1 = 2 gives 0.6 s, while 319 /
    // 320 + 1 is cut to 1 and gives 0.3 s. The nearer card leaves later, at 0.075 s, yet lands
    // first, at 0.375 s against 0.65 s.
    const Vec2 near = centre + Vec2(0.0f, 319.0f);
    DealCardLayer* layer = build({seats(1)[0], far, near});
    layer->playDealCardAnimation();
    eng::Sprite* toFar = layer->getFakeCards()[1];   // leaves at 0.05 s
    eng::Sprite* toNear = layer->getFakeCards()[2];  // leaves at 0.075 s
    advance(layer, 0.075f + 0.302f);
    EXPECT_NEAR(toNear->getPositionY(), near.y, 0.01f);
    EXPECT_GT(toFar->getPositionY(), far.y + 1.0f);
    advance(layer, 0.3f);
    EXPECT_NEAR(toFar->getPositionY(), far.y, 0.01f);
}

TEST_F(DealCardLayerTest, AnOpponentsCardFadesFromFortyPercentOfItsFlight) {
    DealCardLayer* layer = build({seats(4)[0], seats(4)[2]});
    layer->playDealCardAnimation();
    eng::Sprite* card = layer->getFakeCards()[1];  // to the top seat; leaves at 0.08 s
    // The top seat is 565 - 335 = 230 away, so the flight takes 0.3 s and the fade starts 0.12 s
    // into it, at 0.2 s. The checks fall 2 ms on either side; the drop to z order 0 comes at the
    // same moment.
    const float flight = 0.3f * std::trunc(std::hypot(0.0f, 565.0f - centre.y) / 320.0f + 1.0f);
    advance(layer, 0.08f + 0.4f * flight - 0.002f);
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_NE(card->getLocalZOrder(), 0);
    advance(layer, 0.004f);
    EXPECT_EQ(card->getLocalZOrder(), 0);
    EXPECT_LT(card->getOpacity(), 255);
    advance(layer, 0.2f);
    EXPECT_EQ(card->getOpacity(), 0);
}

TEST_F(DealCardLayerTest, ADealStartedAgainBeginsFromTheFullDeckAndEndsOnce) {
    DealCardLayer* layer = build(seats(4));
    layer->playDealCardAnimation();
    // By 0.8 s about 32 of the 52 cards have left, so the restart meets cards landed, in flight
    // and still waiting.
    advance(layer, 0.8f);
    EXPECT_GT(localCards, 0);
    // Counts from here belong to the second deal alone. Anything left over from the first would
    // push the total above 13 or report a second end.
    localCards = 0;
    layer->playDealCardAnimation();
    // The full deck again, face up to the fan's first card.
    for (int i = 0; i < DealCardLayer::kDeckSize; ++i) {
        eng::Sprite* card = layer->getFakeCards()[i];
        EXPECT_EQ(card->getPosition(), stacked(centre, i)) << i;
        EXPECT_EQ(card->getRotation(), 0.0f) << i;
        EXPECT_EQ(card->getLocalZOrder(), DealCardLayer::kDeckSize - i) << i;
        EXPECT_TRUE(card->isVisible()) << i;
        // Cards on the deck are 75 wide and those on the fan 90, so the restart has to undo the
        // scale as well as the place and the angle.
        EXPECT_NEAR(card->getScaleX() * card->getContentSize().width, 75.0f, 0.01f) << i;
    }
    advance(layer, 3.0f);
    EXPECT_EQ(localCards, 13);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 2);
}

TEST_F(DealCardLayerTest, TheDeckWaitsInTheMiddleUntilTheDeal) {
    DealCardLayer* layer = build(seats(3));
    EXPECT_EQ(layer->getContentSize(), size);
    EXPECT_EQ(layer->getNumCardForGame(), 13);
    ASSERT_EQ(layer->getFakeCards().size(), 52u);
    for (int i = 0; i < DealCardLayer::kDeckSize; ++i) {
        EXPECT_EQ(layer->getFakeCards()[i]->getPosition(), stacked(centre, i)) << i;
    }
    EXPECT_NEAR(layer->getFakeCards()[0]->getPositionX(), centre.x - 10.2f, 0.001f);
    EXPECT_NEAR(layer->getFakeCards()[0]->getPositionY(), centre.y + 15.3f, 0.001f);
    EXPECT_EQ(layer->getFakeCards()[51]->getPosition(), centre);
    // Card 0 is dealt first and lies on top.
    EXPECT_GT(layer->getFakeCards()[0]->getLocalZOrder(),
              layer->getFakeCards()[51]->getLocalZOrder());

    layer->setVisible(false);
    layer->setDealCardCenter(Vec2(100, 100));
    // The new centre is set first, since the deck is laid out around it here. The same call also
    // shows a hidden layer.
    layer->prepareDeal();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getFakeCards()[51]->getPosition(), Vec2(100, 100));
    EXPECT_EQ(layer->getFakeCards()[10]->getOpacity(), 255);
    EXPECT_EQ(layer->getListPropertyDealCardOfMainUser(12).position, poses[12].position);
    // The poses end at index 12; asking for one past them gives an empty pose at the origin.
    EXPECT_EQ(layer->getListPropertyDealCardOfMainUser(13).position, Vec2::ZERO);
}

TEST_F(DealCardLayerTest, TheBackPictureIsSetOnEveryCardAtOnceEvenDuringADeal) {
    DealCardLayer* layer = build(seats(4));
    eng::SpriteFrame* back = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        CardStore::getInstance()->getCardBackSpriteNameFromID(0));
    ASSERT_NE(back, nullptr);
    for (eng::Sprite* card : layer->getFakeCards()) {
        EXPECT_TRUE(card->isFrameDisplayed(back));
    }
    layer->playDealCardAnimation();
    advance(layer, 0.5f);
    eng::SpriteFrame* other =
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("plist/ImageCard2/front.png");
    for (eng::Sprite* card : layer->getFakeCards()) {
        // Every card already shows the back, so another picture is put on first; otherwise the
        // check would pass even if setCardBackId did nothing. Ids 0 and 3 are expected to show the
        // same frame here.
        card->setSpriteFrame(other);
    }
    layer->setCardBackId(3);
    for (eng::Sprite* card : layer->getFakeCards()) {
        EXPECT_TRUE(card->isFrameDisplayed(back));
    }
}

TEST_F(DealCardLayerTest, WithNoSeatsNothingIsDealtAndOnlyTheStartIsTold) {
    DealCardLayer* layer = build({});
    layer->playDealCardAnimation();
    advance(layer, 2.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(localCards, 0);
    EXPECT_EQ(ends, 0);
    for (int i = 0; i < DealCardLayer::kDeckSize; ++i) {
        EXPECT_EQ(layer->getFakeCards()[i]->getPosition(), stacked(centre, i));
    }
    // Without call-backs a deal runs all the same.
    layer->setDealCardCallback({}, {}, {});
    // Seats can be replaced after the layer is built. Two seats take 2 x 13 = 26 cards, so card 25
    // is the last to leave and card 26 stays on the deck.
    layer->setListSlotPos(seats(2), 0);
    layer->playDealCardAnimation();
    advance(layer, 2.0f);
    EXPECT_NE(layer->getFakeCards()[25]->getPosition(), stacked(centre, 25));
    EXPECT_EQ(layer->getFakeCards()[26]->getPosition(), stacked(centre, 26));
}

TEST_F(DealCardLayerTest, OnANarrowScreenTheLayerIsScaledAroundTheMiddleOfTheScreen) {
    useScreen(1024.0f, 768.0f);
    const eng::Size narrow = director->getVisibleSize();
    auto* plain = eng::createNode<DealCardLayer>();
    EXPECT_FLOAT_EQ(plain->getScaleX(), 0.86f);
    // The size is divided by the scale, so the scaled layer covers the whole visible width and
    // height again.
    EXPECT_FLOAT_EQ(plain->getContentSize().width, narrow.width / 0.86f);
    EXPECT_FLOAT_EQ(plain->getContentSize().height, narrow.height / 0.86f);
    // The scene's layer keeps the scale and takes the scene's size; a card still lands on its
    // seat's world point.
    DealCardLayer* layer =
        DealCardLayer::createLayerForGame(narrow, Vec2::ZERO, {Vec2(420, 100), Vec2(100, 300)}, 0,
                                          Vec2(narrow.width / 2, narrow.height / 2 + 15), 0);
    layer->setListDealCardPropertyOfMainUser(poses);
    scene->addChild(layer);
    EXPECT_FLOAT_EQ(layer->getScaleX(), 0.86f);
    EXPECT_EQ(layer->getContentSize(), narrow);
    layer->playDealCardAnimation();
    advance(layer, 2.0f);
    eng::Sprite* card = layer->getFakeCards()[1];
    // At a scale of 0.86 the card's position inside the layer differs from the seat's point, so it
    // is converted to world space before the two are compared.
    const Vec2 world = layer->convertToWorldSpace(card->getPosition());
    EXPECT_NEAR(world.x, 100.0f, 0.01f);
    EXPECT_NEAR(world.y, 300.0f, 0.01f);
}

}  // namespace
