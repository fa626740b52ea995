// Money texts, money bounds and local-time helpers.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "core/game_utils.h"
#include "engine/base/clock.h"

namespace {

constexpr double kMoneyMax = 999999999999999.0;

// A double truncated toward zero to a 64-bit integer, saturating instead of overflowing; a
// value that is not a number gives 0.
std::int64_t truncateToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLimit = 9223372036854775807.0;  // rounds to 2^63
    if (value >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// Decimal digits of n from the digit table, with the separator between groups of three
// counted from the right.
std::string groupedDigits(std::uint64_t n) {
    // Built from the right, then turned around (every table entry is one character).
    std::string digits;
    int count = 0;
    while (n > 0) {
        if (count > 0 && count % 3 == 0) {
            digits += s_strNum[10];
        }
        digits += s_strNum[n % 10];
        n /= 10;
        ++count;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string plainDigits(std::uint64_t n) {
    std::string digits;
    do {
        digits += s_strNum[n % 10];
        n /= 10;
    } while (n > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::uint64_t magnitudeOf(double x) {
    const std::int64_t n = truncateToInt64(std::fabs(x));
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

// The local calendar date of a time; false when it cannot be broken down.
struct LocalDate {
    int year = 0;
    int yday = 0;
    unsigned month = 0;
    unsigned mday = 0;
};

bool localDateOf(std::int64_t seconds, LocalDate& out) {
    std::tm tm{};
    if (!eng::toLocalTime(seconds, tm)) {
        return false;
    }
    out.year = tm.tm_year + 1900;
    out.yday = tm.tm_yday;
    out.month = static_cast<unsigned>(tm.tm_mon + 1);
    out.mday = static_cast<unsigned>(tm.tm_mday);
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(const LocalDate& d) {
    using namespace std::chrono;
    const sys_days days = year_month_day{year{d.year}, month{d.month}, day{d.mday}};
    return days.time_since_epoch().count();
}

bool isBefore(const LocalDate& a, const LocalDate& b) {
    return a.year < b.year || (a.year == b.year && a.yday < b.yday);
}

// The first second whose local date is the date of `seconds`: found by bisection over the
// three days before it, so daylight-saving changes (even at midnight) need no special case.
std::int64_t startOfLocalDay(std::int64_t seconds) {
    LocalDate target;
    if (!localDateOf(seconds, target)) {
        return seconds;
    }
    std::int64_t lo = seconds - 3 * 86400;  // a time of an earlier date
    std::int64_t hi = seconds;              // a time of the target date
    LocalDate probe;
    if (!localDateOf(lo, probe) || !isBefore(probe, target)) {
        return seconds - seconds % 86400;
    }
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (!localDateOf(mid, probe)) {
            return hi;
        }
        if (isBefore(probe, target)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return hi;
}

}  // namespace

std::string GameUtils::MoneyFormat(double money, const char* prefix) {
    std::string text = prefix ? prefix : "";
    if (money == 0.0) {
        return text + s_strNum[0];
    }
    if (money >= 1000000000000.0) {
        const std::int64_t n = truncateToInt64(money);
        const std::int64_t billions = n / 1000000000;
        const std::int64_t rest = n - billions * 1000000000;
        text += plainDigits(static_cast<std::uint64_t>(billions));
        if (rest >= 10000) {
            std::string decimals = fmt::format("{:05}", rest / 10000);
            while (decimals.size() > 1 && decimals.back() == '0') {
                decimals.pop_back();
            }
            text += "," + decimals;
        }
        return text + " B";
    }
    if (money < 0.0) {
        text += "-";
    }
    return text + groupedDigits(magnitudeOf(money));
}

std::string GameUtils::MoneyFormatShortCut(double money, const char* prefix) {
    std::string text = prefix ? prefix : "";
    if (money == 0.0) {
        return text + s_strNum[0];
    }
    const std::uint64_t n = magnitudeOf(money);
    std::uint64_t divisor = 1;
    const char* unit = "";
    if (n > 999999999ULL) {
        divisor = 1000000000ULL;
        unit = "B";
    } else if (n > 999999ULL) {
        divisor = 1000000ULL;
        unit = "M";
    } else if (n > 999ULL) {
        divisor = 1000ULL;
        unit = "K";
    }
    if (money < 0.0) {
        text += "-";
    }
    if (divisor == 1) {
        return text + groupedDigits(n);
    }
    // n / divisor rounded half up to tenths, in integers: (n + divisor / 20) / (divisor / 10).
    const std::uint64_t tenths =
        n / (divisor / 10) + ((n % (divisor / 10)) >= divisor / 20 ? 1 : 0);
    const std::uint64_t whole = tenths / 10;
    const std::uint64_t decimal = tenths % 10;
    text += whole == 0 ? std::string(s_strNum[0]) : groupedDigits(whole);
    if (decimal != 0) {
        text += std::string(",") + s_strNum[decimal];
    }
    return text + unit;
}

double GameUtils::unifyMoneyValue(double money) {
    if (std::isnan(money) || money <= 0.0) {
        return 0.0;
    }
    return money > kMoneyMax ? kMoneyMax : money;
}

std::string GameUtils::getBonusRateText(double rate) {
    if (rate >= 3.0) {
        return getTextById(150);
    }
    if (rate >= 2.0) {
        return getTextById(149);
    }
    return formatTemplate("{0}/{1}", {getTextById(149), getTextById(150)});
}

std::int64_t GameUtils::getCurrentTime() {
    return eng::nowMicroseconds() / 1000000;
}

std::int64_t GameUtils::getCurrentTimestamp() {
    return eng::nowMicroseconds() / 1000;
}

bool GameUtils::isInSameDay(double t1, double t2) {
    return isInSameDay(truncateToInt64(t1), truncateToInt64(t2));
}

bool GameUtils::isInSameDay(std::int64_t t1, std::int64_t t2) {
    LocalDate a;
    LocalDate b;
    if (!localDateOf(t1, a) || !localDateOf(t2, b)) {
        return false;
    }
    return a.year == b.year && a.yday == b.yday;
}

double GameUtils::dayDiff(double a, double b) {
    LocalDate da;
    LocalDate db;
    if (!localDateOf(truncateToInt64(a), da) || !localDateOf(truncateToInt64(b), db)) {
        return 0.0;
    }
    return static_cast<double>(daysFromCivil(da) - daysFromCivil(db));
}

std::int64_t GameUtils::getStartTimeOfDay(double t) {
    return startOfLocalDay(truncateToInt64(t));
}

std::int64_t GameUtils::getStartTimeOfNextDay(double t) {
    // A local day lasts 23 to 25 hours; 36 hours after the start of this day is always within
    // the next one.
    const std::int64_t start = startOfLocalDay(truncateToInt64(t));
    if (start > std::numeric_limits<std::int64_t>::max() - 36 * 3600) {
        return start;
    }
    return startOfLocalDay(start + 36 * 3600);
}

std::string GameUtils::getTimeTextFromNumber(double seconds, const std::string& prefix,
                                             const std::string& suffix) {
    const std::int64_t hours = truncateToInt64(seconds / 3600.0);
    const double rest = seconds - 3600.0 * static_cast<double>(hours);
    const std::int64_t minutes = truncateToInt64(rest / 60.0);
    const std::int64_t secs = truncateToInt64(rest - 60.0 * static_cast<double>(minutes));
    return fmt::format("{}{:02}:{:02}:{:02}{}", prefix, hours, minutes, secs, suffix);
}

double GameUtils::DayDiff(std::int64_t t1, std::int64_t t2) {
    return SecondDiff(t1, t2) / 86400.0;
}

double GameUtils::HourDiff(std::int64_t t1, std::int64_t t2) {
    return SecondDiff(t1, t2) / 3600.0;
}

double GameUtils::MinuteDiff(std::int64_t t1, std::int64_t t2) {
    return SecondDiff(t1, t2) / 60.0;
}

double GameUtils::SecondDiff(std::int64_t t1, std::int64_t t2) {
    return static_cast<double>(t2) - static_cast<double>(t1);
}

std::int64_t GameUtils::getLocalTime() {
    const std::int64_t now = getCurrentTime();
    std::tm tm{};
    std::int64_t back = now;
    if (!eng::toLocalTime(now, tm) || !eng::fromLocalTime(tm, back)) {
        return now;
    }
    return back;
}

std::int64_t GameUtils::getLocalTimeFromString(const std::string& text, const std::string& format) {
    std::tm tm{};
    if (::strptime(text.c_str(), format.c_str(), &tm) == nullptr) {
        return -1;
    }
    tm.tm_isdst = -1;
    std::int64_t seconds = -1;
    if (!eng::fromLocalTime(tm, seconds)) {
        return -1;
    }
    return seconds;
}
