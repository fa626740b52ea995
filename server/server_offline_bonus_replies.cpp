// The bonus, savior, hourly, log-in and saved-match replies (20, 22, 24, 27, 29, 31, 33).
#include <vector>

#include "core/game_utils.h"
#include "core/message_builder.h"
#include "engine/base/kv_store.h"
#include "server/server_offline.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_shop.h"
#include "server/svr_time_bonus.h"
#include "server/svr_user_profile.h"
#include "server/svr_video_ads.h"

namespace {

// The kind of an offer of the savior list.
struct SaviorType {
    static constexpr int FREE_GOLD = 0;
    static constexpr int WATCH_VIDEO = 1;
};

constexpr int kSaviorMoney = 10000;
constexpr double kSaviorThreshold = 1000;

constexpr const char* kHasSavedMatchKey = "has_saved_match";
constexpr const char* kSavedMatchKey = "saved_match_data";

}  // namespace

void ServerOffline::sendHourlyBonusData(int result) {
    // The amount first: on a fresh ladder reading it starts the ladder, and the claim time read
    // after it is the one stored, so the reply never says "claim now" to a claim that would fail.
    const double freeMoney = SvrHourlyBonus::getCurrentHourlyBonus();
    const double countDown = SvrHourlyBonus::getCurrentHourlyBonusCountDown();
    const double money = SvrUserProfile::getMoney();
    MessageBuilder(RESPONSE_HOURLY_BONUS)
        .addDouble("money", money)
        .addDouble("count_down_time", countDown)
        .addDouble("free_money", freeMoney)
        .addInt("result", result)
        .sendToClient();
}

void ServerOffline::onRequestGetHourlyBonus() {
    sendHourlyBonusData(SvrHourlyBonus::applyClaimHourlyReward());
}

void ServerOffline::onRequestBonus() {
    MessageBuilder reply(RESPONSE_BONUS_MONEY_WATCH_VIDEO);
    int result = 0;
    if (!SvrVideoAds::isReachVideoWatchPerDay()) {
        SvrVideoAds::updateWatchVideoCount();
        SvrUserProfile::setMoney("VideoBonus", SvrVideoAds::getWatchVideoBonus());
        result = 1;
    }
    reply.addInt("result", result)
        .addDouble("money", SvrUserProfile::getMoney())
        .addDouble("ads_money", SvrVideoAds::getNextWatchVideoBonus());
    reply.sendToClient();
}

void ServerOffline::onRequestSaviorBonus() {
    SvrUserProfile::setMoney("SaviorBonus", kSaviorMoney);
    MessageBuilder(RESPONSE_GOLD_BONUS)
        .addInt("result", 1)
        .addDouble("money", SvrUserProfile::getMoney())
        .sendToClient();
}

void ServerOffline::onRequestSaviorPopup() {
    if (!(SvrUserProfile::getMoney() < kSaviorThreshold)) {
        return;
    }
    MessageBuilder reply(RESPONSE_GOLD_BONUS_POPUP);
    auto& allocator = reply.allocator();
    PoolValue offers(rapidjson::kArrayType);
    PoolValue gold(rapidjson::kObjectType);
    gold.AddMember("savior_status", 1, allocator);
    gold.AddMember("free_money", kSaviorMoney, allocator);
    gold.AddMember("savior_type", SaviorType::FREE_GOLD, allocator);
    offers.PushBack(gold, allocator);
    PoolValue video(rapidjson::kObjectType);
    video.AddMember("savior_status", 1, allocator);
    video.AddMember("free_money", SvrVideoAds::getNextWatchVideoBonus(), allocator);
    video.AddMember("savior_type", SaviorType::WATCH_VIDEO, allocator);
    video.AddMember("video_reward_enable", SvrTimeBonus::isVideoRewardEnabled(), allocator);
    video.AddMember("video_reward_available_at",
                    SvrTimeBonus::getCurrentVideoRewardAvailableAt(true), allocator);
    offers.PushBack(video, allocator);
    reply.addInt("result", 1).addValue("savior_list", offers);
    reply.sendToClient();
}

void ServerOffline::onVideoAdsMoney() {
    SvrVideoAds::resetWatchVideoBonus();
    MessageBuilder(RESPONSE_VIDEO_ADS_MONEY)
        .addDouble("ads_money", SvrVideoAds::getNextWatchVideoBonus())
        .sendToClient();
}

void ServerOffline::onLogInBonusMoney() {
    sendHourlyBonusData(0);
    const std::vector<double> bonus = SvrUserProfile::getLogInBonus();
    const int kind = bonus.empty() ? LogInBonusType::NONE : static_cast<int>(bonus[0]);
    MessageBuilder reply(RESPONSE_LOGIN_BONUS);
    reply.addInt("result", kind).addDouble("money", SvrUserProfile::getMoney());
    if (kind == LogInBonusType::NONE || bonus.size() < 4) {
        reply.addInt("bonus_money", 0).addInt("next_bonus_money", 0).addInt("welcome_back_day", 0);
    } else {
        reply.addDouble("bonus_money", bonus[1])
            .addDouble("next_bonus_money", bonus[2])
            .addDouble("welcome_back_day", bonus[3]);
    }
    reply.sendToClient();
    onRequestSaviorPopup();
}

void ServerOffline::onLoadSavedMatch() {
    MessageBuilder reply(RESPONSE_LOAD_SAVED_MATCH);
    eng::KeyValueStore& store = *eng::KeyValueStore::getInstance();
    // The charge and the record's deletion in one commit, so a process killed in between does
    // not charge the match again at the next start.
    eng::KeyValueStore::WriteGroup together(&store);
    if (store.getBoolForKey(kHasSavedMatchKey, false)) {
        const std::string text = GameUtils::getStringForKeyUserDefault(kSavedMatchKey, "");
        if (!text.empty()) {
            const PoolDocument saved = JsonHelper::parseStringToJson(text);
            const PoolValue& match = JsonHelper::getValue(saved, "match_data");
            const double bet = JsonHelper::getDouble(match, "bet", 0);
            const int city = JsonHelper::getInt(match, "city_id", 1);
            // The charge of an abandoned match is never a payment: a bet that is not above 0
            // (a damaged record) charges nothing.
            if (bet > 0) {
                const double bets = city == CityType::JACKPOT ? 5 : 3;
                SvrUserProfile::setMoney("ForceQuitMatch", -(bet * bets));
            }
        }
        store.setBoolForKey(kHasSavedMatchKey, false);
        GameUtils::setStringForKeyUserDefault(kSavedMatchKey, "");
    }
    reply.addInt("result", 1);
    reply.sendToClient();
}
