#pragma once

// The common ground of the server tests: a fresh in-memory store, a fixed clock, a fixed POSIX
// time zone, the repository's data files as the assets (search path "data"), and the server's
// process-wide tables and the money book emptied.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/svr_log.h"
#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "server/support/server_statics.h"
#include "server/svr_user_profile.h"
#include "support/scoped_zone.h"

namespace server_test {

using test_support::kEastern;
using test_support::kMidnightChange;
using test_support::ScopedZone;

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
