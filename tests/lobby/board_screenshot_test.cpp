// Screenshots of boards whose arrangement matters, compared with the stored pictures
// (tests/engine/render/golden/lobby_*.png; engine/render/support/golden.h says how they are
// written again on purpose): the more-games grid of two rows a line.

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"
#include "lobby/game_center_popup.h"
#include "lobby/support/lobby_fixture.h"

namespace {

using lobby_test::LobbyTest;

class BoardScreenshotTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        install<GameCenterPopup>(GAME_CENTER_POPUP);
    }
    void TearDown() override {
        GameCenterPopup::_listGameItemsData.clear();
        LobbyTest::TearDown();
    }
    eng::Image shot() {
        runFor(0.5);  // the opening animations are over
        return renderer_.captureFrame();
    }
    eng::Renderer renderer_;
};

TEST_F(BoardScreenshotTest, MoreGamesShowsTwoRowsALine) {
    // Without the host no game is installed and this app's package reads as "": the last game
    // stands for this app.
    writeData("list_games_data.json", R"({"version": 1, "games": [
        {"nn": {"VIETNAMESE": "Phỏm"}, "pi": "a.phom", "p": 1.99},
        {"nn": {"VIETNAMESE": "Mậu Binh"}, "pi": "a.maubinh", "rt": 4102444800},
        {"nn": {"VIETNAMESE": "Xì Dách"}, "pi": "a.xidach"},
        {"nn": {"VIETNAMESE": "Velmora"}, "pi": ""},
        {"nn": {"VIETNAMESE": "Cờ Tướng"}, "pi": "a.cotuong"}]})");
    GameCenterPopup* popup = BoardManager::createGameCenterPopup();
    ASSERT_NE(popup, nullptr);
    popup->attach(scene, 300);
    EXPECT_TRUE(golden::matches(shot(), "lobby_more_games"));
}

}  // namespace
