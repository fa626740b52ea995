// The bonus, savior, hourly, log-in and saved-match replies (20, 22, 24, 27, 29, 31, 33).
#include <vector>

#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "protocol/match_messages.h"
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
    sendToClient(HourlyBonusReply{money, countDown, freeMoney, result});
}

void ServerOffline::onRequestGetHourlyBonus() {
    sendHourlyBonusData(SvrHourlyBonus::applyClaimHourlyReward());
}

void ServerOffline::onRequestBonus() {
    BonusMoneyWatchVideoReply reply;
    if (!SvrVideoAds::isReachVideoWatchPerDay()) {
        SvrVideoAds::updateWatchVideoCount();
        SvrUserProfile::setMoney("VideoBonus", SvrVideoAds::getWatchVideoBonus());
        reply.result = 1;
    }
    reply.money = SvrUserProfile::getMoney();
    reply.adsMoney = SvrVideoAds::getNextWatchVideoBonus();
    sendToClient(reply);
}

void ServerOffline::onRequestSaviorBonus() {
    SvrUserProfile::setMoney("SaviorBonus", kSaviorMoney);
    sendToClient(GoldBonusReply{1, SvrUserProfile::getMoney()});
}

void ServerOffline::onRequestSaviorPopup() {
    if (!(SvrUserProfile::getMoney() < kSaviorThreshold)) {
        return;
    }
    SaviorEntry gold;
    gold.saviorStatus = JsonNumber::whole(1);
    gold.freeMoney = JsonNumber::whole(kSaviorMoney);
    gold.saviorType = JsonNumber::whole(SaviorType::FREE_GOLD);
    SaviorEntry video;
    video.saviorStatus = JsonNumber::whole(1);
    video.freeMoney = JsonNumber::number(SvrVideoAds::getNextWatchVideoBonus());
    video.saviorType = JsonNumber::whole(SaviorType::WATCH_VIDEO);
    video.videoRewardEnable = SvrTimeBonus::isVideoRewardEnabled();
    video.videoRewardAvailableAt = SvrTimeBonus::getCurrentVideoRewardAvailableAt(true);
    sendToClient(GoldBonusPopupReply{1, std::vector<SaviorEntry>{gold, video}});
}

void ServerOffline::onVideoAdsMoney() {
    SvrVideoAds::resetWatchVideoBonus();
    sendToClient(VideoAdsMoneyReply{SvrVideoAds::getNextWatchVideoBonus()});
}

void ServerOffline::onLogInBonusMoney() {
    sendHourlyBonusData(0);
    const std::vector<double> bonus = SvrUserProfile::getLogInBonus();
    const int kind = bonus.empty() ? LogInBonusType::NONE : static_cast<int>(bonus[0]);
    LogInBonusReply reply;
    reply.result = kind;
    reply.money = SvrUserProfile::getMoney();
    if (kind == LogInBonusType::NONE || bonus.size() < 4) {
        // Without a bonus the amounts are written as the integer 0.
        reply.bonusMoney = JsonNumber::whole(0);
        reply.nextBonusMoney = JsonNumber::whole(0);
        reply.welcomeBackDay = JsonNumber::whole(0);
    } else {
        reply.bonusMoney = JsonNumber::number(bonus[1]);
        reply.nextBonusMoney = JsonNumber::number(bonus[2]);
        reply.welcomeBackDay = JsonNumber::number(bonus[3]);
    }
    sendToClient(reply);
    onRequestSaviorPopup();
}

void ServerOffline::onLoadSavedMatch() {
    eng::KeyValueStore& store = *eng::KeyValueStore::getInstance();
    // The charge and the record's deletion in one commit, so a process killed in between does
    // not charge the match again at the next start.
    eng::KeyValueStore::WriteGroup together(&store);
    if (store.getBoolForKey(kHasSavedMatchKey, false)) {
        const std::string text = GameUtils::getStringForKeyUserDefault(kSavedMatchKey, "");
        if (!text.empty()) {
            const SavedMatch match =
                decodeMessage<SavedMatchRecord>(JsonHelper::parseStringToJson(text)).match;
            const double bet = match.bet;
            const int city = match.cityId;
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
    sendToClient(LoadSavedMatchReply{1});
}
