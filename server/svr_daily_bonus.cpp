/*
 * Keeps the log-in streak as one stored integer. The getter brings it into range, and both the
 * advance and the payout go through the getter, so a damaged value counts as step 1.
 */
#include "server/svr_daily_bonus.h"

#include <algorithm>

#include "core/game_utils.h"

namespace {

constexpr const char* kCounterKey = "log_in_bonus_counter";
constexpr int kMoneyPerStep = 100000;

}  // namespace

void SvrDailyBonus::resetLogInBonusCounter() {
    GameUtils::setIntegerForKeyUserDefault(kCounterKey, kFirstStep);
}

int SvrDailyBonus::getLogInBonusCounter() {
    const int step = GameUtils::getIntegerForKeyUserDefault(kCounterKey, kFirstStep);
    return step >= kFirstStep && step <= kLastStep ? step : kFirstStep;
}

void SvrDailyBonus::toNextLogInBonusCounter() {
    // Step 3 becomes 4, while 7 is first lowered to 6 and ends at 7 again.
    GameUtils::setIntegerForKeyUserDefault(kCounterKey,
                                           std::min(getLogInBonusCounter(), kLastStep - 1) + 1);
}

double SvrDailyBonus::getLogInBonusMoney() {
    return static_cast<double>(getLogInBonusCounter() * kMoneyPerStep);
}
