#pragma once

// The common ground of the server tests: a fresh in-memory store, a fixed clock, a fixed POSIX
// time zone, the repository's data files as the assets (search path "data"), and the server's
// process-wide tables and the money book emptied.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/svr_log.h"
#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_user_profile.h"

namespace server_test {

// US Eastern: daylight saving from the second Sunday of March 02:00 to the first Sunday of
// November 02:00, so 3 November 2024 lasts 25 hours.
inline constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
// Daylight saving that starts and ends at midnight: 20 October 2024 starts at 01:00, and
// 17 February 2024 lasts 25 hours, its last hour repeating 23:00.
inline constexpr const char* kMidnightChange = "BRT3BRST,M10.3.0/0,M2.3.0/0";

// Fixes the local time zone until the guard ends.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) {
        const char* old = std::getenv("TZ");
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

    static void use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

  private:
    bool hadZone_ = false;
    std::string oldZone_;
};

// Epoch seconds of a local wall-clock time in the current zone (the earlier one when the time
// repeats).
inline std::int64_t localTime(int year, int month, int day, int hour = 12, int minute = 0,
                              int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::int64_t seconds = -1;
    eng::fromLocalTime(tm, seconds);
    return seconds;
}

// Points the assets at the repository's assets folder with the search path "data".
inline void useRepositoryAssets() {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    eng::FileUtils::destroyInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot(std::string(source ? source : ".") + "/assets");
    files->setSearchPaths({});
    files->addSearchPath("data");
}

// Empties what the server keeps for the process, as at program start.
inline void resetServerStatics() {
    SvrLog::clearEarnMoney();
    SvrLog::clearSpendMoney();
    s_betRange.clear();
    s_jackpotRequire = JackpotRequire{};
    s_moneyRangeName.clear();
    s_versionCode = 0;
    s_winNumber = 0;
    s_loseNumber = 0;
    SvrHourlyBonus::initHourlyBonus();
}

// The ground of one test, for the test's lifetime; test fixtures derive from it next to their
// gtest base.
class ServerState {
  protected:
    ServerState() : zone_(kEastern), clock_(localTime(2024, 6, 12, 10) * 1000000) {
        freshStore();
        useRepositoryAssets();
        resetServerStatics();
    }
    ~ServerState() {
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::destroyInstance();
        resetServerStatics();
    }
    ServerState(const ServerState&) = delete;
    ServerState& operator=(const ServerState&) = delete;

    static void freshStore() {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::openInMemory());
    }
    void setNow(std::int64_t seconds) { clock_.setSeconds(seconds); }
    static std::int64_t now() { return GameUtils::getCurrentTime(); }

    // The raw stored text of a key (the encoded form), "<absent>" when there is none.
    static std::string raw(const std::string& key) {
        return eng::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }
    static void putRaw(const std::string& key, const std::string& value) {
        eng::KeyValueStore::getInstance()->setStringForKey(key, value);
    }
    static double earned(const std::string& reason) {
        return bookOf(SvrLog::_mapEarnMoney, reason);
    }
    static double spent(const std::string& reason) {
        return bookOf(SvrLog::_mapSpendMoney, reason);
    }

    ScopedZone zone_;
    eng::ScopedClock clock_;

  private:
    static double bookOf(const std::map<std::string, double>& book, const std::string& reason) {
        const auto found = book.find(reason);
        return found == book.end() ? 0.0 : found->second;
    }
};

class ServerTest : public ::testing::Test, public ServerState {};

}  // namespace server_test
