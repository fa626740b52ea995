// The offline server under remote configuration, answered by the stand-in host: the unlock
// switch of the first start, the update suggestion, the mailbox switch, data and trimming
// limit, the time-bonus version gate, the never-show rating state and the welcome-back
// reminders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "engine/jni_embedded_jvm.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

// Joins the embedded host, which answers the remote settings, with the helpers that drive the
// server.
class ServerRemoteJvmTest : public jvm_test::EmbeddedJvmTest, public server_test::ServerRoad {
  protected:
    // Returns the reply itself if there is exactly one, otherwise a text such as "<0 replies>", so
    // that a failed comparison shows how many came.
    static std::string one(const std::vector<std::string>& replies) {
        return replies.size() == 1 ? replies[0]
                                   : "<" + std::to_string(replies.size()) + " replies>";
    }
};

TEST_F(ServerRemoteJvmTest, WithoutTheUnlockSwitchTheFirstStartOwnsCityOneAndOffersCityTwo) {
    // Must be set before the start, because the first start writes the owned cities according to
    // it.
    jvm_test::setRemote("function_unlock_all_room", "false");
    startServer();
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{1}));
    std::vector<int> statuses;
    for (const SvrCity& city : SvrShop::getCities()) {
        statuses.push_back(city.status);
    }
    // In catalogue order: 1 is owned, 0 can be bought, as the purchase below shows, and -1 is
    // neither yet.
    EXPECT_EQ(statuses, (std::vector<int>{1, 0, -1, -1}));
    // Exactly the price of city 2, so the balance after the purchase is 0.
    GameUtils::setDoubleForKeyUserDefault("user_money", 500000);
    EXPECT_EQ(SvrShop::buyCity(2).result, ShopBuyResult::SUCCESS);  // at once, not after a restart
    restartServer();
    // The switch is still off at the second start, yet the bought city stays in the list.
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{1, 2}));
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
}

TEST_F(ServerRemoteJvmTest, TheUpdateSuggestionIsSentOnlyWhenDue) {
    startServer();
    struct Case {
        const char* name;
        std::string remote;
        std::vector<std::string> replies;
    };
    // The limits lie around the clock's 1718200800: that very second is due, one second later is
    // not, and a missing date counts as due. Content given as an object is sent as text inside the
    // reply, hence the escaped quotes, and null is left out. A version that is a text reads as 0
    // but is still answered, while a document that is no object gets silence.
    const std::vector<Case> cases = {
        {"version without content",
         R"({"valid_date":0,"version":120})",
         {R"({"message_id":41,"suggest_version":120})"}},
        {"content object",
         R"({"valid_date":1718200800,"version":121,"content":{"ENGLISH":"New!"}})",
         {R"({"message_id":41,"suggest_version":121,"suggest_content":"{\"ENGLISH\":\"New!\"}"})"}},
        {"null content",
         R"({"version":122,"content":null})",
         {R"({"message_id":41,"suggest_version":122})"}},
        {"valid from tomorrow", R"({"valid_date":1718200801,"version":123})", {}},
        {"text version", R"({"version":"124"})", {R"({"message_id":41,"suggest_version":0})"}},
        {"an array", "[1]", {}},
        {"no json", "{version", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed while the server runs, so each request has to read the setting anew.
        jvm_test::setRemote("function_suggest_update_data", c.remote);
        EXPECT_EQ(ask(R"({"message_id":40})"), c.replies);
    }
}

TEST_F(ServerRemoteJvmTest, TheMailboxFollowsItsSwitchItsDataAndItsLimit) {
    // Set before the lobby request below, which fetches the mails from it.
    jvm_test::setRemote("function_mailbox_data",
                        R"([{"id":"r","type":"reward","reward":[{"type":"money","value":9}]}])");
    startServer();
    // The hourly status and the profile. The request is needed for its effect on the mail list,
    // which the claim depends on.
    EXPECT_EQ(one(ask(R"({"message_id":3,"where":"lobby"})")), "<2 replies>");
    EXPECT_EQ(SvrMailbox::_listMailbox.size(), 1u);
    // Earlier claims, put in place directly, give the next claim a file to add to.
    writeEncodedFile("mbcdata", R"(["a_1","a_2","a_3","a_4","a_5","a_6"])");
    jvm_test::setRemote("function_mailbox_checked_limit", "5");
    EXPECT_EQ(one(ask(R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"r"})")),
              R"({"message_id":45,"mailbox_id":"r","mailbox_type":"reward","bonus_money":9.0,)"
              R"("mailbox_list":[]})");
    // A claim is noted as the type and the id joined by an underscore, so mail r of type reward is
    // reward_r, behind the entries already there.
    EXPECT_EQ(encodedFile("mbcdata"), R"(["a_1","a_2","a_3","a_4","a_5","a_6","reward_r"])");
    // Offers a mail that is not yet claimed, so the empty list below can only be due to the
    // switch.
    jvm_test::setRemote("function_mailbox_data", R"([{"id":"n","type":"read"}])");
    jvm_test::setRemote("function_mailbox_enable", "false");
    EXPECT_EQ(one(ask(R"({"message_id":42})")), R"({"mailbox_list":[],"message_id":43})");
}

TEST_F(ServerRemoteJvmTest, RemoteNumbersWithLongFractionsOrZeroExponentsReadAsTheirValues) {
    // A remote bet table with a long run of fraction digits once crashed the server's creation;
    // a remote mail reward of 0e-117 once paid the money ceiling.
    jvm_test::setRemote("function_bet_data",
                        R"([{"rule":0,"cities":[{"city":1,"bet":[["min_money",["bet_levels"]],)"
                        R"([0e-117,[100,2.)" +
                            std::string(400, '0') + R"(e2]],[0.)" + std::string(400, '0') +
                            R"(1e405,[1e3]]]}]}])");
    jvm_test::setRemote(
        "function_mailbox_data",
        R"([{"id":"r","type":"reward","reward":[{"type":"money","value":0e-117}]}])");
    // Starts after both settings are in place, as the bet table is read at creation.
    startServer();
    // Rule 0, city 1. The row of column names is dropped. The first bet list has 2.00…e2, which is
    // 200; the second limit is 400 zeros and a 1 behind the point, 1e-401, times 1e405, which is
    // 10000.
    EXPECT_EQ(s_betRange[0][1], (MoneyClassTable{{0, {100, 200}}, {10000, {1000}}}));
    // Fetches the mail list first; the claim below looks for its mail there.
    ask(R"({"message_id":42})");
    const double before = SvrUserProfile::getMoney();
    // The reward is worth 0, and such a claim gets no reply.
    EXPECT_EQ(ask(R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"r"})"),
              std::vector<std::string>{});
    EXPECT_EQ(SvrUserProfile::getMoney(), before);
}

TEST_F(ServerRemoteJvmTest, TheTimeBonusNeedsItsVersionCode) {
    startServer();
    jvm_test::setRemote("function_time_bonus_version_code", "20");
    // One below the required 20, so the bonus is refused and the time is -1.0.
    s_versionCode = 19;
    EXPECT_EQ(one(ask(R"({"message_id":46})")),
              R"({"message_id":47,"result":false,"video_reward_available_at":-1.0})");
    // The required version itself is enough, and the bonus is available from the current second.
    s_versionCode = 20;
    EXPECT_EQ(one(ask(R"({"message_id":46})")),
              R"({"message_id":47,"result":true,"video_reward_available_at":1718200800.0})");
    // The version still fits, so only the switch can account for the refusal.
    jvm_test::setRemote("function_time_bonus_enable", "false");
    EXPECT_EQ(one(ask(R"({"message_id":46})")),
              R"({"message_id":47,"result":false,"video_reward_available_at":-1.0})");
}

TEST_F(ServerRemoteJvmTest, TheNeverShowStateComesFromRemoteConfigurationOnceLoaded) {
    startServer();
    jvm_test::setRemote("function_rating_state_never_show", "7");
    jvm_test::setRemote("function_rating_condition_live", R"({"condition":{"any":{}}})");
    // The first check comes before any rating, so it may open, and it names the member of the
    // condition object that was met.
    EXPECT_EQ(one(ask(R"({"message_id":36,"rating_open_at":2})")),
              R"({"message_id":37,"result":1,"rating_state":1,"rating_condition":"any"})");
    // The state 7 has no meaning of its own here; it shows that the configured number is stored,
    // not a built-in one.
    EXPECT_EQ(one(ask(R"({"message_id":38,"rating_star":1})")),
              R"({"message_id":39,"result":1,"rating_star":1,"rating_state":7})");
    // The same question as before the rating now gets result 0, because the never-show state has
    // been reached.
    EXPECT_EQ(one(ask(R"({"message_id":36,"rating_open_at":2})")),
              R"({"message_id":37,"result":0,"rating_state":1,"rating_condition":""})");
}

TEST_F(ServerRemoteJvmTest, WelcomeBackRemindersFollowTheTiersDays) {
    startServer();
    s_versionCode = 1;
    jvm_test::setRemote("function_welcomeback_enable", "true");
    // One tier starting at level 0, with reminders for day 3 and day 7.
    jvm_test::setRemote("function_welcomeback_data", R"([{"lv":0,"data":[[3,50000],[7,90000]]}])");
    // NUMBER stands where the count goes; the two halves of the test put 2 and 3 there.
    const std::string catalogue =
        R"({"verison":1,"delay":1,"notifications":[{"id":40,"content_type":"welcome_back",)"
        R"("number":NUMBER,"type":["back_1","back_2"],"delay_time":100}]})";
    std::string two = catalogue;
    two.replace(two.find("NUMBER"), 6, "2");
    jvm_test::setRemote("function_local_notification", two);
    const std::int64_t base = 1718251200 + 15 + 100;  // tomorrow's midnight, 15 s, the delay
    // Tomorrow is already day 1, so day 3 lies two days behind the base and day 7 six. For the
    // first reminder that is 1718251315 + 172800 = 1718424115 as the time and 223315 seconds as
    // the delay from now. The ids count up from the catalogue's 40.
    EXPECT_EQ(one(ask(R"({"message_id":54})")),
              R"({"message_id":55,"result":1,"notifications":[{"id":40,"name":"",)"
              R"("type":"back_1","title":"null","message":"null","image":"","delay_time":)" +
                  std::to_string(base + 2 * 86400 - 1718200800) + R"(.0,"period_time":)" +
                  std::to_string(base + 2 * 86400) +
                  R"(.0},{"id":41,"name":"","type":"back_2",)"
                  R"("title":"null","message":"null","image":"","delay_time":)" +
                  std::to_string(base + 6 * 86400 - 1718200800) + R"(.0,"period_time":)" +
                  std::to_string(base + 6 * 86400) + ".0}]}");
    std::string three = catalogue;
    three.replace(three.find("NUMBER"), 6, "3");
    jvm_test::setRemote("function_local_notification", three);
    // Three reminders cannot be filled from two types and two days. The answer is then an empty
    // list with result 1, not the two that would fit.
    EXPECT_EQ(one(ask(R"({"message_id":54})")),
              R"({"message_id":55,"result":1,"notifications":[]})");
}

}  // namespace
