// The lobby drawn only where it changed, as the desktop window draws it, against the same frames
// drawn whole: over a sequence of frames with the welcome gift's turning rays, the gift
// collected (the money counting up, the popup leaving), a particle burst, and the lobby alone
// with its looping glows and the hourly countdown, every frame is the same to the pixel, and
// most are drawn again over a small part of the screen only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/particle_system.h"
#include "engine/render/renderer.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;

class LobbyRedrawScreenshotTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        for (eng::Renderer* renderer : {&whole_, &changes_}) {
            ASSERT_TRUE(renderer->setOutputSize(960, 640));
        }
    }

    struct Phase {
        int frames = 0;
        int partial = 0;          // frames drawn again over less than the whole screen
        double largestShare = 0;  // of the screen drawn again in one frame
    };

    // Frames drawn both ways; false (with the first pixel that differs) when one differs.
    ::testing::AssertionResult drawFrames(const std::string& phase, int frames, Phase& seen) {
        for (int i = 0; i < frames; ++i) {
            frame();
            director->drawScene(list_);
            if (!whole_.render(list_)) {
                return ::testing::AssertionFailure() << phase << ": frame " << i << " refused";
            }
            double area = 0.0;
            for (const eng::Renderer::PixelRect& rect : changes_.renderChanges(list_)) {
                area += static_cast<double>(rect.width) * rect.height;
            }
            const double share = area / (960.0 * 640.0);
            ++seen.frames;
            seen.partial += share < 1.0 ? 1 : 0;
            seen.largestShare = std::max(seen.largestShare, share);
            if (const ::testing::AssertionResult same = samePictures(); !same) {
                return ::testing::AssertionFailure()
                       << phase << ": frame " << i << " (" << share * 100
                       << " % drawn again): " << same.message();
            }
        }
        return ::testing::AssertionSuccess();
    }

    static std::string hex(std::uint32_t pixel) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", pixel);
        return text;
    }

    ::testing::AssertionResult samePictures() const {
        const std::uint32_t* a = whole_.getPixels();
        const std::uint32_t* b = changes_.getPixels();
        if (!a || !b) {
            return ::testing::AssertionFailure() << "no picture";
        }
        for (int y = 0; y < 640; ++y) {
            const std::uint32_t* rowA = a + y * (whole_.getPitch() / 4);
            const std::uint32_t* rowB = b + y * (changes_.getPitch() / 4);
            if (std::memcmp(rowA, rowB, 960 * 4) == 0) {
                continue;
            }
            for (int x = 0; x < 960; ++x) {
                if (rowA[x] != rowB[x]) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << hex(rowB[x])
                           << " drawn in part, " << hex(rowA[x]) << " drawn whole";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    eng::DrawList list_;
    eng::Renderer whole_;
    eng::Renderer changes_;
};

TEST_F(LobbyRedrawScreenshotTest, FramesDrawnWhereTheyChangedAreTheWholeFramesToThePixel) {
    startServer();
    openLobby();
    ASSERT_NE(lobby(), nullptr);
    eng::Node* reward = nullptr;
    for (int i = 0; i < 60 && !reward; ++i) {
        frame();
        reward = popup(REWARD_POPUP);
    }
    ASSERT_NE(reward, nullptr) << "the first start shows the welcome gift";
    Phase first;  // the first picture is drawn whole
    ASSERT_TRUE(drawFrames("the first frame", 1, first));

    Phase gift;
    ASSERT_TRUE(drawFrames("the welcome gift", 90, gift));

    claim(reward);
    Phase collected;
    ASSERT_TRUE(drawFrames("the gift collected", 150, collected));
    EXPECT_GE(UserData::getInstance()->getMoney(), 100000.0);

    closePopups();
    eng::ParticleSystem* burst = eng::ParticleSystem::create("particle/test3.plist");
    ASSERT_NE(burst, nullptr);
    ASSERT_TRUE(burst->isLoaded());
    burst->setPosition(eng::Vec2(480.0f, 320.0f));
    burst->setAutoRemoveOnFinish(true);
    lobby()->addChild(burst, 100);
    Phase particles;
    ASSERT_TRUE(drawFrames("a particle burst", 120, particles));

    Phase alone;
    ASSERT_TRUE(drawFrames("the lobby alone", 150, alone));

    // Where little moves, little is drawn again: the gift's rays and glow, the lobby's glows
    // and countdown.
    EXPECT_EQ(gift.partial, gift.frames);
    EXPECT_EQ(alone.partial, alone.frames);
    EXPECT_LT(alone.largestShare, 0.05);
    EXPECT_GT(particles.partial, particles.frames / 2);
}

}  // namespace
