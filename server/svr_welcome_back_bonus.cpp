/*
 * Turns a level and a number of days away into a sum of money, using tiers parsed from remote
 * configuration. Both overloads parse the tiers, let tierOf pick one and read its "data" entries
 * through readPayout. The overload with daysAway settles on a single entry, while the other lists
 * the usable ones without looking at the switch. The chosen tiers and entries are pointers into
 * the parsed document, so each overload keeps that document in a local for as long as it uses
 * them.
 */
#include "server/svr_welcome_back_bonus.h"

#include <string>

#include "core/host/remote_config.h"
#include "core/json_helper.h"

namespace {

constexpr double kMinimumDaysAway = 3;

// The tier of the level, or null when there is none.
const PoolValue* tierOf(const PoolDocument& tiers, int level) {
    if (!tiers.IsArray() || tiers.Empty()) {
        return nullptr;
    }
    const PoolValue* chosen = nullptr;
    for (const PoolValue& tier : tiers.GetArray()) {
        // Stopping at the first higher tier relies on ascending order: with levels 1, 10 and 20,
        // level 15 passes 1 and 10, stops at 20 and keeps 10.
        if (JsonHelper::getInt(tier, "lv", 0) > level) {
            break;
        }
        chosen = &tier;
    }
    return chosen;
}

PoolDocument readTiers() {
    return JsonHelper::parseStringToJson(
        RemoteConfig::getString("function_welcomeback_data", "[]"));
}

bool countsAsEntry(const PoolValue& entry) {
    return entry.IsArray() && !entry.Empty() && entry[0].IsInt();
}

bool readPayout(const PoolValue& entry, SvrWelcomeBackBonus::Payout& payout) {
    // The array test comes first because Size and the index are valid only on an array. Money
    // written with a fraction, such as 1000.5, is refused.
    if (!countsAsEntry(entry) || entry.Size() < 2 || !entry[1].IsInt64()) {
        return false;
    }
    payout = {entry[0].GetInt(), static_cast<double>(entry[1].GetInt64())};
    return true;
}

}  // namespace

bool SvrWelcomeBackBonus::isWelcomeBackEnable() {
    return RemoteConfig::getBoolean("function_welcomeback_enable", false);
}

SvrWelcomeBackBonus::Payout SvrWelcomeBackBonus::getWelcomeBackBonus(int level, double daysAway) {
    if (daysAway < kMinimumDaysAway) {
        return {0, 0.0};
    }
    if (!isWelcomeBackEnable()) {
        return {0, 0.0};
    }
    const PoolDocument tiers = readTiers();
    const PoolValue* tier = tierOf(tiers, level);
    if (tier == nullptr) {
        return {0, 0.0};
    }
    const PoolValue& entries = JsonHelper::getValue(*tier, "data");
    if (!entries.IsArray()) {
        return {0, 0.0};
    }
    const PoolValue* chosen = nullptr;
    for (const PoolValue& entry : entries.GetArray()) {
        if (!countsAsEntry(entry)) {
            continue;
        }
        // With entries for 3, 5 and 7 days, 5.5 days away stops at 7 and keeps 5.
        if (static_cast<double>(entry[0].GetInt()) > daysAway) {
            break;
        }
        chosen = &entry;
    }
    Payout payout{0, 0.0};
    // An entry with valid days but unusable money is still chosen above, and then gives (0, 0)
    // instead of falling back to the entry before it.
    if (chosen == nullptr || !readPayout(*chosen, payout)) {
        return {0, 0.0};
    }
    return payout;
}

std::vector<SvrWelcomeBackBonus::Payout> SvrWelcomeBackBonus::getWelcomeBackBonus(int level) {
    std::vector<Payout> payouts;
    const PoolDocument tiers = readTiers();
    const PoolValue* tier = tierOf(tiers, level);
    if (tier == nullptr) {
        return payouts;
    }
    const PoolValue& entries = JsonHelper::getValue(*tier, "data");
    if (!entries.IsArray()) {
        return payouts;
    }
    for (const PoolValue& entry : entries.GetArray()) {
        Payout payout;
        if (readPayout(entry, payout)) {
            payouts.push_back(payout);
        }
    }
    return payouts;
}
