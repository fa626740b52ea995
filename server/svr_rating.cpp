/*
 * Picks the condition group, if one holds, under which the player may be asked for a rating.
 * getDataConditionRatingPopup has to run first, because checkConditionToShowRatingPopup walks the
 * list it fills and finds nothing in an empty one. For each enabled condition the check fetches
 * the current number with getConditionValue and tests it with checkConditionSuccess. It does not
 * look at the stored state or at _ratingStateNeverShow, and it records no prompt; both are left to
 * the caller through the getters and setters.
 */
#include "server/svr_rating.h"

#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "server/server_offline.h"
#include "server/svr_level.h"
#include "server/svr_number.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

std::string SvrRating::_dataRatingJson;
int SvrRating::_ratingStateNeverShow = 100;
std::vector<RatingCondition> SvrRating::_listRatingCondition;

namespace {

constexpr const char* kStateKey = "user_rating_state_new";
constexpr const char* kLastTimeKey = "user_rating_show_last_time";
constexpr const char* kCountKey = "user_rating_show_count_new";

constexpr int kFromLobby = 1;
constexpr int kFromGameplay = 2;

// The share of won matches in percent: 3 wins and 1 loss give 75. With no match played it returns
// 0 instead of dividing 0 by 0, whose not-a-number result would fail any bound that is set.
double winRate() {
    const long long wins = SvrUserProfile::getCountWinMatchUser();
    const long long losses = SvrUserProfile::getCountLoseMatchUser();
    if (wins + losses == 0) {
        return 0.0;
    }
    return static_cast<float>(wins) * 100.0f / static_cast<float>(wins + losses);
}

double minutesSinceLastPrompt() {
    // The division drops the started minute, so 119 seconds count as 1. With no stored time the
    // last prompt reads as 0, and the result is the whole clock value in minutes.
    const long long elapsed = GameUtils::getCurrentTime() - SvrRating::getLastTimeShowRatingPopup();
    return static_cast<double>(elapsed / 60);
}

}  // namespace

void SvrRating::initStateRating() {
    setStateRating(0);
}

void SvrRating::setStateRating(int state) {
    GameUtils::setIntegerForKeyUserDefault(kStateKey, state);
}

int SvrRating::getStateRating() {
    return GameUtils::getIntegerForKeyUserDefault(kStateKey, 0);
}

void SvrRating::setLastTimeShowRatingPopup(long long time) {
    GameUtils::setDoubleForKeyUserDefault(kLastTimeKey, static_cast<double>(time));
}

long long SvrRating::getLastTimeShowRatingPopup() {
    const double stored = SvrNumber::readStored(kLastTimeKey, 0);
    // Saturate rather than overflow on a stored value outside the range of whole seconds.
    if (stored >= 9.2e18) {
        // The limit lies a little below the largest long long (about 9.223e18), which leaves
        // minutesSinceLastPrompt room to subtract the negative limit from the current time without
        // overflow.
        return 9200000000000000000LL;
    }
    if (stored <= -9.2e18) {
        return -9200000000000000000LL;
    }
    return static_cast<long long>(stored);
}

void SvrRating::setCountShowRatingPopup(int count) {
    GameUtils::setIntegerForKeyUserDefault(kCountKey, count);
}

int SvrRating::getCountShowRatingPopup() {
    return GameUtils::getIntegerForKeyUserDefault(kCountKey, 0);
}

void SvrRating::getDataConditionRatingPopup() {
    _dataRatingJson =
        RemoteConfig::getStringData("function_rating_condition_live", "list_condition_rating.json");
    _ratingStateNeverShow = RemoteConfig::getInteger("function_rating_state_never_show", 100);
    const PoolDocument document = JsonHelper::parseStringToJson(_dataRatingJson);
    const PoolValue& groups = JsonHelper::getValue(document, "condition");
    // Cleared before the shape is checked, so a reload with a text that has no "condition" object
    // leaves no groups rather than the earlier ones.
    _listRatingCondition.clear();
    if (!groups.IsObject()) {
        return;
    }
    // Members that are not objects are neither groups nor conditions.
    for (const auto& group : groups.GetObject()) {
        if (!group.value.IsObject()) {
            continue;
        }
        RatingCondition rating;
        rating.name = std::string(group.name.GetString(), group.name.GetStringLength());
        for (const auto& condition : group.value.GetObject()) {
            if (!condition.value.IsObject()) {
                continue;
            }
            // The values follow the field order of RatingObjectCondition. A missing "enabled"
            // reads as 0, so the condition is kept but does not count; a missing bound reads as
            // -1, which is open.
            rating.conditions.push_back(
                {std::string(condition.name.GetString(), condition.name.GetStringLength()),
                 JsonHelper::getInt(condition.value, "enabled", 0),
                 JsonHelper::getDouble(condition.value, "min", -1),
                 JsonHelper::getDouble(condition.value, "max", -1)});
        }
        _listRatingCondition.push_back(std::move(rating));
    }
}

// The first group that holds wins, so the order in the document is the priority. A group whose
// conditions are all disabled, or that has none, holds for either source and hides the groups
// after it.
std::string SvrRating::checkConditionToShowRatingPopup(int source) {
    for (const RatingCondition& group : _listRatingCondition) {
        bool holds = true;
        for (const RatingObjectCondition& condition : group.conditions) {
            if (condition.enabled < 1) {
                continue;
            }
            if (!checkConditionSuccess(condition.key, condition,
                                       getConditionValue(condition.key, source))) {
                holds = false;
                break;
            }
        }
        if (holds) {
            return group.name;
        }
    }
    return std::string();
}

double SvrRating::getConditionValue(const std::string& key, int source) {
    if (key == "m") {
        return SvrUserProfile::getMoney();
    }
    if (key == "lv") {
        return SvrLevel::getLevel();
    }
    if (key == "wr") {
        return winRate();
    }
    if (key == "ws") {
        return ServerOffline::_consecutiveWin;
    }
    if (key == "tmlt") {
        return SvrUserProfile::getTotalMatchCount();
    }
    if (key == "mc1") {
        return SvrUserProfile::getMatchCount(1);
    }
    if (key == "mc2") {
        return SvrUserProfile::getMatchCount(2);
    }
    if (key == "mc3") {
        return SvrUserProfile::getMatchCount(3);
    }
    if (key == "cu") {
        return SvrShop::getLastedAlreadyBuyCity();
    }
    if (key == "wbm") {
        return ServerOffline::_winBetMultiple;
    }
    if (key == "lm") {
        return minutesSinceLastPrompt();
    }
    if (key == "sc") {
        return getCountShowRatingPopup();
    }
    if (key == "mo") {
        return ServerOffline::_matchCountPerOneTimeEnterRoom;
    }
    if (key == "sig") {
        // "sig" and "sil" turn the source into 1 or 0, so a min of 1 ties a group to one screen.
        return source == kFromGameplay ? 1 : 0;
    }
    if (key == "sil") {
        return source == kFromLobby ? 1 : 0;
    }
    if (key == "wjr") {
        return ServerOffline::_winJackpotRound;
    }
    return 0.0;
}

bool SvrRating::checkConditionSuccess(const std::string& /*key*/,
                                      const RatingObjectCondition& condition, double value) {
    // With min 50 and max -1, 50 passes and 49.9 fails. As the sign marks an open side, a limit
    // below zero cannot be expressed.
    return (condition.min < 0 || value >= condition.min) &&
           (condition.max < 0 || value <= condition.max);
}
