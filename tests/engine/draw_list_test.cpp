// The draw list of a frame: drawing order, world transforms, colours, pictures, text runs, clip
// regions and the scenes of a fade.

#include "engine/draw_list.h"

#include <string>
#include <vector>

#include "asset_scene_support.h"
#include "engine/clipping_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/media/image.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

namespace {

using Type = eng::DrawCommand::Type;
using eng::Color4B;
using eng::DrawList;
using eng::LayerColor;
using eng::Rect;
using eng::Vec2;

struct DrawListTest : AssetSceneTest {
    DrawList list;

    const DrawList& frame() {
        director->drawScene(list);
        return list;
    }
    // A colour layer named by its red channel, to tell the commands apart.
    LayerColor* marker(std::uint8_t id) { return LayerColor::create(Color4B(id, 0, 0, 255), 4, 4); }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const eng::DrawCommand& c : list.getCommands()) {
            out.push_back(c.type == Type::RECT ? c.color.r : -1);
        }
        return out;
    }
    eng::Texture2D* texture(const std::string& key, int width, int height) {
        return director->getTextureCache()->addImage(media_test::patternImage(width, height), key);
    }
};

bool sameTransform(const eng::AffineTransform& a, const eng::AffineTransform& b) {
    const float e = 1e-4f;
    return std::abs(a.a - b.a) < e && std::abs(a.b - b.b) < e && std::abs(a.c - b.c) < e &&
           std::abs(a.d - b.d) < e && std::abs(a.tx - b.tx) < e && std::abs(a.ty - b.ty) < e;
}

TEST_F(DrawListTest, NodesDrawByZThenArrivalNegativeChildrenFirstAndHiddenSubtreesNot) {
    LayerColor* parent = marker(1);
    scene->addChild(parent);
    parent->addChild(marker(2), 0);
    parent->addChild(marker(3), -1);
    parent->addChild(marker(4), 2);
    parent->addChild(marker(5), 0);
    parent->addChild(marker(6), -1);
    LayerColor* hidden = marker(7);
    hidden->addChild(marker(8));
    hidden->setVisible(false);
    parent->addChild(hidden, 1);
    // Moving a child in z sorts it again; it arrived before the ones it now follows.
    LayerColor* moved = marker(9);
    parent->addChild(moved, 5);
    moved->setLocalZOrder(0);

    EXPECT_EQ(frame().size(), 7u);
    EXPECT_EQ(ids(), (std::vector<int>{3, 6, 1, 2, 5, 9, 4}));
    // An invisible scene draws nothing at all.
    scene->setVisible(false);
    EXPECT_TRUE(frame().empty());
}

TEST_F(DrawListTest, PicturesCarryTheirWorldTransformDisplayedColourAndTheirTexturesPixels) {
    eng::Node* holder = eng::Node::create();
    holder->setPosition(100, 50);
    holder->setRotation(30);
    holder->setScale(2.0f, 0.5f);
    holder->setCascadeOpacityEnabled(true);
    holder->setCascadeColorEnabled(true);
    holder->setOpacity(128);
    holder->setColor(eng::Color3B(255, 128, 0));
    scene->addChild(holder);
    eng::Texture2D* picture = texture("made", 20, 10);
    picture->setAliasTexParameters();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(picture, Rect(4, 2, 12, 6));
    sprite->setPosition(10, 10);
    sprite->setSkewX(10);
    sprite->setColor(eng::Color3B(0, 255, 255));
    holder->addChild(sprite);

    ASSERT_EQ(frame().size(), 1u);
    const eng::DrawCommand& quad = list[0];
    EXPECT_EQ(quad.type, Type::QUAD);
    EXPECT_TRUE(sameTransform(quad.transform, sprite->getNodeToWorldTransform()));
    EXPECT_EQ(quad.rect, Rect(0, 0, 12, 6));
    EXPECT_EQ(quad.source, Rect(4, 2, 12, 6));
    EXPECT_EQ(quad.color, Color4B(sprite->getDisplayedColor(), sprite->getDisplayedOpacity()));
    EXPECT_EQ(quad.color, Color4B(0, 128, 0, 128));
    EXPECT_EQ(quad.image, picture->getImage());
    EXPECT_FALSE(quad.smooth);
    EXPECT_FALSE(quad.rotated || quad.flippedX || quad.flippedY);

    // The list holds the picture: it outlives the texture and the sprite.
    const std::shared_ptr<const eng::Image> pixels = picture->getImage();
    holder->removeFromParent();
    director->getTextureCache()->removeAllTextures();
    director->stepFrames(1);
    EXPECT_EQ(list[0].image, pixels);
    EXPECT_EQ(list[0].image->getWidth(), 20);
    EXPECT_TRUE(frame().empty());
}

TEST_F(DrawListTest, TrimmedRotatedAndFlippedFramesKeepTheirPlaceAndEmptySpritesDrawNothing) {
    writeSheet("plist/Cards.plist", 64, 32,
               "\"trimmed.png\": {\"rect\": [0, 0, 10, 20], \"offset\": [3, -2],"
               " \"sourceSize\": [24, 34]},"
               "\"turned.png\": {\"rect\": [20, 0, 30, 20], \"rotated\": true}");
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/Cards.plist"));
    eng::Sprite* trimmed = eng::Sprite::createWithSpriteFrameName("trimmed.png");
    eng::Sprite* turned = eng::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(trimmed && turned);
    scene->addChild(trimmed);
    scene->addChild(turned);
    scene->addChild(eng::Sprite::create());  // no picture
    eng::Sprite* emptied = eng::Sprite::createWithSpriteFrameName("trimmed.png");
    emptied->setSpriteFrame(static_cast<eng::SpriteFrame*>(nullptr));
    scene->addChild(emptied);

    ASSERT_EQ(frame().size(), 2u);
    // The 10 x 20 part sits in the 24 x 34 box: centred, then moved by the offset (y up).
    EXPECT_EQ(trimmed->getContentSize(), eng::Size(24, 34));
    EXPECT_EQ(list[0].rect, Rect(7 + 3, 7 - 2, 10, 20));
    // Stored turned, it shows upright: 20 wide, 30 high, from the 30 x 20 rectangle.
    EXPECT_EQ(list[1].rect, Rect(0, 0, 20, 30));
    EXPECT_EQ(list[1].source, Rect(20, 0, 30, 20));
    EXPECT_TRUE(list[1].rotated);

    trimmed->setFlippedX(true);
    trimmed->setFlippedY(true);
    frame();
    EXPECT_EQ(list[0].rect, Rect(7 - 3, 7 + 2, 10, 20));
    EXPECT_TRUE(list[0].flippedX && list[0].flippedY);
}

TEST_F(DrawListTest, LabelsDrawTheirRenderedTextTintedAndPlacedByTheirAlignment) {
    eng::Label* label = eng::Label::createWithSystemFont("Tiến lên", "DejaVuSans.ttf", 20);
    label->setTextColor(Color4B(255, 200, 100, 200));
    label->setColor(eng::Color3B(128, 255, 255));
    label->setOpacity(255);
    label->setPosition(200, 100);
    scene->addChild(label);
    scene->addChild(eng::Label::createWithSystemFont("", "DejaVuSans.ttf", 20));  // no text
    // A font description that cannot be read leaves the label without a font.
    scene->addChild(eng::Label::createWithBMFont("ui/fonts/missing.fnt", "nothing"));

    ASSERT_EQ(frame().size(), 1u);
    const eng::DrawCommand& text = list[0];
    EXPECT_EQ(text.type, Type::TEXT);
    ASSERT_NE(text.image, nullptr);
    EXPECT_EQ(text.image, label->getTextImage());
    EXPECT_EQ(text.color, Color4B(128, 200, 100, 200));
    EXPECT_TRUE(sameTransform(text.transform, label->getNodeToWorldTransform()));
    const eng::Size box = label->getContentSize();
    EXPECT_EQ(text.rect, Rect(0, box.height - static_cast<float>(text.image->getHeight()),
                              static_cast<float>(text.image->getWidth()),
                              static_cast<float>(text.image->getHeight())));
    // White glyphs, their coverage in alpha.
    bool inked = false;
    for (int y = 0; y < text.image->getHeight() && !inked; ++y) {
        for (int x = 0; x < text.image->getWidth(); ++x) {
            if ((text.image->getPixel(x, y) & 0xFF) == 255) {
                EXPECT_EQ(text.image->getPixel(x, y), 0xFFFFFFFFu);
                inked = true;
                break;
            }
        }
    }
    EXPECT_TRUE(inked);

    // Rendered once: the next frames draw the same picture until the text changes.
    const std::shared_ptr<const eng::Image> first = list[0].image;
    EXPECT_EQ(frame()[0].image, first);
    label->setString("Tiến lên!");
    EXPECT_NE(frame()[0].image, first);

    // In a box of its own the text sits at the top, the middle or the bottom.
    label->setDimensions(300, 100);
    const auto height = static_cast<float>(frame()[0].image->getHeight());
    EXPECT_EQ(list[0].rect.origin, Vec2(0, 100 - height));
    label->setVerticalAlignment(eng::TextVAlignment::CENTER);
    EXPECT_EQ(frame()[0].rect.origin, Vec2(0, std::floor((100 - height) / 2)));
    label->setVerticalAlignment(eng::TextVAlignment::BOTTOM);
    EXPECT_EQ(frame()[0].rect.origin, Vec2(0, 0));
}

TEST_F(DrawListTest, AWrappedCentredLabelNarrowerThanItsWrapWidthStillStartsAtItsLeftEdge) {
    eng::Label* label = eng::Label::createWithSystemFont(
        "one two three four", "DejaVuSans.ttf", 20, eng::Size::ZERO, eng::TextAlignment::CENTER);
    label->setMaxLineWidth(400);
    scene->addChild(label);
    ASSERT_EQ(frame().size(), 1u);
    // One line, centred in a box of 400: the picture moves left so that the line begins at the
    // content box's left edge.
    const float lineX = label->getMetrics().lines.at(0).x;
    EXPECT_GT(lineX, 50.0f);
    EXPECT_EQ(list[0].rect.origin.x, -std::floor(lineX));
    EXPECT_NEAR(label->getContentSize().width, label->getMetrics().lines[0].width, 1.0f);
}

TEST_F(DrawListTest, ClippingNodesWrapThemselvesAndTheirChildrenInAClipRegion) {
    auto* clip = eng::ClippingNode::create(marker(1));
    clip->setPosition(30, 40);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.25f);
    clip->addChild(marker(2));
    clip->addChild(marker(3), -1);
    scene->addChild(marker(9));
    scene->addChild(clip);

    frame();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(ids(), (std::vector<int>{9, -1, 1, -1, 3, 2, -1}));
    EXPECT_EQ(list[1].type, Type::CLIP_BEGIN);
    EXPECT_TRUE(list[1].inverted);
    EXPECT_FLOAT_EQ(list[1].alphaThreshold, 0.25f);
    // The stencil lies in the clipping node's space.
    EXPECT_TRUE(sameTransform(list[2].transform, clip->getNodeToWorldTransform()));
    EXPECT_EQ(list[3].type, Type::CLIP_CONTENT);
    EXPECT_EQ(list[6].type, Type::CLIP_END);

    // An empty stencil (none, or an invisible one) shows nothing, or, inverted, everything.
    clip->getStencil()->setVisible(false);
    EXPECT_EQ(frame().size(), 3u);
    EXPECT_EQ(ids(), (std::vector<int>{9, 3, 2}));
    clip->setStencil(nullptr);
    clip->setInverted(false);
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(DrawListTest, AFadeShowsTheOldSceneThenTheNewOneUnderItsColourLayer) {
    scene->addChild(marker(1));
    eng::Scene* next = eng::Scene::create();
    next->addChild(marker(2));
    director->replaceScene(eng::TransitionFade::create(0.4f, next, eng::Color3B(0, 0, 40)));
    director->stepSeconds(0.1);
    // A quarter of the way: the old scene under a colour layer faded half in.
    frame();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color.r, 1);
    EXPECT_EQ(list[1].color.b, 40);
    EXPECT_NEAR(list[1].color.a, 128, 6);
    EXPECT_EQ(list[1].rect.size, director->getWinSize());
    director->stepSeconds(0.2);
    // Three quarters: the new scene, the layer fading out again.
    frame();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color.r, 2);
    EXPECT_NEAR(list[1].color.a, 128, 6);
    director->stepSeconds(0.2);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(frame().size(), 1u);
    EXPECT_EQ(list[0].color.r, 2);
}

}  // namespace
