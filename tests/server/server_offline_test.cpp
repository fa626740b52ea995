// The offline server's front door: what it subscribes to, what it loads when it is created, the
// record it writes on the first start of an installation and keeps on later starts, the hourly
// status it reports, and the table it hands to the match engine on a join.

#include "server/server_offline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/message_handler.h"
#include "server/support/request_table.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::probe;
using server_test::ServerRoadTest;
using server_test::setMoney;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ServerOfflineTest : public ServerRoadTest {};

// Follows the subscriptions through the server's whole life: made on creation, counted once each,
// and gone after the server is destroyed.
TEST_F(ServerOfflineTest, SubscribesItsTwentyFiveRequestsAndNoneOfTheMatch) {
    // Called for its effect alone, as creating the server is what subscribes it.
    ServerOffline::getInstance();
    MessageHandler* bus = MessageHandler::getInstance();
    // Pins the length of the list, so adding or dropping a request has to be confirmed here.
    ASSERT_EQ(std::size(ServerOffline::kSubscribedRequests), 25u);
    for (MessageID id : ServerOffline::kSubscribedRequests) {
        // Exactly one matters: a second subscription would handle each request twice, and a claim
        // would then be tried twice.
        EXPECT_EQ(bus->subscriptionCount(id), 1u) << id;
    }
    // These ids belong to the match and the cheat tool. If the server subscribed to them too, it
    // would take part in messages that are not meant for it.
    for (MessageID id : {REQUEST_CHEAT_CARDS, REQUEST_TL_START_GAME, REQUEST_TL_READY_GAME,
                         REQUEST_TL_QUIT_GAME, REQUEST_TL_PLAY_CARD}) {
        EXPECT_EQ(bus->subscriptionCount(id), 0u) << id;
    }
    EXPECT_EQ(ServerOffline::getInstance(), ServerOffline::getInstance());
    ServerOffline::destroyInstance();
    director_->stepFrames(1);  // the frame's pool lets go of the last reference
    for (MessageID id : ServerOffline::kSubscribedRequests) {
        // Checked only after the frame has been stepped, since until then the pool still holds the
        // server and with it the subscriptions.
        EXPECT_EQ(bus->subscriptionCount(id), 0u) << id;
    }
    // Asked through hasInstance because getInstance would create a new server and so spoil the
    // answer.
    EXPECT_FALSE(ServerOffline::hasInstance());
    ServerOffline::destroyInstance();  // a second call does nothing
}

// Uses getInstance and not startServer, so whatever is found here was loaded by creation alone,
// before any request or start.
TEST_F(ServerOfflineTest, CreationLoadsTheServersTables) {
    ServerOffline::getInstance();
    EXPECT_EQ(SvrHourlyBonus::_hourlyNextTime.size(), 12u);
    EXPECT_EQ(SvrLevel::_levelExp.count(101), 1u);  // the curve up to the level plus 100
    // Only checked for being filled: the contents come from the configuration and may change,
    // whereas an empty table would leave joins and jackpots without limits to look up.
    EXPECT_FALSE(s_betRange.empty());
    EXPECT_FALSE(s_jackpotRequire.giveMoneyTable.empty());
    EXPECT_FALSE(s_moneyRangeName.empty());
    EXPECT_NE(probe("list_cities"), "<absent>");  // rebuilt from the asset files
    EXPECT_NE(probe("list_tables"), "<absent>");
}

// Compares the complete record and not single keys. A value written by mistake fails the test just
// as a missing one does.
TEST_F(ServerOfflineTest, TheFirstStartWritesANewRecord) {
    startServer();
    std::map<std::string, std::string> expected;
    for (const std::string& name : server_test::recordProbes()) {
        // Every known key begins as absent and the lines below replace those the first start
        // writes. A new key in recordProbes is thus expected to be absent until it is given a
        // value here.
        expected[name] = "<absent>";
    }
    // The expected catalogues are derived from the asset files, so a new price or name in those
    // files needs no change in this test.
    PoolDocument cities = JsonHelper::getDocumentFromFilename("list_cities.json");
    for (PoolValue& city : cities["list_cities"].GetArray()) {
        city["status"] = 1;  // every city unlocked by the remote switch's default
    }
    expected["list_cities"] = JsonHelper::convertDocumentToString(cities);
    // Taken over unchanged, unlike the cities: the unlock switch concerns cities only.
    expected["list_tables"] = JsonHelper::convertDocumentToString(
        JsonHelper::getDocumentFromFilename("list_tables.json"));
    // Agrees with the statuses set above, with all four cities owned. Of the tables only the first
    // is given away.
    expected["list_purchased_cities"] = R"({"list_cities":[1,2,3,4]})";
    expected["list_purchased_tables"] = R"({"list_tables":[1]})";
    expected["user_money"] = "0";
    expected["user_level"] = "1";
    expected["user_levelexp"] = "0";
    expected["list_watched_videos"] = R"({"last_update":0,"watch_count":0})";
    // The master file is an array, and a new player gets its first entry.
    expected["video_reward_data"] = JsonHelper::convertValueToString(
        JsonHelper::getDocumentFromFilename("video_reward_master_data.json")[0]);
    // The texts are compared as they are, so the form of a number counts: available_at is the
    // integer 0, while the claim time, taken from the test clock, is written with .0.
    expected["video_reward_user_data"] =
        R"({"enable":true,"available_at":0,"current_step":0,"current_round":0,)"
        R"("current_step_skipped":false,"last_reward_claimed_at":1718200800.0})";
    expected["user_rating_state_new"] = "0";
    expected["bool:first_time_in_game"] = "true";
    EXPECT_EQ(server_test::snapshotRecord(), expected);
    // The owned lists and the catalogues agree: what is owned is listed as owned.
    for (const SvrCity& city : SvrShop::getCities()) {
        EXPECT_EQ(city.status, ShopItemStatus::OWNED) << city.id;
    }
    // Only table 1 is checked, being the one table in the owned list.
    EXPECT_EQ(SvrShop::getTableByID(1).status, ShopItemStatus::OWNED);
}

TEST_F(ServerOfflineTest, ALaterStartRewritesNeitherMoneyNorPurchases) {
    startServer();
    // The price of table 2 is 50000, so 80000 pays for it and leaves a remainder of 30000 that can
    // be told from both the old balance and a new record's 0.
    setMoney(80000);
    // Asserted, because without the purchase every check after the restart would be meaningless.
    ASSERT_EQ(SvrShop::buyTable(2).result, ShopBuyResult::SUCCESS);
    SvrUserProfile::setName("An");
    // The store is kept here, which is what makes this a later start and not a first one.
    restartServer();
    EXPECT_EQ(SvrUserProfile::getMoney(), 30000);
    EXPECT_EQ(SvrShop::getAlreadyBuyTable(), (std::vector<int>{1, 2}));
    EXPECT_EQ(SvrShop::getTableByID(2).status, ShopItemStatus::OWNED);
    EXPECT_EQ(SvrUserProfile::getName(), "An");
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{1, 2, 3, 4}));
}

// On a fresh hourly ladder the status reply read the claim time (0, "claim now") before reading
// the amount started the ladder 15 minutes ahead, so the claim that followed the reply failed.
TEST_F(ServerOfflineTest, TheHourlyStatusAgreesWithTheStoredLadderAndTheNextClaim) {
    startServer();
    // The profile request brings two replies; the hourly status is the first and is the one of
    // interest here.
    const std::vector<std::string> replies = ask(R"({"message_id":3,"version_code":1})");
    ASSERT_EQ(replies.size(), 2u);
    // The time must already be the next claim, 1718200800 + 900 = 1718201700, and not 0.
    EXPECT_EQ(replies[0], R"({"message_id":33,"money":0.0,"count_down_time":1718201700.0,)"
                          R"("free_money":50000.0,"result":0})");
    // Reported and stored time have to be the same, since the claim is judged by the stored one.
    EXPECT_EQ(probe("hourly_next_time"), "1718201700");
    // Too early by the full 15 minutes: the claim is answered with result 0, no money moves and
    // the time is not pushed back.
    EXPECT_EQ(ask(R"({"message_id":32})"),
              (std::vector<std::string>{R"({"message_id":33,"money":0.0,)"
                                        R"("count_down_time":1718201700.0,"free_money":50000.0,)"
                                        R"("result":0})"}));
    // Moves the clock to exactly the promised second, so the claim has to be allowed at that
    // moment and not only after it.
    clock_.advanceSeconds(900);
    // The amount announced before is now paid, and the next time is 15 minutes further on:
    // 1718201700 + 900 = 1718202600.
    EXPECT_EQ(ask(R"({"message_id":32})"),
              (std::vector<std::string>{R"({"message_id":33,"money":50000.0,)"
                                        R"("count_down_time":1718202600.0,"free_money":50000.0,)"
                                        R"("result":1})"}));
}

// A match engine that only records the tables it was handed.
struct RecordingEngine : MatchEnginePort {
    // Hands the last joined table back to the server, which is how the server learns that a game
    // is going on.
    GameMatchBundle bundle;
    // Keeps a copy of each table, so joins can still be counted and examined after the bundle has
    // been reset.
    std::vector<GameMatchBundle> joins;
    GameMatchBundle* getBundle() override { return &bundle; }
    void joinGame(const GameMatchBundle& table) override {
        bundle = table;
        joins.push_back(table);
    }
};

class JoinTest : public ServerRoadTest {
  protected:
    void SetUp() override {
        startServer();
        // The provider keeps the address of this fixture, so it must not be called after the test
        // has ended.
        ServerOffline::setMatchEngineProvider([this] { return &engine_; });
    }
    RecordingEngine engine_;
};

// Follows one join from the request to the table that the engine receives, then tries a second
// join while the first still stands.
TEST_F(JoinTest, AJoinHandsTheTableToTheMatchEngineBeforeItAnswers) {
    setMoney(100000);
    // The fraction of the bet is cut off, not rounded: 99.9 becomes 99. Reply and table must both
    // carry the cut value.
    EXPECT_EQ(ask(R"({"message_id":7,"city_id":2,"table_id":1,"bet":99.9,"rule":2})"),
              (std::vector<std::string>{R"({"message_id":8,"city_id":2,"table_id":1,"bet":99.0,)"
                                        R"("rule":2,"bonus":1.0,"jackpot":false,"result":1})"}));
    // Has to stop the test on failure, as the next line takes the first element.
    ASSERT_EQ(engine_.joins.size(), 1u);
    const GameMatchBundle& table = engine_.joins[0];
    EXPECT_EQ(table.cityId, 2);
    EXPECT_EQ(table.bet, 99);
    EXPECT_EQ(table.humanCount, 1);
    EXPECT_EQ(table.botCount, 2);
    ASSERT_EQ(table.multiplyBonuses.size(), 3u);
    EXPECT_EQ(table.multiplyBonuses[0].ratio, 1.0f);
    // Written as the same float sum the value comes from, so it can be compared for equality. The
    // single bonus takes what the 0.05 for the higher ones leaves, about 0.95, and the double one
    // half of that 0.05, about 0.025.
    EXPECT_EQ(table.multiplyBonuses[0].chance, 1.0f - 0.05f);
    EXPECT_EQ(table.multiplyBonuses[1].ratio, 2.0f);
    EXPECT_EQ(table.multiplyBonuses[1].chance, 0.05f * 0.5f);
    EXPECT_EQ(table.multiplyBonuses[2].ratio, 3.0f);
    // This mark makes the following request count as a join during a game.
    EXPECT_EQ(table.joined, 1);
    EXPECT_EQ(table.rule, 2);
    EXPECT_FALSE(table.jackpot);
    EXPECT_EQ(table.jackpotGiveMoney, 0);
    // While the table is joined a further join gets no answer at all.
    EXPECT_TRUE(ask(R"({"message_id":7,"city_id":1,"table_id":1,"bet":10.0,"rule":0})").empty());
    // Silence alone could hide a second table handed over without an answer, so the engine's count
    // is checked as well.
    EXPECT_EQ(engine_.joins.size(), 1u);
}

// Puts pairs of values on both sides of each limit. Bets outside the limits refuse the join, while
// a rule outside its range is replaced by 0 and the join goes on.
TEST_F(JoinTest, BetsAndRulesAreCheckedAndMended) {
    struct Case {
        const char* name;
        double money;
        // Only the inner members; the id and the braces are added in the loop.
        const char* request;
        const char* reply;
    };
    // A bet may use up the whole balance, 5000 of 5000, but not one more, and 0.99 is below the
    // least bet. In the jackpot case 9999999 is one short of the required 10000000, so the reply
    // has result -1 and names the requirement, which separates it from a plain refusal.
    const Case cases[] = {
        {"bet equal to the money", 5000, R"("city_id":1,"table_id":1,"bet":5000.0,"rule":0)",
         R"({"message_id":8,"city_id":1,"table_id":1,"bet":5000.0,"rule":0,"bonus":1.0,)"
         R"("jackpot":false,"result":1})"},
        {"bet above the money", 5000, R"("city_id":1,"table_id":1,"bet":5001.0,"rule":0)",
         R"({"message_id":8,"result":0})"},
        {"bet below one", 5000, R"("city_id":1,"table_id":1,"bet":0.99,"rule":0)",
         R"({"message_id":8,"result":0})"},
        {"rule seven", 5000, R"("city_id":1,"table_id":1,"bet":10,"rule":7)",
         R"({"message_id":8,"city_id":1,"table_id":1,"bet":10.0,"rule":0,"bonus":1.0,)"
         R"("jackpot":false,"result":1})"},
        {"rule minus one", 5000, R"("city_id":1,"table_id":1,"bet":10,"rule":-1)",
         R"({"message_id":8,"city_id":1,"table_id":1,"bet":10.0,"rule":0,"bonus":1.0,)"
         R"("jackpot":false,"result":1})"},
        {"table not owned", 5000, R"("city_id":1,"table_id":2,"bet":10,"rule":0)",
         R"({"message_id":8,"result":0})"},
        {"jackpot below its requirement", 9999999, R"("city_id":4,"table_id":1,"bet":10,"rule":1)",
         R"({"message_id":8,"city_id":4,"table_id":1,"bet":10.0,"rule":1,"bonus":1.0,)"
         R"("require":10000000.0,"result":-1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the table of the case before. Without this the joins after the first success would
        // get no reply.
        engine_.bundle = GameMatchBundle{};
        setMoney(c.money);
        // The replies are joined with a line end after each, so a second, unexpected reply also
        // fails the comparison.
        EXPECT_EQ(server_test::lines(ask(std::string(R"({"message_id":7,)") + c.request + "}")),
                  std::string(c.reply) + "\n");
    }
    // Three of the seven cases join: the bet equal to the money and the two mended rules.
    EXPECT_EQ(engine_.joins.size(), 3u);
    // The balance is the one set for the last case, untouched.
    EXPECT_EQ(SvrUserProfile::getMoney(), 9999999);  // a join moves no money
}

// The counterpart to the case one short of the requirement: the limit itself is enough.
TEST_F(JoinTest, TheJackpotTableAtExactlyItsRequirementJoinsWithTheSeatsPayment) {
    setMoney(10000000);
    EXPECT_EQ(ask(R"({"message_id":7,"city_id":4,"table_id":1,"bet":20000.0,"rule":1})"),
              (std::vector<std::string>{R"({"message_id":8,"city_id":4,"table_id":1,)"
                                        R"("bet":20000.0,"rule":1,"bonus":1.0,"jackpot":true,)"
                                        R"("result":1})"}));
    ASSERT_EQ(engine_.joins.size(), 1u);
    // Computed by the server's own function with this request's money and bet, so the test checks
    // that the amount is passed on and does not repeat the formula.
    const double payment = SvrJackpot::getGiveJackpotMoney(1, 10000000, 20000);
    EXPECT_TRUE(engine_.joins[0].jackpot);
    EXPECT_EQ(engine_.joins[0].jackpotGiveMoney, payment);
    EXPECT_EQ(engine_.joins[0].botCount, 3);
    // The amount is also kept in the shared requirement record, and both places must agree.
    EXPECT_EQ(s_jackpotRequire.giveMoney, payment);
    // Without this, a payment of 0 everywhere would satisfy the equalities above.
    EXPECT_GT(payment, 0);
}

}  // namespace
