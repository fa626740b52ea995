// Pictures from names: the round avatar (mask, frame or file, stretch to size, URL through the
// downloads) and the card faces built from the card definitions and the card sheet.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/avatar.h"
#include "client/card_store.h"
#include "client/support/client_fixture.h"
#include "engine/clipping_node.h"
#include "engine/media/support/loopback_http_server.h"
#include "engine/media/support/media_test_support.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"

namespace {

using client_test::ClientTest;

// Fixture with two sprite sheets in the frame cache and one loose image file, so a name can
// resolve to a frame, to a file or to nothing. The pictures have differing sizes, which lets the
// tests tell from a sprite's content size which one it shows.
class PicturesTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        writeAsset("ui/SpriteSheetCommon.png", media_test::pngBytes(64, 64));
        writeAsset("ui/SpriteSheetCommon.plist", R"({"frames": {
            "ui/ImagesCommon/avatar_alpha.png": {"rect": [0, 0, 32, 32]},
            "BotAvatar/3.png": {"rect": [32, 0, 20, 40]}}})");
        writeAsset("plist/SpriteSheetCard2.png", media_test::pngBytes(64, 64));
        writeAsset("plist/SpriteSheetCard2.plist", R"({"frames": {
            "plist/ImageCard2/front.png": {"rect": [0, 0, 30, 40]},
            "plist/ImageCard2/front_small.png": {"rect": [30, 0, 15, 20]},
            "plist/ImageCard2/rank.png": {"rect": [0, 40, 10, 10]},
            "plist/ImageCard2/suit.png": {"rect": [10, 40, 8, 8]}}})");
        auto* frames = eng::SpriteFrameCache::getInstance();
        // A fatal failure here makes gtest skip the test body, so a broken sheet is reported at
        // its load and not later as a missing picture.
        ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/SpriteSheetCommon.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("plist/SpriteSheetCard2.plist"));
        // This name is in neither sheet, so it can be found as a file only.
        writeAsset("pictures/face.png", media_test::pngBytes(50, 25));
    }
    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // Makes an avatar that the scene keeps alive. autorelease() hands the creator's reference to
    // the pool, so the avatar has to be added to the scene before the pool is next drained. The
    // init check is an EXPECT because gtest's ASSERT macros need a function that returns void.
    Avatar* avatar() {
        auto* made = new Avatar();
        EXPECT_TRUE(made->init());
        made->autorelease();
        scene->addChild(made);
        return made;
    }
};

TEST_F(PicturesTest, AnAvatarShowsItsPictureInsideTheInvertedRoundClipping) {
    Avatar* picture = avatar();
    EXPECT_TRUE(picture->isCascadeOpacityEnabled());
    auto* clipping = dynamic_cast<eng::ClippingNode*>(picture->getChildByTag(Avatar::kClippingTag));
    ASSERT_NE(clipping, nullptr);
    EXPECT_EQ(picture->getChildrenCount(), 1u);
    EXPECT_TRUE(clipping->isInverted());
    EXPECT_EQ(clipping->getAlphaThreshold(), 0.0f);
    EXPECT_EQ(picture->getSprite()->getParent(), clipping);
    ASSERT_NE(clipping->getStencil(), nullptr);
    EXPECT_EQ(picture->getMask()->getParent(), clipping->getStencil());
    EXPECT_TRUE(picture->getMask()->isFrameDisplayed(frame("ui/ImagesCommon/avatar_alpha.png")));

    // The stretch works per axis and ignores the picture's proportions: 80 / 20 = 4 across and 80
    // / 40 = 2 up. The 32 x 32 mask gets 80 / 32 = 2.5 on both axes.
    picture->setFrame("BotAvatar/3.png", eng::Size(80, 80));
    EXPECT_TRUE(picture->getSprite()->isFrameDisplayed(frame("BotAvatar/3.png")));
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleX(), 4.0f);
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(picture->getMask()->getScaleX(), 2.5f);  // the mask covers the same size
    EXPECT_FLOAT_EQ(picture->getMask()->getScaleY(), 2.5f);

    // Off: the picture shows square, still as the only picture child, scaled as before.
    picture->setMask(false);
    // Without the mask the sprite hangs directly under the avatar in place of the clipping node,
    // so the child count stays at 1 in both modes.
    EXPECT_EQ(picture->getChildByTag(Avatar::kClippingTag), nullptr);
    EXPECT_EQ(picture->getChildrenCount(), 1u);
    EXPECT_EQ(picture->getSprite()->getParent(), picture);
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleX(), 4.0f);
    // Repeating a call with the same value must change nothing: a second clipping node or a sprite
    // left outside it would show in the count and the parent below.
    picture->setMask(false);
    picture->setMask(true);
    picture->setMask(true);
    EXPECT_EQ(picture->getChildrenCount(), 1u);
    EXPECT_EQ(picture->getSprite()->getParent(), picture->getChildByTag(Avatar::kClippingTag));
}

TEST_F(PicturesTest, AnAvatarTakesAFileWhenNoFrameHasTheNameAndKeepsItsPictureOtherwise) {
    Avatar* picture = avatar();
    picture->setFrameUrl("pictures/face.png", eng::Size(100, 100));  // a path is no URL
    // The file is 50 x 25, so a height of 100 gives a vertical scale of 100 / 25 = 4.
    EXPECT_EQ(picture->getSprite()->getContentSize(), eng::Size(50, 25));
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleY(), 4.0f);
    eng::SpriteFrame* shown = picture->getSprite()->getSpriteFrame();
    // An empty name and an unknown one leave both the picture and its scale alone; applying the
    // new size would have given 10 / 25 = 0.4.
    picture->setFrame("", eng::Size(10, 10));
    picture->setFrame("BotAvatar/none.png", eng::Size(10, 10));
    EXPECT_EQ(picture->getSprite()->getSpriteFrame(), shown);
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleY(), 4.0f);
}

TEST_F(PicturesTest, AnAvatarFromAUrlArrivesStretchedToTheSizeOfThatCall) {
    media_test::LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    // At 10 x 20 the served picture differs in size from the 20 x 40 frame shown first, so the
    // content size tells when the download has arrived.
    server.route("/me.png", {200, media_test::pngBytes(10, 20)});
    Avatar* picture = avatar();
    picture->setFrame("BotAvatar/3.png", eng::Size(80, 80));
    picture->setFrameUrl(server.url("/me.png"), eng::Size(30, 30));
    // The transfer takes real time while the engine moves on by stepped frames, so the loop steps
    // and sleeps in turn. The deadline is there to end a hang; the size check after the loop then
    // fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (picture->getSprite()->getContentSize() != eng::Size(10, 20) &&
           std::chrono::steady_clock::now() < deadline) {
        runFor(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(picture->getSprite()->getContentSize(), eng::Size(10, 20));
    // The size passed with the URL applies: 30 / 10 = 3 and 30 / 20 = 1.5, not the 80 x 80 of the
    // earlier setFrame.
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(picture->getSprite()->getScaleY(), 1.5f);
    // Still 80 / 32 from setFrame; a mask fitted to the new size would be at 30 / 32.
    EXPECT_FLOAT_EQ(picture->getMask()->getScaleX(), 2.5f);  // the mask keeps its scale
}

class CardStoreTest : public PicturesTest {
  protected:
    // Writes the text as the definitions file and loads it into the shared store. The outcome of
    // the load is not checked here, so a test can also pass text that does not parse.
    CardStore* load(const std::string& definitions) {
        writeAsset("cards.json", definitions);
        CardStore* store = CardStore::getInstance();
        store->loadCardDefine("cards.json");
        return store;
    }
};

TEST_F(CardStoreTest, AFaceIsTheBlankFaceWithTheCardsLayersFromItsLowerLeftBottomFirst) {
    CardStore* cards = load(R"({
        "card_a": {"index": 5, "skin_2": ["plist/ImageCard2/rank.png", "plist/ImageCard2/suit.png"],
                   "skin_small": ["plist/ImageCard2/suit.png"]},
        "card_b": {"index": 5, "skin_2": ["plist/ImageCard2/suit.png"]},
        "card_c": {"skin_2": ["plist/ImageCard2/rank.png"]}})");
    // card_a and card_b share index 5. Two layers on the face show that card_a was taken, since
    // card_b has one.
    eng::Sprite* face = cards->getCardFront(5);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getContentSize(), eng::Size(30, 40));
    EXPECT_TRUE(face->isCascadeOpacityEnabled());
    ASSERT_EQ(face->getChildrenCount(), 2u);  // the first card of index 5
    // Child order is drawing order, so the first name in the list, the 10 x 10 rank, lies under
    // the 8 x 8 suit.
    auto* below = static_cast<eng::Sprite*>(face->getChildren()[0]);
    auto* above = static_cast<eng::Sprite*>(face->getChildren()[1]);
    EXPECT_EQ(below->getContentSize(), eng::Size(10, 10));
    EXPECT_EQ(above->getContentSize(), eng::Size(8, 8));
    EXPECT_EQ(below->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(below->getPosition(), eng::Vec2(0, 0));

    // The small face has its own blank picture and its own layer list, skin_small.
    eng::Sprite* small = cards->getCardFrontSmall(5);
    EXPECT_EQ(small->getContentSize(), eng::Size(15, 20));
    EXPECT_EQ(small->getChildrenCount(), 1u);
    EXPECT_EQ(cards->getCardFront(0)->getChildrenCount(), 1u);  // "index" absent reads as 0
    // An index with no card still gives the blank face, not null.
    EXPECT_EQ(cards->getCardFront(60)->getChildrenCount(), 0u);
    EXPECT_EQ(cards->getCardFront(60)->getContentSize(), eng::Size(30, 40));
    for (int id : {0, 1, 7}) {
        EXPECT_EQ(cards->getCardBackSpriteNameFromID(id), "plist/ImageCard2/back1.png");
    }
}

// The first request returns the cache's own frame and makes the store hold it; the next one
// returns a new frame object with the same texture and rectangle. No definitions are loaded, as
// frames are looked up by name alone.
TEST_F(CardStoreTest, AFrameIsKeptTheFirstTimeAndCopiedAfterwards) {
    CardStore* cards = CardStore::getInstance();
    eng::SpriteFrame* first = cards->getFrame("plist/ImageCard2/rank.png");
    EXPECT_EQ(first, frame("plist/ImageCard2/rank.png"));
    eng::SpriteFrame* second = cards->getFrame("plist/ImageCard2/rank.png");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(second->getRect(), first->getRect());
    // The kept frame outlives the sheet it came from.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
        "plist/SpriteSheetCard2.plist");
    // The cache can no longer supply this name, so the answer comes from the kept frame.
    EXPECT_NE(cards->getFrame("plist/ImageCard2/rank.png"), nullptr);
    EXPECT_EQ(cards->getFrame("plist/ImageCard2/nothing.png"), nullptr);
}

TEST_F(CardStoreTest, MissingDefinitionsOrPicturesGiveFacesWithoutLayersOrPictures) {
    CardStore* cards = load("not json");
    EXPECT_EQ(cards->getCardFront(5)->getChildrenCount(), 0u);
    // A skin that is a string instead of a list counts as no layers, while a bad entry inside a
    // list affects that entry alone.
    cards =
        load(R"({"card": {"index": 9, "skin_2": "not a list", "skin_small": [3, "gone.png"]}})");
    EXPECT_EQ(cards->getCardFront(9)->getChildrenCount(), 0u);
    eng::Sprite* small = cards->getCardFrontSmall(9);
    ASSERT_EQ(small->getChildrenCount(), 1u);  // the number is skipped; the missing frame is empty
    EXPECT_EQ(small->getChildren()[0]->getContentSize(), eng::Size(0, 0));
    // Emptying the cache is not enough, because the store holds on to frames it has handed out;
    // destroying it drops those and the definitions. The new store still returns a face, with an
    // empty size.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    CardStore::destroyInstance();
    EXPECT_EQ(CardStore::getInstance()->getCardFront(9)->getContentSize(), eng::Size(0, 0));
}

}  // namespace
