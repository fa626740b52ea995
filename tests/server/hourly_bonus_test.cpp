// The hourly ladder: its start, claims before and at their time, the waits and amounts of every
// step, the last step repeating, a new day, and damaged stored values.

#include <gtest/gtest.h>

#include <string>

#include "server/svr_hourly_bonus.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"

namespace {

using server_test::localTime;
using server_test::ServerTest;

// Drives the hourly ladder with a clock set by hand and checks it from two sides: through the
// getters and through the raw strings left in the store. The ladder's state is three stored
// values, namely the step, the timestamp of the next claim and the midnight of the day it belongs
// to. A claim pays the stored step first and only then moves on, so the tests read the money and
// the new step separately. Tests that need a particular state write these keys before the first
// claim.
class HourlyBonusTest : public ServerTest {
  protected:
    static std::string stored(const char* key) {
        return GameUtils::getStringForKeyUserDefault(key);
    }
};

// Asking is enough to write the state: nothing is claimed here, yet step 0, a claim time 900
// seconds ahead and today's midnight are in the store afterwards.
TEST_F(HourlyBonusTest, TheFirstQueryStartsTheLadder) {
    const std::int64_t t = localTime(2024, 6, 12, 10, 30);
    setNow(t);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonus(), 50000);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), 0);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), t + 900);
    EXPECT_EQ(stored("hourly_index"), "0");
    EXPECT_EQ(stored("hourly_next_time"), std::to_string(t + 900));
    EXPECT_EQ(stored("hourly_start_time"), std::to_string(localTime(2024, 6, 12, 0)));
}

TEST_F(HourlyBonusTest, AClaimBeforeItsTimeChangesNothing) {
    const std::int64_t t = localTime(2024, 6, 12, 10, 30);
    setNow(t);
    // Called for its side effect, with the result dropped. Without it the ladder would not have
    // started, and the claim at t + 899 would be paid at once instead of refused.
    SvrHourlyBonus::getCurrentHourlyBonusIndex();
    setNow(t + 899);
    EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 0);
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    EXPECT_EQ(stored("hourly_index"), "0");
    EXPECT_EQ(stored("hourly_next_time"), std::to_string(t + 900));
    // The limit is inclusive: 899 seconds are too few and 900 are enough. The next wait counts
    // from the claim, which gives t + 1800.
    setNow(t + 900);
    EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
    EXPECT_EQ(SvrUserProfile::getMoney(), 50000);
    EXPECT_EQ(earned("ClaimHourlyReward"), 50000);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), 1);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), t + 1800);
}

TEST_F(HourlyBonusTest, EveryStepPaysItsAmountAndWaitsItsTime) {
    std::int64_t t = localTime(2024, 6, 12, 8);
    setNow(t);
    SvrHourlyBonus::getCurrentHourlyBonusIndex();
    const struct {
        int step;
        double amount;
        // The wait belongs to the step being reached, not the one just paid: moving from 3 to 4
        // already takes 1800 seconds, while moving from 2 to 3 takes 900.
        int waitAfter;  // seconds until the next step
        int stepAfter;
    } ladder[] = {
        {0, 50000, 900, 1},   {1, 50000, 900, 2},   {2, 100000, 900, 3},  {3, 100000, 1800, 4},
        {4, 200000, 1800, 5}, {5, 200000, 1800, 5}, {5, 200000, 1800, 5},
    };
    double total = 0;
    for (const auto& s : ladder) {
        SCOPED_TRACE(s.step);
        // Jumps to the exact claim time the ladder reports, so an error in one wait would shift
        // the later claims. Starting at 08:00, the claims fall at 08:15, 08:30, 08:45, 09:00,
        // 09:30, 10:00 and 10:30, inside one day, so no new day resets the step.
        t = static_cast<std::int64_t>(SvrHourlyBonus::getCurrentHourlyBonusCountDown());
        setNow(t);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), s.step);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonus(), s.amount);
        EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
        total += s.amount;
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), s.stepAfter);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), t + s.waitAfter);
    }
    // The seven claims add up to 900000, and the earnings log has to agree with the balance. The
    // amounts are whole numbers, so comparing doubles exactly is sound.
    EXPECT_EQ(SvrUserProfile::getMoney(), total);
    EXPECT_EQ(earned("ClaimHourlyReward"), total);
}

TEST_F(HourlyBonusTest, ANewDayStartsTheLadderOverAfterPayingTheStoredStep) {
    setNow(localTime(2024, 6, 11, 22));
    GameUtils::setIntegerForKeyUserDefault("hourly_index", 5);
    GameUtils::setDoubleForKeyUserDefault("hourly_next_time",
                                          static_cast<double>(localTime(2024, 6, 11, 23)));
    GameUtils::setDoubleForKeyUserDefault("hourly_start_time",
                                          static_cast<double>(localTime(2024, 6, 11, 0)));
    const std::int64_t t = localTime(2024, 6, 12, 0, 1);
    setNow(t);
    EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
    // Yesterday's step 5 still pays its 200000; the new day only affects what comes next, which is
    // step 0 due at 00:16.
    EXPECT_EQ(SvrUserProfile::getMoney(), 200000);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), 0);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), t + 900);
    EXPECT_EQ(stored("hourly_start_time"), std::to_string(localTime(2024, 6, 12, 0)));
}

// Unlike the tests that query first, this one claims with nothing stored. Step 0 is paid without a
// wait, and the first 900 seconds begin with the claim.
TEST_F(HourlyBonusTest, ALadderNotYetStartedPaysAtOnce) {
    const std::int64_t t = localTime(2024, 6, 12, 9);
    setNow(t);
    EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);  // claim time 0
    EXPECT_EQ(SvrUserProfile::getMoney(), 50000);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), 1);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), t + 900);
}

TEST_F(HourlyBonusTest, DamagedStoredValuesKeepTheLadderUsable) {
    const std::int64_t t = localTime(2024, 6, 12, 9);
    setNow(t);
    const double today = static_cast<double>(localTime(2024, 6, 12, 0));
    const struct {
        const char* what;
        const char* index;
        const char* nextTime;
        double amount;
        // The step after the claim shows how a bad index recovers: 40 comes down to the last step,
        // 5, and -9 goes to 0, although both are paid as the last step.
        int stepAfterClaim;
    } cases[] = {
        {"a claim time below 0 reads 0", "2", "-5", 100000, 3},
        {"a claim time that is no number reads 0", "1", "nan", 50000, 2},
        {"an infinite claim time reads 0", "1", "inf", 50000, 2},
        {"a step above the ladder pays the last amount", "40", "0", 200000, 5},
        {"a step below the ladder pays the last amount", "-9", "0", 200000, 0},
        {"a step that is no number is step 0", "x", "0", 50000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        // Written as strings because a value such as "x" cannot be stored through the integer
        // setter.
        GameUtils::setStringForKeyUserDefault("hourly_index", c.index);
        GameUtils::setStringForKeyUserDefault("hourly_next_time", c.nextTime);
        // Dating the ladder today keeps the new-day rule out of the way, so the step after the
        // claim comes from the damaged index alone.
        GameUtils::setDoubleForKeyUserDefault("hourly_start_time", today);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(), 0);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonus(), c.amount);
        EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
        EXPECT_EQ(SvrUserProfile::getMoney(), c.amount);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), c.stepAfterClaim);
    }
}

TEST_F(HourlyBonusTest, WithoutItsTablesTheLadderPaysNothing) {
    SvrHourlyBonus::_hourlyBonus.clear();
    SvrHourlyBonus::_hourlyNextTime.clear();
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonus(), 0);
    EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), 0);
    // A result of 1 says that the claim went through, not that money was paid. With empty tables
    // the amount is 0, and no entry appears in the earnings log either.
    EXPECT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    EXPECT_TRUE(SvrLog::_mapEarnMoney.empty());
}

}  // namespace
