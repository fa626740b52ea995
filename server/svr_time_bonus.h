#pragma once

#include <string>

#include "core/json_helper.h"

// The time-bonus ladder (the video-reward ladder of the lobby): each day a sequence of steps that
// pay a fixed amount once a count-down has run out, ended by a lottery box, for a configured
// number of rounds; from a configured step on, a rewarded video can end the wait. The tier (the
// configuration) is chosen by the player's level and stored as "video_reward_data"; the state is
// the stored text "video_reward_user_data". Both are compact JSON texts, read and written whole
// by every operation. Engine thread only.
class SvrTimeBonus {
  public:
    SvrTimeBonus() = delete;

    // Chooses the tier for the current level and resets the ladder state.
    static void initVideoRewardDatas();
    static void resetVideoRewardDatas();
    // Resets when either text is missing or no JSON object, or, with the day check, when the
    // last claim was on an earlier local day.
    static void checkAndResetVideoRewardDataOnNewDay(bool checkDay);
    // The check above, then the tier text and the state text.
    static void getVideoRewardData(std::string& tier, std::string& state, bool checkDay);

    // Claims the current step when it may be claimed: its money (0 when nothing is paid), and
    // whether it was the lottery box.
    static double claimVideoRewardBonus(bool& isLottery);
    static double claimVideoRewardNormalBonus();
    static double claimVideoRewardExtraBonus();
    // Makes the current step claimable now when the ladder allows a skip; the state text after.
    static std::string skipVideoRewardStep();

    // "last_reward_claimed_at" of the stored state: 0 when there is no state, now when the
    // member is missing.
    static double getLastVideoRewardClaimedTime();
    // The same on a parsed state; a missing member (or a stored -1) is added as now.
    static double getLastVideoRewardClaimedTime(PoolDocument& state);
    static void updateUserDataByKey(const std::string& key, const PoolDocument& document);

    // "function_time_bonus_enable" (default on) and an app version code of at least
    // "function_time_bonus_version_code" (default 0).
    static bool isVideoRewardEnabled();
    // When the next claim is possible: now when the wait is (nearly) over or can be skipped, -1
    // when the day's rounds are used up, otherwise the step's claim time.
    static double getCurrentVideoRewardAvailableAt(bool checkDay);
    // The next local midnight, when the ladder starts again.
    static double getVideoRewardResetTime();
};
