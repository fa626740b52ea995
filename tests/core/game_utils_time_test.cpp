/*
 * Checks how GameUtils reads the clock, counts local calendar days, finds local midnights and
 * formats or parses times. The fixture fixes the local zone before each test, so the epoch seconds
 * in the tables have one meaning on every machine. Most expectations are rows of a table run
 * through one loop, chosen around year ends, the leap day and daylight saving changes, where
 * dividing by 86400 gives a wrong answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/game_utils.h"
#include "engine/base/clock.h"
#include "support/scoped_zone.h"

namespace {

// Fixes the local time zone for a test: POSIX rules, so no zone database is needed.
class ZoneTest : public ::testing::Test {
  protected:
    static constexpr const char* kEastern = test_support::kEastern;
    static constexpr const char* kMidnightChange = test_support::kMidnightChange;

    static void useZone(const char* zone) { test_support::ScopedZone::use(zone); }

  private:
    // GoogleTest builds a new fixture for each test, so each starts in the Eastern zone even when
    // an earlier one called useZone.
    test_support::ScopedZone zone_{kEastern};
};

TEST_F(ZoneTest, CurrentTimeComesFromTheEngineClock) {
    // The clock counts microseconds. The trailing 999999 shows that seconds and milliseconds are
    // cut off, not rounded up.
    eng::ScopedClock clock(1700000000999999);
    EXPECT_EQ(GameUtils::getCurrentTime(), 1700000000);
    EXPECT_EQ(GameUtils::getCurrentTimestamp(), 1700000000999);
    EXPECT_EQ(GameUtils::getLocalTime(), 1700000000);
    clock.advanceSeconds(1);
    EXPECT_EQ(GameUtils::getCurrentTime(), 1700000001);
}

struct DayCase {
    const char* what;
    double from;  // b
    double to;    // a
    double days;  // dayDiff(a, b)
    bool sameDay;
};

TEST_F(ZoneTest, DayDiffCountsLocalCalendarDaysIncludingLeapDays) {
    // The two daylight saving rows show why elapsed time is not enough. 23:30 to 23:30 over the
    // spring change is only 82800 seconds (23 hours) yet one day; 00:30 to 23:30 on the autumn day
    // is a full 86400 seconds yet no day at all.
    const DayCase cases[] = {
        // 2024-12-31 20:00 EST is already 1 January in UTC; locally it is still the old year.
        {"leap-year New Year's Eve to New Year", 1735693200, 1735743600, 1, false},
        {"common-year New Year's Eve to New Year", 1704042000, 1704128400, 1, false},
        {"last second to first second of 2025", 1735707599, 1735707600, 1, false},
        {"same local evening", 1735693200, 1735707599, 0, true},
        {"over the leap day", 1709139600, 1709312400, 2, false},
        {"a whole leap year", 1704085200, 1735707600, 366, false},
        {"backwards over New Year", 1735743600, 1735693200, -1, false},
        {"over the spring change", 1710045000, 1710127800, 1, false},
        {"over the autumn change", 1730608200, 1730694600, 0, true},
    };
    for (const DayCase& c : cases) {
        // dayDiff takes the later time first, while isInSameDay is given the earlier one first.
        EXPECT_EQ(GameUtils::dayDiff(c.to, c.from), c.days) << c.what;
        EXPECT_EQ(GameUtils::isInSameDay(c.from, c.to), c.sameDay) << c.what;
        EXPECT_EQ(GameUtils::isInSameDay(static_cast<std::int64_t>(c.from),
                                         static_cast<std::int64_t>(c.to)),
                  c.sameDay)
            << c.what;
    }
    // Times are truncated to whole seconds.
    EXPECT_TRUE(GameUtils::isInSameDay(1735707599.9, 1735707599.0));
}

struct StartCase {
    const char* what;
    const char* zone;
    double time;
    std::int64_t startOfDay;
    std::int64_t startOfNextDay;
};

TEST_F(ZoneTest, StartOfDayIsTheLocalMidnightAlsoOnDaylightSavingDays) {
    // The distance between the two expected starts is the length of the day: 1710129600 -
    // 1710046800 = 82800 seconds (23 hours) in spring, 90000 (25 hours) in autumn. Where midnight
    // is skipped, the day starts at its first existing second.
    const StartCase cases[] = {
        {"spring-forward day, noon", kEastern, 1710086400, 1710046800, 1710129600},
        {"spring-forward day, before the change", kEastern, 1710048600, 1710046800, 1710129600},
        {"spring-forward day, at midnight", kEastern, 1710046800, 1710046800, 1710129600},
        {"fall-back day, noon", kEastern, 1730653200, 1730606400, 1730696400},
        // A 25-hour day: 24 hours after 00:30 is still the same day.
        {"fall-back day, 00:30", kEastern, 1730608200, 1730606400, 1730696400},
        {"fall-back day, 23:30", kEastern, 1730694600, 1730606400, 1730696400},
        {"leap-year New Year's Eve", kEastern, 1735693200, 1735621200, 1735707600},
        {"day without a midnight", kMidnightChange, 1729432800, 1729393200, 1729476000},
        {"day before a missing midnight", kMidnightChange, 1729350000, 1729306800, 1729393200},
        {"25-hour day, first hour", kMidnightChange, 1708137000, 1708135200, 1708225200},
        {"25-hour day, repeated hour", kMidnightChange, 1708223400, 1708135200, 1708225200},
    };
    for (const StartCase& c : cases) {
        // Rows mix two zones, so the zone is set before every row.
        useZone(c.zone);
        EXPECT_EQ(GameUtils::getStartTimeOfDay(c.time), c.startOfDay) << c.what;
        EXPECT_EQ(GameUtils::getStartTimeOfNextDay(c.time), c.startOfNextDay) << c.what;
    }
}

TEST_F(ZoneTest, TimeTextTable) {
    struct Case {
        double seconds;
        const char* prefix;
        const char* suffix;
        const char* text;
    };
    // Hours are not wrapped into days: 90061 = 25 * 3600 + 60 + 1 gives 25:01:01. Fractions of a
    // second are dropped, and hours grow past two digits when needed.
    const Case cases[] = {
        {90061, "", "", "25:01:01"},     {0, "", "", "00:00:00"},
        {59.9, "", "", "00:00:59"},      {3600, "T-", "s", "T-01:00:00s"},
        {3599, "", "", "00:59:59"},      {3600000, "", "", "1000:00:00"},
        {86399, "(", ")", "(23:59:59)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::getTimeTextFromNumber(c.seconds, c.prefix, c.suffix), c.text)
            << c.seconds;
    }
    // 1e300 fits no integer type, and converting it directly would be undefined; only some text is
    // required.
    EXPECT_FALSE(GameUtils::getTimeTextFromNumber(1e300, "", "").empty());
}

TEST_F(ZoneTest, DifferencesAndParsedLocalTimes) {
    // Unlike dayDiff, these take the earlier time first and return plain elapsed time with its
    // fraction and sign, without regard to the calendar: 43200 / 86400 = 0.5.
    EXPECT_EQ(GameUtils::DayDiff(0, 3 * 86400), 3.0);
    EXPECT_EQ(GameUtils::DayDiff(0, 43200), 0.5);
    EXPECT_EQ(GameUtils::HourDiff(100, 100 + 5400), 1.5);
    EXPECT_EQ(GameUtils::MinuteDiff(0, -90), -1.5);
    EXPECT_EQ(GameUtils::SecondDiff(10, 4), -6.0);

    // The text names no zone, so daylight saving has to be worked out from the date. Noon on this
    // day is only 11 hours after midnight, the same second as in the start-of-day table.
    EXPECT_EQ(GameUtils::getLocalTimeFromString("2024-03-10 12:00:00", "%Y-%m-%d %H:%M:%S"),
              1710086400);
    EXPECT_EQ(GameUtils::getLocalTimeFromString("2024-12-31 20:00", "%Y-%m-%d %H:%M"), 1735693200);
    // Text that does not fit the format gives -1.
    EXPECT_EQ(GameUtils::getLocalTimeFromString("not a date", "%Y-%m-%d"), -1);
}

}  // namespace
