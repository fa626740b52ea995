// The game as the application entry installs it: from the lobby reached by the start-up walk, a
// table's join opens the gameplay screen, which starts its first match.

#include <gtest/gtest.h>

#include <vector>

#include "app/support/app_fixture.h"
#include "client/board_manager.h"
#include "client/support/dialog_fixture.h"
#include "client/user_data.h"
#include "core/message_handler.h"
#include "engine/event_dispatcher.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"
#include "gameplay/gp_tien_len_scene.h"
#include "protocol/message_sender.h"

namespace {

using app_test::AppTest;

using AppGameplayTest = AppTest;

TEST_F(AppGameplayTest, AJoinFromTheLobbyOpensTheTableAndItsFirstMatchIsDealt) {
    client_test::MessageLog seen({REQUEST_TL_START_GAME, TL_DEAL_CARDS});
    AppEntry app;
    app.launch();
    director->getTextureCache()->waitForAsyncLoads();
    double waited = 0.0;
    while (SceneManager::getInstance()->getCurrentSceneID() != SceneID::LOBBY && waited < 15.0) {
        runFor(0.1);
        waited += 0.1;
    }
    ASSERT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
    runFor(1.0);
    // The player collects the first start's gift, so the money the screens know covers a table.
    eng::Node* gift = nullptr;
    for (eng::Node* child : director->getRunningScene()->getChildren()) {
        if (eng::Node* popup = child->getChildByTag(REWARD_POPUP)) {
            gift = popup->getDescendantByName("ButtonGetGold");
        }
    }
    ASSERT_NE(gift, nullptr);
    const eng::Size size = gift->getContentSize();
    const eng::Vec2 centre = gift->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, centre);
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, centre);
    runFor(3.0);
    ASSERT_GE(UserData::getInstance()->getMoney(), 1000.0);

    MessageSender::requestFlightNow(1, 1, 500, 0);
    runFor(1.0);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::TIENLEN_GAME);
    GPTienLenScene* table = runningScreen<GPTienLenScene>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getCityType(), 1);
    EXPECT_DOUBLE_EQ(table->getBetMoney(), 500.0);
    runFor(3.0);
    EXPECT_EQ(seen.ids(), (std::vector<int>{REQUEST_TL_START_GAME, TL_DEAL_CARDS}));
}

}  // namespace
