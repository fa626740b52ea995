// Every request the offline server answers, through the message road: the stored state before,
// the request text, the exact reply texts (member order and JSON kinds) and the stored state
// after. The clock stands at Wednesday 12 June 2024, 10:00 in US Eastern time (1718200800); the
// next local midnight is 1718251200. Each case starts from a started server on a fresh
// installation with the shipped data files, where every city is owned.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "engine/base/kv_store.h"
#include "server/support/request_table.h"
#include "server/svr_jackpot.h"
#include "server/svr_mailbox.h"
#include "server/svr_rating.h"
#include "server/svr_time_bonus.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::localTime;
using server_test::RequestCase;
using server_test::RequestTableTest;
using server_test::setMoney;

// The first three cities as the profile reply spells them. The jackpot city is kept out of this
// text because a disabled jackpot drops it from the reply. Prices are whole numbers while the
// bonus ratios carry a decimal point, and the cases compare both kinds as written.
const std::string kCityEntries =
    R"({"city_id":1,"city_status":1,"city_name":"Hà Nội","city_price":0,"bonus":[1.0,2.0,3.0],)"
    R"("condition_city":[]},)"
    R"({"city_id":2,"city_status":1,"city_name":"Huế","city_price":500000,)"
    R"("bonus":[1.0,2.0,3.0],"condition_city":[1]},)"
    R"({"city_id":3,"city_status":1,"city_name":"Đà Nẵng","city_price":2000000,)"
    R"("bonus":[1.0,2.0,3.0],"condition_city":[2]})";
// The jackpot city, added after a comma in the lobby profile. The in-game profile case turns
// s_jackpotRequire.enable off and expects the list to end with city 3.
const std::string kJackpotCityEntry =
    R"({"city_id":4,"city_status":1,"city_name":"Sài Gòn","city_price":10000000,)"
    R"("bonus":[1.0,2.0,3.0],"condition_city":[3]})";

// The table entries of a fresh player (table 1 owned, table 2 next in line), with or without the
// unlock condition.
std::string tableEntries(bool withCondition, bool tableTwoOwned = false) {
    // The bonus is held as text so that its digits reach the expected reply untouched:
    // std::to_string would turn 0.05 into 0.050000 and the exact comparison would fail.
    struct Row {
        int id;
        const char* name;
        int price;
        const char* bonus;
    };
    // Names, prices and bonuses here must agree with the stored list_tables that the BuyATable
    // case spells out in full, so a change to one table has to be made in both places.
    const Row rows[] = {{1, "Bàn Gỗ", 0, "0.05"},
                        {2, "Bàn Tre", 50000, "0.1"},
                        {3, "Bàn Đá", 200000, "0.15"},
                        {4, "Bàn Đồng", 500000, "0.2"},
                        {5, "Bàn Bạc", 1000000, "0.25"},
                        {6, "Bàn Vàng", 2500000, "0.3"},
                        {7, "Bàn Ngọc", 5000000, "0.35"},
                        {8, "Bàn Kim Cương", 10000000, "0.4"},
                        {9, "Bàn Hoàng Gia", 25000000, "0.5"}};
    // The highest owned id decides each row's status. With tableTwoOwned it is 2: tables 1 and 2
    // get status 1, table 3 gets no status member, and tables 4 to 9 get -1.
    const int lastOwned = tableTwoOwned ? 2 : 1;
    std::string text;
    for (const Row& row : rows) {
        // The text is empty only before the first row, so the comma lands between entries and not
        // in front of the list.
        text += text.empty() ? "" : ",";
        text += R"({"table_id":)" + std::to_string(row.id) + R"(,"table_name":")" + row.name +
                R"(","table_price":)" + std::to_string(row.price) + R"(,"bonus":)" + row.bonus;
        if (row.id <= lastOwned) {
            text += R"(,"table_status":1)";
        } else if (row.id > lastOwned + 1) {
            // The row just after the last owned one meets neither test and so carries no
            // table_status at all. Giving it a 0 here would break the exact comparison, although
            // the stored list_tables does write status 0 for it.
            text += R"(,"table_status":-1)";
        }
        if (withCondition) {
            // Table 1 has an empty condition and each later table names the one before it, so
            // table 3 gives [2]. The profile reply carries this member; the reply to a table or
            // city purchase does not.
            text +=
                R"(,"condition_city":[)" + (row.id == 1 ? "" : std::to_string(row.id - 1)) + "]";
        }
        text += "}";
    }
    return text;
}

// The mail keys that the lobby profile lists, while the in-game profile sends an empty list. After
// the welcome_gift claim only the other two remain. That claim case fills SvrMailbox::_listMailbox
// first; without that step the same request gets no reply.
const std::string kShippedMailKeys = R"([{"mailbox_id":"welcome_gift","mailbox_type":"reward"},)"
                                     R"({"mailbox_id":"table_shop","mailbox_type":"function"},)"
                                     R"({"mailbox_id":"rules","mailbox_type":"read"}])";

// The amounts and the time come in as text so that a case fixes their JSON kind as well as their
// value: "0.0" and "0" are different expectations. The result is 1 when the bonus was paid and 0
// when it is still too early.
std::string hourlyReply(const std::string& money, const std::string& countDown,
                        const std::string& freeMoney, int result) {
    return R"({"message_id":33,"money":)" + money + R"(,"count_down_time":)" + countDown +
           R"(,"free_money":)" + freeMoney + R"(,"result":)" + std::to_string(result) + "}";
}

// The first countdown ends 900 seconds after the clock's start: 1718200800 + 900 = 1718201700.
// This constant and the ones above must stay defined before kRequests, which copies their text
// while it is being initialised; within one source file that happens in order of definition.
const std::string kFreshHourly = hourlyReply("0.0", "1718201700.0", "50000.0", 0);

// The match data is inserted without quotes, so it has to be a complete JSON value itself.
std::string savedMatch(const std::string& matchData) {
    return R"({"match_data":)" + matchData + "}";
}

// An empty stored text reads as no value.
constexpr const char* kEmptyText = "<absent>";

// Both the flag and the text are needed for a match to count as abandoned. The NoSavedMatch case
// stores the text alone and expects neither the money nor the text to change.
void hasSavedMatch(const std::string& data) {
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
    GameUtils::setStringForKeyUserDefault("saved_match_data", data);
}

// A fresh installation owns every city, so a purchase can be tested only after the owned list is
// cut down. The list is written first and updateRawData runs after it. Without this step a request
// for city 2 gets result -3, as the BuyACityOwnedAlready case shows.
void ownOnlyCityOne() {
    GameUtils::setStringForKeyUserDefault("list_purchased_cities", R"({"list_cities":[1]})");
    SvrUserProfile::updateRawData();
}

// The members have no braces and no message id, so that a case can put its own message_id in
// front. The reset time is the next local midnight, and at step 0 this ladder is not yet
// skippable.
const std::string kInfoOfAFreshLadder =
    R"("reward_level":0,"max_round":3,"current_round":0,"enable":true,"current_step":0,)"
    R"("count_down":0.0,"video_reward_reset_at":1718251200.0,"skippable":false,)"
    R"("data":[10000.0,20000.0,30000.0,50000.0,80000.0,500000.0])";

// The wait after the first claim is 300 seconds: the claim at 1718200800 makes the next one
// available at 1718201100.
const std::string kLadderAfterOneClaim =
    R"({"enable":true,"available_at":1718201100.0,"current_step":1,"current_round":0,)"
    R"("current_step_skipped":false,"last_reward_claimed_at":1718200800.0})";

// Claims straight through the server class, so no reply is queued before the request under test.
// The unused fixture parameter gives it the shape of a set-up step: one case names it directly and
// another calls it from its own lambda.
void claimTimeBonusOnce(RequestTableTest&) {
    bool lottery = false;
    SvrTimeBonus::claimVideoRewardBonus(lottery);
}

// Each entry holds a name, a set-up step or nullptr, the request, the replies in order and the
// stored entries the request changes. What the set-up itself wrote is not listed:
// BuyACityWithoutTheMoney stores 499999 and still expects an empty last list. An empty reply list
// means that the server stays silent.
const std::vector<RequestCase> kRequests = {
    // ----- Profile, user data, rename and avatar -----
    {"ProfileFromTheLobby",
     nullptr,
     R"({"message_id":3,"version_code":17,"where":"lobby"})",
     {kFreshHourly,
      R"({"message_id":4,"money":0.0,"name":"Bạn","level":1,"level_exp":0,"next_exp":36,)"
      R"("interfering_ads":true,"img_path":"BotAvatar/54.png","list_cities":[)" +
          kCityEntries + "," + kJackpotCityEntry + R"(],"list_tables":[)" + tableEntries(true) +
          R"(],"mailbox_list":)" + kShippedMailKeys + "}"},
     {{"version_code", "17"},
      {"hourly_index", "0"},
      {"hourly_next_time", "1718201700"},
      {"hourly_start_time", "1718164800"}}},
    {"ProfileInGameKeepsTheMailListAndHidesADisabledJackpot",
     [](RequestTableTest&) { s_jackpotRequire.enable = false; },
     R"({"message_id":3,"version_code":18,"where":"ingame"})",
     {kFreshHourly,
      R"({"message_id":4,"money":0.0,"name":"Bạn","level":1,"level_exp":0,"next_exp":36,)"
      R"("interfering_ads":true,"img_path":"BotAvatar/54.png","list_cities":[)" +
          kCityEntries + R"(],"list_tables":[)" + tableEntries(true) + R"(],"mailbox_list":[]})"},
     {{"version_code", "18"},
      {"hourly_index", "0"},
      {"hourly_next_time", "1718201700"},
      {"hourly_start_time", "1718164800"}}},
    {"UserData",
     [](RequestTableTest&) {
         // Both values differ from those of a fresh player, whose profile shows 0.0 money and
         // interfering_ads true. A reply built from defaults would therefore fail.
         setMoney(1234);
         SvrUserProfile::setInterferingAdsEnable(false);
     },
     R"({"message_id":13})",
     {R"({"message_id":14,"money":1234.0,"name":"Bạn","img_path":"BotAvatar/54.png","level":1,)"
      R"("level_exp":0,"next_exp":36,"interfering_ads":false})"},
     {}},
    {"Rename",
     nullptr,
     R"({"message_id":15,"name":"Minh Anh"})",
     {R"({"message_id":16,"result":1,"name":"Minh Anh"})"},
     {{"plain:user_name", "Minh Anh"}}},
    {"RenameToNothing",
     nullptr,
     R"({"message_id":15,"name":""})",
     {R"({"message_id":16,"result":1,"name":""})"},
     {{"plain:user_name", ""}}},
    {"NewAvatar",
     nullptr,
     R"({"message_id":17,"img_path":"BotAvatar/7.png"})",
     {R"({"message_id":18,"result":1,"img_path":"BotAvatar/7.png"})"},
     {{"plain:user_avatar", "BotAvatar/7.png"}}},

    // ----- Shop -----
    {"BuyACity",
     [](RequestTableTest&) {
         // City 2 costs 500000, so 600000 leaves 100000. The purchase also moves the line on: city
         // 3, whose condition is city 2, is stored with status 0, while city 4 stays at -1 because
         // city 3 is not owned.
         ownOnlyCityOne();
         setMoney(600000);
     },
     R"({"message_id":9,"city_id":2})",
     {R"({"message_id":10,"result":1,"city_id":2,"list_tables":[)" + tableEntries(false) +
      R"(],"list_cities":[1,2,3,4],"money":100000.0})"},
     {{"user_money", "100000"},
      {"list_purchased_cities", R"({"list_cities":[1,2]})"},
      {"list_cities",
       R"({"list_cities":[{"id":1,"status":1,"purchase_price":0,"name":"Hà Nội","bot_num":1,)"
       R"("bonus":[{"ratio":1,"chance":0.8},{"ratio":2,"chance":0.15},{"ratio":3,"chance":0.05}],)"
       R"("unlock_condition":[]},{"id":2,"status":1,"purchase_price":500000,"name":"Huế",)"
       R"("bot_num":2,"bonus":[{"ratio":1,"chance":0.75},{"ratio":2,"chance":0.18},)"
       R"({"ratio":3,"chance":0.07}],"unlock_condition":[1]},{"id":3,"status":0,)"
       R"("purchase_price":2000000,"name":"Đà Nẵng","bot_num":3,"bonus":[{"ratio":1,)"
       R"("chance":0.7},{"ratio":2,"chance":0.2},{"ratio":3,"chance":0.1}],)"
       R"("unlock_condition":[2]},{"id":4,"status":-1,"purchase_price":10000000,)"
       R"("name":"Sài Gòn","bot_num":3,"bonus":[{"ratio":1,"chance":0.6},{"ratio":2,)"
       R"("chance":0.25},{"ratio":3,"chance":0.15}],"unlock_condition":[3]}]})"}}},
    {"BuyACityWithoutTheMoney",
     [](RequestTableTest&) {
         ownOnlyCityOne();
         // One short of the price of 500000, which pins the limit: the result is -1 and nothing is
         // stored. The next case has money to spare, so its result of -3 can come only from the
         // city being owned already.
         setMoney(499999);
     },
     R"({"message_id":9,"city_id":2})",
     {R"({"message_id":10,"result":-1,"city_id":2,"money":499999.0})"},
     {}},
    {"BuyACityOwnedAlready",
     [](RequestTableTest&) { setMoney(5000000); },
     R"({"message_id":9,"city_id":2})",
     {R"({"message_id":10,"result":-3,"city_id":2,"money":5000000.0})"},
     {}},
    {"BuyATable",
     [](RequestTableTest&) { setMoney(100000); },
     R"({"message_id":11,"table_id":2})",
     {R"({"message_id":12,"result":1,"table_id":2,"money":50000.0,"list_tables":[)" +
      tableEntries(false, true) + "]}"},
     {{"user_money", "50000"},
      {"list_purchased_tables", R"({"list_tables":[1,2]})"},
      {"list_tables",
       R"({"list_tables":[{"id":1,"status":1,"purchase_price":0,"name":"Bàn Gỗ","bonus":0.05,)"
       R"("unlock_condition":[]},{"id":2,"status":1,"purchase_price":50000,"name":"Bàn Tre",)"
       R"("bonus":0.1,"unlock_condition":[1]},{"id":3,"status":0,"purchase_price":200000,)"
       R"("name":"Bàn Đá","bonus":0.15,"unlock_condition":[2]},{"id":4,"status":0,)"
       R"("purchase_price":500000,"name":"Bàn Đồng","bonus":0.2,"unlock_condition":[3]},)"
       R"({"id":5,"status":0,"purchase_price":1000000,"name":"Bàn Bạc","bonus":0.25,)"
       R"("unlock_condition":[4]},{"id":6,"status":0,"purchase_price":2500000,)"
       R"("name":"Bàn Vàng","bonus":0.3,"unlock_condition":[5]},{"id":7,"status":0,)"
       R"("purchase_price":5000000,"name":"Bàn Ngọc","bonus":0.35,"unlock_condition":[6]},)"
       R"({"id":8,"status":0,"purchase_price":10000000,"name":"Bàn Kim Cương","bonus":0.4,)"
       R"("unlock_condition":[7]},{"id":9,"status":0,"purchase_price":25000000,)"
       R"("name":"Bàn Hoàng Gia","bonus":0.5,"unlock_condition":[8]}]})"}}},
    {"BuyATableWithoutTheMoney",
     [](RequestTableTest&) { setMoney(49999); },
     R"({"message_id":11,"table_id":2})",
     {R"({"message_id":12,"result":-1,"table_id":2,"money":49999.0})"},
     {}},
    {"BuyATableOwnedAlready",
     nullptr,
     R"({"message_id":11,"table_id":1})",
     {R"({"message_id":12,"result":-3,"table_id":1,"money":0.0})"},
     {}},

    // ----- Ticket and join -----
    {"Ticket",
     [](RequestTableTest&) { setMoney(100000); },
     R"({"message_id":5,"city_id":1,"table_id":1})",
     {R"({"message_id":6,"result":1,"city_id":1,"min_bet":1.0,"max_bet":50000.0,)"
      R"("lucky_bonus":0.05000000074505806})"},
     {}},
    {"TicketWithThreeMoneyOffersTwo",
     [](RequestTableTest&) { setMoney(3); },
     R"({"message_id":5,"city_id":2,"table_id":1})",
     {R"({"message_id":6,"result":1,"city_id":2,"min_bet":1.0,"max_bet":2.0,)"
      R"("lucky_bonus":0.05000000074505806})"},
     {}},
    {"TicketForTheJackpotBelowItsRequirement",
     [](RequestTableTest&) { setMoney(9999999); },
     R"({"message_id":5,"city_id":4,"table_id":1})",
     {R"({"message_id":6,"require":10000000.0,"result":-1,"city_id":4,"min_bet":1.0,)"
      R"("max_bet":5000000.0,"lucky_bonus":0.05000000074505806})"},
     {}},
    {"TicketForATableNotOwned",
     nullptr,
     R"({"message_id":5,"city_id":1,"table_id":2})",
     {R"({"message_id":6,"result":0,"city_id":1,"min_bet":1.0,"max_bet":1.0,)"
      R"("lucky_bonus":0.10000000149011612})"},
     {}},
    {"JoinWithNoMatchEngine",
     [](RequestTableTest&) { setMoney(100000); },
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":5000.0,"rule":1})",
     {R"({"message_id":8,"result":0})"},
     {}},

    // ----- Bonuses -----
    {"VideoBonus",
     nullptr,
     R"({"message_id":19})",
     {R"({"message_id":20,"result":1,"money":50000.0,"ads_money":60000.0})"},
     {{"user_money", "50000"},
      {"list_watched_videos", R"({"last_update":1718200800.0,"watch_count":1})"}}},
    {"VideoBonusAtTheDailyLimit",
     [](RequestTableTest&) {
         // The last video was watched 10800 seconds before the clock, at 07:00 on the same local
         // day, so the count still stands. At 9999 the daily limit is passed: nothing is paid and
         // the stored count is not raised.
         GameUtils::setStringForKeyUserDefault("list_watched_videos",
                                               R"({"last_update":1718190000,"watch_count":9999})");
     },
     R"({"message_id":19})",
     {R"({"message_id":20,"result":0,"money":0.0,"ads_money":0.0})"},
     {}},
    {"SaviorMoney",
     [](RequestTableTest&) { setMoney(500); },
     R"({"message_id":21})",
     {R"({"message_id":22,"result":1,"money":10500.0})"},
     {{"user_money", "10500"}}},
    {"SaviorOfferBelowAThousand",
     [](RequestTableTest&) { setMoney(999); },
     R"({"message_id":23})",
     {R"({"message_id":24,"result":1,"savior_list":[{"savior_status":1,"free_money":10000,)"
      R"("savior_type":0},{"savior_status":1,"free_money":50000.0,"savior_type":1,)"
      R"("video_reward_enable":true,"video_reward_available_at":1718200800.0}]})"},
     {}},
    {"NoSaviorOfferFromAThousand",
     [](RequestTableTest&) { setMoney(1000); },
     R"({"message_id":23})",
     {},
     {}},
    {"NextVideoAmountStartsTheDayOver",
     [](RequestTableTest&) {
         // This time is 28 hours before the clock, on the previous local day. The count of 3
         // therefore starts again at 0 and the first amount, 50000, is offered. In the VideoBonus
         // case that amount is paid and 60000 is announced for the next video.
         GameUtils::setStringForKeyUserDefault("list_watched_videos",
                                               R"({"last_update":1718100000,"watch_count":3})");
     },
     R"({"message_id":26})",
     {R"({"message_id":27,"ads_money":50000.0})"},
     {{"list_watched_videos", R"({"last_update":1718200800.0,"watch_count":0})"}}},
    {"FirstLogIn",
     nullptr,
     R"({"message_id":28})",
     {kFreshHourly, R"({"message_id":29,"result":3,"money":100000.0,"bonus_money":100000.0,)"
                    R"("next_bonus_money":0.0,"welcome_back_day":0.0})"},
     {{"user_money", "100000"},
      {"last_login", "1718200800"},
      {"log_in_bonus_counter", "1"},
      {"hourly_index", "0"},
      {"hourly_next_time", "1718201700"},
      {"hourly_start_time", "1718164800"}}},
    {"SecondLogInOfTheDayWithNoMoney",
     [](RequestTableTest&) {
         // An hour before the clock, so still the same day: the result is 0 and no bonus is paid.
         // The money stays at 0, which is below a thousand, and so the savior offer follows as a
         // third reply.
         GameUtils::setDoubleForKeyUserDefault("last_login", 1718197200);
         // Starting the hourly countdown in the set-up stores its three entries beforehand, so
         // they are not among the changes of this request. The FirstLogIn case skips this and has
         // to list them.
         SvrHourlyBonus::getCurrentHourlyBonus();
     },
     R"({"message_id":28})",
     {kFreshHourly,
      R"({"message_id":29,"result":0,"money":0.0,"bonus_money":0,"next_bonus_money":0,)"
      R"("welcome_back_day":0})",
      R"({"message_id":24,"result":1,"savior_list":[{"savior_status":1,"free_money":10000,)"
      R"("savior_type":0},{"savior_status":1,"free_money":50000.0,"savior_type":1,)"
      R"("video_reward_enable":true,"video_reward_available_at":1718200800.0}]})"},
     {{"last_login", "1718200800"}}},
    {"DailyLogIn",
     [](RequestTableTest&) {
         // Eight in the evening of the day before is only 14 hours back, so the case shows that
         // the calendar day decides and not a span of 24 hours. The result is 1, the counter goes
         // to 2 and the next bonus is announced as 200000.
         GameUtils::setDoubleForKeyUserDefault("last_login",
                                               static_cast<double>(localTime(2024, 6, 11, 20)));
         SvrHourlyBonus::getCurrentHourlyBonus();
     },
     R"({"message_id":28})",
     {kFreshHourly, R"({"message_id":29,"result":1,"money":100000.0,"bonus_money":100000.0,)"
                    R"("next_bonus_money":200000.0,"welcome_back_day":0.0})"},
     {{"user_money", "100000"}, {"last_login", "1718200800"}, {"log_in_bonus_counter", "2"}}},
    {"HourlyClaimDue",
     [](RequestTableTest& t) {
         // The first call starts the countdown, so it must come before the clock is moved. In the
         // other order the 900 seconds would be counted from the later time and the claim would
         // not be due.
         SvrHourlyBonus::getCurrentHourlyBonus();
         // Exactly at the due time the claim already succeeds. It pays 50000, moves the index to 1
         // and sets the next time to 1718201700 + 900 = 1718202600.
         t.advanceSeconds(900);
     },
     R"({"message_id":32})",
     {hourlyReply("50000.0", "1718202600.0", "50000.0", 1)},
     {{"user_money", "50000"}, {"hourly_index", "1"}, {"hourly_next_time", "1718202600"}}},
    {"HourlyClaimTooEarly",
     [](RequestTableTest& t) {
         SvrHourlyBonus::getCurrentHourlyBonus();
         // One second short of the due time. Together with the case above this fixes the limit:
         // nothing is paid, and the reply repeats the unchanged time 1718201700.
         t.advanceSeconds(899);
     },
     R"({"message_id":32})",
     {hourlyReply("0.0", "1718201700.0", "50000.0", 0)},
     {}},

    // ----- Saved match -----
    {"AbandonedJackpotMatchChargesFiveBetsDownToZero",
     [](RequestTableTest&) {
         // City 4 charges five bets, 5 x 1000000 = 5000000, which is more than the 3000000 in
         // hand. The money stops at 0 instead of going negative, and the flag and the saved text
         // are cleared as well.
         setMoney(3000000);
         hasSavedMatch(savedMatch(R"({"city_id":4,"bet":1000000,"rule":0})"));
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"user_money", "0"}, {"bool:has_saved_match", "false"}, {"saved_match_data", kEmptyText}}},
    {"AbandonedMatchChargesThreeBets",
     [](RequestTableTest&) {
         setMoney(1000);
         // Any city but the jackpot one seen here charges three bets: 3 x 100 = 300, so 1000
         // becomes 700. The bet is written as 100.0 here and as a whole number in the neighbouring
         // cases, so both kinds must be read.
         hasSavedMatch(savedMatch(R"({"city_id":2,"bet":100.0,"rule":1})"));
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"user_money", "700"}, {"bool:has_saved_match", "false"}, {"saved_match_data", kEmptyText}}},
    {"AbandonedMatchWithoutACityCountsAsCityOne",
     [](RequestTableTest&) {
         setMoney(1000);
         // With no city_id the charge is that of an ordinary city, three bets: 1000 - 3 x 200 =
         // 400. The rule is left out too and is not needed for the charge.
         hasSavedMatch(savedMatch(R"({"bet":200})"));
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"user_money", "400"}, {"bool:has_saved_match", "false"}, {"saved_match_data", kEmptyText}}},
    {"NoSavedMatch",
     [](RequestTableTest&) {
         setMoney(1000);
         // The text is stored without the has_saved_match flag. The reply is still result 1, but
         // the 1000 is not charged and the text stays where it is.
         GameUtils::setStringForKeyUserDefault("saved_match_data", savedMatch(R"({"bet":200})"));
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {}},

    // ----- Rating and update -----
    {"RatingPromptGranted",
     [](RequestTableTest& t) {
         // A fresh player meets this condition, and the reply names its group, "lobby". Granting
         // the prompt stores a show count of 1 and the time it was shown, whereas the refused case
         // that follows stores nothing.
         t.data("list_condition_rating.json", R"({"condition":{"lobby":{"sil":{"enabled":1,)"
                                              R"("min":1}}}})");
     },
     R"({"message_id":36,"rating_open_at":1})",
     {R"({"message_id":37,"result":1,"rating_state":1,"rating_condition":"lobby"})"},
     {{"user_rating_show_count_new", "1"}, {"user_rating_show_last_time", "1718200800"}}},
    {"RatingPromptNotDue",
     nullptr,
     R"({"message_id":36,"rating_open_at":2})",
     {R"({"message_id":37,"result":0,"rating_state":0,"rating_condition":""})"},
     {}},
    {"NoRatingPromptOnceRated",
     [](RequestTableTest& t) {
         // The stored state of 100, the value that the three-star case writes, has to refuse the
         // prompt whatever this condition file says.
         t.data("list_condition_rating.json", R"({"condition":{"always":{}}})");
         // The rating_state of this reply carries the show count set here, 2, and not the state
         // 100. In the granted case it is 1 for the same reason. The reply to a submitted rating
         // carries the state instead.
         SvrRating::setCountShowRatingPopup(2);
         SvrRating::setStateRating(100);
     },
     R"({"message_id":36,"rating_open_at":1})",
     {R"({"message_id":37,"result":0,"rating_state":2,"rating_condition":""})"},
     {}},
    {"RatingOfThreeStars",
     nullptr,
     R"({"message_id":38,"rating_star":3})",
     {R"({"message_id":39,"result":1,"rating_star":3,"rating_state":100})"},
     {{"user_rating_state_new", "100"}}},
    {"RatingOfSixStarsStoresNothing",
     nullptr,
     R"({"message_id":38,"rating_star":6})",
     {R"({"message_id":39,"result":1,"rating_star":6,"rating_state":0})"},
     {}},
    {"NoUpdateSuggestionWithoutRemoteData", nullptr, R"({"message_id":40})", {}, {}},

    // ----- Mailbox -----
    {"EmptyMailbox",
     [](RequestTableTest& t) { t.data("list_mailboxs.json", "[]"); },
     R"({"message_id":42})",
     {R"({"mailbox_list":[],"message_id":43})"},
     {}},
    {"Mailbox",
     [](RequestTableTest& t) {
         // Mail "g" starts at 9 and is listed before "u", which starts at 5, although the file has
         // them the other way round. Title, content and rewards travel as JSON text inside a
         // string, so "x" arrives with its own quotes and a missing member as "null". A missing
         // data member becomes an empty string and a missing end time 0.0.
         t.data("list_mailboxs.json",
                R"([{"id":"u","type":"update","version":0,"title":{"ENGLISH":"New"},)"
                R"("content":"x","data":"20","start_at":5,"end_at":1800000000},)"
                R"({"id":"g","type":"reward","reward":[{"type":"money","value":5}],)"
                R"("start_at":9}])");
     },
     R"({"message_id":42})",
     {R"({"mailbox_list":[{"mailbox_id":"g","mailbox_type":"reward","mailbox_title":"null",)"
      R"("mailbox_content":"null","mailbox_full_content":"null","mailbox_data":"",)"
      R"("mailbox_start_at":9.0,"mailbox_end_at":0.0,)"
      R"("mailbox_rewards":"[{\"type\":\"money\",\"value\":5}]"},)"
      R"({"mailbox_id":"u","mailbox_type":"update","mailbox_title":"{\"ENGLISH\":\"New\"}",)"
      R"("mailbox_content":"\"x\"","mailbox_full_content":"null","mailbox_data":"20",)"
      R"("mailbox_start_at":5.0,"mailbox_end_at":1800000000.0,"mailbox_rewards":"null"}],)"
      R"("message_id":43})"},
     {}},
    {"ClaimAMailReward",
     [](RequestTableTest&) { SvrMailbox::_listMailbox = SvrMailbox::getMailboxList(); },
     R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"welcome_gift"})",
     {R"({"message_id":45,"mailbox_id":"welcome_gift","mailbox_type":"reward",)"
      R"("bonus_money":50000.0,"mailbox_list":[{"mailbox_id":"table_shop",)"
      R"("mailbox_type":"function"},{"mailbox_id":"rules","mailbox_type":"read"}]})"},
     {{"user_money", "50000"},
      {"file:mbcdata", R"(["reward_welcome_gift"])"},
      {"mailbox_checked", R"(["reward_welcome_gift"])"}}},
    {"ClaimAMailThatWasNotListed",
     nullptr,
     R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"welcome_gift"})",
     {},
     {}},

    // ----- Time bonus -----
    {"TimeBonusSwitch",
     nullptr,
     R"({"message_id":46})",
     {R"({"message_id":47,"result":true,"video_reward_available_at":1718200800.0})"},
     {}},
    {"TimeBonusInfo",
     nullptr,
     R"({"message_id":48})",
     {R"({"message_id":49,)" + kInfoOfAFreshLadder + "}"},
     {}},
    {"TimeBonusInfoOfATierWithoutALotteryBox",
     [](RequestTableTest& t) {
         // This tier has two reward steps and no lottery amount. The data list still ends with one
         // entry more than the steps, here 0.0, and the tier is skippable from step 0 on.
         t.data("video_reward_master_data.json",
                R"([{"lv":0,"max_step":2,"reward_moneys":[7,8],"max_round":1}])");
         // The server was started with the shipped tiers, so they have to be loaded again after
         // the file is replaced. The mailbox and rating cases replace their files without such a
         // call.
         SvrTimeBonus::initVideoRewardDatas();
     },
     R"({"message_id":48})",
     {R"({"message_id":49,"reward_level":0,"max_round":1,"current_round":0,"enable":true,)"
      R"("current_step":0,"count_down":0.0,"video_reward_reset_at":1718251200.0,)"
      R"("skippable":true,"data":[7.0,8.0,0.0]})"},
     {{"video_reward_data", R"({"lv":0,"max_step":2,"reward_moneys":[7,8],"max_round":1})"}}},
    {"TimeBonusClaim",
     nullptr,
     R"({"message_id":50,"is_skip_waiting_phase":true})",
     {R"({"message_id":51,"is_skip_waiting_phase":true,"result":true,"bonus_money":10000.0,)"
      R"("is_lottery":false,"money":10000.0,"reward_level":0,"max_round":3,"current_round":0,)"
      R"("enable":true,"current_step":1,"count_down":1718201100.0,)"
      R"("video_reward_reset_at":1718251200.0,"skippable":true,)"
      R"("data":[10000.0,20000.0,30000.0,50000.0,80000.0,500000.0]})"},
     {{"user_money", "10000"}, {"video_reward_user_data", kLadderAfterOneClaim}}},
    {"TimeBonusClaimTooEarly",
     claimTimeBonusOnce,
     R"({"message_id":50,"is_skip_waiting_phase":true})",
     {R"({"message_id":51,"result":false})"},
     {}},
    {"TimeBonusSkip",
     [](RequestTableTest& t) {
         // The claim comes first because there is no wait to skip at step 0; the case that follows
         // shows the request changing nothing there.
         claimTimeBonusOnce(t);
         // The skip brings available_at forward from 1718201100 to the present time, 1718200800 +
         // 20 = 1718200820. The step and the time of the last claim stay as they were, and
         // current_step_skipped turns true.
         t.advanceSeconds(20);
     },
     R"({"message_id":52})",
     {R"({"message_id":53,"current_step":1,"count_down":1718200820.0})"},
     {{"video_reward_user_data",
       R"({"enable":true,"available_at":1718200820.0,"current_step":1,"current_round":0,)"
       R"("current_step_skipped":true,"last_reward_claimed_at":1718200800.0})"}}},
    {"TimeBonusSkipBelowTheSkippableStep",
     nullptr,
     R"({"message_id":52})",
     {R"({"message_id":53,"current_step":0,"count_down":0.0})"},
     {}},

    // ----- Local notifications -----
    {"NothingToRemindOfBeforeTheVersionIsKnown",
     nullptr,
     R"({"message_id":54})",
     {R"({"message_id":55,"result":1,"notifications":[]})"},
     {}},
    {"RemindersOfTheHourlyAndTheDailyBonus",
     [](RequestTableTest&) {
         // With no version code set the list comes back empty, as in the case before this one.
         s_versionCode = 1;
         // Starts the countdown that the hourly reminder is timed by. Both reminders come 15
         // seconds after their bonus: 900 + 15 = 915 for the hourly one and 86400 + 15 = 86415 for
         // the daily one. In this reply period_time is the clock plus that delay, such as
         // 1718200800 + 915 = 1718201715.
         SvrHourlyBonus::getCurrentHourlyBonus();
     },
     R"({"message_id":54})",
     {R"({"message_id":55,"result":1,"notifications":[{"id":2,"name":"hourly_bonus",)"
      R"("type":"hourly_bonus","title":"{\"VIETNAMESE\":\"Vàng miễn phí\",)"
      R"(\"ENGLISH\":\"Free gold\"}","message":"{\"VIETNAMESE\":\"Vàng miễn phí đã sẵn sàng, )"
      R"(vào nhận ngay!\",\"ENGLISH\":\"Your free gold is ready to collect!\"}","image":"",)"
      R"("delay_time":915.0,"period_time":1718201715.0},{"id":1,"name":"daily_bonus",)"
      R"("type":"daily_bonus","title":"{\"VIETNAMESE\":\"Quà hằng ngày\",)"
      R"(\"ENGLISH\":\"Daily gift\"}","message":"{\"VIETNAMESE\":\"Quà đăng nhập hôm nay đã )"
      R"(sẵn sàng!\",\"ENGLISH\":\"Today's log-in gift is ready!\"}","image":"",)"
      R"("delay_time":86415.0,"period_time":1718287215.0}]})"},
     {}},
};

// One body serves the whole table, so a new request is covered by adding an entry to kRequests.
TEST_P(RequestTableTest, AnswersAndStores) {
    run(GetParam());
}

// GoogleTest needs the generated test names to be unique and made of letters, digits and
// underscores. Keep to that in the first member of each entry.
INSTANTIATE_TEST_SUITE_P(Requests, RequestTableTest, ::testing::ValuesIn(kRequests),
                         server_test::CaseName());

}  // namespace
