// Screenshots of fixture scenes rendered headless, compared with the stored pictures in
// golden/ (support/golden.h says how they are written again on purpose): sprites with
// transforms, opacity and colour; clip regions; text; a particle effect at a fixed time; a fade
// half way through each of its halves.

#include <cmath>
#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/base/random.h"
#include "engine/clipping_node.h"
#include "engine/gl_view.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/transition.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "support/golden.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Vec2;

// A picture whose every corner differs: red rising to the right, green rising downwards, a dark
// square at its top left and a white frame.
std::string gradientPng(int size) {
    // The width is widened to size_t before the products, so the byte count and the offsets below
    // are not worked out in int. Rows run one after another from y = 0 at the top, four bytes to a
    // pixel.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // Only the top left corner gets the mark, so a flip or a quarter turn changes the
            // picture visibly. At size 32, size / 3 is 10 and the mark covers pixels 3 to 9 each
            // way, leaving two pixels of gradient between it and the frame.
            const bool mark = x > 2 && y > 2 && x < size / 3 && y < size / 3;
            p[0] = frame ? 255 : mark ? 20 : static_cast<unsigned char>(x * 255 / size);
            p[1] = frame ? 255 : mark ? 20 : static_cast<unsigned char>(y * 255 / size);
            p[2] = frame ? 255 : mark ? 20 : 160;
            p[3] = 255;
        }
    }
    eng::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size);
    return image.encodePng();
}

// White, opaque within `inner` of the centre and fading out to the edge.
std::string discPng(int size, float inner) {
    // Keep `inner` at or below half the size: beyond that the quotient for pixels outside it
    // exceeds 1 and its byte no longer fits.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    const float half = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The added 0.5 measures from the middle of each pixel, which keeps the disc
            // symmetrical about the picture's centre when the size is even.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half,
                                       static_cast<float>(y) + 0.5f - half);
            // With size 64 and inner 20, a distance of 26 gives (32 - 26) / (32 - 20) = 0.5. The
            // corners lie farther out than `half`, where the quotient turns negative, so it is
            // held at 0.
            const float alpha = d <= inner ? 1.0f : std::max(0.0f, (half - d) / (half - inner));
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            // The colour stays white even where alpha is 0, so that blending or filtering at the
            // rim brings in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    eng::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size);
    return image.encodePng();
}

struct ScreenshotTest : AssetSceneTest {
    eng::Renderer renderer;

    // The base class comes first, since the director and the asset writing used below are
    // inherited. The pictures and the font file are written here, before any test body creates a
    // node that loads them by name.
    void SetUp() override {
        AssetSceneTest::SetUp();
        eng::GLView* view = eng::GLView::create("screenshots");
        // The tests place their nodes by this size, and the fade test reads pixel (319, 239) as
        // the far corner. Changing it invalidates the stored pictures.
        view->setFrameSize(320, 240);
        director->setOpenGLView(view);
        scene = eng::Scene::create();
        director->replaceScene(scene);
        director->stepFrames(1);
        writeAsset("gradient.png", gradientPng(32));
        writeAsset("disc.png", discPng(64, 20));
        writeAsset("spark.png", discPng(8, 1));
        writeAsset("ui/fonts/font_normal.fnt", R"({ "font": "DejaVuSans.ttf", "size": 24 })");
        // At order -10 the background stays behind whatever a test adds at the default order.
        scene->addChild(eng::LayerColor::create(Color4B(40, 44, 64, 255)), -10);
    }

    // The position is in the parent's own coordinates, and without a parent the sprite goes
    // straight into the scene. It is returned already attached, so callers only adjust it.
    eng::Sprite* gradient(float x, float y, eng::Node* parent = nullptr) {
        eng::Sprite* sprite = eng::Sprite::create("gradient.png");
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(x, y);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }
    // No time is stepped here, so a test that depends on time has to step the director before
    // calling this.
    eng::Image shot() { return renderer.captureFrame(); }
};

TEST_F(ScreenshotTest, SpritesWithTransformsOpacityAndColour) {
    gradient(40, 200);
    gradient(110, 200)->setRotation(30);
    eng::Sprite* large = gradient(190, 195);
    large->setScale(1.5f, 1.2f);
    large->setFlippedX(true);
    gradient(270, 200)->setColor(Color3B(255, 120, 120));

    // A group that fades and tints everything in it.
    eng::Node* group = eng::Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setCascadeColorEnabled(true);
    group->setOpacity(140);
    group->setColor(Color3B(140, 255, 140));
    // The children's positions are relative to this, so the one placed at (40, 90) appears at (40,
    // 110) in the scene.
    group->setPosition(0, 20);
    scene->addChild(group);
    gradient(40, 90, group);
    gradient(110, 90, group)->setScale(2.0f, 0.6f);
    eng::Sprite* turned = gradient(190, 90, group);
    turned->setRotation(90);
    // This opacity comes on top of the group's 140, so the picture covers a child's own value
    // combined with an inherited one.
    turned->setOpacity(200);

    // A frame stored turned in its sheet, shown upright; a trimmed one in its box.
    writeAsset("sheet.plist", R"({"frames": {
        "turned.png": {"rect": [0, 0, 16, 32], "rotated": true},
        "trimmed.png": {"rect": [16, 0, 16, 16], "offset": [4, 4], "sourceSize": [32, 32]}}})");
    // The sheet has no picture of its own: its rectangles cut pieces out of the gradient. The
    // check is an ASSERT because the sprites below need these frames by name.
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist",
                                                                              "gradient.png"));
    eng::Sprite* fromSheet = eng::Sprite::createWithSpriteFrameName("turned.png");
    fromSheet->setPosition(270, 100);
    scene->addChild(fromSheet);
    eng::Sprite* trimmed = eng::Sprite::createWithSpriteFrameName("trimmed.png");
    trimmed->setPosition(270, 40);
    scene->addChild(trimmed);
    // A sprite with no picture and a hidden one draw nothing.
    scene->addChild(eng::Sprite::create());
    // Nothing else is drawn around this spot, so the sprite would show against the background if
    // hiding failed.
    gradient(160, 30)->setVisible(false);

    EXPECT_TRUE(golden::matches(shot(), "sprites"));
}

TEST_F(ScreenshotTest, ClipRegionsOfStencilsAndPanels) {
    // The gradient, large, seen through a soft disc cut at half its alpha.
    auto* clip = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
    // The disc's alpha falls to a half 26 pixels from its centre, so the soft rim becomes a hard
    // edge of about that radius. The gradient, scaled to 96 pixels, reaches past it on all sides.
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(70, 160);
    gradient(0, 0, clip)->setScale(3.0f);
    scene->addChild(clip);

    // Inverted: a bar with a hole where its stencil lies.
    auto* hole = eng::ClippingNode::create(eng::LayerColor::create(Color4B(0, 0, 0, 255), 40, 20));
    // The stencil covers x 20 to 60 and y 10 to 30 of a bar 120 by 40, so the hole has bar on
    // every side.
    hole->getStencil()->setPosition(20, 10);
    hole->setInverted(true);
    hole->setPosition(10, 30);
    hole->addChild(eng::LayerColor::create(Color4B(230, 180, 40, 255), 120, 40));
    scene->addChild(hole);

    // A clipping panel: its text and picture cut at its edges, a disc region inside it.
    auto* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(120, 80));
    panel->setPosition(180, 120);
    panel->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(20, 90, 120));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    auto* text = eng::ui::Text::create("Clipped at the edge", "DejaVuSans.ttf", 20);
    text->setPosition(Vec2(70, 60));
    panel->addChild(text);
    // Centred 10 from the right and bottom edges, a picture 32 wide sticks out 6 pixels past both,
    // so both edges have something to cut.
    gradient(110, 10, panel);
    auto* inner = eng::ClippingNode::create(eng::Sprite::create("disc.png"));
    // At 0 the faint rim counts as well, so this region is wider than the one cut at half alpha.
    // It also reaches beyond the panel's lower left corner, where both clips have to hold at once.
    inner->setAlphaThreshold(0.0f);
    inner->setPosition(25, 25);
    inner->addChild(eng::LayerColor::create(Color4B(250, 60, 60, 255), 80, 80));
    // Moving the layer by half its size centres it on the stencil. The index relies on the layer
    // being the node's first child.
    inner->getChildren()[0]->setPosition(-40, -40);
    panel->addChild(inner);

    EXPECT_TRUE(golden::matches(shot(), "clipping"));
}

TEST_F(ScreenshotTest, TextRunsInTheirFontsColoursAndBoxes) {
    auto* title = eng::Label::createWithSystemFont("Tiến lên miền Nam", "DejaVuSans.ttf", 24);
    title->setPosition(160, 215);
    scene->addChild(title);

    auto* wrapped = eng::Label::createWithSystemFont(
        "Two lines, centred in a box of their own width.", "DejaVuSans.ttf", 15, eng::Size(200, 50),
        eng::TextAlignment::CENTER);
    wrapped->setVerticalAlignment(eng::TextVAlignment::CENTER);
    wrapped->setTextColor(Color4B(255, 220, 120, 255));
    wrapped->setPosition(160, 160);
    scene->addChild(wrapped);

    auto* money = eng::ui::TextBMFont::create("1,000,000", "ui/fonts/font_normal.fnt");
    money->setPosition(Vec2(90, 100));
    money->setColor(Color3B(120, 255, 160));
    scene->addChild(money);

    auto* tilted = eng::Label::createWithSystemFont("Bomb!", "DejaVuSans.ttf", 28);
    tilted->setPosition(240, 95);
    tilted->setRotation(-15);
    tilted->setTextColor(Color4B(255, 80, 80, 255));
    scene->addChild(tilted);

    // The bar is added before the label so that it lies beneath it. Black at opacity 128 over 200
    // leaves about 100, a grey clearly apart from both.
    scene->addChild(eng::LayerColor::create(Color4B(200, 200, 200, 255), 320, 30));
    auto* faded = eng::Label::createWithSystemFont("Half seen over a bar", "DejaVuSans.ttf", 16);
    faded->setTextColor(Color4B(0, 0, 0, 255));
    faded->setOpacity(128);
    faded->setPosition(160, 15);
    scene->addChild(faded);

    EXPECT_TRUE(golden::matches(shot(), "text"));
}

TEST_F(ScreenshotTest, AParticleEffectAtAFixedTime) {
    // The variances below take random values, so the seed is set before either effect exists.
    // Creation order and step lengths are part of the stored picture for the same reason.
    eng::seedSharedRandomEngine(42);
    // After the half second stepped below, 120 a second makes about 60 particles, under the limit
    // of 80, and the shortest life of 0.6 means none has died yet.
    writeAsset("particle/sparks.plist", R"({"texture": "spark.png", "totalParticles": 80,
        "emissionRate": 120, "life": 0.8, "lifeVariance": 0.2, "speed": 140,
        "speedVariance": 40, "angle": 90, "angleVariance": 35, "gravity": {"x": 0, "y": -180},
        "startSize": 14, "startSizeVariance": 4, "endSize": 4,
        "startColor": {"r": 1, "g": 0.85, "b": 0.3, "a": 1},
        "endColor": {"r": 1, "g": 0.2, "b": 0, "a": 0.2}})");
    writeAsset("particle/squares.plist", R"({"totalParticles": 30, "emissionRate": 30,
        "life": 1.0, "speed": 60, "angle": 0, "angleVariance": 180, "startSize": 6,
        "startColor": {"r": 0.3, "g": 0.6, "b": 1, "a": 1},
        "endColor": {"r": 0.3, "g": 0.6, "b": 1, "a": 0}})");
    auto* sparks = eng::ParticleSystem::create("particle/sparks.plist");
    sparks->setPosition(110, 40);
    scene->addChild(sparks);
    auto* squares = eng::ParticleSystem::create("particle/squares.plist");
    squares->setPositionType(eng::ParticleSystem::PositionType::GROUPED);
    squares->setPosition(240, 150);
    scene->addChild(squares);
    // The sparks' node moves half way: the first particles stay where they were born.
    director->stepSeconds(0.25);
    sparks->setPosition(200, 40);
    director->stepSeconds(0.25);
    EXPECT_TRUE(golden::matches(shot(), "particles"));
}

TEST_F(ScreenshotTest, AFadeHalfWayThroughEachHalf) {
    gradient(80, 120)->setScale(2.0f);
    eng::Scene* next = eng::Scene::create();
    next->addChild(eng::LayerColor::create(Color4B(120, 40, 40, 255)));
    auto* label = eng::Label::createWithSystemFont("The next scene", "DejaVuSans.ttf", 22);
    label->setPosition(160, 120);
    next->addChild(label);
    // Written as red, green, blue and full alpha, this is the 0x140028FF expected in the middle:
    // 20 is 0x14 and 40 is 0x28.
    const Color3B fade(20, 0, 40);
    // Each half lasts 0.2 seconds. The three steps of 0.1 add up, so the shots fall at 0.1, 0.2
    // and 0.3 seconds, and leaving one out shifts those after it.
    director->replaceScene(eng::TransitionFade::create(0.4f, next, fade));
    director->stepSeconds(0.1);
    EXPECT_TRUE(golden::matches(shot(), "fade_out_half"));
    // In the middle only the fade's colour is seen.
    director->stepSeconds(0.1);
    const eng::Image middle = shot();
    // Two opposite corners, the new label's place and the old sprite's place: a trace of either
    // scene would show there. Only the first point names its type; the rest take it from there.
    for (const auto& [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}, {80, 120}}) {
        EXPECT_EQ(middle.getPixel(x, y), 0x140028FFu);
    }
    director->stepSeconds(0.1);
    EXPECT_TRUE(golden::matches(shot(), "fade_in_half"));
}

}  // namespace
