/*
 * Checks the replaceable clock and the conversions between epoch seconds and local time. Both
 * tests change state of the whole process, the clock or the TZ variable, and put it back before
 * they end.
 */
#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(ClockTest, AFixedClockIsWhatNowAnswersUntilTheGuardEnds) {
    const std::int64_t before = eng::nowMicroseconds();
    {
        eng::ScopedClock clock(1700000000123456);
        EXPECT_EQ(eng::nowMicroseconds(), 1700000000123456);
        clock.advanceSeconds(90);
        // 90 s add 90000000 microseconds and keep the fraction 123456; setSeconds below replaces
        // the whole value, fraction included.
        EXPECT_EQ(eng::nowMicroseconds(), 1700000090123456);
        clock.setSeconds(5);
        EXPECT_EQ(eng::nowMicroseconds(), 5000000);
    }
    const std::int64_t after = eng::nowMicroseconds();
    EXPECT_GE(after, before);  // back on the system clock
    EXPECT_GT(after, 1600000000000000);

    // Unlike ScopedClock, this stays in force until resetClock() is called, so the two belong
    // together.
    eng::setClock([] { return std::int64_t{42}; });
    EXPECT_EQ(eng::nowMicroseconds(), 42);
    eng::resetClock();
    EXPECT_GT(eng::nowMicroseconds(), 1600000000000000);
}

TEST(ClockTest, LocalTimeFollowsTheTimeZoneAndItsDaylightSaving) {
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards oldTz only tells
    // whether TZ was set.
    const std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();

    std::tm tm{};
    ASSERT_TRUE(eng::toLocalTime(1710086400, tm));  // 2024-03-10 16:00 UTC
    EXPECT_EQ(tm.tm_hour, 12);                      // 12:00 EDT
    EXPECT_EQ(tm.tm_isdst, 1);
    ASSERT_TRUE(eng::toLocalTime(1704067200, tm));  // 2024-01-01 00:00 UTC
    EXPECT_EQ(tm.tm_hour, 19);                      // 19:00 EST the day before
    EXPECT_EQ(tm.tm_mday, 31);

    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 10;
    // -1 leaves the daylight saving question to the conversion. Midnight comes before that day's
    // change at 02:00, so the answer is standard time.
    local.tm_isdst = -1;
    std::int64_t seconds = 0;
    ASSERT_TRUE(eng::fromLocalTime(local, seconds));
    EXPECT_EQ(seconds, 1710046800);  // 00:00 EST = 05:00 UTC

    local = {};
    local.tm_year = 1969 - 1900;  // one second before the epoch is a real answer
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 18;
    local.tm_min = 59;
    local.tm_sec = 59;
    local.tm_isdst = 0;
    ASSERT_TRUE(eng::fromLocalTime(local, seconds));
    // The result -1 is also the error value of mktime, so success has to be read from the returned
    // bool.
    EXPECT_EQ(seconds, -1);

    if (oldTz) {
        ::setenv("TZ", savedTz.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
