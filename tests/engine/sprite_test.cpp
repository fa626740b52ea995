// Textures, sprite sheets, sprites, frame animations and labels.

#include <ostream>
#include <string>
#include <vector>

#include "asset_scene_support.h"
#include "engine/action_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/media/image.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace {

using SpriteTest = AssetSceneTest;

// These are bare entries without the enclosing braces. The back card's sourceSize differs from its
// rect, so a check can tell which of the two a size came from.
const char* kTwoFrames =
    "\"card/front.png\": {\"rect\": [0, 0, 20, 30]},"
    "\"card/back.png\": {\"rect\": [20, 0, 30, 20], \"rotated\": true, \"offset\": [1, -1],"
    " \"sourceSize\": [24, 34]}";

TEST_F(SpriteTest, SheetsTakeTheirTextureByTheFirstDotAndGiveFramesByName) {
    // A sheet loaded without a named texture gets its picture from this rule, which cuts the path
    // at its first dot and adds ".png".
    EXPECT_EQ(eng::SpriteFrameCache::getTextureFileNameForSheet("ui/SpriteSheetCommon.plist"),
              "ui/SpriteSheetCommon.png");
    // The dot in the folder name counts too: "ui.old/sheet.plist" is cut after "ui", so the
    // sheet's own name is lost.
    EXPECT_EQ(eng::SpriteFrameCache::getTextureFileNameForSheet("ui.old/sheet.plist"), "ui.png");
    writeSheet("plist/Cards.plist", 64, 32, kTwoFrames);
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("plist/Cards.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("plist/Cards.plist"));
    eng::SpriteFrame* front = cache->getSpriteFrameByName("card/front.png");
    ASSERT_NE(front, nullptr);
    // The front card has no sourceSize, so its original size falls back to its rect, 20 x 30.
    EXPECT_EQ(front->getOriginalSize(), eng::Size(20, 30));
    eng::SpriteFrame* back = cache->getSpriteFrameByName("card/back.png");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isRotated());
    EXPECT_EQ(back->getOffset(), eng::Vec2(1, -1));
    // Here sourceSize is given and wins over the rect's 30 x 20.
    EXPECT_EQ(back->getOriginalSize(), eng::Size(24, 34));
    // Pointers are compared: the frames of one sheet share a single texture object rather than
    // holding equal ones.
    EXPECT_EQ(back->getTexture(), front->getTexture());
    EXPECT_EQ(front->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(front->getTexture()->getPath(), root() + "/plist/Cards.png");
    // The texture cache knows the texture by the file's name and by its full path.
    auto* textures = director->getTextureCache();
    EXPECT_EQ(textures->getTextureForKey("plist/Cards.png"), front->getTexture());
    EXPECT_EQ(textures->getTextureForKey(root() + "/plist/Cards.png"), front->getTexture());

    // A clone is a new frame object that still points at the same texture, so cloning copies no
    // pixels.
    eng::SpriteFrame* copy = front->clone();
    EXPECT_NE(copy, front);
    EXPECT_EQ(copy->getTexture(), front->getTexture());
    EXPECT_EQ(copy->getRect(), front->getRect());

    // A second sheet with a name already known keeps the first frame; removing a sheet removes
    // only what it added.
    writeSheet("plist/More.plist", 16, 16,
               "\"card/front.png\": {\"rect\": [0, 0, 4, 4]}, \"more.png\": {\"rect\": [0, 0, 8, "
               "8]}");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("plist/More.plist"));
    // More.plist gives this name a 4 x 4 rect, but the load still succeeds and the pointer is the
    // one obtained earlier, so a duplicate name is not an error.
    EXPECT_EQ(cache->getSpriteFrameByName("card/front.png"), front);
    cache->removeSpriteFramesFromFile("plist/More.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("more.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("card/front.png"), front);
    cache->removeSpriteFramesFromFile("plist/Cards.plist");
    // Zero proves that neither sheet left a frame behind, whichever sheet first listed the name.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("plist/Cards.plist"));
}

TEST_F(SpriteTest, ASheetCanBeGivenItsTextureOrATextureFile) {
    writePng("atlas/picture.png", 40, 40);
    writeAsset("atlas/sheet.json", "{\"frames\": {\"a\": {\"rect\": [10, 10, 30, 30]}}}");
    auto* cache = eng::SpriteFrameCache::getInstance();
    // No atlas/sheet.png exists, so the load can succeed only with the named texture. The rect
    // ends at 10 + 30 = 40, exactly the picture's edge, which shows that touching the edge is
    // allowed.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("atlas/sheet.json", "atlas/picture.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("a")->getRect(), eng::Rect(10, 10, 30, 30));
    // The cache must be emptied here, or frame "a" from the first load would still be found by the
    // null check at the end.
    cache->removeSpriteFrames();
    eng::Image image;
    const auto pixels = media_test::patternPixels(30, 30);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 30, 30));
    eng::Texture2D* texture = director->getTextureCache()->addImage(image, "made");
    // The same rect now ends at 40 on a texture 30 wide and high, so the whole sheet is refused.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("atlas/sheet.json", texture));  // outside 30 x 30
    EXPECT_EQ(cache->getSpriteFrameByName("a"), nullptr);
}

// One way for a sheet to fail. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores, as GoogleTest demands.
struct BadSheet {
    const char* name;
    std::string text;  // empty: no file at all
    // A piece of the expected message; the sheet's path is checked separately for each case.
    std::string logged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSheet. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadSheet& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class BadSheetTest : public AssetSceneTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheetTest, RegistersNothingAndSaysWhy) {
    const BadSheet& c = GetParam();
    // The texture is present in each case, so a failure can come only from the sheet. Its 32 x 32
    // size is also the bound that the out-of-texture case relies on.
    writePng("bad/sheet.png", 32, 32);
    if (!c.text.empty()) {
        writeAsset("bad/sheet.plist", c.text);
    }
    // Capturing has to begin before the load, since the messages are logged during it.
    media_test::LogCapture capture;
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bad/sheet.plist"));
    const std::string log = capture.take();
    EXPECT_NE(log.find("bad/sheet.plist"), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // This matters most for a sheet with a valid frame beside a broken one: the valid frame must
    // not stay registered, so loading is all or nothing.
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(
        eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("bad/sheet.plist"));
}

// Cases that expect a quoted "rect" or "frames" need the message to name the faulty member. The
// 100000 open brackets would exhaust the stack of a parser that recursed without a depth limit;
// they must end as an ordinary "not JSON". In the out-of-texture case x runs to 16 + 17 = 33, one
// past the 32 pixels. In the last case "b" has three numbers instead of four.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheetTest,
    ::testing::Values(
        BadSheet{"Missing", "", "missing"},
        BadSheet{"NotJson", "<plist><dict/></plist>", "not JSON"},
        BadSheet{"DeeplyNestedJunk", std::string(100000, '['), "not JSON"},
        BadSheet{"NotAnObject", "[1, 2]", "not a JSON object"},
        BadSheet{"NoFrames", "{}", "\"frames\""},
        BadSheet{"UnknownMember", "{\"frames\": {}, \"texture\": \"x.png\"}", "unknown member"},
        BadSheet{"RectOfWrongType", "{\"frames\": {\"a\": {\"rect\": \"0 0 1 1\"}}}", "\"rect\""},
        BadSheet{"NegativeSize", "{\"frames\": {\"a\": {\"rect\": [0, 0, -1, 1]}}}", "\"rect\""},
        BadSheet{"NoWidth", "{\"frames\": {\"a\": {\"rect\": [0, 0, 0, 16]}}}", "\"rect\""},
        BadSheet{"NoHeight", "{\"frames\": {\"a\": {\"rect\": [3, 3, 4, 0]}}}", "\"rect\""},
        BadSheet{"RectMissing", "{\"frames\": {\"a\": {\"rotated\": true}}}", "missing"},
        BadSheet{"FrameOutsideTheTexture", "{\"frames\": {\"a\": {\"rect\": [16, 16, 17, 1]}}}",
                 "outside"},
        BadSheet{"OneGoodOneBad",
                 "{\"frames\": {\"a\": {\"rect\": [0, 0, 1, 1]}, \"b\": {\"rect\": [0, 0, 1]}}}",
                 "\"rect\""}),
    [](const ::testing::TestParamInfo<BadSheet>& info) { return info.param.name; });

TEST_F(SpriteTest, ASheetWhoseTextureIsMissingRegistersNothing) {
    writeAsset("lonely.plist", "{\"frames\": {\"a\": {\"rect\": [0, 0, 1, 1]}}}");
    media_test::LogCapture capture;
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("lonely.plist"));
    // The log must name the texture derived from the sheet's name, which tells the reader which
    // file to supply.
    EXPECT_NE(capture.take().find("lonely.png"), std::string::npos);
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("a"), nullptr);
}

TEST_F(SpriteTest, SpritesComeFromFilesTexturesAndFramesAndSizeToThem) {
    writePng("ui/background/bg2.png", 48, 24);
    writeSheet("plist/Cards.plist", 64, 32, kTwoFrames);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/Cards.plist");

    eng::Sprite* fromFile = eng::Sprite::create("ui/background/bg2.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), eng::Size(48, 24));
    EXPECT_EQ(fromFile->getTextureRect(), eng::Rect(0, 0, 48, 24));
    // Both factories report an unknown source by returning null, so callers have to check before
    // using the sprite.
    EXPECT_EQ(eng::Sprite::create("ui/missing.png"), nullptr);
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("card/none.png"), nullptr);

    eng::Sprite* card = eng::Sprite::createWithSpriteFrameName("card/back.png");
    ASSERT_NE(card, nullptr);
    // The sprite takes the frame's original size, 24 x 34, not the 30 x 20 of its rect.
    EXPECT_EQ(card->getContentSize(), eng::Size(24, 34));
    card->setSpriteFrame("card/front.png");
    EXPECT_EQ(card->getContentSize(), eng::Size(20, 30));
    card->setSpriteFrame("card/none.png");  // unknown: unchanged
    EXPECT_TRUE(card->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("card/front.png")));
    card->setTexture(fromFile->getTexture());
    // Setting a texture also resets the texture rect to the whole picture, so the size goes from
    // 20 x 30 to 48 x 24.
    EXPECT_EQ(card->getContentSize(), eng::Size(48, 24));
    card->setTextureRect(eng::Rect(0, 0, 10, 5));
    EXPECT_EQ(card->getContentSize(), eng::Size(10, 5));
    card->setFlippedY(true);
    card->setTexture("ui/missing.png");  // unchanged
    // A failed load keeps the narrowed 10 x 5 rect as well as the old texture.
    EXPECT_EQ(card->getContentSize(), eng::Size(10, 5));

    auto* copy = static_cast<eng::Sprite*>(card->clone());
    EXPECT_TRUE(copy->isFlippedY());
    EXPECT_EQ(copy->getSpriteFrame(), card->getSpriteFrame());
    EXPECT_EQ(copy->getContentSize(), eng::Size(10, 5));
    // The filter setting belongs to the texture, not the sprite. The card took this texture from
    // fromFile and the clone took it from the card, so a change made through one sprite shows in
    // the others.
    fromFile->getTexture()->setAliasTexParameters();
    EXPECT_FALSE(copy->getTexture()->isAntialiased());
}

TEST_F(SpriteTest, TheTextureCacheAddsRemovesAndLoadsInTheBackground) {
    writePng("a.png", 8, 8);
    writePng("b.png", 4, 2);
    auto* cache = director->getTextureCache();
    eng::Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage("a.png"), a);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);

    std::vector<std::string> delivered;
    // Builds a labelled callback that notes the texture's width, or "none" for null. The label is
    // captured by value because it is a parameter of a call that has returned by the time the
    // callback runs; the list is captured by reference and must outlive the loads.
    auto record = [&](const char* what) {
        return [&delivered, what](eng::Texture2D* texture) {
            delivered.push_back(
                std::string(what) +
                (texture ? " " + std::to_string(texture->getPixelsWide()) : " none"));
        };
    };
    cache->addImageAsync("b.png", record("first"));
    // A second request for a file still being loaded must get its own callback, not be swallowed
    // by the first.
    cache->addImageAsync("b.png", record("second"));
    cache->addImageAsync("missing.png", record("missing"));
    cache->addImageAsync("a.png", record("cached"));
    EXPECT_TRUE(delivered.empty());  // never inside the call
    // Waiting finishes the loads but delivers nothing; the callbacks run in the next director
    // step.
    cache->waitForAsyncLoads();
    EXPECT_TRUE(delivered.empty());  // only on the engine thread
    director->stepFrames(1);
    // Sorted so that the check does not depend on the order in which the loads were delivered.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"cached 8", "first 4", "missing none", "second 4"}));
    // The two are a.png and b.png: asking twice for b.png made one texture, and the missing file
    // made none.
    EXPECT_EQ(cache->getTextureCount(), 2u);

    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    eng::Image image;
    const auto pixels = media_test::patternPixels(3, 3);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 3, 3));
    // An image made in memory is stored under a key that need not name a file, and the key becomes
    // the texture's path.
    eng::Texture2D* made = cache->addImage(image, "DownloadFolder/x.png");
    EXPECT_EQ(cache->getTextureForKey("DownloadFolder/x.png"), made);
    EXPECT_EQ(made->getPath(), "DownloadFolder/x.png");
    EXPECT_EQ(made->getImage()->getPixel(1, 1), image.getPixel(1, 1));
    cache->removeTexture(made);
    EXPECT_EQ(cache->getTextureForKey("DownloadFolder/x.png"), nullptr);
    EXPECT_EQ(cache->addImage(eng::Image(), "empty"), nullptr);
}

TEST_F(SpriteTest, ALoadStillRunningWhenTheDirectorGoesIsDroppedSafely) {
    writePng("slow.png", 64, 64);
    int calls = 0;
    director->getTextureCache()->addImageAsync("slow.png", [&](eng::Texture2D*) { ++calls; });
    eng::Director::destroyInstance();
    // The fixture's pointer still refers to the destroyed director, so it must be replaced before
    // anything uses it again.
    director = eng::Director::getInstance();
    director->runWithScene(eng::Scene::create());
    // Stepping the new director gives a late result the chance to arrive; the callback of the old
    // one must not run there.
    director->stepFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(SpriteTest, FrameAnimationsStepThroughTheirFramesAndMayRestoreTheFirst) {
    std::string frames;
    for (int i = 0; i <= 10; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "plist/ImageCard2/boder_000%02d.png", i);
        // Each frame is 2 x 2 at x = 2i, so the last one ends at 20 + 2 = 22, within the 32 wide
        // texture.
        frames += std::string(i ? "," : "") + "\"" + name + "\": {\"rect\": [" +
                  std::to_string(i * 2) + ", 0, 2, 2]}";
    }
    writeSheet("plist/Border.plist", 32, 2, frames);
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("plist/Border.plist"));
    std::vector<eng::SpriteFrame*> list;
    for (int i = 0; i <= 10; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "plist/ImageCard2/boder_000%02d.png", i);
        list.push_back(cache->getSpriteFrameByName(name));
    }
    list.push_back(cache->getSpriteFrameByName("not there"));  // skipped
    // At 60 steps a second, 1/15 s is 4 steps per frame, so one run of 11 frames takes 44 steps.
    // The step counts below follow from this.
    auto* animation = eng::Animation::createWithSpriteFrames(list, 1.0f / 15.0f);
    animation->retain();  // used again after the first run is over
    // Twelve entries went in; the null one from the unknown name is left out and adds no delay.
    EXPECT_EQ(animation->getFrames().size(), 11u);
    auto* border = eng::Sprite::createWithSpriteFrame(list[0]);
    scene->addChild(border);
    auto* animate = eng::Animate::create(animation);
    EXPECT_NEAR(animate->getDuration(), 11.0f / 15.0f, 1e-5f);
    bool ended = false;
    border->runAction(eng::Sequence::create(
        {eng::Repeat::create(animate, 2), eng::CallFunc::create([&] { ended = true; })}));
    director->stepFrames(1);
    EXPECT_EQ(border->getSpriteFrame(), list[0]);
    director->stepFrames(4);  // 5/60 s: the second frame (from 4/60 s)
    EXPECT_EQ(border->getSpriteFrame(), list[1]);
    // One run ends at step 44, so step 45 lies in the first frame of the second run.
    director->stepFrames(40);  // 45/60 s: the second run has begun again
    EXPECT_EQ(border->getSpriteFrame(), list[0]);
    director->stepFrames(43);  // 88/60 s = 22/15 s: the end
    EXPECT_TRUE(ended);
    // Without the restore flag the sprite stays on the last frame shown.
    EXPECT_EQ(border->getSpriteFrame(), list[10]);

    animation->setRestoreOriginalFrame(true);
    // Frame 3 is neither the first nor the last of the animation, so finding it afterwards proves
    // that the frame shown before the start was put back.
    border->setSpriteFrame(list[3]);
    border->runAction(eng::Animate::create(animation));
    // 60 steps are more than the 44 the run needs.
    director->stepFrames(60);
    EXPECT_EQ(border->getSpriteFrame(), list[3]);
    EXPECT_EQ(eng::Animate::create(nullptr), nullptr);
    animation->release();
}

TEST_F(SpriteTest, LabelsSizeToTheirTextInTheDescribedFont) {
    writeAsset("ui/fonts/font_normal.fnt", "{ \"font\": \"DejaVuSans.ttf\", \"size\": 24 }");
    eng::Label* label = eng::Label::createWithBMFont("ui/fonts/font_normal.fnt", "8");
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_EQ(label->getPixelSize(), 24);
    const eng::Size one = label->getContentSize();
    EXPECT_GT(one.width, 0.0f);
    EXPECT_GT(one.height, 0.0f);
    label->setString("88888");
    // Only "more than four times" is asked of five digits, not exactly five, which leaves room for
    // rounding and spacing.
    EXPECT_GT(label->getContentSize().width, 4 * one.width);
    EXPECT_EQ(label->getContentSize().height, one.height);
    label->setString("8\n8");
    EXPECT_EQ(label->getContentSize().height, 2 * one.height);
    // With two lines the width is that of the widest line, not the sum.
    EXPECT_EQ(label->getContentSize().width, one.width);
    label->setString("");
    // Empty text has no height either, so a layout cannot count on one line's height.
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));

    eng::Label* plain = eng::Label::createWithSystemFont("Lv. 7", "Arial", 20);  // not installed
    ASSERT_NE(plain->getFont(), nullptr);  // the default font stands in
    EXPECT_GT(plain->getContentSize().width, 0.0f);
    plain->setDimensions(300, 0);
    // A set width replaces the measured one, even for text that is shorter.
    EXPECT_EQ(plain->getContentSize().width, 300.0f);
    plain->setString("a long text that wraps at three hundred units of width, twice at least");
    EXPECT_GE(plain->getMetrics().lines.size(), 2u);
    auto* copy = static_cast<eng::Label*>(plain->clone());
    EXPECT_EQ(copy->getString(), plain->getString());
    // Equal sizes show that the clone also carries the wrapping width, not just the text and font.
    EXPECT_EQ(copy->getContentSize(), plain->getContentSize());
    EXPECT_EQ(eng::Label::create()->getStringLength(), 0u);
    plain->setString("Tiến lên");
    // The accented letters take several bytes each in UTF-8, so 8 is a count of characters, the
    // space included, not of bytes.
    EXPECT_EQ(plain->getStringLength(), 8u);

    media_test::LogCapture capture;
    eng::Label* lost = eng::Label::createWithBMFont("ui/fonts/missing.fnt", "text");
    // Unlike a sprite with a missing picture, a label with a missing font is still created, but
    // without a font and with zero size.
    EXPECT_EQ(lost->getFont(), nullptr);
    EXPECT_EQ(lost->getContentSize(), eng::Size(0, 0));
    EXPECT_NE(capture.take().find("missing.fnt"), std::string::npos);
}

}  // namespace
