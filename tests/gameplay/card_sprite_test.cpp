// The card sprite: its face and back, face up at once or with a flip on the virtual clock, the
// special face, the blinking highlight border, hit tests, its size, reset and touches.

#include <gtest/gtest.h>

#include <string>

#include "engine/event_dispatcher.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "gameplay/card.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

eng::SpriteFrame* frameNamed(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Cards are built by card() on the fixture's scene. Time moves only when a test calls runFor, so
// an action can be examined part of the way through.
class CardSpriteTest : public GameplayTest {
  protected:
    // A face-down card of the index on the running scene (index first, back afterwards).
    Card* card(int index = 17, bool small = false) {
        Card* made = Card::create();
        // The index comes before the back because both pictures are children of the card and the
        // later one is drawn on top. In the other order the face would cover the back of a closed
        // card.
        made->setCardIndex(index, small);
        made->setBack(0);
        made->setPosition(480, 320);
        scene->addChild(made);
        return made;
    }
    // Counts direct children at one z order. getHighLight() can return just one border, so a
    // second one added by mistake would show up only in this count.
    static int childrenAtZ(const eng::Node* node, int z) {
        int count = 0;
        for (const eng::Node* child : node->getChildren()) {
            count += child->getLocalZOrder() == z ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CardSpriteTest, ANewCardIsFaceDownWithItsBackDrawnOverItsLayeredFace) {
    Card* c = card(51);
    EXPECT_TRUE(c->isCascadeOpacityEnabled());
    EXPECT_TRUE(c->isCascadeColorEnabled());
    EXPECT_EQ(c->getCardIndex(), 51);
    EXPECT_FALSE(c->isCardOpen());
    ASSERT_NE(c->getFront(), nullptr);
    ASSERT_NE(c->getBack(), nullptr);
    EXPECT_EQ(c->getFront()->getChildrenCount(), 5u);  // rank, rank down, suit, suit down, big
    EXPECT_TRUE(c->getBack()->isFrameDisplayed(frameNamed(Card::kBackFrame)));
    ASSERT_EQ(c->getChildrenCount(), 2u);
    EXPECT_EQ(c->getChildren()[1], c->getBack());  // added last, drawn on top
    runFor(1.0 / 60.0);                            // the frame's pool lets go of the new sprites
    EXPECT_EQ(c->getFront()->getReferenceCount(), 2u);  // the card's and the parent's

    // A small face uses the small pictures; a negative index keeps the face it has.
    Card* small = card(0, true);
    eng::Sprite* face = small->getFront();
    EXPECT_TRUE(face->isFrameDisplayed(frameNamed("plist/ImageCard2/front_small.png")));
    // The new index and size flag are stored although no face is built for them, so isSmallCard()
    // turns false while the small picture is still the one held.
    small->setCardIndex(-5, false);
    EXPECT_EQ(small->getCardIndex(), -5);
    EXPECT_FALSE(small->isSmallCard());
    EXPECT_EQ(small->getFront(), face);
}

TEST_F(CardSpriteTest, OpeningAtOnceShowsTheFaceAndClosingAtOnceTheBack) {
    Card* c = card();
    c->open(false);
    EXPECT_TRUE(c->isCardOpen());
    EXPECT_TRUE(c->isCardFlipping());  // an immediate open leaves the flag set
    EXPECT_TRUE(c->getFront()->isVisible());
    EXPECT_FALSE(c->getBack()->isVisible());
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    c->close(false);
    EXPECT_FALSE(c->isCardOpen());
    EXPECT_FALSE(c->isCardFlipping());
    EXPECT_FALSE(c->getFront()->isVisible());
    EXPECT_TRUE(c->getBack()->isVisible());
}

TEST_F(CardSpriteTest, AnAnimatedOpenFlipsTheCardOnTheClockAndIsOpenAtOnce) {
    Card* c = card();
    // A scale other than 1 shows that the flip returns to the card's own scale. A flip that ended
    // at a fixed 1 would fail the last scale check.
    c->setScale(0.8f);
    c->open(true);
    EXPECT_TRUE(c->isCardOpen());
    EXPECT_TRUE(c->isCardFlipping());
    EXPECT_EQ(c->getNumberOfRunningActionsByTag(ActionTag::CARD_FLIP), 2u);
    // The clock is read at 0.05 s, 0.15 s and 0.3 s: before the half-way turn with the back still
    // showing, after it with the face showing, and once both actions are done. Scale X and skew Y
    // change on the way while scale Y stays at 0.8.
    runFor(0.05);
    EXPECT_GT(c->getScaleX(), 0.0f);
    EXPECT_LT(c->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(c->getScaleY(), 0.8f);
    EXPECT_LT(c->getSkewY(), 0.0f);
    EXPECT_TRUE(c->getBack()->isVisible());  // the face shows only at the half-way turn
    runFor(0.1);
    EXPECT_TRUE(c->getFront()->isVisible());
    EXPECT_FALSE(c->getBack()->isVisible());
    runFor(0.15);
    EXPECT_FLOAT_EQ(c->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(c->getSkewY(), 0.0f);
    EXPECT_FALSE(c->isCardFlipping());
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);

    // Asking again does not restart anything.
    c->open(true);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

TEST_F(CardSpriteTest, ASecondAnimatedOpenDuringTheFlipDoesNotStartAnother) {
    Card* c = card();
    c->open(true);
    c->close(true);  // clears only the open flag
    EXPECT_FALSE(c->isCardOpen());
    // The flip is still running and its flag is still set, so this call sets the open flag again
    // without adding actions. A second flip would make the tagged count 4 instead of 2.
    c->open(true);
    EXPECT_TRUE(c->isCardOpen());
    EXPECT_EQ(c->getNumberOfRunningActionsByTag(ActionTag::CARD_FLIP), 2u);
}

// The flipping flag decides whether an animated open starts actions. open(false) leaves it set,
// close(false) clears it and close(true) does not, so the first card flips on its next open while
// the second merely gets its open flag back.
TEST_F(CardSpriteTest, OnlyAnImmediateCloseLetsTheNextAnimatedOpenFlip) {
    Card* flips = card();
    flips->open(false);
    flips->close(false);
    flips->open(true);
    EXPECT_EQ(flips->getNumberOfRunningActionsByTag(ActionTag::CARD_FLIP), 2u);

    Card* stays = card();
    stays->open(false);
    stays->close(true);
    EXPECT_TRUE(stays->getFront()->isVisible());  // pictures unchanged
    stays->open(true);
    EXPECT_EQ(stays->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(stays->isCardOpen());
    EXPECT_TRUE(stays->getFront()->isVisible());
    EXPECT_FALSE(stays->getBack()->isVisible());
}

TEST_F(CardSpriteTest, OpeningACardWithoutAnIndexClosesIt) {
    Card* c = card();
    c->open(false);
    // A negative index keeps the old face picture, so there is still something to hide. The open
    // that follows acts as an immediate close, even though it asks for animation.
    c->setCardIndex(-1, false);
    c->open(true);
    EXPECT_FALSE(c->isCardOpen());
    EXPECT_TRUE(c->getBack()->isVisible());
    EXPECT_FALSE(c->getFront()->isVisible());
    // The face is shown by hand as a probe: if the next open closed the card a second time, it
    // would hide the face again.
    c->getFront()->setVisible(true);
    c->open(true);  // already closed: nothing
    EXPECT_TRUE(c->getFront()->isVisible());
}

TEST_F(CardSpriteTest, TheSpecialFaceSwapsTheBackgroundByTheCardsSizeAndKeepsItsLayers) {
    struct Case {
        bool small;
        bool special;
        const char* frame;
    };
    const Case cases[] = {
        {false, true, "plist/ImageCard2/front_special.png"},
        {true, true, "plist/ImageCard2/front_special_small.png"},
        {false, false, "plist/ImageCard2/front.png"},
        {true, false, "plist/ImageCard2/front_small.png"},
    };
    for (const Case& test : cases) {
        Card* c = card(30, test.small);
        // Rank and suit pictures are children of the face, so changing the background must swap
        // its frame in place; replacing the sprite would lose them.
        const std::size_t layers = c->getFront()->getChildrenCount();
        // Setting the opposite first gives the checked call a real change to make. Without it, the
        // two plain cases would pass even if setSpecial(false) did nothing.
        c->setSpecial(!test.special);
        c->setSpecial(test.special);
        EXPECT_TRUE(c->getFront()->isFrameDisplayed(frameNamed(test.frame))) << test.frame;
        EXPECT_EQ(c->getFront()->getChildrenCount(), layers);
    }
    Card* blank = Card::create();
    scene->addChild(blank);
    blank->setSpecial(true);  // no face: nothing changes
    EXPECT_EQ(blank->getFront(), nullptr);
    EXPECT_EQ(blank->getChildrenCount(), 0u);
    Card* c = card();
    // A frame name that the cache does not hold leaves the present background in place.
    c->setFrontBackground("plist/ImageCard2/no_such_frame.png");
    EXPECT_TRUE(c->getFront()->isFrameDisplayed(frameNamed("plist/ImageCard2/front.png")));
}

TEST_F(CardSpriteTest, TheHighlightBlinksTwiceOverItsElevenFramesThenGoes) {
    Card* c = card();
    c->setHighLight(false);  // never had one: nothing
    EXPECT_EQ(c->getHighLight(), nullptr);
    c->setHighLight(true);
    eng::Sprite* border = c->getHighLight();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getParent(), c);
    EXPECT_EQ(border->getLocalZOrder(), Card::kHighlightZOrder);
    EXPECT_EQ(border->getOpacity(), Card::kHighlightOpacity);
    EXPECT_TRUE(border->isFrameDisplayed(frameNamed(Card::kHighlightFrame)));

    runFor(0.5);
    c->setHighLight(true);  // while it blinks: shown, not restarted
    EXPECT_EQ(c->getHighLight(), border);
    EXPECT_EQ(childrenAtZ(c, Card::kHighlightZOrder), 1);
    // Hiding leaves the blink running: the border stays a child of the card, unseen, and is taken
    // off when the animation ends.
    c->setHighLight(false);
    EXPECT_FALSE(border->isVisible());
    // The clock stands at 1.4 s here, just short of the end at 22 / 15 = 1.47 s, and at 1.55 s
    // after the next step. Had the second setHighLight(true) restarted the blink at 0.5 s, the
    // border would last until about 1.97 s and the null check would fail.
    runFor(0.9);  // 22 frames of 1/15 s: about 1.47 s in all
    EXPECT_EQ(c->getHighLight(), border);
    runFor(0.15);
    EXPECT_EQ(c->getHighLight(), nullptr);
    EXPECT_EQ(childrenAtZ(c, Card::kHighlightZOrder), 0);

    c->setHighLight(true);  // a new blink
    ASSERT_NE(c->getHighLight(), nullptr);
    EXPECT_TRUE(c->getHighLight()->isVisible());
}

TEST_F(CardSpriteTest, APointHitsTheVisibleFaceOrTheVisibleBack) {
    Card* c = card();
    const eng::Size size = c->getFront()->getContentSize();
    // Points are given in the card's own space, measured from the middle of the picture, so the
    // card's place at (480, 320) does not enter. The picture reaches 0.5 of its size each way: 0.4
    // lies inside and 0.6 outside.
    const eng::Vec2 inside(size.width * 0.4f, -size.height * 0.4f);
    const eng::Vec2 outside(size.width * 0.6f, 0.0f);
    EXPECT_TRUE(c->containPoint(inside));  // face hidden under nothing: both visible
    EXPECT_FALSE(c->containPoint(outside));
    c->getFront()->setVisible(false);
    EXPECT_TRUE(c->containPoint(inside));  // the back at that spot
    c->getBack()->setVisible(false);
    EXPECT_FALSE(c->containPoint(inside));
    // With neither face nor back there is nothing to hit, not even at the card's origin.
    Card* empty = Card::create();
    EXPECT_FALSE(empty->containPoint(eng::Vec2::ZERO));
}

TEST_F(CardSpriteTest, ItsSizeIsThatOfTheVisiblePictureAsScaled) {
    Card* c = card();
    const eng::Size face = c->getFront()->getContentSize();
    // Unequal factors show that width and height are each scaled by their own axis. The size then
    // falls back in steps: the visible face, else the visible back, else the size stored in the
    // node.
    c->getFront()->setScale(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(c->getContentSize().width, face.width * 0.5f);
    EXPECT_FLOAT_EQ(c->getContentSize().height, face.height * 0.25f);
    c->getFront()->setVisible(false);
    EXPECT_FLOAT_EQ(c->getContentSize().width, c->getBack()->getContentSize().width);
    c->setBack(nullptr);
    c->eng::Node::setContentSize(eng::Size(7, 9));
    EXPECT_EQ(c->getContentSize(), eng::Size(7, 9));
    // Through a plain node the node's own size answers.
    const eng::Node* node = c;
    EXPECT_EQ(node->getContentSize(), eng::Size(7, 9));
}

TEST_F(CardSpriteTest, ResetEmptiesTheCardForReuse) {
    Card* c = card(3, true);
    c->setTouchEnable(true);
    c->setColor(eng::Color3B(10, 20, 30));
    c->setOpacity(40);
    c->setRotation(33);
    c->open(true);
    // One frame lets the pool drop its references to the new sprites, so the exact count after the
    // reset can be relied on.
    runFor(1.0 / 60.0);
    eng::Sprite* face = c->getFront();
    // Keeps the face alive past the reset. The card and the parent both let go of it, which leaves
    // a count of 1, the test's own, released below.
    face->retain();
    c->reset();
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getCardIndex(), -1);
    EXPECT_FALSE(c->isCardOpen());
    EXPECT_FALSE(c->isCardFlipping());
    EXPECT_EQ(c->getFront(), nullptr);
    EXPECT_EQ(c->getBack(), nullptr);
    EXPECT_EQ(face->getParent(), nullptr);
    EXPECT_EQ(face->getReferenceCount(), 1u);
    face->release();
    EXPECT_EQ(c->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(c->getOpacity(), 255);
    EXPECT_EQ(c->getRotation(), 0.0f);
    EXPECT_FALSE(c->isTouchEnable());
    // The card was made small, and still says so after the reset.
    EXPECT_TRUE(c->isSmallCard());
    EXPECT_TRUE(director->getEventDispatcher()->getListenersForTarget(c).empty());
}

// A card that reports the touches its listener hands it.
class TouchedCard : public Card {
  public:
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        // The answer decides whether the same touch's end is delivered, so the test can switch
        // claim off and see began rise while ended stays at 1.
        return claim;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
    bool claim = true;
};

TEST_F(CardSpriteTest, TouchesReachTheCardsOwnOperationsWhileEnabled) {
    // Card::create() would make a plain card, so the counting subclass is built through createNode
    // instead.
    auto* c = eng::createNode<TouchedCard>();
    c->setCardIndex(10, false);
    c->setPosition(200, 200);
    scene->addChild(c);
    c->setTouchEnable(true);
    // A second listener would deliver each tap twice, and began would then be 2 after the first
    // tap.
    c->setTouchEnable(true);  // once only
    EXPECT_EQ(director->getEventDispatcher()->getListenersForTarget(c).size(), 1u);
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(c->began, 1);
    EXPECT_EQ(c->ended, 1);
    c->claim = false;  // a card that claims nothing hears no end
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(c->began, 2);
    EXPECT_EQ(c->ended, 1);
    c->setTouchEnable(false);
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(c->began, 2);

    // A plain card claims no touch.
    Card* plain = card();
    plain->setTouchEnable(true);
    EXPECT_FALSE(plain->onTouchBegan(nullptr, nullptr));
}

}  // namespace
