// Screenshots of the gameplay scene at a dealt four-seat table on the real road: right after the
// deal (the player's hand, the opponents' fans, the seats, the room information) and after the
// first plays are on the table. Compared with the stored pictures in tests/gameplay/golden/
// (tests/engine/render/support/golden.h says how they are written again on purpose).

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"
#include "gameplay/support/scene_fixture.h"

namespace gameplay_test {
namespace {

class SceneScreenshotTest : public SceneTest {};

TEST_F(SceneScreenshotTest, ADealtFourSeatTable) {
    setMoney(200000);
    GPTienLenScene* scene = join(3, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 10.0));
    runFor(1.0);
    eng::Renderer renderer;
    EXPECT_TRUE(
        golden::matches(renderer.captureFrame(), "scene_dealt_table", "tests/gameplay/golden"));

    // The first plays of the match on the table.
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_BOT_PLAY_CARD) || playerOnTurn(); }, 10.0));
    if (playerOnTurn()) {
        playTurn();
    }
    runUntil([this] { return playerOnTurn() || hasReply(TL_RESULT); }, 20.0);
    runFor(0.5);
    EXPECT_TRUE(
        golden::matches(renderer.captureFrame(), "scene_table_in_play", "tests/gameplay/golden"));
}

}  // namespace
}  // namespace gameplay_test
