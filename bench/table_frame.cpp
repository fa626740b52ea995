// Frames of a real four-seat table in play: the gameplay scene on the real road (the scene tests'
// fixture: the lobby's join, the offline server, the match engine and its bots), the player's
// turns taken through the hand, over a whole match from the deal to the after-match panel. Every
// frame is timed in three steps: the update (the director's step), the draw list's build, and the
// software render at 960 x 640; the 50th and 95th percentiles of each are printed, with the
// node and command counts.
//
//   table_frame [--matches N] [--seed S] [--profile]
//
// Each frame is drawn by three renderers from the same draw list: one without the fast paths
// (every picture through SDL's renderer straight from its upload: the renderer as it was), one
// whole frame with them, and one drawing only what changed since its last frame over its last
// picture (what the desktop window does); --profile draws the whole frame with the fast paths
// only. The clock is virtual; the times are the machine's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render/renderer.h"
#include "gameplay/support/scene_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_matches = 1;
// Only the whole frame with the cache is drawn (for profiles).
bool g_profile = false;
unsigned g_seed = 20240612;

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Series {
    const char* name;
    std::vector<double> values;

    double percentile(double p) const {
        if (values.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
        return sorted[index];
    }
    void print() const {
        std::printf("  %-28s p50 %9.1f us   p95 %9.1f us   max %9.1f us\n", name, percentile(0.5),
                    percentile(0.95), percentile(1.0));
    }
};

std::size_t countNodes(const eng::Node* node) {
    std::size_t count = 1;
    for (const eng::Node* child : node->getChildren()) {
        count += countNodes(child);
    }
    for (const eng::Node* child : node->getProtectedChildren()) {
        count += countNodes(child);
    }
    return count;
}

class TableFrame : public gameplay_test::SceneTest {
  protected:
    eng::DrawList list;
    eng::Renderer oldPaths;
    eng::Renderer fastPaths;
    eng::Renderer changes;
    Series update{"update", {}};
    Series build{"draw-list build", {}};
    Series renderOld{"render (old paths)", {}};
    Series renderNew{"render (whole frame)", {}};
    Series renderChanged{"render (what changed)", {}};
    Series changedShare{"changed share of the screen", {}};
    std::size_t maxNodes = 0;
    std::size_t maxCommands = 0;

    void SetUp() override {
        SceneTest::SetUp();
        for (eng::Renderer* renderer : {&oldPaths, &fastPaths, &changes}) {
            renderer->setOutputSize(960, 640);
        }
        oldPaths.setFastPaths(false);
    }

    // One frame of 1/60 s, timed.
    void timedFrame() {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        director->drawScene(list);
        const auto t2 = Clock::now();
        if (!g_profile) {
            oldPaths.render(list);
        }
        const auto t3 = Clock::now();
        fastPaths.render(list);
        const auto t4 = Clock::now();
        double area = 0.0;
        if (!g_profile) {
            for (const eng::Renderer::PixelRect& rect : changes.renderChanges(list)) {
                area += static_cast<double>(rect.width) * rect.height;
            }
        }
        const auto t5 = Clock::now();
        update.values.push_back(microseconds(t1 - t0));
        build.values.push_back(microseconds(t2 - t1));
        renderOld.values.push_back(microseconds(t3 - t2));
        renderNew.values.push_back(microseconds(t4 - t3));
        renderChanged.values.push_back(microseconds(t5 - t4));
        changedShare.values.push_back(100.0 * area / (960.0 * 640.0));
        maxCommands = std::max(maxCommands, list.size());
        if (director->getRunningScene()) {
            maxNodes = std::max(maxNodes, countNodes(director->getRunningScene()));
        }
    }
    void runTimed(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            timedFrame();
        }
    }
    void tapCardTimed(int index) {
        tap(pointOn(cardOf(index)));
        runTimed(0.25);
    }
    void clearSelectionTimed() {
        for (int card : hand()->getSelectedCardIndex()) {
            tapCardTimed(card);
        }
    }
    void tapButtonTimed(eng::ui::Button* button) {
        tap(centreOf(button));
        timedFrame();
    }
    // The fixture's turn (the weakest card whose completed selection enables Fight, else a
    // pass) on timed frames.
    void playTurnTimed() {
        runTimed(0.3);
        clearSelectionTimed();
        for (int card : handCards()) {
            tapCardTimed(card);
            if (hand()->getButtonFighting()->isEnabled()) {
                tapButtonTimed(hand()->getButtonFighting());
                return;
            }
            clearSelectionTimed();
        }
        eng::ui::Button* pass = hand()->getButtonPass();
        if (pass && pass->isVisible() && pass->isEnabled()) {
            tapButtonTimed(pass);
        }
    }
    bool playMatchTimed(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && !hasReply(TL_RESULT); ++i) {
            if (playerOnTurn()) {
                playTurnTimed();
                for (int j = 0; j < 120 && hand()->isMainUserOnTurn() && !hasReply(TL_RESULT);
                     ++j) {
                    timedFrame();
                }
            }
            timedFrame();
        }
        return hasReply(TL_RESULT);
    }
};

TEST_F(TableFrame, AWholeMatchAtAFourSeatTable) {
    eng::seedSharedRandomEngine(g_seed);
    std::srand(g_seed);
    setMoney(200000);
    ASSERT_NE(join(3, 1, 1000, 0), nullptr);
    for (int match = 0; match < g_matches; ++match) {
        takeReplies();
        ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 15.0));
        takeRequests();
        ASSERT_TRUE(playMatchTimed(300.0)) << "match " << match << " did not end";
        runTimed(6.0);  // the result show and the after-match panel
    }
    std::printf("table_frame: %d match(es), %zu frames, up to %zu nodes and %zu draw commands\n",
                g_matches, update.values.size(), maxNodes, maxCommands);
    for (const Series* series : {&update, &build, &renderOld, &renderNew, &renderChanged}) {
        series->print();
    }
    std::printf("  %-28s p50 %9.1f %%    p95 %9.1f %%\n", changedShare.name,
                changedShare.percentile(0.5), changedShare.percentile(0.95));
    std::printf("  render (whole frame) / render (old paths): p50 %.2f, p95 %.2f\n",
                renderNew.percentile(0.5) / renderOld.percentile(0.5),
                renderNew.percentile(0.95) / renderOld.percentile(0.95));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--matches" && i + 1 < argc) {
            g_matches = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && i + 1 < argc) {
            g_seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--profile") {
            g_profile = true;
        }
    }
    if (!std::getenv("TL_TEST_SOURCE_DIR")) {
        ::setenv("TL_TEST_SOURCE_DIR", TL_SOURCE_DIR, 1);
    }
    return RUN_ALL_TESTS();
}
