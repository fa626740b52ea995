// The ticket and join replies (6, 8): sitting down at a table and handing it to the match engine.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "server/game_match_bundle.h"
#include "server/server_offline.h"
#include "server/svr_helper.h"
#include "server/svr_jackpot.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

// The catalogue entries of a table the player may sit at, or nothing: both ids are owned and
// both are in the catalogues (an owned id the catalogue lacks is no table anyone can sit at).
// Each is read only when the checks before it passed.
std::optional<std::pair<SvrCity, SvrTable>> usableTable(int city, int table) {
    if (!SvrShop::isBuyCity(city) || !SvrShop::isBuyTable(table)) {
        return std::nullopt;
    }
    SvrCity found = SvrShop::getCityByID(city);
    if (found.id != city) {
        return std::nullopt;
    }
    SvrTable lucky = SvrShop::getTableByID(table);
    if (lucky.id != table) {
        return std::nullopt;
    }
    return std::make_pair(std::move(found), std::move(lucky));
}

}  // namespace

void ServerOffline::onRequestTicket(int city, int table) {
    OpenTicketReply reply;
    const double money = SvrUserProfile::getMoney();
    const double maxBet = std::max(std::round(money * 0.5), 1.0);
    const auto usable = usableTable(city, table);
    if (!usable) {
        reply.result = 0;
    } else if (city == CityType::JACKPOT && money < s_jackpotRequire.requireMoneyMinimum) {
        reply.require = s_jackpotRequire.requireMoneyMinimum;
        reply.result = -1;
    } else {
        reply.result = 1;
    }
    const SvrCity found = usable ? usable->first : SvrShop::getCityByID(city);
    const SvrTable lucky = usable ? usable->second : SvrShop::getTableByID(table);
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
    const auto usable = matchEngine_ == nullptr ? std::nullopt : usableTable(city, table);
    if (!usable || wholeBet < 1 || wholeBet > std::trunc(std::max(money, 1.0)) ||
        wholeBet > money) {
        reply.result = 0;
        sendToClient(reply);
        return;
    }
    const SvrCity& place = usable->first;
    const SvrTable& seat = usable->second;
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
