// The log-in bonus decision over local calendar days: first start, same day, next day, the
// seven-step streak, gaps, New Year after common and leap years, and days of 23 and 25 hours.
// The welcome-back branch needs remote configuration and is tested with the embedded host.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/svr_daily_bonus.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"

namespace {

using server_test::kEastern;
using server_test::kMidnightChange;
using server_test::localTime;
using server_test::ScopedZone;
using server_test::ServerTest;

// Each table case plants a stored record and a clock reading, asks for the bonus once, then checks
// the returned decision together with what the call left behind: the streak counter, the balance,
// the booked amount and the new "last_login". The request both decides and pays, so a second call
// in the same test sees the record written by the first. The later tests use this to chain
// requests over several days and to feed in stored texts that are not valid numbers.
class LogInBonusTest : public ServerTest {};

// The case list is built before the tests run through it, so the times are already absolute
// seconds, while the zone travels along to be set again when the case is judged.
struct LogInCase {
    const char* what;
    const char* zone;
    std::optional<std::int64_t> last;  // stored "last_login"; none: never logged in
    std::int64_t now;
    // Streak position stored before the request. It runs from 1 to 7 and sets the daily amount,
    // position times 100000.
    int counterBefore;
    // A lone {0} means nothing is paid. Otherwise the entries are the kind of bonus, the amount
    // paid now, the amount the next day would pay and a last entry that is 0 in these cases.
    std::vector<double> decision;
    int counterAfter;
};

std::vector<LogInCase> logInCases() {
    // Read in the zone of each case, so every time below is built in it.
    std::vector<LogInCase> cases;
    ScopedZone::use(kEastern);
    // With no stored login the counter of 4 is ignored: the start-up amount is paid and the
    // counter goes back to 1, so the next day begins the streak.
    cases.push_back({"first request ever",
                     kEastern,
                     std::nullopt,
                     localTime(2024, 6, 12, 10),
                     4,
                     {3, 100000, 0, 0},
                     1});
    // Nearly 24 hours pass, yet both times share one calendar date, so nothing is paid and the
    // counter stays at 2.
    cases.push_back({"again the same day",
                     kEastern,
                     localTime(2024, 6, 12, 0, 0, 1),
                     localTime(2024, 6, 12, 23, 59, 59),
                     2,
                     {0},
                     2});
    // Only seven minutes pass, but the date changes, and that is what counts.
    cases.push_back({"five minutes after midnight",
                     kEastern,
                     localTime(2024, 6, 12, 23, 58),
                     localTime(2024, 6, 13, 0, 5),
                     1,
                     {1, 100000, 200000, 0},
                     2});
    // Position 6 pays 600000, announces 700000 and moves the counter to 7.
    cases.push_back({"sixth day of the streak",
                     kEastern,
                     localTime(2024, 6, 12, 20),
                     localTime(2024, 6, 13, 8),
                     6,
                     {1, 600000, 700000, 0},
                     7});
    // Position 7 is the last: it pays 700000, announces the same amount again and leaves the
    // counter at 7.
    cases.push_back({"seventh day and after",
                     kEastern,
                     localTime(2024, 6, 12, 20),
                     localTime(2024, 6, 13, 8),
                     7,
                     {1, 700000, 700000, 0},
                     7});
    // The missed 11 June drops position 5. The request pays as position 1 and leaves 2, not 1,
    // because this day already counts as the first of the new streak.
    cases.push_back({"a two-day gap starts the streak again",
                     kEastern,
                     localTime(2024, 6, 10, 20),
                     localTime(2024, 6, 12, 8),
                     5,
                     {1, 100000, 200000, 0},
                     2});
    cases.push_back({"a long gap with the welcome-back bonus off",
                     kEastern,
                     localTime(2024, 5, 1, 20),
                     localTime(2024, 6, 12, 8),
                     7,
                     {1, 100000, 200000, 0},
                     2});
    cases.push_back({"New Year after a common year",
                     kEastern,
                     localTime(2023, 12, 31, 20),
                     localTime(2024, 1, 1, 9),
                     3,
                     {1, 300000, 400000, 0},
                     4});
    // 2024 has 366 days, so a day-of-year difference that assumes 365 would get this step wrong.
    cases.push_back({"New Year after a leap year is one day too",
                     kEastern,
                     localTime(2024, 12, 31, 20),
                     localTime(2025, 1, 1, 0, 1),
                     3,
                     {1, 300000, 400000, 0},
                     4});
    // Only 27 hours pass, but 29 February lies between the two dates, so the streak is broken.
    cases.push_back({"over the leap day is two days",
                     kEastern,
                     localTime(2024, 2, 28, 22),
                     localTime(2024, 3, 1, 1),
                     3,
                     {1, 100000, 200000, 0},
                     2});
    // The clock repeats an hour on this date, so 24.5 hours after 00:10 it reads 23:40 on the same
    // day. Dividing elapsed seconds by 86400 would wrongly see a new day.
    cases.push_back({"within the 25-hour day",
                     kEastern,
                     localTime(2024, 11, 3, 0, 10),
                     localTime(2024, 11, 3, 0, 10) + 24 * 3600 + 1800,
                     2,
                     {0},
                     2});
    cases.push_back({"into the 25-hour day",
                     kEastern,
                     localTime(2024, 11, 2, 23, 30),
                     localTime(2024, 11, 3, 0, 30),
                     2,
                     {1, 200000, 300000, 0},
                     3});
    // From 23:00 to 03:30 only 3.5 hours pass, because the clock skips an hour in the night; the
    // date still moves by one.
    cases.push_back({"across the 23-hour day's short night",
                     kEastern,
                     localTime(2024, 3, 9, 23),
                     localTime(2024, 3, 10, 3, 30),
                     1,
                     {1, 100000, 200000, 0},
                     2});
    ScopedZone::use(kMidnightChange);
    // Midnight does not exist on this date: 23:50 and 01:05 are 15 minutes apart, so a day start
    // computed as 00:00 has no exact match.
    cases.push_back({"into a day that starts at 01:00",
                     kMidnightChange,
                     localTime(2024, 10, 19, 23, 50),
                     localTime(2024, 10, 20, 1, 5),
                     1,
                     {1, 100000, 200000, 0},
                     2});
    // 17 February 2024 lasts 25 hours there: 24.5 hours after its first minute is still that day.
    const std::int64_t longDay = localTime(2024, 2, 17, 0, 0);
    cases.push_back({"within a 25-hour day that ends at midnight",
                     kMidnightChange,
                     longDay + 60,
                     longDay + 24 * 3600 + 1800,
                     1,
                     {0},
                     1});
    // The cases from here on name the Eastern zone again, so it has to be switched back before
    // their times are built.
    ScopedZone::use(kEastern);
    // The current date lies before the stored one. The streak position is kept, unlike after a
    // gap.
    cases.push_back({"a clock that went back pays nothing",
                     kEastern,
                     localTime(2024, 6, 13, 9),
                     localTime(2024, 6, 12, 9),
                     3,
                     {0},
                     3});
    // A present 0 is not the same as no record: there is no start-up bonus, but the counter does
    // go back to 1.
    cases.push_back({"a stored 0 pays nothing", kEastern, 0, localTime(2024, 6, 12, 9), 3, {0}, 1});
    return cases;
}

TEST_F(LogInBonusTest, DecisionTableOverCalendarDays) {
    for (const LogInCase& c : logInCases()) {
        SCOPED_TRACE(c.what);
        // Store and server statics both start anew, so no login, balance or booked amount of an
        // earlier case reaches this one.
        freshStore();
        server_test::resetServerStatics();
        ScopedZone zone(c.zone);
        // Leaving the key out altogether is what makes the request count as a first start; writing
        // 0 would take a different path.
        if (c.last) {
            SvrUserProfile::updateLastLogIn(static_cast<double>(*c.last));
        }
        GameUtils::setIntegerForKeyUserDefault("log_in_bonus_counter", c.counterBefore);
        // A balance other than 0 shows that the bonus is added to the money rather than replacing
        // it.
        GameUtils::setDoubleForKeyUserDefault("user_money", 5000);
        setNow(c.now);

        // This call has to come before the checks below, since it moves the counter, pays the
        // money and stores the login time.
        EXPECT_EQ(SvrUserProfile::getLogInBonus(), c.decision);
        EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), c.counterAfter);
        // The {0} decision has no second entry, so the size is tested before the amount is read.
        const double paid = c.decision.size() > 1 ? c.decision[1] : 0;
        EXPECT_EQ(SvrUserProfile::getMoney(), 5000 + paid);
        // When nothing is paid this picks "DailyBonus", and the check then expects 0 booked under
        // it.
        const char* reason =
            c.decision[0] == LogInBonusType::STARTUP_BONUS ? "StartupBonus" : "DailyBonus";
        EXPECT_EQ(earned(reason), paid);
        // The login time is rewritten even when nothing is paid, also with a clock that went back.
        EXPECT_EQ(GameUtils::getStringForKeyUserDefault("last_login"), std::to_string(c.now));
        EXPECT_FALSE(SvrUserProfile::isStartupLogin());
    }
}

TEST_F(LogInBonusTest, ASecondRequestTheSameDayPaysNothingAndTheNextDayPays) {
    ASSERT_TRUE(SvrUserProfile::isStartupLogin());
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{3, 100000, 0, 0}));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{0}));
    std::vector<double> paid;
    for (int day = 1; day <= 9; ++day) {
        setNow(localTime(2024, 6, 12 + day, 7));
        // Reading entry 1 relies on each of these days paying; a {0} decision would have no such
        // entry.
        paid.push_back(SvrUserProfile::getLogInBonus()[1]);
    }
    EXPECT_EQ(paid, (std::vector<double>{100000, 200000, 300000, 400000, 500000, 600000, 700000,
                                         700000, 700000}));
    // The nine days pay 100000 times 1 to 7, which is 2800000, plus two more days at 700000,
    // giving 4200000 on top of the start-up 100000.
    EXPECT_EQ(SvrUserProfile::getMoney(), 100000 + 4200000);
}

// The first request pays nothing but replaces the 0 with the current time and leaves the counter
// at 1, so the next day is an ordinary first day of the streak.
TEST_F(LogInBonusTest, APresentZeroPaysTheDayAfter) {
    SvrUserProfile::updateLastLogIn(0);
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{0}));
    setNow(localTime(2024, 6, 13, 7));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{1, 100000, 200000, 0}));
}

TEST_F(LogInBonusTest, DamagedStoredValuesReadAsTheirDefaults) {
    GameUtils::setStringForKeyUserDefault("last_login", "garbage");  // reads as a present 0
    GameUtils::setStringForKeyUserDefault("log_in_bonus_counter", "99");
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{0}));
    EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), 1);
    // Positions outside 1 to 7 and texts that are no number read as 1, which keeps the amount at
    // 100000 instead of scaling with a bad position.
    for (const char* counter : {"0", "-3", "8", "x"}) {
        SCOPED_TRACE(counter);
        GameUtils::setStringForKeyUserDefault("log_in_bonus_counter", counter);
        EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), 1);
        EXPECT_EQ(SvrDailyBonus::getLogInBonusMoney(), 100000);
    }
    // "nan" parses as a floating-point value but cannot be placed on a calendar, so the request is
    // expected to pay nothing, as with a stored 0.
    GameUtils::setStringForKeyUserDefault("last_login", "nan");
    setNow(localTime(2024, 6, 13, 7));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{0}));
}

// A record without a counter starts at position 1. Six steps reach 7 and a seventh changes
// nothing; only the reset brings it back to 1.
TEST_F(LogInBonusTest, StreakCounterSteps) {
    EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), 1);
    for (int expected = 2; expected <= 7; ++expected) {
        SvrDailyBonus::toNextLogInBonusCounter();
        EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), expected);
    }
    SvrDailyBonus::toNextLogInBonusCounter();
    EXPECT_EQ(SvrDailyBonus::getLogInBonusCounter(), 7);
    EXPECT_EQ(SvrDailyBonus::getLogInBonusMoney(), 700000);
    SvrDailyBonus::resetLogInBonusCounter();
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("log_in_bonus_counter"), "1");
}

}  // namespace
