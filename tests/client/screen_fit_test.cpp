// The screen-fit rule every screen shares: the three widths of frame by aspect ratio and their
// values, the fitting scale, and the panel margins of a fitted or safe-area screen.

#include "client/screen_fit.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/layout_component.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace {

TEST(ScreenFitTest, RatiosFallIntoThreeWidthsWithTheirScales) {
    struct Case {
        float ratio;
        FrameWidth width;
        float scale;
        bool narrow;
    };
    const Case cases[] = {
        {1.0f, FrameWidth::NARROW, 0.86f, true},
        {1.3333334f, FrameWidth::NARROW, 0.86f, true},
        {1.4f, FrameWidth::NARROW, 0.86f, true},  // the breakpoints belong to the narrower width
        {1.4001f, FrameWidth::MEDIUM, 0.88f, true},
        {1.6f, FrameWidth::MEDIUM, 0.88f, true},
        {1.6001f, FrameWidth::WIDE, 1.0f, false},
        {1.7777778f, FrameWidth::WIDE, 1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), FrameWidth::WIDE, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameWidthOf(c.ratio), c.width) << c.ratio;
        EXPECT_FLOAT_EQ(screenFitScale(c.ratio), c.scale) << c.ratio;
        EXPECT_EQ(isNarrowScreen(c.ratio), c.narrow) << c.ratio;
        EXPECT_EQ(byFrameWidth(c.ratio, 1, 2, 3), c.width == FrameWidth::NARROW   ? 1
                                                  : c.width == FrameWidth::MEDIUM ? 2
                                                                                  : 3)
            << c.ratio;
    }
}

TEST(ScreenFitTest, PanelsStretchByTheScaleAndWidenByTheSafeArea) {
    eng::Node* panel = eng::Node::create();
    panel->retain();
    panel->setContentSize(eng::Size(960.0f, 640.0f));
    eng::LayoutComponent* layout = eng::LayoutComponent::bindLayoutComponent(panel);
    layout->setLeftMargin(10.0f);
    layout->setRightMargin(20.0f);

    widenForSafeArea(panel);
    EXPECT_FLOAT_EQ(layout->getLeftMargin(), 10.0f + kSafeAreaInset);
    EXPECT_FLOAT_EQ(layout->getRightMargin(), 20.0f + kSafeAreaInset);

    // Each side moves by (own size - size / scale) / 2: here (960 - 1000) / 2 and (640 - 800) / 2.
    stretchForScale(panel, eng::Size(860.0f, 688.0f), 0.86f);
    EXPECT_FLOAT_EQ(layout->getLeftMargin(), 55.0f - 20.0f);
    EXPECT_FLOAT_EQ(layout->getRightMargin(), 65.0f - 20.0f);
    EXPECT_FLOAT_EQ(layout->getTopMargin(), -80.0f);
    EXPECT_FLOAT_EQ(layout->getBottomMargin(), -80.0f);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.86f);

    // A scale of 0 and a missing panel change nothing.
    stretchForScale(panel, eng::Size(860.0f, 688.0f), 0.0f);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.86f);
    stretchForScale(nullptr, eng::Size(860.0f, 688.0f), 0.86f);
    widenForSafeArea(nullptr);
    panel->release();
    eng::AutoreleasePool::drain();  // no director drains it here
}

}  // namespace
