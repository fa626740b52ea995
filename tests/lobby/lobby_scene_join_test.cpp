// The road to a table against the real offline server: a touched city asks for its ticket (5),
// the ticket (6) opens the bet board, fly-now asks to join (7) and the join reply (8) opens the
// gameplay scene with the parameter map; and the refusals on the way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/json_helper.h"
#include "engine/ui/helper.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_ticket_flight_board.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "protocol/message_sender.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;

class LobbyJoinTest : public LobbySceneTest {
  protected:
    LobbyTicketFlightBoard* board() const {
        return dynamic_cast<LobbyTicketFlightBoard*>(popup(LOBBY_TICKET_FLIGHT_BOARD));
    }
    static int member(const std::string& text, const char* name) {
        return JsonHelper::getInt(JsonHelper::parseStringToJson(text), name, -99);
    }
};

TEST_F(LobbyJoinTest, ATouchedCityFliesToItsTableAndTheGameplaySceneOpensWithTheTable) {
    enterWithGift();
    tap(widget("PanelRoom2"));
    // The ticket is asked 0.1 s after the touch ends, for the city and the stored table.
    const std::string ticket = awaitRequest(REQUEST_OPEN_TICKET, 0.5);
    EXPECT_EQ(ticket, R"({"message_id":5,"city_id":1,"table_id":1})");
    EXPECT_EQ(UserData::getInstance()->getIdPlaceSelected(), 1);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    frame();  // reply 6
    LobbyTicketFlightBoard* bets = board();
    ASSERT_NE(bets, nullptr);
    EXPECT_EQ(bets->getColor(), eng::Color4B(0, 0, 0, 0));
    EXPECT_EQ(bets->getLobbyScene(), lobby());
    EXPECT_EQ(bets->getCityType(), 1);
    // 100,000 of money: the bets of that class, the second preselected and stored.
    EXPECT_THAT(bets->getBetList(), ElementsAre(1000, 2000, 5000, 10000));
    EXPECT_DOUBLE_EQ(bets->getBet(), 2000);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 2000);
    runFor(0.3);  // the board has opened

    tap(eng::ui::Helper::seekWidgetByName(bets, "ButtonFlightNow"));
    const std::string join = awaitRequest(REQUEST_FLIGHT_NOW, 0.0);
    EXPECT_EQ(join, R"({"message_id":7,"city_id":1,"table_id":1,"bet":2000.0,"rule":0})");
    EXPECT_EQ(bets->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_EQ(takeEffects().back(), "sound/effect/zarn_take_off.mp3");
    frame();  // reply 8
    ASSERT_EQ(gameScenes.size(), 1u);
    EXPECT_EQ(gameScenes[0].city, 1);
    EXPECT_EQ(gameScenes[0].table, 1);
    EXPECT_EQ(gameScenes[0].rule, 0);
    EXPECT_DOUBLE_EQ(gameScenes[0].bet, 2000);
    EXPECT_FLOAT_EQ(gameScenes[0].bonus, 1.0f);
    EXPECT_FALSE(gameScenes[0].jackpot);
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::TIENLEN_GAME);
}

TEST_F(LobbyJoinTest, AJoinReplyReadsItsDefaultsAndNeedsAResult) {
    enterWithGift();
    // No result: nothing opens.
    deliver(R"({"message_id":8,"city_id":3})");
    EXPECT_TRUE(gameScenes.empty());
    // Members missing: city, table and rule 1, bet and bonus 1.0, no jackpot.
    deliver(R"({"message_id":8,"result":1})");
    ASSERT_EQ(gameScenes.size(), 1u);
    EXPECT_EQ(gameScenes[0].city, 1);
    EXPECT_EQ(gameScenes[0].table, 1);
    EXPECT_EQ(gameScenes[0].rule, 1);
    EXPECT_DOUBLE_EQ(gameScenes[0].bet, 1.0);
    EXPECT_FLOAT_EQ(gameScenes[0].bonus, 1.0f);
    EXPECT_FALSE(gameScenes[0].jackpot);
}

TEST_F(LobbyJoinTest, TheJackpotTableRefusesTooLittleMoneyWithAConfirmationThatExplains) {
    enterWithGift();
    tap(widget("PanelRoomJackpot"));
    EXPECT_EQ(awaitRequest(REQUEST_OPEN_TICKET, 0.5),
              R"({"message_id":5,"city_id":4,"table_id":1})");
    frame();  // reply 6 with result -1 and the requirement
    EXPECT_EQ(board(), nullptr);
    eng::Node* confirm = popup(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(questionOf(confirm),
              "You need at least $10M to sit at the jackpot table.||Learn more|OK|570x220");
    // Yes explains the jackpot table and closes the confirmation at once.
    runFor(0.3);
    answer(confirm, true);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    eng::Node* explain = popup(NOTIFY_POPUP);
    ASSERT_NE(explain, nullptr);
    // The jackpot's notice: its minimum money, its button and its size.
    EXPECT_THAT(textIn(explain, "TextContent"), HasSubstr("$10M"));
    EXPECT_THAT(noticeOf(explain), EndsWith("|Got it|700x460"));
    closePopups();
    frame();

    // A ticket refused without a requirement shows the amount of 0; No closes with the animation.
    deliver(R"({"message_id":6,"result":-1})");
    confirm = popup(YES_NO_CONFIRM_POPUP);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(questionOf(confirm),
              "You need at least $0 to sit at the jackpot table.||Learn more|OK|570x220");
    runFor(0.3);
    answer(confirm, false);
    EXPECT_NE(popup(YES_NO_CONFIRM_POPUP), nullptr);
    runFor(0.2);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    // A join refused for the jackpot's requirement asks the same.
    deliver(R"({"message_id":8,"result":-1,"require":20000000})");
    ASSERT_NE(popup(YES_NO_CONFIRM_POPUP), nullptr);
    EXPECT_EQ(questionOf(popup(YES_NO_CONFIRM_POPUP)),
              "You need at least $20M to sit at the jackpot table.||Learn more|OK|570x220");
    EXPECT_TRUE(gameScenes.empty());
}

TEST_F(LobbyJoinTest, ATicketForATableNotOwnedSaysTheTableIsLocked) {
    enterWithGift();
    MessageSender::requestOpenTicket(1, 2);  // the first start owns table 1 only
    frame();
    EXPECT_THAT(takeReplies(), ElementsAre(Pair(RESPONSE_OPEN_TICKET, HasSubstr(R"("result":0)"))));
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(popup(YES_NO_CONFIRM_POPUP), nullptr);
    ASSERT_NE(popup(NOTIFY_POPUP), nullptr);
    EXPECT_THAT(noticeOf(popup(NOTIFY_POPUP)),
                StartsWith("This table is locked. Unlock it first to play here.|OK|"));
    // A ticket reply without any result says the same.
    closePopups();
    frame();
    deliver(R"({"message_id":6})");
    EXPECT_EQ(textIn(popup(NOTIFY_POPUP), "TextContent"), text(301));
}

// Fly-now refused (reply 8, result 0; the bet board has closed): the player is told why.
TEST_F(LobbyJoinTest, ARefusedJoinOffersMoneyOrSaysWhy) {
    const struct {
        const char* name;
        double money;
        int table;
        int notice;   // the text of the notice, 0 for none
        bool rescue;  // the out-of-money offer opens
    } cases[] = {
        {"out of money", 500, 1, 0, true},
        {"bet above the money", 1500, 1, 36, false},
        {"table not owned", 100000, 2, 301, false},
    };
    enterWithGift();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        setServerMoney(row.money);
        UserData::getInstance()->setMoney(row.money);
        // What the bet board's fly-now does with a bet of 2,000.
        MessageSender::requestFlightNow(1, row.table, 2000, 0);
        UserData::getInstance()->setBet(2000);
        frame();  // reply 8, and reply 24 after it when the rescue was asked for
        frame();
        EXPECT_TRUE(gameScenes.empty());
        eng::Node* notice = popup(NOTIFY_POPUP);
        if (row.notice != 0) {
            EXPECT_EQ(textIn(notice, "TextContent"), text(row.notice));
        } else {
            EXPECT_EQ(notice, nullptr);
        }
        EXPECT_EQ(popup(GET_MONEY_TO_PLAY_POPUP) != nullptr, row.rescue);
        closePopups();
        frame();
    }
}

TEST_F(LobbyJoinTest, ANewTicketReplacesTheOpenBetBoard) {
    enterWithGift();
    deliver(
        R"({"message_id":6,"result":1,"city_id":1,"min_bet":1,"max_bet":50000,"lucky_bonus":0.05})");
    LobbyTicketFlightBoard* first = board();
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->getluckyPercent(), 0.05f);
    runFor(0.3);
    deliver(
        R"({"message_id":6,"result":1,"city_id":3,"min_bet":1,"max_bet":50000,"lucky_bonus":0.1})");
    EXPECT_EQ(first->getState(), InterfacePopupBoard::State::CLOSED);
    runFor(0.2);
    ASSERT_EQ(popups(LOBBY_TICKET_FLIGHT_BOARD).size(), 1u);
    EXPECT_EQ(board()->getCityType(), 3);
}

}  // namespace
