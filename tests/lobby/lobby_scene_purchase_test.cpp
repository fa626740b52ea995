// Buying a city from its panel and a table from the table shop against the real offline server:
// the requests (9, 11), the replies (10, 12) and what the lobby, its panels and the shop's rows
// make of them; and the purchases the server refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_table_new.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_shop.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

class LobbyPurchaseTest : public LobbySceneTest {
  protected:
    // The player owns cities 1 and 2 (city 3 is for sale, city 4 waits for it) and has the money.
    LobbyScene* enterOwningTwoCities(double money) {
        startServer();
        SvrShop::initUserCities();
        SvrShop::applyAlreadyBuyCity(2);
        SvrShop::updateRawCityData();
        setServerMoney(money);
        openLobby();
        frame();
        closePopups();  // the first-start gift is not collected here
        runFor(2.5);
        takeRequests();
        takeEffects();
        return lobby();
    }
    LobbyShopTableBoard* openShop() {
        tap(widget("ButtonShop"));
        runFor(0.3);
        takeEffects();
        return dynamic_cast<LobbyShopTableBoard*>(popup(LOBBY_SHOP_TABLE_BOARD));
    }
    static eng::Node* badgeOf(eng::Node* button) { return button->getChildByName("ImageNotify"); }
};

TEST_F(LobbyPurchaseTest, ACityForSaleIsBoughtFromItsPanelAndSpinsOpen) {
    LobbyScene* scene = enterOwningTwoCities(3000000);
    LobbyPlace* city = LobbyPlace::getLobbyPlaceByID(3);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getState(), LobbyPlace::State::PURCHASABLE);
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(4)->getState(), LobbyPlace::State::CONDITION_NOT_MET);
    eng::Node* lock = eng::ui::Helper::seekWidgetByName(city->getLayout(), "PanelLock");
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(textOf(eng::ui::Helper::seekWidgetByName(lock, "Label")), "$2.000.000");
    // The money reaches the price: the panel's buy badge shows; the jackpot city's does not.
    EXPECT_TRUE(badgeOf(lock)->isVisible());
    EXPECT_FALSE(badgeOf(eng::ui::Helper::seekWidgetByName(
                             LobbyPlace::getLobbyPlaceByID(4)->getLayout(), "PanelLock"))
                     ->isVisible());

    tap(eng::ui::Helper::seekWidgetByName(lock, "ButtonUnlock"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_EQ(awaitRequest(REQUEST_UNLOCK_CITY, 0.0), R"({"message_id":9,"city_id":3})");
    EXPECT_NE(scene->getTablesData().find(R"("message_id":10)"), std::string::npos);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 1100000);  // the first-start gift too
    EXPECT_EQ(city->getState(), LobbyPlace::State::UNLOCKED);
    EXPECT_FALSE(lock->isVisible());
    // The gold bonus check follows every purchase (the server answers it only below 1,000).
    EXPECT_EQ(awaitRequest(REQUEST_GOLD_BONUS_POPUP, 0.1), R"({"message_id":23})");
    EXPECT_EQ(popup(GET_MONEY_TO_PLAY_POPUP), nullptr);
    // The spin stores the city as the selected place; the label counts down to the new money.
    runFor(1.2);
    EXPECT_EQ(UserData::getInstance()->getIdPlaceSelected(), 3);
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), "1.100.000");
    EXPECT_FLOAT_EQ(city->getLayout()->getChildByName("PanelCity")->getRotation3D().y, 360.0f);
}

TEST_F(LobbyPurchaseTest, ACityTheMoneyDoesNotCoverIsRefusedWithANotice) {
    enterOwningTwoCities(1500000);
    LobbyPlace* city = LobbyPlace::getLobbyPlaceByID(3);
    eng::Node* lock = eng::ui::Helper::seekWidgetByName(city->getLayout(), "PanelLock");
    EXPECT_FALSE(badgeOf(lock)->isVisible());
    tap(eng::ui::Helper::seekWidgetByName(lock, "ButtonUnlock"));
    frame();
    eng::Node* notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textIn(notice, "TextContent"), "You do not have enough money.");
    EXPECT_EQ(city->getState(), LobbyPlace::State::PURCHASABLE);
    // The other refusals show nothing.
    closePopups();
    runFor(0.2);
    tap(eng::ui::Helper::seekWidgetByName(LobbyPlace::getLobbyPlaceByID(4)->getLayout(),
                                          "ButtonUnlock"));
    frame();
    EXPECT_EQ(popup(NOTIFY_POPUP), nullptr);
}

TEST_F(LobbyPurchaseTest, ATableIsBoughtInTheShopAfterAConfirmationAndBecomesTheSelectedOne) {
    enterWithGift();  // 100,000 of money; table 2 costs 50,000
    EXPECT_TRUE(badgeOf(widget("ButtonShop"))->isVisible());
    LobbyShopTableBoard* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getRows().size(), 9u);
    LobbyTableNew* first = LobbyTableNew::getLobbyTableByID(1);
    LobbyTableNew* second = LobbyTableNew::getLobbyTableByID(2);
    // Opening the shop selects the stored table.
    EXPECT_EQ(first->getState(), LobbyTableNew::State::SELECTED);
    EXPECT_EQ(lobby()->getLobbyTableSelected(), first);
    EXPECT_EQ(second->getState(), LobbyTableNew::State::PURCHASABLE);
    EXPECT_EQ(LobbyTableNew::getLobbyTableByID(3)->getState(),
              LobbyTableNew::State::CONDITION_NOT_MET);
    EXPECT_TRUE(badgeOf(second->getLayout())->isVisible());
    EXPECT_EQ(textOf(eng::ui::Helper::seekWidgetByName(second->getLayout(), "TextBMPrice")),
              "$50.000");
    EXPECT_EQ(textOf(eng::ui::Helper::seekWidgetByName(second->getLayout(), "TextBMLucky")),
              "10.0 %");

    tap(eng::ui::Helper::seekWidgetByName(second->getLayout(), "ButtonListView"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    eng::Node* confirm = popup(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    // The question's own 600 x 360, 40 wider.
    EXPECT_EQ(questionOf(confirm), "Do you want to buy this table?||Buy|No|640x360");
    EXPECT_TRUE(takeRequests().empty());
    answer(confirm, true);
    EXPECT_EQ(awaitRequest(REQUEST_UNLOCK_TABLE, 0.1), R"({"message_id":11,"table_id":2})");
    EXPECT_NE(confirm->getParent(), nullptr);  // closing with its animation
    // Reply 12: the bought table is owned and selected, the old one only owned.
    EXPECT_EQ(second->getState(), LobbyTableNew::State::SELECTED);
    EXPECT_EQ(first->getState(), LobbyTableNew::State::OWNED);
    EXPECT_EQ(UserData::getInstance()->getIdTableSelected(), 2);
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLuckyValue(), 10.0f);
    EXPECT_EQ(LobbyTableNew::getLobbyTableByID(3)->getState(), LobbyTableNew::State::PURCHASABLE);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 50000);
    EXPECT_THAT(takeEffects(), ::testing::Contains("sound/effect/tienlen/zarn_score.mp3"));
    EXPECT_EQ(awaitRequest(REQUEST_GOLD_BONUS_POPUP, 0.1), R"({"message_id":23})");
    // No table is affordable any more: the shop badge goes out.
    EXPECT_FALSE(badgeOf(widget("ButtonShop"))->isVisible());
    EXPECT_FALSE(badgeOf(LobbyTableNew::getLobbyTableByID(3)->getLayout())->isVisible());
}

TEST_F(LobbyPurchaseTest, TheShopRefusesAnUnaffordableOrUnavailableTable) {
    enterWithGift();
    setServerMoney(20000);
    UserData::getInstance()->setMoney(20000);
    LobbyShopTableBoard* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Too little money: the request goes out at once and the server's refusal tells the player.
    tap(eng::ui::Helper::seekWidgetByName(LobbyTableNew::getLobbyTableByID(2)->getLayout(),
                                          "ButtonListView"));
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    EXPECT_EQ(awaitRequest(REQUEST_UNLOCK_TABLE, 0.0), R"({"message_id":11,"table_id":2})");
    takeRequests();
    eng::Node* notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textIn(notice, "TextContent"), "You do not have enough money.");
    pressOk(notice);
    runFor(0.2);
    // A table whose turn has not come explains itself.
    tap(eng::ui::Helper::seekWidgetByName(LobbyTableNew::getLobbyTableByID(3)->getLayout(),
                                          "ButtonListView"));
    notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(textIn(notice, "TextContent"), "Buy the table before this one first.");
    runFor(0.1);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LobbyPurchaseTest, APurchaseReplyWhileTheShopIsClosedChangesOnlyMoneyAndSound) {
    LobbyScene* scene = enterWithGift();
    ASSERT_TRUE(LobbyTableNew::getListTable().empty());
    deliver(R"({"message_id":12,"result":1,"table_id":2,"money":50000,"list_tables":[]})");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 50000);
    EXPECT_THAT(takeEffects(), ElementsAre("sound/effect/tienlen/zarn_score.mp3"));
    EXPECT_EQ(awaitRequest(REQUEST_GOLD_BONUS_POPUP, 0.0), R"({"message_id":23})");
    EXPECT_EQ(scene->getTablesData(),
              R"({"message_id":12,"result":1,"table_id":2,"money":50000,"list_tables":[]})");
    // A city bought that has no panel: money and the gold check still follow.
    deliver(
        R"({"message_id":10,"result":1,"city_id":2,"money":1000,"list_tables":[],"list_cities":[1,2]})");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 1000);
    EXPECT_EQ(awaitRequest(REQUEST_GOLD_BONUS_POPUP, 0.0), R"({"message_id":23})");
    // Refusals other than for money show nothing and keep the stored tables.
    const std::string stored = scene->getTablesData();
    for (const char* refusal : {R"({"message_id":10,"result":-2,"city_id":4})",
                                R"({"message_id":10,"result":-3,"city_id":4})",
                                R"({"message_id":12,"result":-3,"table_id":9})"}) {
        deliver(refusal);
        EXPECT_EQ(popup(NOTIFY_POPUP), nullptr) << refusal;
        EXPECT_EQ(scene->getTablesData(), stored) << refusal;
    }
}

}  // namespace
