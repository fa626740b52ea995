/*
 * Turns the notification templates into a list of reminders with a text, a delay and a fire time.
 * getLocalNotificationData parses the catalogue, filters the templates by version and type count,
 * and hands each one to the generator its content type names. The generators work out a moment
 * from the bonus states and pass it to plan, the one place that checks the moment and appends to
 * the shared list. Once the templates are through, the list is sorted by delay and pushed apart.
 * No state is kept between calls, but each generator reads the clock and the bonus classes anew.
 */
#include "server/svr_local_notification.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_json_text.h"
#include "server/svr_level.h"
#include "server/svr_number.h"
#include "server/svr_time_bonus.h"
#include "server/svr_welcome_back_bonus.h"

namespace {

// Every reminder fires this much after its moment.
constexpr double kExtraSeconds = 15;
// Welcome-back reminders step by this fixed length, not by calendar days.
constexpr double kDaySeconds = 86400;
// Fire times beyond this are no moment a device can schedule.
constexpr double kLatestTime = 1e15;

std::int64_t now() {
    return GameUtils::getCurrentTime();
}

// The start of the next day. It is the base that the daily and welcome-back reminders count from,
// and the limit that hourly and time-bonus reminders must stay below.
std::int64_t tomorrow() {
    return GameUtils::getStartTimeOfNextDay(static_cast<double>(now()));
}

// The fire time truncated to whole seconds; false when it is no moment that can be planned.
bool wholeSeconds(double time, std::int64_t& seconds) {
    // The check must precede the cast: converting a NaN, an infinity or a value outside the 64-bit
    // range to an integer is undefined behaviour.
    if (!std::isfinite(time) || std::fabs(time) > kLatestTime) {
        return false;
    }
    seconds = static_cast<std::int64_t>(time);
    return true;
}

// Appends one notification firing at the time when it is at least 1 s after the epoch and after
// now and lies in the window.
bool plan(std::vector<LocalNotification>& list, int id, const std::string& name,
          const std::string& type, const std::string& title, const std::string& message,
          const std::string& image, double fireTime, const std::vector<double>& validTime,
          std::int64_t latest) {
    std::int64_t fire = 0;
    if (!wholeSeconds(fireTime, fire)) {
        return false;
    }
    // The delay is counted from the truncated fire time, so a fire time of 1000.9 at second 990
    // gives a delay of 10.
    const std::int64_t delay = fire - now();
    // The upper limit is exclusive: a reminder that would fire exactly at `latest` is dropped. A
    // rejected reminder is not moved to a later moment.
    if (fire < 1 || delay < 1 || fire >= latest ||
        !SvrLocalNotification::isValidTime(static_cast<double>(fire), validTime)) {
        return false;
    }
    list.push_back({id, name, type, title, message, image, delay, fire});
    return true;
}

// Passed as `latest` by the generators whose moments already lie beyond the next midnight.
constexpr std::int64_t kNoLimit = INT64_MAX;

// Items that are not strings are left out, which shortens the result. getLocalNotificationData
// compares that length with "number", so a template with such an item fails the comparison.
std::vector<std::string> stringsOf(const PoolValue& list) {
    std::vector<std::string> texts;
    if (list.IsArray()) {
        for (const PoolValue& item : list.GetArray()) {
            if (item.IsString()) {
                texts.emplace_back(item.GetString(), item.GetStringLength());
            }
        }
    }
    return texts;
}

// Items that are not numbers are left out. A window that does not end up with exactly two numbers
// counts as no window in isValidTime.
std::vector<double> numbersOf(const PoolValue& list) {
    std::vector<double> numbers;
    if (list.IsArray()) {
        for (const PoolValue& item : list.GetArray()) {
            if (item.IsNumber()) {
                numbers.push_back(item.GetDouble());
            }
        }
    }
    return numbers;
}

}  // namespace

std::vector<LocalNotification> SvrLocalNotification::getLocalNotificationData() {
    std::vector<LocalNotification> planned;
    const PoolDocument catalogue = JsonHelper::parseStringToJson(
        RemoteConfig::getStringData("function_local_notification", "list_notifications.json"));
    // A text that is not a JSON object, or a catalogue meant for a higher version code, gives an
    // empty plan. A missing version reads as 1.
    if (!catalogue.IsObject() || s_versionCode < JsonHelper::getInt(catalogue, "verison", 1)) {
        return planned;
    }
    const PoolValue& templates = JsonHelper::getValue(catalogue, "notifications");
    if (templates.IsArray()) {
        for (const PoolValue& entry : templates.GetArray()) {
            const std::vector<std::string> types = stringsOf(JsonHelper::getValue(entry, "type"));
            const int number = JsonHelper::getInt(entry, "number", 0);
            // "number" must equal the count of type strings, so a template with three types and a
            // number of 2 is skipped whole. The version is checked again here, so one catalogue
            // can hold templates for different versions.
            if (s_versionCode < JsonHelper::getInt(entry, "verison", 1) ||
                static_cast<long long>(types.size()) != number) {
                continue;
            }
            const int id = JsonHelper::getInt(entry, "id", -1);
            const std::string name = JsonHelper::getString(entry, "name", "");
            const std::string title = SvrJsonText::ofMember(entry, "title");
            const std::string message = SvrJsonText::ofMember(entry, "message");
            const std::string image = JsonHelper::getString(entry, "image", "");
            const double delay = JsonHelper::getDouble(entry, "delay_time", 0);
            const std::vector<double> window = numbersOf(JsonHelper::getValue(entry, "valid_time"));
            const std::string kind = JsonHelper::getString(entry, "content_type", "");
            // A content type not listed here plans nothing. The answers of the generators are
            // ignored, since what they planned is already in the list.
            if (kind == "daily_bonus") {
                getLocalNotificationDailyBonus(planned, id, name, types, title, message, image,
                                               delay, number, window);
            } else if (kind == "hourly_bonus") {
                getLocalNotificationHourlyBonus(planned, id, name, types, title, message, image,
                                                delay, number, window);
            } else if (kind == "time_bonus") {
                getLocalNotificationTimeBonus(planned, id, name, types, title, message, image,
                                              delay, number, window);
            } else if (kind == "welcome_back") {
                getLocalNotificationWelcomeBack(planned, id, name, types, title, message, image,
                                                delay, number, window);
            }
        }
    }
    const std::int64_t spacing = JsonHelper::getInt(catalogue, "delay", 1);
    if (planned.size() >= 2) {
        // The spacing below compares neighbours only, so the list has to be in order of delay
        // first. Being stable, the sort leaves reminders with equal delays in template order.
        std::stable_sort(planned.begin(), planned.end(),
                         [](const LocalNotification& a, const LocalNotification& b) {
                             return a.delayTime < b.delayTime;
                         });
        for (std::size_t i = 1; i < planned.size(); ++i) {
            // The predecessor's delay may itself have been raised, so a shift carries on down the
            // list. With a spacing of 60, delays of 100, 102 and 130 become 100, 160 and 220,
            // while a last one of 500 would stay. A spacing of 0 or less changes nothing.
            const std::int64_t earliest = planned[i - 1].delayTime + spacing;
            if (planned[i].delayTime < earliest) {
                planned[i].delayTime = earliest;
            }
        }
    }
    return planned;
}

bool SvrLocalNotification::getLocalNotificationDailyBonus(
    std::vector<LocalNotification>& list, const int& id, const std::string& name,
    const std::vector<std::string>& types, const std::string& title, const std::string& message,
    const std::string& image, const double& delay, const int& /*number*/,
    const std::vector<double>& validTime) {
    // Written as a negation so that a NaN delay is refused together with zero and negative ones.
    if (!(delay > 0) || types.empty()) {
        return false;
    }
    // The delay counts from the next midnight, not from now: 28800 gives a moment 28815 seconds
    // into tomorrow, the extra 15 included.
    const double fire = static_cast<double>(tomorrow()) + delay + kExtraSeconds;
    return plan(list, id, name, types.front(), title, message, image, fire, validTime, kNoLimit);
}

bool SvrLocalNotification::getLocalNotificationHourlyBonus(
    std::vector<LocalNotification>& list, const int& id, const std::string& name,
    const std::vector<std::string>& types, const std::string& title, const std::string& message,
    const std::string& image, const double& /*delay*/, const int& /*number*/,
    const std::vector<double>& validTime) {
    // The countdown value is used as a point in time, not as a remaining duration. A moment
    // already reached means there is nothing left to remind of.
    const double claimAt = SvrHourlyBonus::getCurrentHourlyBonusCountDown();
    if (types.empty() || !(static_cast<double>(now()) < claimAt)) {
        return false;
    }
    // Only a claim that falls due today is announced. One due 10 seconds before midnight becomes 5
    // seconds past it with the extra 15, and plan drops it.
    return plan(list, id, name, types.front(), title, message, image, claimAt + kExtraSeconds,
                validTime, tomorrow());
}

bool SvrLocalNotification::getLocalNotificationTimeBonus(
    std::vector<LocalNotification>& list, const int& id, const std::string& name,
    const std::vector<std::string>& types, const std::string& title, const std::string& message,
    const std::string& image, const double& /*delay*/, const int& /*number*/,
    const std::vector<double>& validTime) {
    if (types.empty()) {
        return false;
    }
    std::string tier;
    std::string state;
    // Both strings start empty and are tested right after the call, so an answer that leaves
    // either one empty ends the planning here.
    SvrTimeBonus::getVideoRewardData(tier, state, true);
    if (tier.empty() || state.empty()) {
        return false;
    }
    const PoolDocument ladder = JsonHelper::parseStringToJson(state);
    if (!JsonHelper::getBool(ladder, "enable", false)) {
        return false;
    }
    std::int64_t availableAt = 0;
    // A missing or negative "available_at" becomes 0, which the clock has long passed, so such a
    // step plans nothing.
    if (!wholeSeconds(std::max(JsonHelper::getDouble(ladder, "available_at", 0), 0.0),
                      availableAt) ||
        now() >= availableAt) {
        return false;
    }
    return plan(list, id, name, types.front(), title, message, image,
                static_cast<double>(availableAt) + kExtraSeconds, validTime, tomorrow());
}

bool SvrLocalNotification::getLocalNotificationWelcomeBack(
    std::vector<LocalNotification>& list, const int& id, const std::string& name,
    const std::vector<std::string>& types, const std::string& title, const std::string& message,
    const std::string& image, const double& delay, const int& number,
    const std::vector<double>& validTime) {
    if (!SvrWelcomeBackBonus::isWelcomeBackEnable()) {
        return false;
    }
    const std::vector<SvrWelcomeBackBonus::Payout> entries =
        SvrWelcomeBackBonus::getWelcomeBackBonus(SvrLevel::getLevel());
    if (entries.empty()) {
        return false;
    }
    // The first possible moment: tomorrow's start plus the template's delay and the extra seconds.
    // The payouts are offset from it by whole days.
    const double start = static_cast<double>(tomorrow()) + kExtraSeconds + delay;
    // One index walks the payouts and the types together, and the shortest of "number", the
    // payouts and the types ends the loop. A negative number plans nothing.
    for (std::size_t i = 0;
         static_cast<long long>(i) < number && i < entries.size() && i < types.size(); ++i) {
        // The payout's `first` is a day counted from 1: with a delay of 36000, day 1 fires 36015
        // seconds after tomorrow's start and day 3 fires 172800 seconds later.
        const double fire = start + (entries[i].first - 1) * kDaySeconds;
        // Reminders of one template get consecutive ids, 40, 41, 42 for an id of 40. An entry that
        // plan refuses still uses up its id, so the others keep theirs. The sum is formed in 64
        // bits, so it cannot overflow before toInt.
        plan(list, SvrNumber::toInt(static_cast<long long>(id) + static_cast<long long>(i)), name,
             types[i], title, message, image, fire, validTime, kNoLimit);
    }
    return true;
}

bool SvrLocalNotification::getLocalNotificationUnfinishedGame(
    std::vector<LocalNotification>& /*list*/, const int& /*id*/, const std::string& /*name*/,
    const std::vector<std::string>& /*types*/, const std::string& /*title*/,
    const std::string& /*message*/, const std::string& /*image*/, const double& /*delay*/,
    const int& /*number*/, const std::vector<double>& /*validTime*/) {
    return false;
}

bool SvrLocalNotification::isValidTime(double time, const std::vector<double>& validTime) {
    if (validTime.size() != 2) {
        return true;
    }
    const double day = static_cast<double>(GameUtils::getStartTimeOfDay(time));
    // Both ends belong to the window: [28800, 79200] admits a time exactly 28800 seconds into its
    // day. A window whose first value is above its second admits nothing, so a span across
    // midnight cannot be written as one pair.
    return time >= day + validTime[0] && time <= day + validTime[1];
}
