// The hand card: its raised place along its own upward direction, raising and lowering on the
// virtual clock with their sound and checks, the reveal of a dealt card and its removal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/sound_manager.h"
#include "engine/sprite.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/support/hand_layer_fixture.h"
#include "gameplay/tl_card.h"

namespace {

using gameplay_test::GameplayTest;
using gameplay_test::HandLayerTest;

TLCardProperty pose(eng::Vec2 position, float rotation, float scale = 0.8f) {
    TLCardProperty p;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    p.zOrder = 3;
    p.size = eng::Size(100, 142);
    return p;
}

class HandCardTest : public GameplayTest {
  protected:
    // A card lying on the hand at its pose, with no hand layer.
    TLCard* onHand(const TLCardProperty& p) {
        TLCard* card = TLCard::create(nullptr);
        card->setCardIndex(20, false);
        card->setBack(0);
        card->setProperty(p);
        card->setPosition(p.position);
        card->setScale(p.scale);
        scene->addChild(card);
        card->cardShowOnHand(0.0f);
        runFor(1.0 / 60.0);
        return card;
    }
    static std::string selectSound() {
        return SoundManager::getInstance()->getMaps().at(SoundEvent::CARD_SELECT);
    }
};

TEST_F(HandCardTest, TheRaisedPlaceLiesFifteenPixelsAlongTheCardsOwnUpwardDirection) {
    struct Case {
        float rotation;
        eng::Vec2 raised;
    };
    for (const Case& c : {Case{0.0f, {100, 65}}, Case{90.0f, {115, 50}}, Case{-90.0f, {85, 50}},
                          Case{30.0f, {107.5f, 50 + 15 * std::sqrt(3.0f) / 2}}}) {
        TLCard* card = TLCard::create(nullptr);
        card->setProperty(pose({100, 50}, c.rotation));
        EXPECT_NEAR(card->getProperty().raisedPosition.x, c.raised.x, 1e-3) << c.rotation;
        EXPECT_NEAR(card->getProperty().raisedPosition.y, c.raised.y, 1e-3) << c.rotation;
        EXPECT_EQ(card->getProperty().zOrder, 3);
        EXPECT_EQ(card->getPosition(), eng::Vec2::ZERO);  // the pose is not applied here
    }
}

TEST_F(HandCardTest, ADealtCardTurnsUpAfterItsDelayAndOnlyOnce) {
    TLCard* card = TLCard::create(nullptr);
    card->setCardIndex(8, false);
    card->setBack(0);
    scene->addChild(card);
    card->cardShowOnHand(0.2f);
    runFor(0.15);
    EXPECT_EQ(card->getState(), TLCardState::NONE);
    EXPECT_FALSE(card->isCardOpen());
    runFor(0.1);
    EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
    EXPECT_TRUE(card->isCardOpen());
    EXPECT_TRUE(card->getFront()->isVisible());
    EXPECT_FALSE(card->getBack()->isVisible());
    card->close(false);
    card->cardShowOnHand(0.0f);  // already on the hand: nothing
    runFor(0.1);
    EXPECT_FALSE(card->isCardOpen());
}

TEST_F(HandCardTest, RaisingAndLoweringMoveTheCardOnTheClockAndOnlyFromTheRightState) {
    TLCard* card = onHand(pose({300, 100}, 0.0f));
    card->unSelected(true, false);  // lying on the hand: nothing to lower
    EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);

    card->selected(false, false);
    EXPECT_EQ(card->getState(), TLCardState::SELECTED);
    EXPECT_EQ(card->getNumberOfRunningActionsByTag(ActionTag::CARD_SELECT), 1u);
    runFor(0.05);
    EXPECT_GT(card->getScale(), 0.8f);  // grows by 0.1 at the height of the raise
    runFor(0.06);
    EXPECT_EQ(card->getPosition(), eng::Vec2(300, 115));
    EXPECT_FLOAT_EQ(card->getScale(), 0.8f);
    card->selected(true, true);  // already raised: nothing
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);

    card->unSelected(false, false);
    EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
    EXPECT_EQ(card->getNumberOfRunningActionsByTag(ActionTag::CARD_UNSELECT), 1u);
    runFor(0.11);
    EXPECT_EQ(card->getPosition(), eng::Vec2(300, 100));
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
}

TEST_F(HandCardTest, AnImmediateLowerPutsTheCardBackAtOnceEvenMidRaise) {
    TLCard* card = onHand(pose({300, 100}, 20.0f, 0.7f));
    card->selected(false, false);
    runFor(0.03);
    EXPECT_NE(card->getPosition(), eng::Vec2(300, 100));
    card->unSelected(true, true);
    EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
    EXPECT_EQ(card->getPosition(), eng::Vec2(300, 100));
    EXPECT_FLOAT_EQ(card->getScale(), 0.7f);
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
}

TEST_F(HandCardTest, ATapRaisesWithTheSelectionSoundAndATapOnARaisedCardLowersSilently) {
    TLCard* card = onHand(pose({300, 100}, 0.0f));
    playedEffects();
    card->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(card->getState(), TLCardState::SELECTED);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{selectSound()});
    runFor(0.2);
    card->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(card->getState(), TLCardState::ON_HAND);
    runFor(0.2);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_TRUE(card->onTouchBegan(nullptr, nullptr));

    TLCard* hidden = TLCard::create(nullptr);  // not yet shown: a tap does nothing
    scene->addChild(hidden);
    hidden->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(hidden->getState(), TLCardState::NONE);
}

TEST_F(HandCardTest, RemovingTakesTheCardOffAtOnceWhateverTheFlag) {
    for (bool animated : {true, false}) {
        TLCard* card = onHand(pose({300, 100}, 0.0f));
        card->retain();  // held here so the removed card can still be asked for its parent
        card->cardCloseAndRemove(animated);
        EXPECT_EQ(card->getParent(), nullptr);
        card->release();
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

class HandCardOnLayerTest : public HandLayerTest {};

TEST_F(HandCardOnLayerTest, ASilentRaiseNeitherCompletesTheSelectionNorChecksFight) {
    // 3 4 5 in a row: on turn a tap would complete a straight; a silent raise keeps one card.
    deal({8, 12, 16, 30, 40});
    layer->setMainUserOnTurn(true, {}, 1, 1);
    runFor(0.5);
    playedEffects();
    cardOf(8)->selected(false, false);
    runFor(0.3);
    EXPECT_EQ(selection(), std::vector<int>{8});
    EXPECT_FALSE(fightEnabled());  // not evaluated by the raise
    EXPECT_TRUE(playedEffects().empty());
    layer->checkEnableForButtonThrowDown();
    EXPECT_TRUE(fightEnabled());
}

}  // namespace
