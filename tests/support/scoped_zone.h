#pragma once

// Fixes the local time zone (a POSIX TZ rule, so no zone database is needed) for the lifetime of
// the guard, and puts the old one back afterwards.

#include <stdlib.h>

#include <ctime>
#include <string>

namespace test_support {

// US Eastern: daylight saving from the second Sunday of March 02:00 to the first Sunday of
// November 02:00, so 3 November 2024 lasts 25 hours.
inline constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
// Daylight saving that starts and ends at midnight (as Brazil's did): 20 October 2024 starts at
// 01:00, and 17 February 2024 lasts 25 hours, its last hour repeating 23:00.
inline constexpr const char* kMidnightChange = "BRT3BRST,M10.3.0/0,M2.3.0/0";

class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) {
        const char* old = ::getenv("TZ");
        hadZone_ = old != nullptr;
        oldZone_ = old ? old : "";
        use(zone);
    }
    ~ScopedZone() {
        if (hadZone_) {
            ::setenv("TZ", oldZone_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

    // Switches the zone; the guard still puts back the one it found.
    static void use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

  private:
    bool hadZone_ = false;
    std::string oldZone_;
};

}  // namespace test_support
