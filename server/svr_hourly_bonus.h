#pragma once

#include <map>
#include <vector>

// The hourly bonus: a ladder of six steps of free money (50000 up to 200000), each ready a fixed
// number of minutes after the previous claim, starting over on a new local day. The player's
// place is stored in "hourly_index" (-1 before the ladder starts), "hourly_next_time" (when the
// step can be claimed) and "hourly_start_time" (the local midnight of the ladder's last move).
// Engine thread only.
class SvrHourlyBonus {
  public:
    SvrHourlyBonus() = delete;

    // Fills the two tables (once, when the server is created).
    static void initHourlyBonus();
    // The amount of the current step; the last amount for a stored step outside the ladder.
    // Starts the ladder when it has not started.
    static double getCurrentHourlyBonus();
    // The current step; starts the ladder when it has not started.
    static int getCurrentHourlyBonusIndex();
    // The absolute time (whole epoch seconds, never below 0) at which the current step can be
    // claimed.
    static double getCurrentHourlyBonusCountDown();
    // Moves to the next step (step 0 on a new day, the last step repeating) and returns it.
    static int toNextHourlyBonusReward();
    // Pays the current step with the reason "ClaimHourlyReward" and moves on when its time has
    // come: 1; 0 (and nothing changes) before.
    static int applyClaimHourlyReward();

    // Minutes to wait before each step.
    static std::vector<double> _hourlyNextTime;
    // The amount of each step, under key 0.
    static std::map<int, std::vector<double>> _hourlyBonus;
};
