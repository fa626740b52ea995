// The welcome-back bonus from remote configuration, answered by the stand-in host: the tier and
// entry choice, the switch, bad tier texts, and the log-in bonus that pays it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/jni_embedded_jvm.h"
#include "server/svr_daily_bonus.h"
#include "server/svr_user_profile.h"
#include "server/svr_welcome_back_bonus.h"
#include "support/server_fixture.h"

namespace {

using server_test::localTime;
using Payout = SvrWelcomeBackBonus::Payout;

// Each entry is a pair of days away and money. Level 5 falls in the first tier and level 12 in the
// second, where 30 days away pay 100000 through the three-day entry.
constexpr const char* kTiers =
    R"([{"lv":0,"data":[[3,50000],[7,100000]]},{"lv":10,"data":[[3,100000]]}])";

// Needs both bases: the bonus asks the host for its configuration, while the log-in case also
// works with the server's store, clock and books.
class WelcomeBackBonusJvmTest : public jvm_test::EmbeddedJvmTest, public server_test::ServerState {
  protected:
    // Clears the remote values first, so a null argument leaves that key unset and the code's own
    // default applies instead of a value from an earlier call.
    static void configure(const char* enable, const char* tiers) {
        jvm_test::clearRemote();
        if (enable != nullptr) {
            jvm_test::setRemote("function_welcomeback_enable", enable);
        }
        if (tiers != nullptr) {
            jvm_test::setRemote("function_welcomeback_data", tiers);
        }
    }
};

TEST_F(WelcomeBackBonusJvmTest, PaysTheLastEntryReachedInTheLevelsTier) {
    configure("true", kTiers);
    EXPECT_TRUE(SvrWelcomeBackBonus::isWelcomeBackEnable());
    const struct {
        int level;
        double days;
        Payout payout;
    } cases[] = {
        {5, 8, {7, 100000}},   {5, 5, {3, 50000}}, {5, 3, {3, 50000}},    {5, 7, {7, 100000}},
        {5, 2.9, {0, 0}},      {5, 2, {0, 0}},     {12, 30, {3, 100000}}, {10, 3, {3, 100000}},
        {9, 400, {7, 100000}}, {-3, 10, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.days << " days");
        EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(c.level, c.days), c.payout);
    }
    // Without the days the call returns all entries of the level's tier instead of choosing one.
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(5),
              (std::vector<Payout>{{3, 50000}, {7, 100000}}));
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(10), (std::vector<Payout>{{3, 100000}}));
}

TEST_F(WelcomeBackBonusJvmTest, TheSwitchGuardsOnlyThePayout) {
    configure("false", kTiers);
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(5, 8), (Payout{0, 0}));
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(5),
              (std::vector<Payout>{{3, 50000}, {7, 100000}}));
    configure(nullptr, kTiers);  // the switch defaults to off
    EXPECT_FALSE(SvrWelcomeBackBonus::isWelcomeBackEnable());
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(5, 8), (Payout{0, 0}));
    // Below three days nothing is asked of the host at all.
    jvm_test::takeHostLog();
    // The log was emptied just before, so anything in it now would come from this call. The days
    // have to be checked before even the switch is read.
    EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(5, 2), (Payout{0, 0}));
    EXPECT_EQ(jvm_test::takeHostLog(), "");
}

TEST_F(WelcomeBackBonusJvmTest, TiersAndEntriesThatDoNotApply) {
    const struct {
        const char* what;
        const char* tiers;
        int level;
        double days;
        // The payout takes the entry the days select and gives nothing if that one is malformed;
        // it does not fall back to an earlier good entry. With [3] and [7,100] and 5 days, the
        // short [3] is chosen and pays 0.
        Payout payout;
        // The list drops malformed entries one by one and keeps the rest, so it can hold entries
        // even where the payout is zero.
        std::vector<Payout> list;
    } cases[] = {
        {"the default text", nullptr, 5, 8, {0, 0}, {}},
        {"no tier low enough", R"([{"lv":2,"data":[[3,1]]}])", 1, 8, {0, 0}, {}},
        {"not JSON", "[{", 5, 8, {0, 0}, {}},
        {"not an array", R"({"lv":0})", 5, 8, {0, 0}, {}},
        {"a tier without data", R"([{"lv":0}])", 5, 8, {0, 0}, {}},
        {"data that is no list", R"([{"lv":0,"data":5}])", 5, 8, {0, 0}, {}},
        {"the first entry is beyond the days",
         R"([{"lv":0,"data":[[5,10]]}])",
         5,
         4,
         {0, 0},
         {{5, 10}}},
        {"the chosen entry is short",
         R"([{"lv":0,"data":[[3],[7,100]]}])",
         5,
         5,
         {0, 0},
         {{7, 100}}},
        {"empty entries are passed over",
         R"([{"lv":0,"data":[[],[3,10],[],[5,20],[]]}])",
         5,
         4,
         {3, 10},
         {{3, 10}, {5, 20}}},
        {"entries that are no integer pair",
         R"([{"lv":0,"data":[[3,10],["x",1],[4,2.5],7]}])",
         5,
         9,
         {0, 0},
         {{3, 10}}},
        {"money beyond 32 bits",
         R"([{"lv":0,"data":[[3,5000000000]]}])",
         5,
         3,
         {3, 5000000000.0},
         {{3, 5000000000.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The switch stays on in every case, so a zero payout here comes from the tiers and not
        // from the switch.
        configure("true", c.tiers);
        EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(c.level, c.days), c.payout);
        EXPECT_EQ(SvrWelcomeBackBonus::getWelcomeBackBonus(c.level), c.list);
    }
}

TEST_F(WelcomeBackBonusJvmTest, ALogInAfterDaysAwayPaysTheWelcomeBackBonus) {
    configure("true", kTiers);
    // Dated in the evening, with the return in the morning: a little under ten full days, still
    // past the seven-day entry.
    SvrUserProfile::updateLastLogIn(static_cast<double>(localTime(2024, 6, 2, 21)));
    // Starts from a streak of 5, so that the 1 expected below can only come from a restart.
    GameUtils::setIntegerForKeyUserDefault("log_in_bonus_counter", 5);
    setNow(localTime(2024, 6, 12, 8));  // ten days later, level 1
    // The first number tells the kind of bonus: 2 for welcome back, 1 for daily, 3 for a first
    // start and 0 for none. The second is the money paid, and the last one here is the 7 days of
    // the chosen entry.
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{2, 100000, 0, 7}));
    EXPECT_EQ(SvrUserProfile::getMoney(), 100000);
    EXPECT_EQ(earned("WelcomeBackBonus"), 100000);
    EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), 1);  // the streak was broken
    // Asking again at the same time pays nothing, because the first call has already recorded the
    // log-in.
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{0}));
    // One day later the absence is below three days, so the daily bonus applies again.
    setNow(localTime(2024, 6, 13, 8));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{1, 100000, 200000, 0}));

    // Two days away is a daily bonus; a first start is the first-start bonus whatever the tiers.
    setNow(localTime(2024, 6, 15, 8));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{1, 100000, 200000, 0}));
    freshStore();
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{3, 100000, 0, 0}));
}

}  // namespace
