// The player model's answers that depend on the host: the remote switches, the news-popup policy
// (it needs the device online) and the event-decoration window, over the stand-in host classes.

#include <gtest/gtest.h>

#include <string>

#include "client/support/client_jvm_fixture.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "support/scoped_zone.h"

namespace {

using client_test::ClientJvmTest;
using client_test::kStartSeconds;

// Log-in times are kept as whole seconds in a double, so kStartSeconds - 5 * kDay lies exactly 120
// hours before the start time.
constexpr std::int64_t kDay = 86400;

class UserDataJvmTest : public ClientJvmTest {
  protected:
    // The base set-up runs first. The search path is then added to the file singleton, and
    // newsSetUp writes its policy below the same data directory.
    void SetUp() override {
        ClientJvmTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath("data");
    }
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }
    // The default -9 is a count that no test here expects, so a missing key cannot pass for a
    // counter that was reset to 0.
    static int showCount() { return store()->getIntegerForKey("dailynewsshowcount", -9); }

    // The policy file, the news switch on, 60 matches played, last log-in `daysAgo` days ago.
    void newsSetUp(const std::string& policy, std::int64_t daysAgo) {
        writeAsset("data/news.json", policy);
        jvm_test::setRemote("function_news_popup_enable", "true");
        // The match total is a sum over several keys: 40 + 20 = 60 passes the minimum of 50, and
        // one more match under a third key brings it to 61.
        GameUtils::setIntegerForKeyUserDefault("match_count_2", 40);
        GameUtils::setIntegerForKeyUserDefault("match_count_jackpot", 20);
        GameUtils::setDoubleForKeyUserDefault("last_login",
                                              static_cast<double>(kStartSeconds - daysAgo * kDay));
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so a whole test runs
    // in one zone and a comparison of days cannot vary with the zone of the machine.
    test_support::ScopedZone zone_{test_support::kEastern};
};

// These are the same four values that a policy text which cannot be parsed falls back to: 3, 1, 50
// and 0.
constexpr const char* kPolicy =
    R"({"max_show_day": 3, "max_show_per_day": 1, "min_match_count": 50, "version_code": 0})";

// One model object is kept throughout. Its answer changes from false to true after setRemote, so
// it cannot come from a value read once at construction.
TEST_F(UserDataJvmTest, TheRemoteSwitchesAreAskedAtEveryCall) {
    UserData* user = UserData::getInstance();
    EXPECT_FALSE(user->isEnableShowRatingPopup());
    jvm_test::setRemote("function_rating_enable", "true");
    // This switch reads true when the host gives no answer, so it takes an explicit "false" to
    // prove that the remote value is used. The others default to false and are set to "true" for
    // the same reason.
    jvm_test::setRemote("function_game_center_enable", "false");
    jvm_test::setRemote("function_suggest_update_enable", "true");
    jvm_test::setRemote("function_local_notification_enable", "true");
    jvm_test::setRemote("function_rating_in_settings_enable", "true");
    // Taking the log empties it, which leaves just the calls made by the next query for the exact
    // comparison below.
    jvm_test::takeHostLog();
    EXPECT_TRUE(user->isEnableShowRatingPopup());
    // The connection is asked first, then the switch.
    EXPECT_EQ(jvm_test::takeHostLog(),
              "AppActivity.checkInternet()\n"
              "FirebaseRC.getBoolean(\"function_rating_enable\", false)");
    EXPECT_FALSE(user->isEnableGameCenterPopup());
    EXPECT_TRUE(user->isEnableSuggestUpdate());
    EXPECT_TRUE(user->isEnableLocalNotification());
    EXPECT_TRUE(user->isEnableButtonRating());
    // Only a non-empty language is required, since the actual value belongs to the host. Without a
    // host the same call leaves it empty.
    user->obtainDeviceInfo();
    EXPECT_FALSE(user->getDeviceInfo()->getDeviceLanguage().empty());
}

// On a first call of a new day the show count is set to 1, not raised by 1. That is why the second
// call, with the stored log-in still a day old, shows again and leaves the count at 1.
TEST_F(UserDataJvmTest, NewsShowsOnceOnTheFirstDayAfterAnEarlierLogIn) {
    newsSetUp(kPolicy, 1);
    UserData* user = UserData::getInstance();
    EXPECT_TRUE(user->shouldShowDailyNews(0));
    EXPECT_EQ(showCount(), 1);
    // While the stored log-in stays on the earlier day, every call is such a first call.
    EXPECT_TRUE(user->shouldShowDailyNews(0));
    EXPECT_EQ(showCount(), 1);
    // Once the log-in of today is stored, today's one show is used up.
    GameUtils::setDoubleForKeyUserDefault("last_login", static_cast<double>(kStartSeconds));
    // The log-in is now on the current day, so the count of 1 is compared with max_show_per_day =
    // 1 and the call is refused. A refusal leaves the count as it was.
    EXPECT_FALSE(user->shouldShowDailyNews(0));
    EXPECT_EQ(showCount(), 1);
}

TEST_F(UserDataJvmTest, NewsCountsShowsWithinADayUpToTheDailyMost) {
    // Only one field is given, so the others take their defaults, which 60 matches and app version
    // 0 satisfy. The log-in is today's, so the calls count up 1, 2 and then meet the limit of 2.
    newsSetUp(R"({"max_show_per_day": 2})", 0);
    UserData* user = UserData::getInstance();
    EXPECT_TRUE(user->shouldShowDailyNews(0));
    EXPECT_EQ(showCount(), 1);
    EXPECT_TRUE(user->shouldShowDailyNews(0));
    EXPECT_EQ(showCount(), 2);
    EXPECT_FALSE(user->shouldShowDailyNews(0));
    // Day count and show count both at their most: no news, whatever the log-in day.
    store()->setIntegerForKey("dailynewsshowdaycount", 3);
    // A log-in five days back would otherwise make this a first call and show the news. The show
    // count is still 2 and the day count is 3, the default for max_show_day, and together they
    // block it.
    GameUtils::setDoubleForKeyUserDefault("last_login",
                                          static_cast<double>(kStartSeconds - 5 * kDay));
    EXPECT_FALSE(user->shouldShowDailyNews(0));
}

// One condition fails at a time. App version 50 passes the minimum of 40, so the first refusal
// comes from the matches; with 61 matches, version 39 is what refuses. Both limits are inclusive:
// 61 matches and version 40 pass.
TEST_F(UserDataJvmTest, NewsNeedsTheSwitchTheVersionAndEnoughMatches) {
    newsSetUp(R"({"version_code": 40, "min_match_count": 61})", 1);
    UserData* user = UserData::getInstance();
    EXPECT_FALSE(user->shouldShowDailyNews(50));  // 60 matches < 61
    GameUtils::setIntegerForKeyUserDefault("match_count_3", 1);
    EXPECT_FALSE(user->shouldShowDailyNews(39));  // the app is older than the policy
    EXPECT_TRUE(user->shouldShowDailyNews(40));
    jvm_test::setRemote("function_news_popup_enable", "false");
    EXPECT_FALSE(user->shouldShowDailyNews(40));
    // A policy text that is no JSON runs with 3, 1, 50 and 0.
    jvm_test::setRemote("function_news_popup_enable", "true");
    jvm_test::setRemote("function_news_popup_data", "{broken");
    // The show granted above left the count at 1, which would use up today's single default show.
    // From 0, the first call is granted and the second refused. App version 0 passing also proves
    // that the asset's version_code of 40 is no longer in force.
    store()->setIntegerForKey("dailynewsshowcount", 0);
    GameUtils::setDoubleForKeyUserDefault("last_login", static_cast<double>(kStartSeconds));
    EXPECT_TRUE(user->shouldShowDailyNews(0));
    EXPECT_FALSE(user->shouldShowDailyNews(0));
}

TEST_F(UserDataJvmTest,
       ANewPolicyVersionStartsTheCountersAgainAndTheOtherCountersFollowTheirRules) {
    newsSetUp(kPolicy, 0);
    UserData* user = UserData::getInstance();
    store()->setIntegerForKey("dailynewsshowcount", 1);
    store()->setIntegerForKey("dailynewsshowdaycount", 2);
    user->updateNewsFunctionVersion();  // remote version 0: not newer
    EXPECT_EQ(showCount(), 1);
    jvm_test::setRemote("function_news_popup_version", "3");
    // Version 3 is above the stored one, so both counters go to 0 and 3 is stored as the version
    // last seen.
    user->updateNewsFunctionVersion();
    EXPECT_EQ(showCount(), 0);
    EXPECT_EQ(store()->getIntegerForKey("dailynewsshowdaycount", -9), 0);
    EXPECT_EQ(store()->getIntegerForKey("dailynewsversion", -9), 3);

    // Two updates raise the day count from 0 to 2. It is the day count that moves here, not the
    // show count.
    user->updateNewsShowCounter(0);
    user->updateNewsShowCounter(0);
    EXPECT_EQ(store()->getIntegerForKey("dailynewsshowdaycount", -9), 2);
    store()->setIntegerForKey("dailynewsshowcount", 1);
    user->resetNewsShowCounter();  // 2 days < 3: reset
    EXPECT_EQ(showCount(), 0);
    user->updateNewsShowCounter(0);
    user->updateNewsShowCounter(0);  // stays at the most
    EXPECT_EQ(store()->getIntegerForKey("dailynewsshowdaycount", -9), 3);
    // With the day count at its limit of 3 the reset does nothing, so the 1 written here must
    // still be there afterwards.
    store()->setIntegerForKey("dailynewsshowcount", 1);
    user->resetNewsShowCounter();
    EXPECT_EQ(showCount(), 1);
}

TEST_F(UserDataJvmTest, TheDecorationWindowIncludesBothEndsAndAnInvertedOneIsNeverOpen) {
    UserData* user = UserData::getInstance();
    const auto window = [](std::int64_t start, std::int64_t end) {
        return "{\"start_time\": " + std::to_string(start) +
               ", \"end_time\": " + std::to_string(end) + "}";
    };
    const std::int64_t now = kStartSeconds;
    // The window is already open here, so the false that follows can come only from the switch.
    jvm_test::setRemote("function_event_decor_json", window(now - 10, now + 10));
    EXPECT_FALSE(user->isEventDecorEnabled());  // the switch is off
    jvm_test::setRemote("function_event_decor_enable", "true");
    const std::pair<std::string, bool> table[] = {
        {window(now - 10, now + 10), true},
        {window(now, now + 10), true},
        {window(now - 10, now), true},
        {window(now - 10, now - 1), false},
        {window(now + 1, now + 10), false},
        {window(now + 10, now - 10), false},
        {"not json", false},
    };
    // The same model answers every row, so the window text has to be read again at each call. The
    // failing rows miss the window by one second, swap its ends or hold no JSON.
    for (const auto& [data, open] : table) {
        jvm_test::setRemote("function_event_decor_json", data);
        EXPECT_EQ(user->isEventDecorEnabled(), open) << data;
    }
}

}  // namespace
