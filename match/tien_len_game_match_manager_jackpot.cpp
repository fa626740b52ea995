// Jackpot rounds: the streak of first places, the pot every seat pays into before a match, the
// claim of a completed streak and the money check of the start request.

#include <cmath>

#include "core/game_utils.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

void TienLenGameMatchManager::addWinConsecutive(int slot) {
    if (!winConsecutive.empty() && winConsecutive.front() != slot) {
        winConsecutive.clear();
    }
    winConsecutive.push_back(slot);
}

void TienLenGameMatchManager::resetWinConsecutive() {
    winConsecutive.clear();
}

int TienLenGameMatchManager::getPlayerWinConsecutive() const {
    return winConsecutive.empty() ? -2 : winConsecutive.front();
}

int TienLenGameMatchManager::getWinConsecutiveCount() const {
    return static_cast<int>(winConsecutive.size());
}

bool TienLenGameMatchManager::isJackpotEnd() const {
    return getWinConsecutiveCount() == SvrJackpot::getJackpotRequire()->consecutive;
}

void TienLenGameMatchManager::resetRound() {
    roundIndex = 0;
    roundJackpot = 0.0;
    lastWinIndex = -2;
}

void TienLenGameMatchManager::kickSlotJackpot(int slot) {
    if (!winConsecutive.empty() && winConsecutive.front() == slot) {
        winConsecutive.clear();
        roundIndex = 0;
        lastWinIndex = -2;
    }
}

void TienLenGameMatchManager::fillJackpot() {
    const double give = bundle.jackpotGiveMoney;
    for (int slot : matchSeats) {
        roundJackpot += give;
        if (slot == -1) {
            SvrUserProfile::setMoney("Jackpot", -give);
        } else if (slot >= 0 && static_cast<std::size_t>(slot) < bots.size()) {
            SvrBotData& bot = bots[static_cast<std::size_t>(slot)];
            bot.money = GameUtils::unifyMoneyValue(bot.money - give);
        }
    }
}

void TienLenGameMatchManager::onJackpot() {
    fillJackpot();
    sendGiveJackpot();
    sendJackpot();
    sendRoundJackpot();
}

void TienLenGameMatchManager::claimJackpot() {
    PoolDocument message;
    message.SetObject();
    auto& allocator = message.GetAllocator();
    message.AddMember("message_id", static_cast<int>(TL_CLAIM_JACKPOT), allocator);
    if (!isJackpotEnd() || winConsecutive.empty()) {
        send(message);
        return;
    }
    const int holder = winConsecutive.front();
    const double share = std::trunc(roundJackpot / 1.0);
    PoolValue player(rapidjson::kObjectType);
    player.AddMember("slot_index", holder, allocator);
    if (holder == -1) {
        SvrUserProfile::setMoney("HitPot", share);
        SvrLevel::addLevelExp(2 * roundIndex);
        ServerOffline::_winJackpotRound = roundIndex;
        const int level = SvrLevel::getLevel();
        player.AddMember("money", SvrUserProfile::getMoney(), allocator);
        player.AddMember("level", level, allocator);
        player.AddMember("level_exp", SvrLevel::getLevelExp(), allocator);
        player.AddMember("next_exp", SvrLevel::getLevelExp(level + 1).needExp, allocator);
    } else {
        double money = 0.0;
        if (holder >= 0 && static_cast<std::size_t>(holder) < bots.size()) {
            SvrBotData& bot = bots[static_cast<std::size_t>(holder)];
            bot.money = GameUtils::unifyMoneyValue(bot.money + share);
            money = bot.money;
        }
        player.AddMember("money", money, allocator);
    }
    PoolValue players(rapidjson::kArrayType);
    players.PushBack(player, allocator);
    message.AddMember("players", players, allocator);
    message.AddMember("round_jackpot", roundJackpot, allocator);
    message.AddMember("round_index", roundIndex, allocator);
    send(message);
}

bool TienLenGameMatchManager::checkMoneyJackpot(double money) {
    if (money >= bundle.jackpotGiveMoney) {
        return true;
    }
    PoolDocument message;
    message.SetObject();
    auto& allocator = message.GetAllocator();
    message.AddMember("message_id", static_cast<int>(TL_CHECK_MONEY_JACKPOT), allocator);
    message.AddMember("result", -2, allocator);
    message.AddMember("require", bundle.jackpotGiveMoney, allocator);
    send(message);
    return false;
}

void TienLenGameMatchManager::sendGiveJackpot() {
    PoolDocument message;
    message.SetObject();
    auto& allocator = message.GetAllocator();
    PoolValue players(rapidjson::kArrayType);
    for (int slot : matchSeats) {
        PoolValue player(rapidjson::kObjectType);
        player.AddMember("slot_index", slot, allocator);
        player.AddMember("money", playerMoney(slot), allocator);
        players.PushBack(player, allocator);
    }
    message.AddMember("players", players, allocator);
    message.AddMember("message_id", static_cast<int>(TL_GIVE_JACKPOT), allocator);
    send(message);
}

void TienLenGameMatchManager::sendJackpot() {
    PoolDocument message;
    message.SetObject();
    auto& allocator = message.GetAllocator();
    message.AddMember("message_id", static_cast<int>(TL_JACKPOT), allocator);
    message.AddMember("round_jackpot", roundJackpot, allocator);
    message.AddMember("round_index", roundIndex, allocator);
    message.AddMember("win_slot_index", getPlayerWinConsecutive(), allocator);
    message.AddMember("consecutive", getWinConsecutiveCount(), allocator);
    send(message);
}

void TienLenGameMatchManager::sendRoundJackpot() {
    PoolDocument message;
    message.SetObject();
    message.AddMember("message_id", static_cast<int>(TL_ROUND_JACKPOT), message.GetAllocator());
    send(message);
}
