// The time-bonus replies (47, 49, 51, 53): the ladder's switch, state, claims and skips.
#include <algorithm>
#include <string>

#include "server/server_offline.h"
#include "server/svr_time_bonus.h"
#include "server/svr_user_profile.h"

namespace {

// Gives the stored time itself, not the time remaining: the current time is not subtracted. A
// missing or negative value becomes 0.
double countDownOf(const PoolDocument& state) {
    return std::max(JsonHelper::getDouble(state, "available_at", 0), 0.0);
}

// The ladder's state shared by replies 49 and 51, from the stored tier and state texts.
VideoRewardInfo infoBlock(const std::string& tierText, const std::string& stateText) {
    const PoolDocument tier = JsonHelper::parseStringToJson(tierText);
    const PoolDocument state = JsonHelper::parseStringToJson(stateText);
    VideoRewardInfo info;
    info.currentStep = JsonHelper::getInt(state, "current_step", 0);
    info.rewardLevel = JsonHelper::getInt(tier, "lv", 0);
    info.maxRound = JsonHelper::getInt(tier, "max_round", 0);
    info.currentRound = JsonHelper::getInt(state, "current_round", 0);
    info.enable = JsonHelper::getBool(state, "enable", false);
    info.countDown = countDownOf(state);
    info.videoRewardResetAt = SvrTimeBonus::getVideoRewardResetTime();
    // The step named is itself skippable: with "skippable_step" 3, step 2 gives false and step 3
    // true. A tier without the member uses 0.
    info.skippable = info.currentStep >= JsonHelper::getInt(tier, "skippable_step", 0);
    const PoolValue& steps = JsonHelper::getValue(tier, "reward_moneys");
    if (steps.IsArray()) {
        for (const PoolValue& amount : steps.GetArray()) {
            // A non-number is kept as 0 instead of being dropped, so the amounts after it stay at
            // the index of their step.
            info.data.push_back(amount.IsNumber() ? amount.GetDouble() : 0.0);
        }
    }
    // The lottery step's slot: the last prize of the box, 0 when the box has none.
    double lottery = 0.0;
    const PoolValue& prizes = JsonHelper::getValue(tier, "bonus_reward_moneys");
    // Size() is unsigned, so Size() - 1 on an empty array would wrap round to a huge index; the
    // Empty() test prevents that.
    if (prizes.IsArray() && !prizes.Empty()) {
        lottery = JsonHelper::getDouble(prizes[prizes.Size() - 1], "money", 0);
    }
    // Added even when it is 0, so data is one longer than the list of step amounts: three amounts
    // and a last prize of 500 give four entries with 500 at index 3.
    info.data.push_back(lottery);
    return info;
}

}  // namespace

void ServerOffline::onRequestIsVideoRewardFunctionEnable() {
    const bool enabled = SvrTimeBonus::isVideoRewardEnabled();
    // While the function is off the time is -1, which a real time cannot be confused with, and the
    // available time is not asked for.
    const double at = enabled ? SvrTimeBonus::getCurrentVideoRewardAvailableAt(true) : -1.0;
    sendToClient(VideoRewardEnableReply{enabled, at});
}

void ServerOffline::onRequestVideoRewardInfo() {
    VideoRewardInfoReply reply;
    std::string tier;
    std::string state;
    SvrTimeBonus::getVideoRewardData(tier, state, true);
    // Both texts are needed for the info block; if either is empty the reply is sent all the same
    // with its default info.
    if (!tier.empty() && !state.empty()) {
        reply.info = infoBlock(tier, state);
    }
    sendToClient(reply);
}

void ServerOffline::onRequestVideoRewardClaim(bool skipWaitingPhase) {
    bool isLottery = false;
    // The claim runs before the tier and state are read, so the info block describes the ladder as
    // the claim left it.
    const double bonus = SvrTimeBonus::claimVideoRewardBonus(isLottery);
    std::string tier;
    std::string state;
    SvrTimeBonus::getVideoRewardData(tier, state, false);
    VideoRewardClaimReply reply;
    // Money is paid only for a positive bonus with both texts present; otherwise the reply goes
    // out with its defaults and the balance is not touched.
    if (!tier.empty() && bonus > 0 && !state.empty()) {
        SvrUserProfile::setMoney("ClaimVideoReward", bonus);
        reply.isSkipWaitingPhase = skipWaitingPhase;
        reply.result = true;
        reply.bonusMoney = bonus;
        reply.isLottery = isLottery;
        // Read after the payment, so it already contains the bonus.
        reply.money = SvrUserProfile::getMoney();
        reply.info = infoBlock(tier, state);
    }
    sendToClient(reply);
}

void ServerOffline::onRequestVideoRewardSkip() {
    // The skip hands back a state text, from which the reply takes just the step and the time,
    // with the same floor of 0 as the info block.
    const PoolDocument state = JsonHelper::parseStringToJson(SvrTimeBonus::skipVideoRewardStep());
    sendToClient(
        VideoRewardSkipReply{JsonHelper::getInt(state, "current_step", 0), countDownOf(state)});
}
