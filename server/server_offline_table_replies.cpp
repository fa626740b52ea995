// The ticket and join replies (6, 8): sitting down at a table and handing it to the match engine.
#include <algorithm>
#include <cmath>

#include "server/game_match_bundle.h"
#include "server/server_offline.h"
#include "server/svr_helper.h"
#include "server/svr_jackpot.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

// The player may sit at the table: both are owned and both are in the catalogues (an owned id
// the catalogue lacks is no table anyone can sit at).
bool mayUse(int city, int table) {
    return SvrShop::isBuyCity(city) && SvrShop::isBuyTable(table) &&
           SvrShop::getCityByID(city).id == city && SvrShop::getTableByID(table).id == table;
}

}  // namespace

void ServerOffline::onRequestTicket(int city, int table) {
    OpenTicketReply reply;
    const double money = SvrUserProfile::getMoney();
    const double maxBet = std::max(std::round(money * 0.5), 1.0);
    if (!mayUse(city, table)) {
        reply.result = 0;
    } else if (city == CityType::JACKPOT && money < s_jackpotRequire.requireMoneyMinimum) {
        reply.require = s_jackpotRequire.requireMoneyMinimum;
        reply.result = -1;
    } else {
        reply.result = 1;
    }
    const SvrCity found = SvrShop::getCityByID(city);
    const SvrTable lucky = SvrShop::getTableByID(table);
    reply.cityId = found.id;
    reply.minBet = 1.0;
    reply.maxBet = maxBet;
    reply.luckyBonus = static_cast<double>(
        SvrHelper::getCityTotalMultiplyBonus(found.bonus, static_cast<float>(lucky.bonus)));
    sendToClient(reply);
}

void ServerOffline::onRequestJoinCity(const MessageDocument& request) {
    const auto asked = decodeMessage<FlightNowRequest>(request);
    const int city = asked.cityId;
    const int table = asked.tableId;
    const double bet = asked.bet;
    int rule = asked.rule;

    matchEngine_ = provideMatchEngine();
    if (matchEngine_ != nullptr && matchEngine_->getBundle()->joined != 0) {
        return;  // a table is joined: no reply at all
    }
    if (static_cast<unsigned>(rule) > 2) {
        rule = 0;
    }
    JoinGameReply reply;
    const double money = SvrUserProfile::getMoney();
    const double wholeBet = std::trunc(bet);
    if (matchEngine_ == nullptr || !mayUse(city, table) || wholeBet < 1 ||
        wholeBet > std::trunc(std::max(money, 1.0)) || wholeBet > money) {
        reply.result = 0;
        sendToClient(reply);
        return;
    }
    const SvrCity place = SvrShop::getCityByID(city);
    const SvrTable seat = SvrShop::getTableByID(table);
    reply.cityId = city;
    reply.tableId = table;
    reply.bet = wholeBet;
    reply.rule = rule;
    reply.bonus = 1.0;
    if (city == CityType::JACKPOT && money < s_jackpotRequire.requireMoneyMinimum) {
        reply.require = s_jackpotRequire.requireMoneyMinimum;
        reply.result = -1;
        sendToClient(reply);
        return;
    }
    GameMatchBundle bundle;
    bundle.cityId = city;
    bundle.bet = wholeBet;
    bundle.humanCount = 1;
    bundle.botCount = place.botNum;
    bundle.multiplyBonuses = SvrHelper::getMatchBonus(place.bonus, static_cast<float>(seat.bonus));
    bundle.joined = 1;
    bundle.rule = rule;
    bundle.jackpot = city == CityType::JACKPOT;
    if (bundle.jackpot) {
        bundle.jackpotGiveMoney = SvrJackpot::getGiveJackpotMoney(rule, money, wholeBet);
        s_jackpotRequire.giveMoney = bundle.jackpotGiveMoney;
    }
    // Joined before the reply is queued: the requests the screens send after reading it find
    // the engine subscribed.
    matchEngine_->joinGame(bundle);
    reply.jackpot = bundle.jackpot;
    reply.result = 1;
    sendToClient(reply);
}
