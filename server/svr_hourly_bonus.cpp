/*
 * Runs a stored ladder of timed payouts. A claim checks the stored time, pays the amount of the
 * stored step, then moves the ladder, which writes the next step, its ready time and the day
 * together. The two tables must be filled by initHourlyBonus first, because the steps are limited
 * by the number of amounts.
 */
#include "server/svr_hourly_bonus.h"

#include <algorithm>
#include <cmath>

#include "core/game_utils.h"
#include "server/svr_ladder.h"
#include "server/svr_number.h"
#include "server/svr_user_profile.h"

std::vector<double> SvrHourlyBonus::_hourlyNextTime;
std::map<int, std::vector<double>> SvrHourlyBonus::_hourlyBonus;

namespace {

constexpr const char* kIndexKey = "hourly_index";
constexpr const char* kNextTimeKey = "hourly_next_time";
constexpr const char* kStartTimeKey = "hourly_start_time";
constexpr int kNotStarted = -1;

// Uses find so that a lookup never inserts key 0; before the tables are filled it returns a
// lasting empty list.
const std::vector<double>& amounts() {
    static const std::vector<double> none;
    const auto found = SvrHourlyBonus::_hourlyBonus.find(0);
    return found == SvrHourlyBonus::_hourlyBonus.end() ? none : found->second;
}

// The entry of the step, or the last entry when the list is shorter; 0 for an empty list.
double entryOrLast(const std::vector<double>& list, long long step) {
    const long long last = static_cast<long long>(list.size()) - 1;
    return SvrLadder::amountAt(list, static_cast<int>(std::min(step, last)));
}

int storedStep() {
    return GameUtils::getIntegerForKeyUserDefault(kIndexKey, kNotStarted);
}

}  // namespace

void SvrHourlyBonus::initHourlyBonus() {
    // Twelve waits stand beside six amounts, but a move is capped at the last amount, so only the
    // first six waits are reached.
    _hourlyNextTime = {15, 15, 15, 15, 30, 30, 30, 30, 30, 30, 30, 30};
    _hourlyBonus.clear();
    _hourlyBonus[0] = {50000, 50000, 100000, 100000, 200000, 200000};
}

double SvrHourlyBonus::getCurrentHourlyBonus() {
    int step = storedStep();
    if (step == kNotStarted) {
        step = toNextHourlyBonusReward();
    }
    const std::vector<double>& list = amounts();
    // A stored step such as -5 or 9 is not corrected here; it earns the last amount, 200000.
    const bool onLadder = step >= 0 && static_cast<std::size_t>(step) < list.size();
    return SvrLadder::amountAt(list, onLadder ? step : static_cast<int>(list.size()) - 1);
}

int SvrHourlyBonus::getCurrentHourlyBonusIndex() {
    const int step = storedStep();
    return step == kNotStarted ? toNextHourlyBonusReward() : step;
}

double SvrHourlyBonus::getCurrentHourlyBonusCountDown() {
    // A value that is not finite reads as 0, so the step counts as ready instead of being blocked
    // forever.
    const double at = std::trunc(SvrNumber::readStored(kNextTimeKey, 0));
    return std::isfinite(at) && at > 0 ? at : 0.0;
}

int SvrHourlyBonus::toNextHourlyBonusReward() {
    const std::int64_t now = GameUtils::getCurrentTime();
    const std::int64_t today = GameUtils::getStartTimeOfDay(static_cast<double>(now));
    const double start = SvrNumber::readStored(kStartTimeKey, 0);
    const int step = storedStep();
    // A ladder not started goes from -1 to 0, a move on the same day adds 1, and a new day gives
    // 0. The sum is made in long long so that a huge stored step cannot overflow.
    long long next = step == kNotStarted || start == static_cast<double>(today)
                         ? static_cast<long long>(step) + 1
                         : 0;
    const long long count = static_cast<long long>(amounts().size());
    // The last step repeats; a stored step below the ladder starts it again.
    next = std::max(0LL, std::min(next, count - 1));
    // The wait belongs to the step being entered: step 4 has 30 minutes, so it is ready 1800
    // seconds from now.
    const double wait = entryOrLast(_hourlyNextTime, next);
    GameUtils::setIntegerForKeyUserDefault(kIndexKey, static_cast<int>(next));
    GameUtils::setDoubleForKeyUserDefault(kNextTimeKey, static_cast<double>(now) + wait * 60);
    GameUtils::setDoubleForKeyUserDefault(kStartTimeKey, static_cast<double>(today));
    return static_cast<int>(next);
}

int SvrHourlyBonus::applyClaimHourlyReward() {
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    if (getCurrentHourlyBonusCountDown() - now > 0) {
        return 0;
    }
    // Must come before the move, since the amount is looked up from the stored step. The day is
    // compared only while moving, so a step left from yesterday still pays its own amount and the
    // ladder restarts afterwards.
    SvrUserProfile::setMoney("ClaimHourlyReward", getCurrentHourlyBonus());
    toNextHourlyBonusReward();
    return 1;
}
