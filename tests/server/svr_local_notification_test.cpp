// The local-notification planner: which templates plan, their fire times and windows, the
// version gates and the spacing of the plan.

#include "server/svr_local_notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_time_bonus.h"

namespace {

using server_test::localTime;
using server_test::ServerRoadTest;

// Builds one template as JSON text. delayTime and extra are pasted in raw, so delayTime has to be
// a JSON number and extra has to start with its own comma, as in ,"valid_time":[0,1]. number is 1
// because type holds one entry; the planner drops a template whose two counts differ.
std::string dailyTemplate(int id, const std::string& delayTime, const std::string& extra = "") {
    return R"({"id":)" + std::to_string(id) +
           R"(,"name":"daily","content_type":"daily_bonus","number":1,"type":["daily"],)"
           R"("title":{"ENGLISH":"Gift"},"message":"Come","image":"gift.png","delay_time":)" +
           delayTime + extra + "}";
}

// Each test writes a template list, asks the planner for its plan and compares exact seconds. The
// planner reads the overlay file, the stored hourly and time-bonus values and the test clock, so a
// test sets those before it calls planFor.
class NotificationTest : public ServerRoadTest {
  protected:
    // Version code 4 is the value the gates compare with: a "verison" of 4 passes and one of 5
    // does not.
    void SetUp() override { s_versionCode = 4; }
    // Overwrites the overlay's list and plans from it at once, so one test can call this
    // repeatedly with different templates. head replaces the default members as a whole: passing
    // only a "verison" also leaves out "delay".
    std::vector<LocalNotification> planFor(const std::string& templates,
                                           const std::string& head = R"("verison":1,"delay":1)") {
        writeData("list_notifications.json",
                  "{" + head + R"(,"notifications":[)" + templates + "]}");
        return SvrLocalNotification::getLocalNotificationData();
    }
    // Puts the hourly bonus at index 0 and due at the given second. The moment is stored as a
    // double, which is how the due time is kept in the store.
    static void hourlyDueAt(std::int64_t at) {
        GameUtils::setIntegerForKeyUserDefault("hourly_index", 0);
        GameUtils::setDoubleForKeyUserDefault("hourly_next_time", static_cast<double>(at));
    }
};

TEST_F(NotificationTest, TheDailyReminderFiresTomorrowAfterItsDelay) {
    const std::vector<LocalNotification> plan = planFor(dailyTemplate(7, "36000"));
    ASSERT_EQ(plan.size(), 1u);
    // The delay counts from the next midnight and 15 seconds are added: 36000 s is 10:00:00 on 13
    // June, so the reminder fires at 10:00:15.
    const std::int64_t fire = localTime(2024, 6, 13, 10, 0, 15);
    EXPECT_EQ(plan[0].id, 7);
    EXPECT_EQ(plan[0].name, "daily");
    EXPECT_EQ(plan[0].type, "daily");
    EXPECT_EQ(plan[0].title, R"({"ENGLISH":"Gift"})");
    // title and message keep their JSON form, so a plain text message arrives with its quotes,
    // while name and image arrive as bare text.
    EXPECT_EQ(plan[0].message, R"("Come")");
    EXPECT_EQ(plan[0].image, "gift.png");
    EXPECT_EQ(plan[0].periodTime, fire);
    EXPECT_EQ(plan[0].delayTime, fire - now());
    // A delay of zero plans nothing, rather than a reminder at 00:00:15.
    EXPECT_TRUE(planFor(dailyTemplate(7, "0")).empty());
}

TEST_F(NotificationTest, TheWindowHoldsBothEndsAndNeedsExactlyTwoNumbers) {
    struct Case {
        const char* window;
        bool planned;
    };
    // The window is compared with the fire time's second of the day, the 15 added seconds
    // included: 36000 + 15 = 36015. So [36015,36015] lets it through and [36016,40000] misses it
    // by one second. A window that is not a list of two numbers sets no limit.
    for (const Case& c : {Case{"[0,30000]", false}, Case{"[36000,40000]", true},
                          Case{"[36015,36015]", true}, Case{"[36016,40000]", false},
                          Case{"[0,1,2]", true}, Case{"[]", true}, Case{"\"all day\"", true}}) {
        SCOPED_TRACE(c.window);
        const std::string extra = std::string(R"(,"valid_time":)") + c.window;
        EXPECT_EQ(planFor(dailyTemplate(1, "36000", extra)).size(), c.planned ? 1u : 0u);
    }
}

TEST_F(NotificationTest, VersionsAndTypeCountsGateTheTemplates) {
    // The list's own "verison" gates every template in it: 5 is above the app's 4, while the equal
    // 4 on the next line passes.
    EXPECT_TRUE(planFor(dailyTemplate(1, "100"), R"("verison":5)").empty());
    EXPECT_EQ(planFor(dailyTemplate(1, "100"), R"("verison":4)").size(), 1u);
    EXPECT_EQ(planFor(dailyTemplate(1, "100")).size(), 1u);  // "verison" 1 by default
    EXPECT_TRUE(planFor(dailyTemplate(1, "100", R"(,"verison":5)")).empty());
    // number says 2 but type has one entry, so the template is dropped. The next case shows that
    // matching counts are not enough: 0 and an empty list plan nothing either.
    EXPECT_TRUE(planFor(R"({"content_type":"daily_bonus","number":2,"type":["a"],)"
                        R"("delay_time":100})")
                    .empty());
    EXPECT_TRUE(
        planFor(R"({"content_type":"daily_bonus","number":0,"type":[],"delay_time":100})").empty());
    EXPECT_TRUE(planFor(R"({"content_type":"unfinished_game","number":1,"type":["a"],)"
                        R"("delay_time":100})")
                    .empty());
    // planFor wraps its text in an object, so the two malformed files are written directly: a list
    // at the top level, then text that does not parse. Both give an empty plan.
    writeData("list_notifications.json", "[1,2]");
    EXPECT_TRUE(SvrLocalNotification::getLocalNotificationData().empty());
    writeData("list_notifications.json", "no json");
    EXPECT_TRUE(SvrLocalNotification::getLocalNotificationData().empty());
}

TEST_F(NotificationTest, TheHourlyReminderIsDroppedWhenItWouldFireAfterMidnight) {
    const std::string hourly =
        R"({"id":2,"content_type":"hourly_bonus","number":1,"type":["hourly"]})";
    setNow(localTime(2024, 6, 12, 23, 0));
    // 23:59:50 plus 15 seconds is 00:00:05 on the next day, so it is dropped; ten seconds earlier
    // gives 23:59:55, still today.
    hourlyDueAt(localTime(2024, 6, 12, 23, 59, 50));
    EXPECT_TRUE(planFor(hourly).empty());
    hourlyDueAt(localTime(2024, 6, 12, 23, 59, 40));
    const std::vector<LocalNotification> plan = planFor(hourly);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].periodTime, localTime(2024, 6, 12, 23, 59, 55));
    hourlyDueAt(now());  // already claimable: nothing to remind of
    EXPECT_TRUE(planFor(hourly).empty());
}

TEST_F(NotificationTest, TheTimeBonusReminderFollowsTheLaddersNextStep) {
    const std::string timeBonus =
        R"({"id":3,"content_type":"time_bonus","number":1,"type":["chest"]})";
    // No tier file is written to the overlay here, so the ladder is set up from the shipped data,
    // and the 300 seconds expected below are that data's count-down.
    SvrTimeBonus::initVideoRewardDatas();
    EXPECT_TRUE(planFor(timeBonus).empty());  // step 0 is claimable now
    bool lottery = false;
    SvrTimeBonus::claimVideoRewardBonus(lottery);
    const std::vector<LocalNotification> plan = planFor(timeBonus);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].periodTime, now() + 300 + 15);
    EXPECT_EQ(plan[0].delayTime, 315);
}

TEST_F(NotificationTest, ThePlanIsSortedAndSpacedWithoutMovingTheFireTimes) {
    setNow(localTime(2024, 6, 12, 23, 59, 0));
    // The templates are given as 3, 1, 2 so that file order cannot pass for the sorted order.
    const std::vector<LocalNotification> plan =
        planFor(dailyTemplate(3, "16") + "," + dailyTemplate(1, "1") + "," + dailyTemplate(2, "11"),
                R"("delay":60)");
    ASSERT_EQ(plan.size(), 3u);
    const std::int64_t midnight = localTime(2024, 6, 13, 0);
    std::vector<int> ids;
    std::vector<std::int64_t> delays;
    std::vector<std::int64_t> moments;
    for (const LocalNotification& n : plan) {
        ids.push_back(n.id);
        delays.push_back(n.delayTime);
        moments.push_back(n.periodTime);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // Midnight is 60 s away, so the unspaced delays are 60+1+15=76, 60+11+15=86 and 60+16+15=91.
    // With a spacing of 60 the first stays at 76 and the others are pushed to 136 and 196.
    // periodTime keeps the unspaced moments.
    EXPECT_EQ(delays, (std::vector<std::int64_t>{76, 136, 196}));
    EXPECT_EQ(moments, (std::vector<std::int64_t>{midnight + 16, midnight + 26, midnight + 31}));
}

}  // namespace
