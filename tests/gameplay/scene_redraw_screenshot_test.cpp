// The gameplay scene at a four-seat table on the real road, drawn three ways over the deal and
// the first plays (cards flying, turning and fanning, the seats' timers, the hand rising): only
// where it changed since the last frame, as the desktop window draws it, and whole with and
// without the renderer's fast paths. Drawn in part it is the whole frame to the pixel; the fast
// paths draw what SDL's renderer draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/draw_list.h"
#include "engine/render/renderer.h"
#include "gameplay/support/scene_fixture.h"

namespace gameplay_test {
namespace {

class SceneRedrawScreenshotTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (eng::Renderer* renderer : {&whole_, &changes_, &old_}) {
            ASSERT_TRUE(renderer->setOutputSize(960, 640));
        }
        old_.setFastPaths(false);
    }

    static std::string hex(std::uint32_t pixel) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", pixel);
        return text;
    }

    // The pixels of `b` that differ from `a`'s, and the first of them.
    static long differences(const eng::Renderer& a, const eng::Renderer& b, std::string* first) {
        long count = 0;
        for (int y = 0; y < 640; ++y) {
            const std::uint32_t* rowA = a.getPixels() + y * (a.getPitch() / 4);
            const std::uint32_t* rowB = b.getPixels() + y * (b.getPitch() / 4);
            if (std::memcmp(rowA, rowB, 960 * 4) == 0) {
                continue;
            }
            for (int x = 0; x < 960; ++x) {
                if (rowA[x] != rowB[x] && count++ == 0 && first) {
                    *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                             hex(rowB[x]) + " for " + hex(rowA[x]);
                }
            }
        }
        return count;
    }

    // One frame drawn the three ways.
    ::testing::AssertionResult drawFrame() {
        frame();
        director->drawScene(list_);
        // SDL's renderer is slow: every third frame is drawn by it too.
        const bool byOld = frames_ % 3 == 0;
        if (!whole_.render(list_) || (byOld && !old_.render(list_))) {
            return ::testing::AssertionFailure() << "a frame was refused";
        }
        for (const eng::Renderer::PixelRect& rect : changes_.renderChanges(list_)) {
            area_ += static_cast<double>(rect.width) * rect.height;
        }
        std::string first;
        if (differences(whole_, changes_, &first) != 0) {
            return ::testing::AssertionFailure()
                   << "frame " << frames_ << " drawn in part differs from the whole frame at "
                   << first;
        }
        if (byOld && differences(whole_, old_, &first) != 0) {
            return ::testing::AssertionFailure()
                   << "frame " << frames_ << " drawn by SDL's renderer differs at " << first;
        }
        ++frames_;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult drawUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) {
            if (::testing::AssertionResult drawn = drawFrame(); !drawn) {
                return drawn;
            }
        }
        return ::testing::AssertionSuccess();
    }

    eng::DrawList list_;
    eng::Renderer whole_;
    eng::Renderer changes_;
    eng::Renderer old_;
    int frames_ = 0;
    double area_ = 0.0;
};

TEST_F(SceneRedrawScreenshotTest, TheDealAndTheFirstPlaysDrawnInPartAreTheWholeFrames) {
    setMoney(200000);
    ASSERT_NE(join(3, 1, 1000, 0), nullptr);
    ASSERT_TRUE(drawUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 10.0));
    ASSERT_TRUE(drawUntil([] { return false; }, 1.0));
    ASSERT_TRUE(drawUntil([this] { return hasReply(TL_BOT_PLAY_CARD) || playerOnTurn(); }, 10.0));
    if (playerOnTurn()) {
        playTurn();
    }
    ASSERT_TRUE(drawUntil([this] { return playerOnTurn() || hasReply(TL_RESULT); }, 20.0));
    ASSERT_TRUE(drawUntil([] { return false; }, 0.5));
    ASSERT_GT(frames_, 200);
    // Most of the table stays as it is from one frame to the next.
    EXPECT_LT(area_ / frames_, 0.25 * 960 * 640);
}

}  // namespace
}  // namespace gameplay_test
