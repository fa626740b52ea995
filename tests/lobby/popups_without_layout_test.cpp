// An incomplete asset folder: every popup and board of the program whose layout cannot be loaded
// is logged and not built, so no caller can put a dim layer that never closes over the screen.

#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/client_screens.h"
#include "client/daily_bonus_popup.h"
#include "engine/base/file_utils.h"
#include "engine/media/support/media_test_support.h"
#include "lobby/lobby_screens.h"
#include "lobby/support/lobby_fixture.h"

namespace {

using lobby_test::LobbyTest;

class PopupsWithoutLayoutTest : public LobbyTest {};

TEST_F(PopupsWithoutLayoutTest, NoPopupIsBuiltWithoutItsLayoutAndEachIsLogged) {
    installClientScreens();
    installLobbyScreens();
    // The texts and sprite sheets are loaded; the layouts are now out of reach.
    eng::FileUtils::getInstance()->setAssetRoot(root() + "/no_layouts");
    const int ids[] = {1011, 1018, 1019, 1020, 1024, 1027, 1029, 1030, 1031, 1032,
                       1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1064};
    for (int id : ids) {
        media_test::LogCapture log;
        EXPECT_EQ(BoardManager::getInstance()->createBoard(static_cast<BoardID>(id)), nullptr)
            << id;
        EXPECT_NE(log.take().find("popup " + std::to_string(id) + " not opened"), std::string::npos)
            << id;
    }
    EXPECT_EQ(DailyBonusPopup::create(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
