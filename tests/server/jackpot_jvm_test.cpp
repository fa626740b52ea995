// The jackpot switches and data from remote configuration, answered by the stand-in host.

#include <gtest/gtest.h>

#include "engine/jni_embedded_jvm.h"
#include "server/svr_jackpot.h"
#include "support/server_fixture.h"

namespace {

// Checks how initJackpot merges remote configuration into the shared s_jackpotRequire, using an
// embedded JVM as the host. The remote values have to be set before initJackpot, since that call
// is what reads them. The fixture joins the JVM side with the server state, and the tests then
// look at the resulting fields, the calls the host recorded and a contribution lookup.
class JackpotJvmTest : public jvm_test::EmbeddedJvmTest, public server_test::ServerState {};

TEST_F(JackpotJvmTest, RemoteValuesReplaceTheStartValuesAndTheFile) {
    jvm_test::setRemote("function_jackpot_enable", "false");
    jvm_test::setRemote("function_jackpot_require_money_minimum", "25000000");
    jvm_test::setRemote("function_jackpot_consecutive", "3");
    jvm_test::setRemote("function_jackpot_require_data",
                        R"([{"rule":1,"cities":[{"city":4,"bet":[0,[0,[42]]]}]}])");
    SvrJackpot::initJackpot();
    EXPECT_FALSE(s_jackpotRequire.enable);
    EXPECT_EQ(s_jackpotRequire.requireMoneyMinimum, 25000000);
    EXPECT_EQ(s_jackpotRequire.consecutive, 3);
    EXPECT_EQ(s_jackpotRequire.giveMoneyTable, (RuleCityMoneyTable{{1, {{4, {{0, {42}}}}}}}));
    // The last argument of each call is the default sent to the host, matching the start values:
    // true, 10000000, 2 and an empty text.
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseRC.getBoolean(\"function_jackpot_enable\", true)\n"
              "FirebaseRC.getDouble(\"function_jackpot_require_money_minimum\", 1.0E7)\n"
              "FirebaseRC.getInteger(\"function_jackpot_consecutive\", 2)\n"
              "FirebaseRC.getString(\"function_jackpot_require_data\", \"\")");
}

TEST_F(JackpotJvmTest, BadRemoteDataKeepsTheDefaults) {
    jvm_test::setRemote("function_jackpot_require_money_minimum", "NaN");
    jvm_test::setRemote("function_jackpot_require_data", "{\"not\":\"a list\"}");
    SvrJackpot::initJackpot();
    EXPECT_EQ(s_jackpotRequire.requireMoneyMinimum, 10000000);
    EXPECT_TRUE(s_jackpotRequire.giveMoneyTable.empty());  // a remote text always wins
    // With no table the contribution is the bet itself, 500000.
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 25000000, 500000), 500000);
}

}  // namespace
