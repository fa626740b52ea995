// The renderer: draw lists drawn into pixels in memory, their placement, tint and blending,
// pictures' orientation, clip rectangles and stencils, uploads, and lists it refuses; its fast
// paths against SDL's renderer, the pictures it keeps, and frames drawn only where they changed.

#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

// Pixels as the renderer stores them, 0xAARRGGBB. The same constants build source pictures and are
// compared with the output.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// As a tint, opaque white leaves a picture's own colours and alpha as they are.
const Color4B kOpaque(255, 255, 255, 255);

// A picture from 0xAARRGGBB pixels, rows from the top.
std::shared_ptr<const eng::Image> picture(int width, int height,
                                          const std::vector<std::uint32_t>& argb) {
    std::vector<unsigned char> rgba;
    for (std::uint32_t p : argb) {
        // The image wants bytes in the order red, green, blue, alpha, so alpha, the top byte of
        // the word, goes last: 0xFFFF0000 becomes 255, 0, 0, 255.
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

// A renderer of 40 x 30 pixels at one pixel a unit, and the list it draws. Rendering does not
// empty the list, so a test that draws several pictures clears it in between.
struct RendererTest : ::testing::Test {
    Renderer renderer;
    DrawList list;

    void SetUp() override { ASSERT_TRUE(renderer.setOutputSize(40, 30)); }

    // The pixel at (x, y) from the picture's top left.
    std::uint32_t at(int x, int y) const {
        // The pitch is the length of a row in bytes and a pixel takes 4, so the row step is pitch
        // / 4. It must not be replaced by the width, as rows may be padded.
        const std::uint32_t* pixels = renderer.getPixels();
        return pixels[y * (renderer.getPitch() / 4) + x];
    }
    // The pixel under a world point (y up from the bottom).
    std::uint32_t world(float x, float y) const {
        // The world's y runs up and the rows run down. In a picture 30 high at scale 1, the point
        // (10.5, 19.5) is column 10, row 30 - 1 - 19 = 10.
        return at(static_cast<int>(x * renderer.getScale()),
                  renderer.getHeight() - 1 - static_cast<int>(y * renderer.getScale()));
    }
    bool render() { return renderer.render(list); }
};

::testing::AssertionResult nearColour(std::uint32_t actual, std::uint32_t expected,
                                      int tolerance = 2) {
    // Each of the four bytes is compared on its own, so 0x7F against 0x80 counts as a difference
    // of 1 in whichever channel it falls. Blending rounds, so exact equality would be too strict
    // for mixed colours.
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
    // Five units high at the bottom of 30 rows, this fills rows 25 to 29 and columns 0 to 9. The
    // pixels checked sit on both sides of its edges.
    list.addRect(AffineTransform(), Rect(0, 0, 10, 5), Color4B(255, 0, 0, 255));
    // World y from 20 to 30 is the top of the picture, rows 0 to 9.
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
    // At twice the scale the first rectangle is 20 x 10 pixels and fills rows 50 to 59.
    EXPECT_EQ(at(19, 59), kRed);
    EXPECT_EQ(at(20, 59), kBlack);
    EXPECT_EQ(at(19, 50), kRed);
    EXPECT_EQ(at(19, 49), kBlack);

    // A quarter turn clockwise about the origin maps (x, y) to (y, -x).
    list.clear();
    // The members are a, b, c, d, tx, ty, with x' = a * x + c * y + tx and y' = b * x + d * y +
    // ty. Here x' = y + 10 and y' = 20 - x, so the 8 x 2 rectangle covers x from 10 to 12 and y
    // from 12 to 20.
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
        // The 2 x 2 picture fills x from 10 to 30 and y from 5 to 25, so each of its pixels
        // becomes a block of 10 units, sampled in the middle. The last argument turns smoothing
        // off, without which neighbouring colours would mix and the exact comparisons would fail.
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
    // Each transform lands on the same box as above. For the quarter turn x' = y + 10 and y' = 25
    // - x, so the picture's top left corner (0, 20) goes to (30, 25), and red shows at the top
    // right.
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
    // The skew moves each row right by 0.3 of its height: the bottom edge runs from x = 5 to 25
    // and the top one from 11 to 31. At y = 24 the left edge is near 10.7, so (6, 24) is outside,
    // though it would lie inside the unskewed picture.
    list.addQuad({1, 0, 0.3f, 1, 5, 5}, Rect(0, 0, 20, 20), kOpaque, image, Rect(0, 0, 2, 2), false,
                 false, false, false);
    ASSERT_TRUE(render());
    EXPECT_NE(world(18, 15), kBlack);
    EXPECT_EQ(world(6, 24), kBlack);
    EXPECT_EQ(world(34, 6), kBlack);

    // A rectangle of a larger picture shows only its pixels.
    list.clear();
    const auto strip = picture(4, 1, {kRed, kGreen, kBlue, kWhite});
    // The source rectangle takes the two middle pixels, each stretched over 10 units. Red and
    // white on either side must not bleed in.
    list.addQuad(AffineTransform(), Rect(0, 0, 20, 10), kOpaque, strip, Rect(1, 0, 2, 1), false,
                 false, false, false);
    ASSERT_TRUE(render());
    EXPECT_EQ(world(5, 5), kGreen);
    EXPECT_EQ(world(15, 5), kBlue);
}

TEST_F(RendererTest, ColourAndOpacityTintPicturesAndTextAndBlendOverWhatLiesBelow) {
    // A blue background has no red or green, so each channel of the results below shows how much
    // of the source was laid over it.
    renderer.setClearColor(Color4B(0, 0, 255, 255));
    const auto white = picture(1, 1, {kWhite});
    const auto halfWhite = picture(1, 1, {0x80FFFFFFu});
    list.addQuad(AffineTransform(), Rect(0, 0, 10, 10), Color4B(255, 128, 0, 255), white,
                 Rect(0, 0, 1, 1));
    list.addQuad(AffineTransform(), Rect(10, 0, 10, 10), Color4B(255, 0, 0, 128), white,
                 Rect(0, 0, 1, 1));
    list.addQuad(AffineTransform(), Rect(20, 0, 10, 10), Color4B(255, 0, 0, 255), halfWhite,
                 Rect(0, 0, 1, 1));
    // Text takes its shape from the picture's alpha and its colour from the tint, and draws the
    // whole picture, as no source rectangle is given.
    list.addText(AffineTransform(), Rect(30, 0, 10, 10), Color4B(0, 255, 0, 255), halfWhite);
    list.addRect(AffineTransform(), Rect(0, 20, 10, 10), Color4B(255, 255, 255, 64));
    ASSERT_TRUE(render());
    // The tint multiplies the picture: white by (255, 128, 0) gives 0xFF8000. At alpha 128 red
    // keeps 128 and the blue below 127, which gives 0x80007F, and it makes no difference whether
    // the 128 comes from the tint or from the picture. White at alpha 64 adds 64 of red and green,
    // while blue stays at 255.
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
            // Alpha 0x40 is 64 / 255, about 0.25, which lies between the thresholds of 0 and 0.5
            // that the cases use.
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
    // At 0.5 only the opaque half passes, and at 0 both halves do. A threshold of 1 does not ask
    // for full alpha: it takes the whole drawn shape, so the faint half passes too. Inverting
    // swaps the result, and everything outside the shape then shows.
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
        // The order is fixed: what is added between beginClip and beginClipContent is the stencil
        // and is not shown, and what follows up to endClip is shown through it.
        list.beginClip(c.inverted, c.threshold);
        list.addQuad(AffineTransform::translation(10, 10), Rect(0, 0, 20, 10), kOpaque, stencil,
                     Rect(0, 0, 20, 10));
        list.beginClipContent();
        // The content covers the whole output, so any pixel left black was held back by the
        // stencil.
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
    // The panel allows x from 0 to 20. The inner stencil is opaque for x from 10 to 20 and y from
    // 10 to 20, so the half-transparent red may show only there.
    list.addRect(AffineTransform(), Rect(0, 0, 20, 30), kOpaque);
    list.beginClipContent();
    list.beginClip(false, 0.5f);
    list.addQuad(AffineTransform::translation(10, 10), Rect(0, 0, 20, 10), kOpaque, halfStencil(),
                 Rect(0, 0, 20, 10));
    list.beginClipContent();
    list.addRect(AffineTransform(), Rect(0, 0, 40, 30), Color4B(255, 0, 0, 128));
    list.endClip();
    // The inner region has ended but the panel has not, so this strip across the full width is cut
    // at x = 20.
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
    // An end or a content mark without a beginning, a region never ended, one ended without
    // content, and one with two content marks.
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
        // This rectangle comes before the broken part. If the renderer drew until it met the
        // fault, red would be left, so the black pixel below shows that nothing of the list is
        // drawn.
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
    // Three commands share one picture and the list is drawn twice, yet a single texture is
    // expected: uploads go by picture, not by command or frame.
    for (int i = 0; i < 3; ++i) {
        list.addQuad(AffineTransform(), Rect(0, 0, 4, 4), kOpaque, image, Rect(0, 0, 2, 2));
    }
    ASSERT_TRUE(render());
    ASSERT_TRUE(render());
    EXPECT_EQ(renderer.getTextureCount(), 1u);
    list.clear();
    // The list's commands hold the picture too, so the list has to be cleared as well before the
    // picture is really gone.
    image.reset();
    ASSERT_TRUE(render());
    EXPECT_EQ(renderer.getTextureCount(), 0u);
    // One not drawn for a while is let go too.
    auto kept = corners();
    list.addQuad(AffineTransform(), Rect(0, 0, 4, 4), kOpaque, kept, Rect(0, 0, 2, 2));
    ASSERT_TRUE(render());
    list.clear();
    // Here the picture itself stays alive in `kept`, so its texture can only go because it has not
    // been drawn for many frames.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(render());
    }
    EXPECT_EQ(renderer.getTextureCount(), 0u);
}

TEST_F(RendererTest, OutputSizesOutsideTheLimitsAreRefused) {
    // A NaN compares false with everything, so a test for a scale of zero or less would let it
    // through. It needs a check of its own or one written the other way round.
    for (const auto& [w, h, scale] : std::vector<std::tuple<int, int, float>>{
             {0, 10, 1.0f},
             {10, -1, 1.0f},
             {eng::Image::kMaxSide + 1, 10, 1.0f},
             {10, 10, 0.0f},
             {10, 10, std::nanf("")},
         }) {
        EXPECT_FALSE(renderer.setOutputSize(w, h, scale));
    }
    // A refused call leaves the size set before it in force.
    EXPECT_EQ(renderer.getWidth(), 40);
    EXPECT_EQ(renderer.getHeight(), 30);
    // Until a size is accepted there are no pixels: the pointer is null, the image is empty and
    // render() answers false.
    Renderer fresh;
    EXPECT_EQ(fresh.getPixels(), nullptr);
    EXPECT_TRUE(fresh.toImage().isEmpty());
    EXPECT_FALSE(fresh.render(list));  // no size yet
}

// ----- The fast paths, the kept pictures, the changes only -----

// A 24 x 18 picture whose every pixel differs, with transparent, half-transparent and opaque
// parts (so turns and blends show every rounding).
std::shared_ptr<const eng::Image> pattern() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 24; ++x) {
            const std::uint32_t alpha = x < 3 ? 0u : (x + y) % 5 == 0 ? 96u : 255u;
            // The largest red is 23 * 10 = 230 and the largest green 17 * 14 = 238, so neither
            // spills into the next channel. Blue could reach 23 * 17 = 391 and is therefore
            // wrapped.
            pixels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 10) << 16 |
                             static_cast<std::uint32_t>(y * 14) << 8 |
                             static_cast<std::uint32_t>((x * y) % 256));
        }
    }
    return picture(24, 18, pixels);
}

// A turn by `degrees` counter-clockwise (as nodes turn in the world) with a scale, placed at
// (x, y).
AffineTransform turnedAt(float degrees, float scale, float x, float y) {
    const float r = degrees * 3.14159265f / 180.0f;
    // For 90 degrees and a scale of 1 the point (1, 0) goes to (0, 1), which is up in the world.
    return {
        scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), scale * std::cos(r), x, y};
}

// Compares exact bytes, with no tolerance. It goes row by row because the bytes past the width are
// padding and the two pitches may differ. Both renderers must have the same size, as only the
// first one's is used.
bool samePixels(const Renderer& a, const Renderer& b) {
    for (int y = 0; y < a.getHeight(); ++y) {
        if (std::memcmp(a.getPixels() + y * (a.getPitch() / 4),
                        b.getPixels() + y * (b.getPitch() / 4),
                        static_cast<std::size_t>(a.getWidth()) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct DrawnCase {
    const char* name;
    // Adds the case's commands to a fresh list, moved by `shift`. The functions hold the test's
    // picture by reference and must not outlive it.
    std::function<void(DrawList&, float shift)> add;
};

TEST(RendererFastPathTest, PicturesAreDrawnAsSdlsRendererDrawsThemFrameAfterFrame) {
    const auto image = pattern();
    const Color4B tint(200, 120, 255, 180);
    const std::vector<DrawnCase> cases = {
        {"plain at a fraction of a pixel",
         [&](DrawList& l, float s) {
             l.addQuad(AffineTransform::translation(10.4f + s, 7.7f), Rect(0, 0, 24, 18), kOpaque,
                       image, Rect(0, 0, 24, 18));
         }},
        {"scaled up, down and past the edge, tinted",
         [&](DrawList& l, float s) {
             // A part of the picture is enlarged here to about twice its size, the next quad is
             // shrunk to about half, and the last begins at x = -7.5, so its left part has to be
             // cut off at the edge.
             l.addQuad(AffineTransform::translation(3.3f + s, 2.2f), Rect(0, 0, 41.5f, 33.25f),
                       kOpaque, image, Rect(2, 1, 20, 15));
             l.addQuad(AffineTransform::translation(60 + s, 40), Rect(0, 0, 13.6f, 9.1f), tint,
                       image, Rect(0, 0, 24, 18));
             l.addQuad(AffineTransform::translation(-7.5f + s, 60), Rect(0, 0, 30, 20), tint, image,
                       Rect(0, 0, 24, 18));
         }},
        {"turned by any angle, faded",
         [&](DrawList& l, float s) {
             for (int i = 0; i < 5; ++i) {
                 // The angles run 7.5, 48.8, 90.1, 131.4 and 172.7 degrees with scales from 1 to
                 // 2.2. The third is close to a quarter turn without being one, so it must not be
                 // drawn as if it were.
                 l.addQuad(turnedAt(7.5f + 41.3f * i, 1.0f + 0.3f * i, 15.0f + 21.5f * i + s,
                                    20.0f + 9.7f * i),
                           Rect(0, 0, 24, 18), i % 2 ? tint : kOpaque, image, Rect(0, 0, 24, 18));
             }
         }},
        {"turned by quarters and mirrored",
         [&](DrawList& l, float s) {
             // These matrices have exact zeros, unlike those worked out from an angle, so the
             // sides stay parallel to the pixel grid. The last one mirrors x by its transform and
             // y by its flag, which together make a half turn.
             l.addQuad({0, -1, 1, 0, 10 + s, 70}, Rect(0, 0, 24, 18), kOpaque, image,
                       Rect(0, 0, 24, 18));
             l.addQuad({-1.5f, 0, 0, -1.5f, 80 + s, 80}, Rect(0, 0, 24, 18), tint, image,
                       Rect(0, 0, 24, 18));
             l.addQuad({-1, 0, 0, 1, 110 + s, 10}, Rect(0, 0, 24, 18), kOpaque, image,
                       Rect(0, 0, 24, 18), false, false, true);
         }},
        {"stored turned, shown upright and turned",
         [&](DrawList& l, float s) {
             // A picture stored turned has its sides swapped: the 24 x 18 source is shown in an 18
             // x 24 box.
             l.addQuad(AffineTransform::translation(5 + s, 5), Rect(0, 0, 18, 24), kOpaque, image,
                       Rect(0, 0, 24, 18), true);
             l.addQuad(turnedAt(-23.0f, 1.25f, 70 + s, 30), Rect(0, 0, 18, 24), tint, image,
                       Rect(0, 0, 24, 18), true, true, false);
         }},
        {"nearest pixels, scaled and turned",
         [&](DrawList& l, float s) {
             l.addQuad(AffineTransform::translation(4 + s, 4), Rect(0, 0, 37, 29), kOpaque, image,
                       Rect(0, 0, 24, 18), false, false, false, false);
             l.addQuad(turnedAt(31.0f, 1.4f, 70 + s, 20), Rect(0, 0, 24, 18), tint, image,
                       Rect(0, 0, 24, 18), false, false, false, false);
         }},
        {"text and blended rectangles",
         [&](DrawList& l, float s) {
             l.addRect(AffineTransform(), Rect(0, 0, 120, 90), Color4B(20, 60, 90, 255));
             l.addText(AffineTransform::translation(12.5f + s, 50), Rect(0, 0, 30, 11),
                       Color4B(255, 230, 0, 200), image);
             // Half a unit high, the rectangle is thinner than a pixel at scale 1 and lies between
             // pixel edges, where the two ways of drawing must agree on which row it gets, if any.
             l.addRect(AffineTransform::translation(30.7f + s, 10.2f), Rect(0, 0, 40.4f, 0.5f),
                       Color4B(255, 255, 255, 140));
             l.addRect(AffineTransform::translation(50 + s, 20), Rect(0, 0, 33.3f, 44.4f),
                       Color4B(90, 200, 30, 77));
         }},
        {"a stencil region with turned content",
         [&](DrawList& l, float s) {
             // The stencil moves sideways and the content upwards, so a mask kept from the last
             // frame does not fit the next one. The picture's parts at alpha 96, about 0.38, fail
             // the threshold and leave holes in the stencil.
             l.beginClip(false, 0.5f);
             l.addQuad(turnedAt(12.0f, 2.0f, 30 + s, 20), Rect(0, 0, 24, 18), kOpaque, image,
                       Rect(0, 0, 24, 18));
             l.beginClipContent();
             l.addQuad(turnedAt(-50.0f, 2.5f, 40, 10 + s), Rect(0, 0, 24, 18), tint, image,
                       Rect(0, 0, 24, 18));
             l.endClip();
         }},
    };
    for (const float scale : {1.0f, 1.5f}) {
        for (const DrawnCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            // Both renderers live through all the shifts while each frame gets a new list, so the
            // later frames also test what was kept from the earlier ones.
            Renderer fast;
            Renderer sdl;
            // This one has the fast paths off and draws through SDL, which makes it the reference.
            sdl.setFastPaths(false);
            for (Renderer* r : {&fast, &sdl}) {
                ASSERT_TRUE(r->setOutputSize(static_cast<int>(120 * scale),
                                             static_cast<int>(90 * scale), scale));
                r->setClearColor(Color4B(40, 40, 40, 255));
            }
            // The first frame, the same again (from what was kept), moved by whole pixels and
            // by a fraction.
            for (const float shift : {0.0f, 0.0f, 3.0f, 5.35f}) {
                DrawList list;
                c.add(list, shift);
                ASSERT_TRUE(fast.render(list));
                ASSERT_TRUE(sdl.render(list));
                EXPECT_TRUE(samePixels(fast, sdl)) << "moved by " << shift;
            }
        }
    }
}

TEST(RendererFastPathTest, TurnedPicturesAreKeptWhileShownAndNotWhenTurnedAnewEachFrame) {
    Renderer renderer;
    ASSERT_TRUE(renderer.setOutputSize(120, 90));
    auto image = pattern();
    // The same angle and scale at a given x, so what changes between frames is the place alone.
    const auto still = [&](DrawList& list, float x) {
        list.addQuad(turnedAt(20.0f, 1.0f, x, 30), Rect(0, 0, 24, 18), kOpaque, image,
                     Rect(0, 0, 24, 18));
    };
    DrawList list;
    still(list, 40);
    ASSERT_TRUE(renderer.render(list));
    EXPECT_EQ(renderer.getPreparedCount(), 0u) << "its first frame is turned for that frame";
    ASSERT_TRUE(renderer.render(list));
    EXPECT_EQ(renderer.getPreparedCount(), 1u) << "shown again: kept";
    // Moving, it stays the one kept picture; turned anew each frame beside it, nothing more is
    // kept.
    for (int i = 0; i < 40; ++i) {
        list.clear();
        // A kept picture is found by its turn and not by its place: steps of 0.75 pixel do not
        // make a second one.
        still(list, 40.0f + static_cast<float>(i) * 0.75f);
        // Nine degrees a frame reach 351 at the fortieth, so no angle comes twice and none of
        // these turns is worth keeping.
        list.addQuad(turnedAt(static_cast<float>(i) * 9.0f, 1.0f, 80, 45), Rect(0, 0, 24, 18),
                     kOpaque, image, Rect(0, 0, 24, 18));
        ASSERT_TRUE(renderer.render(list));
        EXPECT_EQ(renderer.getPreparedCount(), 1u) << "frame " << i;
    }
    // Gone from the list for a while, it is let go; its picture gone, at once.
    list.clear();
    for (int i = 0; i < 130; ++i) {
        ASSERT_TRUE(renderer.render(list));
    }
    // The picture is still alive here, so this is the letting go by age. Further down the picture
    // itself is dropped, and a single frame is enough.
    EXPECT_EQ(renderer.getPreparedCount(), 0u);
    still(list, 40);
    ASSERT_TRUE(renderer.render(list));
    ASSERT_TRUE(renderer.render(list));
    ASSERT_EQ(renderer.getPreparedCount(), 1u);
    list.clear();
    image.reset();
    ASSERT_TRUE(renderer.render(list));
    EXPECT_EQ(renderer.getPreparedCount(), 0u);
    EXPECT_EQ(renderer.getTextureCount(), 0u);
}

struct ChangeCase {
    const char* name;
    std::function<void(DrawList&)> change;  // the list drawn next, from the first one
    // Where what is drawn again must lie (empty: nothing is drawn again; the whole picture:
    // all of it is).
    Renderer::PixelRect within;
    // A pixel it must not reach (-1: none).
    int outsideX;
    // A point of the world, y up, unlike `within`, whose rows count from the top of the picture.
    int outsideY;
};

TEST(RendererChangesTest, OnlyWhereTheListDiffersIsDrawnAgainAndThePictureIsTheWholeFrame) {
    const auto image = pattern();
    // A backdrop, a picture on the left, a turned one on the right, a stencil region between.
    const auto first = [&](DrawList& l, float leftX, Color4B rightTint, float threshold) {
        // Called with 10, opaque white and 0.5 this gives the frame drawn first. Each case changes
        // one of the three values or adds a command, so what is drawn again can be traced to that.
        l.addRect(AffineTransform(), Rect(0, 0, 160, 90), Color4B(0, 0, 255, 255));
        l.addQuad(AffineTransform::translation(leftX, 40), Rect(0, 0, 24, 18), kOpaque, image,
                  Rect(0, 0, 24, 18));
        l.addQuad(turnedAt(30.0f, 1.0f, 130, 40), Rect(0, 0, 24, 18), rightTint, image,
                  Rect(0, 0, 24, 18));
        l.beginClip(false, threshold);
        l.addRect(AffineTransform::translation(60, 30), Rect(0, 0, 30, 30), kOpaque);
        l.beginClipContent();
        l.addQuad(turnedAt(-15.0f, 2.0f, 55, 25), Rect(0, 0, 24, 18), kOpaque, image,
                  Rect(0, 0, 24, 18));
        l.endClip();
    };
    const Renderer::PixelRect none{0, 0, 0, 0};
    const Renderer::PixelRect whole{0, 0, 160, 90};
    // A moved picture needs both its old place and its new one drawn again. Moving the left one
    // from 10 to 13.5 touches x from 10 to 37.5 and world y from 40 to 58, which is rows 32 to 50,
    // inside the box of columns 0 to 45 and rows 25 to 55. The added picture covers columns 70 to
    // 94 and rows 67 to 85. A threshold can alter a whole region, so that case allows any area.
    const std::vector<ChangeCase> cases = {
        {"nothing changed", [&](DrawList& l) { first(l, 10, kOpaque, 0.5f); }, none, -1, -1},
        {"the left picture moved",
         [&](DrawList& l) { first(l, 13.5f, kOpaque, 0.5f); },
         {0, 25, 45, 30},
         130,
         40},
        {"the right picture's tint changed",
         [&](DrawList& l) { first(l, 10, Color4B(255, 0, 0, 128), 0.5f); },
         {110, 15, 50, 45},
         20,
         45},
        {"a picture added on top",
         [&](DrawList& l) {
             first(l, 10, kOpaque, 0.5f);
             l.addQuad(AffineTransform::translation(70, 5), Rect(0, 0, 24, 18), kOpaque, image,
                       Rect(0, 0, 24, 18));
         },
         {60, 60, 40, 30},
         20,
         45},
        {"the stencil region's threshold changed",
         [&](DrawList& l) { first(l, 10, kOpaque, 0.1f); }, whole, -1, -1},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer changes;
        Renderer fresh;
        for (Renderer* r : {&changes, &fresh}) {
            ASSERT_TRUE(r->setOutputSize(160, 90));
        }
        DrawList before;
        first(before, 10, kOpaque, 0.5f);
        // With no earlier frame to build on, the whole output comes back as one rectangle.
        ASSERT_EQ(changes.renderChanges(before).size(), 1u) << "the first picture is drawn whole";
        DrawList after;
        c.change(after);
        const std::vector<Renderer::PixelRect> drawn = changes.renderChanges(after);
        ASSERT_TRUE(fresh.render(after));
        // However little was drawn again, the result must equal a full frame made from nothing.
        // Too small an area would show here, and too large a one in the bounds below.
        EXPECT_TRUE(samePixels(changes, fresh));
        if (c.within == none) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_FALSE(drawn.empty());
        for (const Renderer::PixelRect& r : drawn) {
            EXPECT_GE(r.x, c.within.x);
            EXPECT_GE(r.y, c.within.y);
            EXPECT_LE(r.x + r.width, c.within.x + c.within.width);
            EXPECT_LE(r.y + r.height, c.within.y + c.within.height);
            // The pixel given (in the world, y up) is left as it was.
            if (c.outsideX >= 0) {
                // World y 40 in a picture 90 high is row 90 - 1 - 40 = 49.
                const int y = 90 - 1 - c.outsideY;
                EXPECT_FALSE(c.outsideX >= r.x && c.outsideX < r.x + r.width && y >= r.y &&
                             y < r.y + r.height);
            }
        }
    }
    // A new clear colour or size has no last picture to draw over.
    Renderer changes;
    ASSERT_TRUE(changes.setOutputSize(160, 90));
    DrawList list;
    first(list, 10, kOpaque, 0.5f);
    changes.renderChanges(list);
    changes.setClearColor(Color4B(9, 9, 9, 255));
    // The list is the same as before, so only the new clear colour can be the reason for drawing
    // everything.
    EXPECT_EQ(changes.renderChanges(list), std::vector<Renderer::PixelRect>{whole});
    ASSERT_TRUE(changes.setOutputSize(80, 45));
    EXPECT_EQ(changes.renderChanges(list),
              (std::vector<Renderer::PixelRect>{Renderer::PixelRect{0, 0, 80, 45}}));
}

// A part of the screen that stays still while another animates (the lobby's glowing button) is
// not drawn again: what was made for it (a turned picture, a clip region's mask and layer) is let
// go after a while, and made again alike when the part is drawn again.
TEST(RendererChangesTest, WhatAStillPartWasMadeWithIsLetGoAndMadeAgainAlike) {
    const auto image = pattern();
    const auto scene = [&](DrawList& l, int frame, bool cover) {
        l.addRect(AffineTransform(), Rect(0, 0, 160, 90), Color4B(0, 0, 255, 255));
        l.addQuad(turnedAt(25.0f, 1.5f, 30, 40), Rect(0, 0, 24, 18), kOpaque, image,
                  Rect(0, 0, 24, 18));
        l.beginClip(false, 0.5f);
        l.addRect(AffineTransform::translation(70, 30), Rect(0, 0, 30, 30), kOpaque);
        l.beginClipContent();
        l.addQuad(turnedAt(-15.0f, 2.0f, 65, 25), Rect(0, 0, 24, 18), kOpaque, image,
                  Rect(0, 0, 24, 18));
        l.endClip();
        // The animated corner.
        l.addRect(AffineTransform::translation(140, 5), Rect(0, 0, 10, 10),
                  Color4B(static_cast<std::uint8_t>(frame * 7), 200, 0, 255));
        if (cover) {
            // Over the turned picture and the clip region: both are drawn again.
            l.addRect(AffineTransform::translation(20, 20), Rect(0, 0, 90, 50),
                      Color4B(255, 255, 255, 60));
        }
    };
    Renderer window;
    ASSERT_TRUE(window.setOutputSize(160, 90));
    // A turned picture is kept from its second showing on, so two full frames are needed before
    // the count below can be met.
    for (int frame = 0; frame < 2; ++frame) {
        DrawList list;
        scene(list, frame, false);
        ASSERT_TRUE(window.render(list));
    }
    // Each turned picture kept while shown (with its copy scaled to the drawn size).
    ASSERT_EQ(window.getPreparedCount(), 4u);
    // The corner's red is frame * 7 cut to a byte. It wraps at frame 37, where 259 becomes 3, but
    // neighbouring frames still differ, so the corner changes every time and nothing else does.
    for (int frame = 2; frame < 140; ++frame) {
        DrawList list;
        scene(list, frame, false);
        const std::vector<Renderer::PixelRect>& drawn = window.renderChanges(list);
        // The corner is 10 units wide, so a single rectangle under 20 wide leaves the still parts
        // out. They go undrawn for 138 frames, although they are in every list.
        ASSERT_EQ(drawn.size(), 1u) << "frame " << frame;
        ASSERT_LT(drawn.front().width, 20) << "only the corner is drawn again";
    }
    EXPECT_EQ(window.getPreparedCount(), 0u) << "not drawn for a while: let go";
    // The cover spans x from 20 to 110 and y from 20 to 70, over both still parts. Being
    // see-through, it needs them drawn again below it, and nothing kept is left to draw them from.
    DrawList covered;
    scene(covered, 140, true);
    window.renderChanges(covered);
    // A renderer that never kept or dropped anything serves as the reference.
    Renderer fresh;
    ASSERT_TRUE(fresh.setOutputSize(160, 90));
    ASSERT_TRUE(fresh.render(covered));
    EXPECT_TRUE(samePixels(window, fresh));
}

TEST(RendererFrameTest, TheDirectorsFrameIsCapturedAtTheWindowSize) {
    // Starts from a new director, so no scene or setting left by an earlier test gets into the
    // capture.
    eng::Director::destroyInstance();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    auto* layer = eng::LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    layer->setPosition(10, 0);
    scene->addChild(layer);
    Renderer renderer;
    // No output size was set: the capture takes the window's size from the director, and it draws
    // the running scene without a frame being stepped.
    const eng::Image frame = renderer.captureFrame();
    ASSERT_EQ(frame.getWidth(), 960);
    ASSERT_EQ(frame.getHeight(), 640);
    // getPixel() gives 0xRRGGBBAA, so this is opaque red, although the same number means blue
    // among the constants above. The layer covers x from 10 to 110 and the lowest 50 of the 640
    // rows, 590 to 639.
    EXPECT_EQ(frame.getPixel(10, 639), 0xFF0000FFu);
    EXPECT_EQ(frame.getPixel(109, 590), 0xFF0000FFu);
    EXPECT_EQ(frame.getPixel(110, 639), 0x000000FFu);
    EXPECT_EQ(frame.getPixel(9, 639), 0x000000FFu);
    eng::Director::destroyInstance();
}

}  // namespace
