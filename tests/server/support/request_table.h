#pragma once

// Tables of requests to the offline server: a case is the stored state before (set up on a
// started server), one request text, the exact reply texts and the stored state after. Stored
// values are named by probes: "key" is a text value of the store (decoded), "plain:key" a plain
// text key, "bool:key" a plain bool key and "file:name" an encoded file of the writable folder;
// each reads "<absent>" when there is none.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "server/support/server_road_fixture.h"

namespace server_test {

inline std::string probe(const std::string& name) {
    eng::KeyValueStore& store = *eng::KeyValueStore::getInstance();
    const auto after = [&name](const char* prefix) {
        return name.substr(std::string(prefix).size());
    };
    if (name.rfind("plain:", 0) == 0) {
        return store.getStringForKey(after("plain:"), "<absent>");
    }
    if (name.rfind("bool:", 0) == 0) {
        const std::string key = after("bool:");
        if (!store.hasKey(key)) {
            return "<absent>";
        }
        return store.getBoolForKey(key, false) ? "true" : "false";
    }
    if (name.rfind("file:", 0) == 0) {
        return GameUtils::readStringFromFileDecode(after("file:"), "<absent>");
    }
    return GameUtils::getStringForKeyUserDefault(name, "<absent>");
}

// Every stored value of the server's record.
inline const std::vector<std::string>& recordProbes() {
    static const std::vector<std::string> probes = {"user_money",
                                                    "plain:user_name",
                                                    "plain:user_avatar",
                                                    "last_login",
                                                    "log_in_bonus_counter",
                                                    "user_level",
                                                    "user_levelexp",
                                                    "match_count_2",
                                                    "match_count_3",
                                                    "match_count_4",
                                                    "match_count_jackpot",
                                                    "user_win_match_count",
                                                    "user_lose_match_count",
                                                    "version_code",
                                                    "interfering_ads",
                                                    "hourly_index",
                                                    "hourly_next_time",
                                                    "hourly_start_time",
                                                    "list_watched_videos",
                                                    "video_reward_data",
                                                    "video_reward_user_data",
                                                    "list_cities",
                                                    "list_tables",
                                                    "list_purchased_cities",
                                                    "list_purchased_tables",
                                                    "user_rating_state_new",
                                                    "user_rating_show_last_time",
                                                    "user_rating_show_count_new",
                                                    "mailbox_checked",
                                                    "bool:first_time_in_game",
                                                    "bool:has_saved_match",
                                                    "saved_match_data",
                                                    "file:mbcdata",
                                                    "file:mblocal"};
    return probes;
}

inline std::map<std::string, std::string> snapshotRecord() {
    std::map<std::string, std::string> values;
    for (const std::string& name : recordProbes()) {
        values[name] = probe(name);
    }
    return values;
}

class RequestTableTest;

struct RequestCase {
    std::string name;
    std::function<void(RequestTableTest&)> before;
    std::string request;
    std::vector<std::string> replies;
    // The stored values the request changes, with their new value; every other value of the
    // record stays as it was.
    std::vector<std::pair<std::string, std::string>> after;
};

inline void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << c.name;
}

struct CaseName {
    std::string operator()(const ::testing::TestParamInfo<RequestCase>& info) const {
        return info.param.name;
    }
};

// A started server on a fresh installation, with helpers for the stored state before.
class RequestTableTest : public ::testing::TestWithParam<RequestCase>, public ServerRoad {
  public:
    void SetUp() override { startServer(); }

    using ServerRoad::ask;
    void data(const std::string& name, const std::string& text) { writeData(name, text); }
    void advanceSeconds(std::int64_t seconds) { clock_.advanceSeconds(seconds); }

    // Runs the case: the replies must be exactly the case's texts, the changed values must hold
    // their new value, and nothing else of the record may change.
    void run(const RequestCase& c) {
        if (c.before) {
            c.before(*this);
        }
        std::map<std::string, std::string> expected = snapshotRecord();
        for (const auto& [name, value] : c.after) {
            ASSERT_TRUE(expected.count(name) != 0) << name << " is no value of the record";
            expected[name] = value;
        }
        EXPECT_EQ(lines(ask(c.request)), lines(c.replies));
        const std::map<std::string, std::string> stored = snapshotRecord();
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(stored.at(name), value) << name;
        }
    }
};

inline void setMoney(double money) {
    GameUtils::setDoubleForKeyUserDefault("user_money", money);
}

}  // namespace server_test
