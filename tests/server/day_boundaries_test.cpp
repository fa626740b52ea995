// Where a local day ends for the bonuses that start over on a new day: the hourly ladder and the
// video counter, over midnights, days of 23 and 25 hours, days that start at 01:00 and New Year
// after a leap year.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/svr_hourly_bonus.h"
#include "server/svr_video_ads.h"
#include "support/server_fixture.h"

namespace {

using server_test::kEastern;
using server_test::kMidnightChange;
using server_test::localTime;
using server_test::ScopedZone;
using server_test::ServerTest;

// Runs one table of time pairs through two bonuses, so that both are held to the same idea of a
// local day. dayCases switches the zone before it converts wall-clock times to timestamps; the
// tests then enter the pair's zone again, store state dated `before`, move the clock to `after`
// and act once. Whether the state starts over or carries on has to follow newDay, not the hours
// that went by.
struct DayCase {
    const char* what;
    const char* zone;
    std::int64_t before;  // the last move of the ladder, the last counted video
    std::int64_t after;   // the next claim or video
    bool newDay;
};

std::vector<DayCase> dayCases() {
    std::vector<DayCase> cases;
    // localTime is given no zone and works in the one in force, so each switch has to stay ahead
    // of the cases that rely on it.
    ScopedZone::use(kEastern);
    cases.push_back({"across midnight", kEastern, localTime(2024, 6, 11, 23, 45),
                     localTime(2024, 6, 12, 0, 0, 0), true});
    cases.push_back({"up to the last second", kEastern, localTime(2024, 6, 12, 0, 0, 0),
                     localTime(2024, 6, 12, 23, 59, 59), false});
    // Clocks go back on this date, so 00:30 plus 24 hours is 23:30 on the same date. A rule that
    // waits for 86400 seconds to pass would start over too early here.
    const std::int64_t longDay = localTime(2024, 11, 3, 0, 30);
    cases.push_back(
        {"24 hours into the 25-hour day", kEastern, longDay, longDay + 24 * 3600, false});
    cases.push_back({"into the 25-hour day", kEastern, localTime(2024, 11, 2, 23, 40),
                     localTime(2024, 11, 3, 0, 5), true});
    cases.push_back({"across the 23-hour day", kEastern, localTime(2024, 3, 10, 0, 30),
                     localTime(2024, 3, 10, 23, 50), false});
    // The day of the year drops from 366 to 1, so a check for a larger day number alone would miss
    // this change.
    cases.push_back({"New Year after a leap year", kEastern, localTime(2024, 12, 31, 23, 40),
                     localTime(2025, 1, 1, 0, 0, 30), true});
    cases.push_back({"leap day to the first of March", kEastern, localTime(2024, 2, 29, 23, 40),
                     localTime(2024, 3, 1, 0, 1), true});
    ScopedZone::use(kMidnightChange);
    // The hour after midnight is skipped on 20 October, so only 25 minutes lie between 23:40 and
    // 01:05.
    cases.push_back({"into a day that starts at 01:00", kMidnightChange,
                     localTime(2024, 10, 19, 23, 40), localTime(2024, 10, 20, 1, 5), true});
    // The hour from 23:00 runs twice on this date: 24 hours after 00:30 it is 23:30 for the second
    // time, and one hour later 00:30 on the 18th.
    const std::int64_t repeated = localTime(2024, 2, 17, 0, 30);
    cases.push_back(
        {"into the repeated last hour", kMidnightChange, repeated, repeated + 24 * 3600, false});
    cases.push_back(
        {"out of the 25-hour day", kMidnightChange, repeated, repeated + 24 * 3600 + 3600, true});
    ScopedZone::use(kEastern);
    return cases;
}

class DayBoundariesTest : public ServerTest {};

TEST_F(DayBoundariesTest, TheHourlyLadderStartsOverOnANewLocalDay) {
    for (const DayCase& c : dayCases()) {
        SCOPED_TRACE(c.what);
        freshStore();
        ScopedZone zone(c.zone);
        setNow(c.before);
        // The ladder at step 3, last moved at `before`.
        GameUtils::setIntegerForKeyUserDefault("hourly_index", 3);
        // With the claim time at `before`, the claim is already due at `after`, so only the day
        // can change the outcome.
        GameUtils::setDoubleForKeyUserDefault("hourly_next_time", static_cast<double>(c.before));
        GameUtils::setDoubleForKeyUserDefault(
            "hourly_start_time",
            static_cast<double>(GameUtils::getStartTimeOfDay(static_cast<double>(c.before))));
        setNow(c.after);
        ASSERT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
        EXPECT_EQ(SvrUserProfile::getMoney(), 100000);  // the stored step pays in any case
        // From step 3 the ladder moves to 4 with a wait of 1800 seconds, or on a new day to 0 with
        // 900.
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusIndex(), c.newDay ? 0 : 4);
        EXPECT_EQ(SvrHourlyBonus::getCurrentHourlyBonusCountDown(),
                  c.after + (c.newDay ? 900 : 1800));
    }
}

TEST_F(DayBoundariesTest, TheVideoCountStartsOverOnANewLocalDay) {
    for (const DayCase& c : dayCases()) {
        SCOPED_TRACE(c.what);
        freshStore();
        ScopedZone zone(c.zone);
        GameUtils::setStringForKeyUserDefault(
            "list_watched_videos",
            "{\"last_update\":" + std::to_string(c.before) + ",\"watch_count\":5}");
        setNow(c.after);
        SvrVideoAds::updateWatchVideoCount();
        // Five videos are stored, so this one makes the count 6 and the bonus 80000, or 1 and
        // 50000 on a new day.
        EXPECT_EQ(SvrVideoAds::getWatchedVideoCount(), c.newDay ? 1 : 6);
        EXPECT_EQ(SvrVideoAds::getWatchVideoBonus(), c.newDay ? 50000 : 80000);
    }
}

}  // namespace
