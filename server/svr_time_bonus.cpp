/*
 * Runs a ladder of timed rewards kept as two JSON texts in the key-value store, a tier that holds
 * the rules and a state that holds the progress. A claim reads both texts, checks that the step is
 * due, works out the prize, and then either advances the state or, on a later day, starts the
 * ladder afresh. The prize is only returned: nothing here adds it to the player's balance. Because
 * no parsed copy is kept between calls, a change to the state lasts only once it is written back,
 * and a reset must not be followed by a write of old progress.
 */
#include "server/svr_time_bonus.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "engine/base/file_utils.h"
#include "server/svr_ladder.h"
#include "server/svr_level.h"

namespace {

// The two texts belong together, since "current_step" and "current_round" of the state are
// measured against the limits in the tier. A reset replaces both, while claims and skips otherwise
// rewrite just the state.
constexpr const char* kTierKey = "video_reward_data";
constexpr const char* kStateKey = "video_reward_user_data";
constexpr const char* kLastClaimed = "last_reward_claimed_at";

// The tier's "count_down_time" is added to this value directly, so it has to be in the same unit
// as getCurrentTime.
double now() {
    return static_cast<double>(GameUtils::getCurrentTime());
}

std::string stored(const char* key) {
    return GameUtils::getStringForKeyUserDefault(key);
}

std::string assetText(const char* file) {
    return eng::FileUtils::getInstance()->getStringFromFile(file);
}

// A write to a member the state does not hold changes nothing.
void setExisting(PoolDocument& state, const char* name, int value) {
    const auto member = state.IsObject() ? state.FindMember(name) : state.MemberEnd();
    if (state.IsObject() && member != state.MemberEnd()) {
        member->value.SetInt(value);
    }
}

// The argument type picks the overload, so a time has to be passed as a double: -1.0 lands here,
// while a plain -1 would be stored as an integer.
void setExisting(PoolDocument& state, const char* name, double value) {
    const auto member = state.IsObject() ? state.FindMember(name) : state.MemberEnd();
    if (state.IsObject() && member != state.MemberEnd()) {
        member->value.SetDouble(value);
    }
}

void setExistingBool(PoolDocument& state, const char* name, bool value) {
    const auto member = state.IsObject() ? state.FindMember(name) : state.MemberEnd();
    if (state.IsObject() && member != state.MemberEnd()) {
        member->value.SetBool(value);
    }
}

// The claim time is the one member that is added when the state lacks it.
void setLastClaimed(PoolDocument& state, double time) {
    if (!state.IsObject()) {
        return;
    }
    const auto member = state.FindMember(kLastClaimed);
    if (member != state.MemberEnd()) {
        member->value.SetDouble(time);
    } else {
        // StringRef keeps a pointer to the name instead of copying it, which works because
        // kLastClaimed points to a literal that lives as long as the program.
        state.AddMember(rapidjson::StringRef(kLastClaimed), time, state.GetAllocator());
    }
}

// Both stored texts parsed, for a claim: false (after a reset) when either is missing, and false
// when the ladder is off or its step is not yet due.
bool readClaimable(PoolDocument& tier, PoolDocument& state) {
    const std::string tierText = stored(kTierKey);
    const std::string stateText = stored(kStateKey);
    // The reset prepares a ladder for the next call, but this claim still pays nothing.
    if (tierText.empty() || stateText.empty()) {
        SvrTimeBonus::initVideoRewardDatas();
        return false;
    }
    tier = JsonHelper::parseStringToJson(tierText);
    state = JsonHelper::parseStringToJson(stateText);
    // A missing "enable" counts as off, a missing "available_at" as already due. The switch is
    // needed beside the time, because a finished ladder stores -1, which would pass the time test.
    return JsonHelper::getBool(state, "enable", false) &&
           JsonHelper::getDouble(state, "available_at", 0) <= now();
}

int nextCount(int count) {
    // Stays at INT_MAX, since adding 1 there would be signed overflow.
    return count == INT_MAX ? count : count + 1;
}

// Marks the claim; on a later day than the previous claim the whole ladder starts over (true).
bool claimStartsOver(PoolDocument& state) {
    const double t = now();
    // The previous claim time must be read before the next line replaces it; otherwise the
    // difference would be taken from now to now and no new day would be noticed.
    const double days = GameUtils::dayDiff(t, SvrTimeBonus::getLastVideoRewardClaimedTime(state));
    setLastClaimed(state, t);
    if (days > 0) {
        SvrTimeBonus::updateUserDataByKey(kStateKey, state);
        // From here the store holds a fresh ladder. A caller that gets true must return without
        // writing its own copy of the state, or the old progress would come back.
        SvrTimeBonus::initVideoRewardDatas();
        return true;
    }
    return false;
}

}  // namespace

void SvrTimeBonus::initVideoRewardDatas() {
    const int level = SvrLevel::getLevel();
    const PoolDocument tiers = JsonHelper::parseStringToJson(RemoteConfig::getStringData(
        "function_time_bonus_master_json", "video_reward_master_data.json"));
    // A configuration that is not an array, or is an empty one, falls through to the single tier
    // of the asset file.
    if (tiers.IsArray() && !tiers.Empty()) {
        // The last tier whose "lv" is not above the level; the first when even that one is.
        const PoolValue* chosen = &tiers[0];
        // Stopping at the first higher tier relies on the array being sorted by rising "lv". With
        // tiers at 1, 10 and 20 and level 15, the loop passes 1 and 10, stops at 20 and keeps 10.
        for (const PoolValue& tier : tiers.GetArray()) {
            if (JsonHelper::getInt(tier, "lv", 0) > level) {
                break;
            }
            chosen = &tier;
        }
        GameUtils::setStringForKeyUserDefault(kTierKey, JsonHelper::convertValueToString(*chosen));
    } else {
        GameUtils::setStringForKeyUserDefault(kTierKey, assetText("video_reward_data.json"));
    }
    const std::string initial = assetText("video_reward_user_data.json");
    GameUtils::setStringForKeyUserDefault(kStateKey, initial);
    // The empty text is already stored, and the other operations treat it as missing and try the
    // reset again.
    if (initial.empty()) {
        return;
    }
    PoolDocument state = JsonHelper::parseStringToJson(initial);
    // The reset time stands in for a claim time, so the day check counts from the day of the reset
    // even if nothing has been claimed since.
    setLastClaimed(state, now());
    updateUserDataByKey(kStateKey, state);
}

void SvrTimeBonus::resetVideoRewardDatas() {
    initVideoRewardDatas();
}

void SvrTimeBonus::checkAndResetVideoRewardDataOnNewDay(bool checkDay) {
    // With checkDay false an old ladder stays in place, and the next successful claim notices the
    // new day through claimStartsOver.
    if (stored(kTierKey).empty() || stored(kStateKey).empty() ||
        (checkDay && GameUtils::dayDiff(now(), getLastVideoRewardClaimedTime()) > 0)) {
        initVideoRewardDatas();
    }
}

void SvrTimeBonus::getVideoRewardData(std::string& tier, std::string& state, bool checkDay) {
    checkAndResetVideoRewardDataOnNewDay(checkDay);
    tier = stored(kTierKey);
    state = stored(kStateKey);
}

double SvrTimeBonus::claimVideoRewardBonus(bool& isLottery) {
    isLottery = false;
    const std::string tierText = stored(kTierKey);
    const std::string stateText = stored(kStateKey);
    if (tierText.empty() || stateText.empty()) {
        initVideoRewardDatas();
        return 0.0;
    }
    // This read only decides which claim to run; the chosen method loads the texts again and makes
    // its own checks.
    const int step =
        JsonHelper::getInt(JsonHelper::parseStringToJson(stateText), "current_step", 0);
    const int maxStep = JsonHelper::getInt(JsonHelper::parseStringToJson(tierText), "max_step", 0);
    // The step counts from 0. With "max_step" 5, steps 0 to 4 pay fixed amounts, step 5 is the box
    // and anything above pays nothing.
    if (step < maxStep) {
        return claimVideoRewardNormalBonus();
    }
    if (step == maxStep) {
        // Set before the box is checked, so it is true even when the box is not yet due and 0 is
        // returned.
        isLottery = true;
        return claimVideoRewardExtraBonus();
    }
    return 0.0;
}

double SvrTimeBonus::claimVideoRewardNormalBonus() {
    PoolDocument tier;
    PoolDocument state;
    if (!readClaimable(tier, state)) {
        return 0.0;
    }
    const int step = JsonHelper::getInt(state, "current_step", 0);
    // The method can also be called directly, so it refuses the box step itself.
    if (step >= JsonHelper::getInt(tier, "max_step", 0)) {
        return 0.0;
    }
    // A tier with fewer amounts than steps pays 0 for the steps it lacks.
    const double prize = SvrLadder::amountAt(JsonHelper::getValue(tier, "reward_moneys"), step);
    // The prize was taken from the old tier and step, so a claim on a later day still pays it
    // while the ladder restarts.
    if (claimStartsOver(state)) {
        return prize;
    }
    // For example, claiming step 2 at time 1000 with a count-down of 300 stores step 3, due at
    // 1300.
    setExisting(state, "current_step", step + 1);
    setExisting(state, "available_at", now() + JsonHelper::getInt(tier, "count_down_time", 0));
    setExistingBool(state, "current_step_skipped", false);
    updateUserDataByKey(kStateKey, state);
    return prize;
}

double SvrTimeBonus::claimVideoRewardExtraBonus() {
    PoolDocument tier;
    PoolDocument state;
    if (!readClaimable(tier, state)) {
        return 0.0;
    }
    if (JsonHelper::getInt(state, "current_step", 0) != JsonHelper::getInt(tier, "max_step", 0)) {
        return 0.0;
    }
    // The box: the first prize whose running share (in single precision) passes the draw.
    const float draw = static_cast<float>(GameUtils::randomDoubleInRange(0.0, 1.0));
    double prize = 0.0;
    const PoolValue& prizes = JsonHelper::getValue(tier, "bonus_reward_moneys");
    if (prizes.IsArray()) {
        float sum = 0.0f;
        // With ratios 0.5, 0.3 and 0.2 and a draw of 0.6, the sums 0.5 and 0.8 pick the second
        // prize. An entry with ratio 0 cannot win, and if the ratios add up to no more than the
        // draw the prize stays 0.
        for (const PoolValue& entry : prizes.GetArray()) {
            sum += static_cast<float>(JsonHelper::getDouble(entry, "ratio", 0));
            if (sum > draw) {
                prize = JsonHelper::getInt(entry, "money", 0);
                break;
            }
        }
    }
    if (claimStartsOver(state)) {
        return prize;
    }
    const int round = nextCount(JsonHelper::getInt(state, "current_round", 0));
    setExisting(state, "current_round", round);
    setExisting(state, "current_step", 0);
    setExistingBool(state, "current_step_skipped", false);
    // With "max_round" 3, the boxes that bring the count to 1 and 2 open another round, and the
    // one that brings it to 3 switches the ladder off.
    if (round < JsonHelper::getInt(tier, "max_round", 0)) {
        setExistingBool(state, "enable", true);
        setExisting(state, "available_at", now() + JsonHelper::getInt(tier, "count_down_time", 0));
    } else {
        setExistingBool(state, "enable", false);
        setExisting(state, "available_at", -1.0);
    }
    // The tier is chosen again for the current level; the new round goes over the fresh state.
    initVideoRewardDatas();
    // Must come after the reset, which would otherwise wipe the round count and let the rounds go
    // on without end.
    updateUserDataByKey(kStateKey, state);
    return prize;
}

std::string SvrTimeBonus::skipVideoRewardStep() {
    const std::string tierText = stored(kTierKey);
    const std::string stateText = stored(kStateKey);
    if (tierText.empty() || stateText.empty()) {
        initVideoRewardDatas();
        return stored(kStateKey);
    }
    PoolDocument state = JsonHelper::parseStringToJson(stateText);
    const PoolDocument tier = JsonHelper::parseStringToJson(tierText);
    // With "skippable_step" 3, steps 0, 1 and 2 have to be waited out and the state text comes
    // back unchanged.
    if (JsonHelper::getInt(state, "current_step", 0) <
        JsonHelper::getInt(tier, "skippable_step", 0)) {
        return stateText;
    }
    // Being due now satisfies the time test of a claim. "enable" is left alone, so a ladder that
    // has used up its rounds stays closed.
    setExisting(state, "available_at", now());
    setExistingBool(state, "current_step_skipped", true);
    updateUserDataByKey(kStateKey, state);
    return stored(kStateKey);
}

double SvrTimeBonus::getLastVideoRewardClaimedTime() {
    const std::string text = stored(kStateKey);
    if (text.empty()) {
        return 0.0;
    }
    const double last =
        JsonHelper::getDouble(JsonHelper::parseStringToJson(text), kLastClaimed, -1);
    // Taking a missing time as now gives a day difference of zero, so such a state is not reset
    // for its age.
    return last == -1 ? now() : last;
}

double SvrTimeBonus::getLastVideoRewardClaimedTime(PoolDocument& state) {
    const double last = JsonHelper::getDouble(state, kLastClaimed, -1);
    if (last != -1) {
        return last;
    }
    const double t = now();
    // The time is added to the parsed copy only; storing it is up to the caller.
    setLastClaimed(state, t);
    return t;
}

void SvrTimeBonus::updateUserDataByKey(const std::string& key, const PoolDocument& document) {
    GameUtils::setStringForKeyUserDefault(key, JsonHelper::convertDocumentToString(document));
}

bool SvrTimeBonus::isVideoRewardEnabled() {
    return RemoteConfig::getBoolean("function_time_bonus_enable", true) &&
           s_versionCode >= RemoteConfig::getInteger("function_time_bonus_version_code", 0);
}

double SvrTimeBonus::getCurrentVideoRewardAvailableAt(bool checkDay) {
    checkAndResetVideoRewardDataOnNewDay(checkDay);
    const PoolDocument tier = JsonHelper::parseStringToJson(stored(kTierKey));
    const PoolDocument state = JsonHelper::parseStringToJson(stored(kStateKey));
    // Judged by the round count, not by the stored -1. A tier without "max_round" reads as 0 and
    // so has no rounds left.
    if (JsonHelper::getInt(state, "current_round", 0) >= JsonHelper::getInt(tier, "max_round", 0)) {
        return -1.0;
    }
    const double t = now();
    const double availableAt = JsonHelper::getDouble(state, "available_at", 0);
    // Less than one whole unit of waiting counts as over: at time 1000, 1000.9 gives 0 and is
    // ready, while 1001 gives 1 and is not. A negative time is raised to 0 and so is ready too.
    if (std::trunc(std::max(availableAt, 0.0) - t) < 1) {
        return t;
    }
    if (JsonHelper::getInt(state, "current_step", 0) >=
        JsonHelper::getInt(tier, "skippable_step", 0)) {
        // The stored time has not moved, so a claim is still refused until skipVideoRewardStep has
        // been called.
        return t;
    }
    return availableAt;
}

double SvrTimeBonus::getVideoRewardResetTime() {
    return static_cast<double>(GameUtils::getStartTimeOfNextDay(now()));
}
