// The time-bonus replies (47, 49, 51, 53): the ladder's switch, state, claims and skips.
#include <algorithm>
#include <string>

#include "core/message_builder.h"
#include "server/server_offline.h"
#include "server/svr_time_bonus.h"
#include "server/svr_user_profile.h"

namespace {

double countDownOf(const PoolDocument& state) {
    return std::max(JsonHelper::getDouble(state, "available_at", 0), 0.0);
}

// The info block shared by replies 49 and 51.
void addInfoBlock(MessageBuilder& reply, const std::string& tierText,
                  const std::string& stateText) {
    const PoolDocument tier = JsonHelper::parseStringToJson(tierText);
    const PoolDocument state = JsonHelper::parseStringToJson(stateText);
    const int step = JsonHelper::getInt(state, "current_step", 0);
    reply.addInt("reward_level", JsonHelper::getInt(tier, "lv", 0))
        .addInt("max_round", JsonHelper::getInt(tier, "max_round", 0))
        .addInt("current_round", JsonHelper::getInt(state, "current_round", 0))
        .addBool("enable", JsonHelper::getBool(state, "enable", false))
        .addInt("current_step", step)
        .addDouble("count_down", countDownOf(state))
        .addDouble("video_reward_reset_at", SvrTimeBonus::getVideoRewardResetTime())
        .addBool("skippable", step >= JsonHelper::getInt(tier, "skippable_step", 0));
    auto& allocator = reply.allocator();
    PoolValue data(rapidjson::kArrayType);
    const PoolValue& steps = JsonHelper::getValue(tier, "reward_moneys");
    if (steps.IsArray()) {
        for (const PoolValue& amount : steps.GetArray()) {
            data.PushBack(amount.IsNumber() ? amount.GetDouble() : 0.0, allocator);
        }
    }
    // The lottery step's slot: the last prize of the box, 0 when the box has none.
    double lottery = 0.0;
    const PoolValue& prizes = JsonHelper::getValue(tier, "bonus_reward_moneys");
    if (prizes.IsArray() && !prizes.Empty()) {
        lottery = JsonHelper::getDouble(prizes[prizes.Size() - 1], "money", 0);
    }
    data.PushBack(lottery, allocator);
    reply.addValue("data", data);
}

}  // namespace

void ServerOffline::onRequestIsVideoRewardFunctionEnable() {
    const bool enabled = SvrTimeBonus::isVideoRewardEnabled();
    const double at = enabled ? SvrTimeBonus::getCurrentVideoRewardAvailableAt(true) : -1.0;
    MessageBuilder(RESPONSE_VIDEO_REWARD_ENABLE)
        .addBool("result", enabled)
        .addDouble("video_reward_available_at", at)
        .sendToClient();
}

void ServerOffline::onRequestVideoRewardInfo() {
    MessageBuilder reply(RESPONSE_VIDEO_REWARD_INFO);
    std::string tier;
    std::string state;
    SvrTimeBonus::getVideoRewardData(tier, state, true);
    if (!tier.empty() && !state.empty()) {
        addInfoBlock(reply, tier, state);
    } else {
        reply.addBool("enable", false);
    }
    reply.sendToClient();
}

void ServerOffline::onRequestVideoRewardClaim(bool skipWaitingPhase) {
    bool isLottery = false;
    const double bonus = SvrTimeBonus::claimVideoRewardBonus(isLottery);
    std::string tier;
    std::string state;
    SvrTimeBonus::getVideoRewardData(tier, state, false);
    MessageBuilder reply(RESPONSE_VIDEO_REWARD_CLAIM);
    if (!tier.empty() && bonus > 0 && !state.empty()) {
        SvrUserProfile::setMoney("ClaimVideoReward", bonus);
        reply.addBool("is_skip_waiting_phase", skipWaitingPhase)
            .addBool("result", true)
            .addDouble("bonus_money", bonus)
            .addBool("is_lottery", isLottery)
            .addDouble("money", SvrUserProfile::getMoney());
        addInfoBlock(reply, tier, state);
    } else {
        reply.addBool("result", false);
    }
    reply.sendToClient();
}

void ServerOffline::onRequestVideoRewardSkip() {
    const PoolDocument state = JsonHelper::parseStringToJson(SvrTimeBonus::skipVideoRewardStep());
    MessageBuilder(RESPONSE_VIDEO_REWARD_SKIP)
        .addInt("current_step", JsonHelper::getInt(state, "current_step", 0))
        .addDouble("count_down", countDownOf(state))
        .sendToClient();
}
