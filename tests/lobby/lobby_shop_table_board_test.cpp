// The table shop: its rows and their states, the selection that opening the shop and tapping rows
// make, the buy badges, the close button and the exit notification, the language, and the list of
// open rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "core/json_helper.h"
#include "core/notification_manager.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_table_new.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using State = LobbyTableNew::State;

// Status 1 becomes an owned row, no status one for sale, and -1 one whose condition is not met. No
// entry can ask for the selected state, which comes from the id stored in UserData. The bonus is a
// fraction, so 0.15 shows as "15.0 %".
constexpr const char* kTables = R"([
    {"table_id":1,"table_price":0,"bonus":0.05,"table_status":1},
    {"table_id":2,"table_price":50000,"bonus":0.1,"table_status":1},
    {"table_id":3,"table_price":200000,"bonus":0.15},
    {"table_id":4,"table_price":500000,"bonus":0.2,"table_status":-1}])";

// Each test starts in a lobby whose welcome gift has been dealt with, and counts the shop's exit
// notifications in exits.
class ShopBoardTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        enterWithGift();
        NotificationManager::getInstance()->registerNotificationWithData(
            this, SHOP_TABLE_BOARD_EXIT, [this](void*, int, const eng::Value&) { ++exits; });
    }
    // The callback captures this, so it is unregistered before the fixture is torn down.
    void TearDown() override {
        NotificationManager::unregisterNotification(this);
        LobbySceneTest::TearDown();
    }
    // The money is set before initValue because the rows compare it with their prices for the buy
    // badge. Sounds made while opening are drained at the end, so a test's first click count
    // starts from zero.
    LobbyShopTableBoard* open(double money, const std::string& tables = kTables) {
        UserData::getInstance()->setMoney(money);
        auto* board = BoardManager::createLobbyShopTableBoard();
        board->setLobbyScene(lobby());
        const PoolDocument list = JsonHelper::parseStringToJson(tables);
        board->initValue(list);
        board->attach(lobby(), 300);
        runFor(0.3);
        takeEffects();
        return board;
    }
    // The lookup goes through the static list of open rows and gives null once the board is
    // destroyed. part() and tapRow() use the result unchecked, so they need an open shop that has
    // this id.
    static LobbyTableNew* row(int id) { return LobbyTableNew::getLobbyTableByID(id); }
    static eng::Node* part(int id, const char* name) {
        return eng::ui::Helper::seekWidgetByName(row(id)->getLayout(), name);
    }
    void tapRow(int id) { tap(part(id, "ButtonListView")); }
    int exits = 0;
};

TEST_F(ShopBoardTest, EachEntryBecomesARowAndTheStoredTableIsSelected) {
    // The id must be stored before the shop opens, since opening makes the selection. Table 2 has
    // status 1 like table 1, yet ends up SELECTED instead of OWNED.
    UserData::getInstance()->setIdTableSelected(2);
    LobbyShopTableBoard* board = open(100000);
    ASSERT_EQ(board->getRows().size(), 4u);
    EXPECT_EQ(LobbyTableNew::getListTable().size(), 4u);
    EXPECT_THAT(
        std::vector<State>(
            {row(1)->getState(), row(2)->getState(), row(3)->getState(), row(4)->getState()}),
        ElementsAre(State::OWNED, State::SELECTED, State::PURCHASABLE, State::CONDITION_NOT_MET));
    EXPECT_EQ(lobby()->getLobbyTableSelected(), row(2));
    EXPECT_EQ(textOf(part(3, "TextBMPrice")), "$200.000");
    EXPECT_EQ(textOf(part(3, "TextBMLucky")), "15.0 %");
    EXPECT_EQ(textOf(part(3, "TextBMDescrible")), "Lucky bonus chance");
    EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(part(4, "ImageTable"))->getRenderFile().file,
              "ui/ImageLobbyScene/image_mini_table_4.png");
    EXPECT_EQ(textOf(eng::ui::Helper::seekWidgetByName(board, "TextBMTitle")), "Table shop");
    // What each state shows.
    EXPECT_TRUE(part(2, "ImageCheck")->isVisible());
    // The selected row's button is disabled, which is why tapping that row again neither sounds
    // nor changes anything.
    EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(part(2, "ButtonListView"))->isEnabled());
    EXPECT_FALSE(part(1, "ImageCheck")->isVisible());
    EXPECT_TRUE(part(1, "ImageBoxCheck")->isVisible());
    EXPECT_FALSE(part(1, "ButtonBuy")->isVisible());
    EXPECT_TRUE(part(3, "ButtonBuy")->isVisible());
    EXPECT_TRUE(dynamic_cast<eng::ui::Widget*>(part(3, "ButtonBuy"))->isEnabled());
    // A row whose condition is not met has its buy button disabled and greyed, and shows the
    // reason in its own label.
    EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(part(4, "ButtonBuy"))->isEnabled());
    EXPECT_EQ(part(4, "ButtonBuy")->getColor(), eng::Color3B(128, 128, 128));
    EXPECT_TRUE(part(4, "TextBMDescribleCannotBuy")->isVisible());
    EXPECT_FALSE(part(3, "TextBMDescribleCannotBuy")->isVisible());
}

TEST_F(ShopBoardTest, SelectingAnOwnedTableUnselectsTheOtherAndTheSelectedOneStays) {
    UserData::getInstance()->setIdTableSelected(1);
    open(100000);
    tapRow(2);
    EXPECT_EQ(row(2)->getState(), State::SELECTED);
    EXPECT_EQ(row(1)->getState(), State::OWNED);
    EXPECT_EQ(UserData::getInstance()->getIdTableSelected(), 2);
    // The lucky value is kept in percent: table 2's bonus of 0.1 becomes 10.0.
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLuckyValue(), 10.0f);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    tapRow(2);  // the selected row takes no touch
    EXPECT_EQ(row(2)->getState(), State::SELECTED);
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    tapRow(1);
    EXPECT_EQ(row(1)->getState(), State::SELECTED);
    EXPECT_EQ(row(2)->getState(), State::OWNED);
    // Counted over all four rows, so a second selected row left anywhere would fail the test, not
    // just one among the rows tapped.
    int selected = 0;
    for (int id = 1; id <= 4; ++id) {
        selected += row(id)->getState() == State::SELECTED ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
}

TEST_F(ShopBoardTest, OpeningOnAStoredTableToBuyStartsItsBuyFlowOrItsNoticeAboveTheShop) {
    // The lobby's shop over the server's tables: 2 is for sale, 3 waits for 2.
    const auto above = [this](eng::Node* popup) {
        // Above means later in the lobby's list of children. Both iterators are checked against
        // end() first, because a popup that was not found would otherwise compare as later than
        // the shop.
        const auto& children = lobby()->getChildren();
        // The lambda's parameter hides the fixture's popup(), hence the explicit this.
        const auto board =
            std::find(children.begin(), children.end(), this->popup(LOBBY_SHOP_TABLE_BOARD));
        const auto found = std::find(children.begin(), children.end(), popup);
        return board != children.end() && found != children.end() && found > board;
    };
    UserData::getInstance()->setIdTableSelected(2);
    // The lobby opens the shop itself here, so the rows come from the server's tables and not from
    // kTables.
    lobby()->openShopTable();
    runFor(0.3);
    eng::Node* confirm = popup(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(above(confirm));
    answer(confirm, false);  // the confirmation takes the tap, not the shop beneath it
    runFor(0.2);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    // Declining the purchase sends nothing to the server.
    EXPECT_TRUE(takeRequests().empty());
    closePopups();
    frame();

    UserData::getInstance()->setIdTableSelected(3);
    lobby()->openShopTable();
    runFor(0.3);
    eng::Node* notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(above(notice));
    EXPECT_EQ(textIn(notice, "TextContent"), "Buy the table before this one first.");
    pressOk(notice);
    runFor(0.2);
    EXPECT_EQ(popup(NOTIFY_POPUP), nullptr);
    // Answering the notice closes only the notice; the shop beneath stays open.
    EXPECT_NE(popup(LOBBY_SHOP_TABLE_BOARD), nullptr);
}

TEST_F(ShopBoardTest, TheBuyBadgeShowsOnATableToBuyExactlyWhenTheMoneyReachesItsPrice) {
    // Exactly table 3's price, so the comparison includes equality: 200000 shows the badge and
    // 199999 below does not. Table 4 is not for sale yet and table 1 is owned, so neither has one.
    open(200000);
    EXPECT_TRUE(part(3, "ImageNotify")->isVisible());
    EXPECT_FALSE(part(4, "ImageNotify")->isVisible());
    EXPECT_FALSE(part(1, "ImageNotify")->isVisible());
    closePopups();
    open(199999);
    EXPECT_FALSE(part(3, "ImageNotify")->isVisible());
    // A row takes its state and badge again from a table entry; an absent status is for sale.
    UserData::getInstance()->setMoney(1000000);
    const PoolDocument owned = JsonHelper::parseStringToJson(R"({"table_status":1})");
    // The money now covers table 4's 500000, so only the owned state can be what hides the badge.
    row(4)->updateDataFromUnlockCityOrTable(owned);
    EXPECT_EQ(row(4)->getState(), State::OWNED);
    EXPECT_FALSE(part(4, "ImageNotify")->isVisible());
    const PoolDocument forSale = JsonHelper::parseStringToJson(R"({"table_id":4})");
    row(4)->updateDataFromUnlockCityOrTable(forSale);
    EXPECT_EQ(row(4)->getState(), State::PURCHASABLE);
    EXPECT_TRUE(part(4, "ImageNotify")->isVisible());
    // unlock() selects only an owned row.
    row(4)->unlock();
    // The row is for sale and affordable, yet unlock() neither changes its state nor opens the
    // purchase confirmation.
    EXPECT_EQ(row(4)->getState(), State::PURCHASABLE);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
}

TEST_F(ShopBoardTest, ClosingPostsTheExitOnceAndDestroyingEmptiesTheRows) {
    LobbyShopTableBoard* board = open(100000);
    tap(eng::ui::Helper::seekWidgetByName(board, "ButtonClose"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // The state turns CLOSED at the tap, but the exit is posted only while the closing runs, so
    // the count is still 0 here.
    EXPECT_EQ(board->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_EQ(exits, 0);
    runFor(0.2);
    EXPECT_EQ(exits, 1);
    frame();  // the board goes with the frame's release pool
    // The static list of rows empties with the board, leaving no dangling row for a later lookup
    // by id.
    EXPECT_TRUE(LobbyTableNew::getListTable().empty());
    EXPECT_EQ(LobbyTableNew::getLobbyTableByID(1), nullptr);
    // The back key closes it the same way.
    open(100000);
    backKey();
    runFor(0.2);
    // The counter runs on from the first close, so 2 means one more exit for the back key.
    EXPECT_EQ(exits, 2);
}

TEST_F(ShopBoardTest, TheTitleAndDescriptionsFollowTheLanguageButNotTheCannotBuyText) {
    // Opened in English first, so the labels have to change in place when the notification
    // arrives.
    LobbyShopTableBoard* board = open(100000);
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    NotificationManager::getInstance()->postNotification(
        CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(0)}}));
    // The literal is split after \xAD because a hex escape takes every hex digit that follows, and
    // the next letter, a, is one.
    EXPECT_EQ(textOf(eng::ui::Helper::seekWidgetByName(board, "TextBMTitle")),
              "C\xE1\xBB\xAD"
              "a h\xC3\xA0ng b\xC3\xA0n");
    EXPECT_EQ(textOf(part(1, "TextBMDescrible")),
              "T\xE1\xBB\x89 l\xE1\xBB\x87 th\xC6\xB0\xE1\xBB\x9Fng may m\xE1\xBA\xAFn");
    EXPECT_EQ(textOf(part(4, "TextBMDescribleCannotBuy")), "Buy the table before this one first.");
}

TEST_F(ShopBoardTest, EntriesWithMissingMembersStillMakeRows) {
    // An empty object, members of the wrong type and a bare number each still make a row. Strings
    // are not converted: the id "2" reads as 0, and the missing status means for sale.
    LobbyShopTableBoard* board =
        open(0, R"([{}, {"table_id":"2","table_price":"x","bonus":"y"}, 7])");
    ASSERT_EQ(board->getRows().size(), 3u);
    // All three rows share id 0, so they are reached through getRows() and not looked up by id.
    for (LobbyTableNew* each : board->getRows()) {
        EXPECT_EQ(each->getId(), 0);
        EXPECT_EQ(each->getPrice(), 0);
        EXPECT_EQ(each->getState(), State::PURCHASABLE);
    }
    closePopups();
    // An object in place of the list still gives a board, with no rows.
    EXPECT_TRUE(open(0, R"({"not":"a list"})")->getRows().empty());
}

}  // namespace
