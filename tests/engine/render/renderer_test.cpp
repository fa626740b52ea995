// The renderer: draw lists drawn into pixels in memory, their placement, tint and blending,
// pictures' orientation, clip rectangles and stencils, uploads, and lists it refuses.

#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/layer.h"
#include "engine/media/image.h"
#include "engine/media/support/media_test_support.h"
#include "engine/scene.h"

namespace {

using eng::AffineTransform;
using eng::Color4B;
using eng::DrawList;
using eng::Rect;
using eng::Renderer;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
const Color4B kOpaque(255, 255, 255, 255);

// A picture from 0xAARRGGBB pixels, rows from the top.
std::shared_ptr<const eng::Image> picture(int width, int height,
                                          const std::vector<std::uint32_t>& argb) {
    std::vector<unsigned char> rgba;
    for (std::uint32_t p : argb) {
        rgba.push_back(static_cast<unsigned char>(p >> 16));
        rgba.push_back(static_cast<unsigned char>(p >> 8));
        rgba.push_back(static_cast<unsigned char>(p));
        rgba.push_back(static_cast<unsigned char>(p >> 24));
    }
    auto image = std::make_shared<eng::Image>();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), width, height));
    return image;
}

// Red, green / blue, white: a picture whose corners tell its orientation.
std::shared_ptr<const eng::Image> corners() {
    return picture(2, 2, {kRed, kGreen, kBlue, kWhite});
}

struct RendererTest : ::testing::Test {
    Renderer renderer;
    DrawList list;

    void SetUp() override { ASSERT_TRUE(renderer.setOutputSize(40, 30)); }

    // The pixel at (x, y) from the picture's top left.
    std::uint32_t at(int x, int y) const {
        const std::uint32_t* pixels = renderer.getPixels();
        return pixels[y * (renderer.getPitch() / 4) + x];
    }
    // The pixel under a world point (y up from the bottom).
    std::uint32_t world(float x, float y) const {
        return at(static_cast<int>(x * renderer.getScale()),
                  renderer.getHeight() - 1 - static_cast<int>(y * renderer.getScale()));
    }
    bool render() { return renderer.render(list); }
};

::testing::AssertionResult nearColour(std::uint32_t actual, std::uint32_t expected,
                                      int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(RendererTest, ShapesLandOnTheirPixelsWithTheWorldsOriginAtTheLowerLeft) {
    list.addRect(AffineTransform(), Rect(0, 0, 10, 5), Color4B(255, 0, 0, 255));
    list.addRect(AffineTransform::translation(30, 20), Rect(0, 0, 10, 10), Color4B(0, 0, 255, 255));
    ASSERT_TRUE(render());
    EXPECT_EQ(at(0, 29), kRed);
    EXPECT_EQ(at(9, 25), kRed);
    EXPECT_EQ(at(10, 25), kBlack);
    EXPECT_EQ(at(0, 24), kBlack);
    EXPECT_EQ(at(30, 0), kBlue);
    EXPECT_EQ(at(39, 9), kBlue);
    EXPECT_EQ(at(29, 0), kBlack);
    EXPECT_EQ(at(39, 10), kBlack);

    // Two pixels per design unit: the same list, twice the size.
    ASSERT_TRUE(renderer.setOutputSize(80, 60, 2.0f));
    ASSERT_TRUE(render());
    EXPECT_EQ(at(19, 59), kRed);
    EXPECT_EQ(at(20, 59), kBlack);
    EXPECT_EQ(at(19, 50), kRed);
    EXPECT_EQ(at(19, 49), kBlack);

    // A quarter turn clockwise about the origin maps (x, y) to (y, -x).
    list.clear();
    const AffineTransform turn{0, -1, 1, 0, 10, 20};
    list.addRect(turn, Rect(0, 0, 8, 2), Color4B(0, 255, 0, 255));
    ASSERT_TRUE(renderer.setOutputSize(40, 30));
    ASSERT_TRUE(render());
    EXPECT_EQ(world(10.5f, 19.5f), kGreen);
    EXPECT_EQ(world(11.5f, 12.5f), kGreen);
    EXPECT_EQ(world(10.5f, 11.5f), kBlack);
    EXPECT_EQ(world(12.5f, 15.5f), kBlack);
}

struct Orientation {
    const char* name;
    bool rotated;
    bool flippedX;
    bool flippedY;
    // The colours shown at the top left, top right, bottom left and bottom right.
    std::uint32_t shown[4];
};

TEST_F(RendererTest, PicturesShowUprightFlippedOrTurnedBackAsTheirFramesSay) {
    const Orientation cases[] = {
        {"upright", false, false, false, {kRed, kGreen, kBlue, kWhite}},
        {"flipped x", false, true, false, {kGreen, kRed, kWhite, kBlue}},
        {"flipped y", false, false, true, {kBlue, kWhite, kRed, kGreen}},
        {"both", false, true, true, {kWhite, kBlue, kGreen, kRed}},
        // Stored turned a quarter clockwise: the picture's top left lies at the top right of
        // the stored pixels, so red-green over blue-white shows green-white over red-blue.
        {"rotated", true, false, false, {kGreen, kWhite, kRed, kBlue}},
        {"rotated and flipped x", true, true, false, {kWhite, kGreen, kBlue, kRed}},
    };
    const std::shared_ptr<const eng::Image> image = corners();
    for (const Orientation& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        list.addQuad(AffineTransform::translation(10, 5), Rect(0, 0, 20, 20), kOpaque, image,
                     Rect(0, 0, 2, 2), c.rotated, c.flippedX, c.flippedY, false);
        ASSERT_TRUE(render());
        EXPECT_EQ(world(15, 20), c.shown[0]);
        EXPECT_EQ(world(25, 20), c.shown[1]);
        EXPECT_EQ(world(15, 10), c.shown[2]);
        EXPECT_EQ(world(25, 10), c.shown[3]);
        EXPECT_EQ(world(9, 10), kBlack);
    }
    // Turned and mirrored by its transform, over the same box of the screen.
    const struct {
        const char* name;
        AffineTransform transform;
        std::uint32_t shown[4];
    } turns[] = {
        {"a quarter turn clockwise", {0, -1, 1, 0, 10, 25}, {kBlue, kRed, kWhite, kGreen}},
        {"a half turn", {-1, 0, 0, -1, 30, 25}, {kWhite, kBlue, kGreen, kRed}},
        {"mirrored", {-1, 0, 0, 1, 30, 5}, {kGreen, kRed, kWhite, kBlue}},
    };
    for (const auto& c : turns) {
        SCOPED_TRACE(c.name);
        list.clear();
        list.addQuad(c.transform, Rect(0, 0, 20, 20), kOpaque, image, Rect(0, 0, 2, 2), false,
                     false, false, false);
        ASSERT_TRUE(render());
        EXPECT_EQ(world(15, 20), c.shown[0]);
        EXPECT_EQ(world(25, 20), c.shown[1]);
        EXPECT_EQ(world(15, 10), c.shown[2]);
        EXPECT_EQ(world(25, 10), c.shown[3]);
    }
    // A skewed picture is drawn too (within a texel), and nothing lands far outside it.
    list.clear();
    list.addQuad({1, 0, 0.3f, 1, 5, 5}, Rect(0, 0, 20, 20), kOpaque, image, Rect(0, 0, 2, 2), false,
                 false, false, false);
    ASSERT_TRUE(render());
    EXPECT_NE(world(18, 15), kBlack);
    EXPECT_EQ(world(6, 24), kBlack);
    EXPECT_EQ(world(34, 6), kBlack);

    // A rectangle of a larger picture shows only its pixels.
    list.clear();
    const auto strip = picture(4, 1, {kRed, kGreen, kBlue, kWhite});
    list.addQuad(AffineTransform(), Rect(0, 0, 20, 10), kOpaque, strip, Rect(1, 0, 2, 1), false,
                 false, false, false);
    ASSERT_TRUE(render());
    EXPECT_EQ(world(5, 5), kGreen);
    EXPECT_EQ(world(15, 5), kBlue);
}

TEST_F(RendererTest, ColourAndOpacityTintPicturesAndTextAndBlendOverWhatLiesBelow) {
    renderer.setClearColor(Color4B(0, 0, 255, 255));
    const auto white = picture(1, 1, {kWhite});
    const auto halfWhite = picture(1, 1, {0x80FFFFFFu});
    list.addQuad(AffineTransform(), Rect(0, 0, 10, 10), Color4B(255, 128, 0, 255), white,
                 Rect(0, 0, 1, 1));
    list.addQuad(AffineTransform(), Rect(10, 0, 10, 10), Color4B(255, 0, 0, 128), white,
                 Rect(0, 0, 1, 1));
    list.addQuad(AffineTransform(), Rect(20, 0, 10, 10), Color4B(255, 0, 0, 255), halfWhite,
                 Rect(0, 0, 1, 1));
    list.addText(AffineTransform(), Rect(30, 0, 10, 10), Color4B(0, 255, 0, 255), halfWhite);
    list.addRect(AffineTransform(), Rect(0, 20, 10, 10), Color4B(255, 255, 255, 64));
    ASSERT_TRUE(render());
    EXPECT_TRUE(nearColour(world(5, 5), 0xFFFF8000u));
    EXPECT_TRUE(nearColour(world(15, 5), 0xFF80007Fu));
    EXPECT_TRUE(nearColour(world(25, 5), 0xFF80007Fu));
    EXPECT_TRUE(nearColour(world(35, 5), 0xFF00807Fu));
    EXPECT_TRUE(nearColour(world(5, 25), 0xFF4040FFu));
    EXPECT_EQ(world(15, 25), kBlue);
    // A fully transparent tint draws nothing.
    list.clear();
    list.addRect(AffineTransform(), Rect(0, 0, 40, 30), Color4B(255, 0, 0, 0));
    ASSERT_TRUE(render());
    EXPECT_EQ(world(5, 5), kBlue);
}

// A 20 x 10 stencil picture: opaque on its left half, at alpha 64 on its right half.
std::shared_ptr<const eng::Image> halfStencil() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            pixels.push_back(x < 10 ? 0xFFFFFFFFu : 0x40FFFFFFu);
        }
    }
    return picture(20, 10, pixels);
}

struct StencilCase {
    const char* name;
    bool inverted;
    float threshold;
    // Whether the content shows over the stencil's left half, its right half, and outside it.
    bool left;
    bool right;
    bool outside;
};

TEST_F(RendererTest, StencilsShowTheirContentWhereTheirAlphaPassesTheThreshold) {
    const StencilCase cases[] = {
        {"above one half", false, 0.5f, true, false, false},
        {"any alpha", false, 0.0f, true, true, false},
        {"the whole shape", false, 1.0f, true, true, false},
        {"inverted", true, 0.5f, false, true, true},
        {"inverted whole shape", true, 1.0f, false, false, true},
    };
    const auto stencil = halfStencil();
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        list.beginClip(c.inverted, c.threshold);
        list.addQuad(AffineTransform::translation(10, 10), Rect(0, 0, 20, 10), kOpaque, stencil,
                     Rect(0, 0, 20, 10));
        list.beginClipContent();
        list.addRect(AffineTransform(), Rect(0, 0, 40, 30), Color4B(255, 0, 0, 255));
        list.endClip();
        ASSERT_TRUE(render());
        EXPECT_EQ(world(15, 15), c.left ? kRed : kBlack);
        EXPECT_EQ(world(25, 15), c.right ? kRed : kBlack);
        EXPECT_EQ(world(5, 5), c.outside ? kRed : kBlack);
        EXPECT_EQ(world(35, 25), c.outside ? kRed : kBlack);
    }
}

TEST_F(RendererTest, ClipRectanglesNestInStencilsAndClippedContentBlendsAsUnclipped) {
    renderer.setClearColor(Color4B(0, 0, 255, 255));
    // A clip rectangle (a panel) holding a stencil region holding half-transparent red.
    list.beginClip(false, 1.0f);
    list.addRect(AffineTransform(), Rect(0, 0, 20, 30), kOpaque);
    list.beginClipContent();
    list.beginClip(false, 0.5f);
    list.addQuad(AffineTransform::translation(10, 10), Rect(0, 0, 20, 10), kOpaque, halfStencil(),
                 Rect(0, 0, 20, 10));
    list.beginClipContent();
    list.addRect(AffineTransform(), Rect(0, 0, 40, 30), Color4B(255, 0, 0, 128));
    list.endClip();
    list.addRect(AffineTransform(), Rect(0, 0, 40, 5), Color4B(0, 255, 0, 255));
    list.endClip();
    list.addRect(AffineTransform(), Rect(35, 25, 5, 5), Color4B(255, 255, 255, 255));
    ASSERT_TRUE(render());
    EXPECT_TRUE(nearColour(world(15, 15), 0xFF80007Fu));  // in both: blended as if drawn directly
    EXPECT_EQ(world(25, 15), kBlue);                      // right of the panel
    EXPECT_EQ(world(5, 15), kBlue);                       // in the panel, left of the stencil
    EXPECT_EQ(world(5, 2), kGreen);                       // in the panel, after the stencil
    EXPECT_EQ(world(25, 2), kBlue);
    EXPECT_EQ(world(37, 27), kWhite);  // after the regions, unclipped
}

TEST_F(RendererTest, AListWhoseClipRegionsDoNotNestIsRefusedAndLeavesTheFrameCleared) {
    const std::vector<std::vector<eng::DrawCommand::Type>> broken = {
        {eng::DrawCommand::Type::CLIP_END},
        {eng::DrawCommand::Type::CLIP_CONTENT},
        {eng::DrawCommand::Type::CLIP_BEGIN},
        {eng::DrawCommand::Type::CLIP_BEGIN, eng::DrawCommand::Type::CLIP_END},
        {eng::DrawCommand::Type::CLIP_BEGIN, eng::DrawCommand::Type::CLIP_CONTENT,
         eng::DrawCommand::Type::CLIP_CONTENT, eng::DrawCommand::Type::CLIP_END},
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        list.clear();
        list.addRect(AffineTransform(), Rect(0, 0, 40, 30), Color4B(255, 0, 0, 255));
        for (eng::DrawCommand::Type type : broken[i]) {
            if (type == eng::DrawCommand::Type::CLIP_BEGIN) {
                list.beginClip(false, 1.0f);
            } else if (type == eng::DrawCommand::Type::CLIP_CONTENT) {
                list.beginClipContent();
            } else {
                list.endClip();
            }
        }
        media_test::LogCapture log;
        EXPECT_FALSE(render());
        EXPECT_NE(log.take().find("[media] renderer: the draw list's clip regions do not nest"),
                  std::string::npos);
        EXPECT_EQ(at(5, 5), kBlack);
    }
}

TEST_F(RendererTest, PicturesAreUploadedOnceAndLetGoOnceTheyAreGone) {
    auto image = corners();
    for (int i = 0; i < 3; ++i) {
        list.addQuad(AffineTransform(), Rect(0, 0, 4, 4), kOpaque, image, Rect(0, 0, 2, 2));
    }
    ASSERT_TRUE(render());
    ASSERT_TRUE(render());
    EXPECT_EQ(renderer.getTextureCount(), 1u);
    list.clear();
    image.reset();
    ASSERT_TRUE(render());
    EXPECT_EQ(renderer.getTextureCount(), 0u);
    // One not drawn for a while is let go too.
    auto kept = corners();
    list.addQuad(AffineTransform(), Rect(0, 0, 4, 4), kOpaque, kept, Rect(0, 0, 2, 2));
    ASSERT_TRUE(render());
    list.clear();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(render());
    }
    EXPECT_EQ(renderer.getTextureCount(), 0u);
}

TEST_F(RendererTest, OutputSizesOutsideTheLimitsAreRefused) {
    for (const auto& [w, h, scale] : std::vector<std::tuple<int, int, float>>{
             {0, 10, 1.0f},
             {10, -1, 1.0f},
             {eng::Image::kMaxSide + 1, 10, 1.0f},
             {10, 10, 0.0f},
             {10, 10, std::nanf("")},
         }) {
        EXPECT_FALSE(renderer.setOutputSize(w, h, scale));
    }
    EXPECT_EQ(renderer.getWidth(), 40);
    EXPECT_EQ(renderer.getHeight(), 30);
    Renderer fresh;
    EXPECT_EQ(fresh.getPixels(), nullptr);
    EXPECT_TRUE(fresh.toImage().isEmpty());
    EXPECT_FALSE(fresh.render(list));  // no size yet
}

TEST(RendererFrameTest, TheDirectorsFrameIsCapturedAtTheWindowSize) {
    eng::Director::destroyInstance();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    auto* layer = eng::LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    layer->setPosition(10, 0);
    scene->addChild(layer);
    Renderer renderer;
    const eng::Image frame = renderer.captureFrame();
    ASSERT_EQ(frame.getWidth(), 960);
    ASSERT_EQ(frame.getHeight(), 640);
    EXPECT_EQ(frame.getPixel(10, 639), 0xFF0000FFu);
    EXPECT_EQ(frame.getPixel(109, 590), 0xFF0000FFu);
    EXPECT_EQ(frame.getPixel(110, 639), 0x000000FFu);
    EXPECT_EQ(frame.getPixel(9, 639), 0x000000FFu);
    eng::Director::destroyInstance();
}

}  // namespace
