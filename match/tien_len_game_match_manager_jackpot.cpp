// Jackpot rounds: the streak of first places, the pot every seat pays into before a match, the
// claim of a completed streak and the money check of the start request.

#include <cmath>

#include "core/game_utils.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"
#include "server/server_offline.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

// Keeps a jackpot running across matches: the seats pay into roundJackpot, first places build a
// streak in winConsecutive, and a streak of the required length is paid the pot. The list holds
// one slot repeated, so its front is the holder and its size the length; another slot's win clears
// it first. onJackpot collects and announces the pot, and the settlements call claimJackpot once
// isJackpotEnd holds. A claim leaves pot and streak as they are; resetRound and
// resetWinConsecutive are separate steps.
void TienLenGameMatchManager::addWinConsecutive(int slot) {
    if (!winConsecutive.empty() && winConsecutive.front() != slot) {
        winConsecutive.clear();
    }
    winConsecutive.push_back(slot);
}

void TienLenGameMatchManager::resetWinConsecutive() {
    winConsecutive.clear();
}

// No holder is -2, because -1 is the user and 0 upwards are bots.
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

// Only the streak holder's leaving matters: streak and round count start over, while the money
// already in roundJackpot stays.
void TienLenGameMatchManager::kickSlotJackpot(int slot) {
    if (!winConsecutive.empty() && winConsecutive.front() == slot) {
        winConsecutive.clear();
        roundIndex = 0;
        lastWinIndex = -2;
    }
}

// Four seats giving 500 each raise the pot by 2000. The user's payment goes through the profile as
// a negative change, a bot's straight from its own balance.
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

// Payment comes first, since the messages after it read the reduced balances and the grown pot.
void TienLenGameMatchManager::onJackpot() {
    fillJackpot();
    sendGiveJackpot();
    sendJackpot();
    sendRoundJackpot();
}

void TienLenGameMatchManager::claimJackpot() {
    ClaimJackpotPush push;
    if (!isJackpotEnd() || winConsecutive.empty()) {
        sendToClient(push);
        return;
    }
    const int holder = winConsecutive.front();
    // Truncation drops a fraction: 1250.75 credits 1250.
    const double share = std::trunc(roundJackpot / 1.0);
    ClaimSeat winner;
    winner.slotIndex = SeatId{holder};
    if (holder == -1) {
        // Money and experience are booked before they are read back, so the push shows the
        // winner's new balance and level.
        SvrUserProfile::setMoney("HitPot", share);
        SvrLevel::addLevelExp(2 * roundIndex);
        ServerOffline::_winJackpotRound = roundIndex;
        const int level = SvrLevel::getLevel();
        winner.money = SvrUserProfile::getMoney();
        winner.level = level;
        winner.levelExp = SvrLevel::getLevelExp();
        winner.nextExp = SvrLevel::getLevelExp(level + 1).needExp;
    } else if (holder >= 0 && static_cast<std::size_t>(holder) < bots.size()) {
        SvrBotData& bot = bots[static_cast<std::size_t>(holder)];
        bot.money = GameUtils::unifyMoneyValue(bot.money + share);
        winner.money = bot.money;
    }
    push.claim = JackpotClaim{{winner}, roundJackpot, roundIndex};
    sendToClient(push);
}

bool TienLenGameMatchManager::checkMoneyJackpot(double money) {
    // Having exactly the contribution is enough.
    if (money >= bundle.jackpotGiveMoney) {
        return true;
    }
    sendToClient(CheckMoneyJackpotPush{-2, bundle.jackpotGiveMoney});
    return false;
}

void TienLenGameMatchManager::sendGiveJackpot() {
    std::vector<JackpotSeat> players;
    for (int slot : matchSeats) {
        players.push_back(JackpotSeat{SeatId{slot}, playerMoney(slot)});
    }
    sendToClient(GiveJackpotPush{players});
}

void TienLenGameMatchManager::sendJackpot() {
    sendToClient(JackpotPush{roundJackpot, roundIndex, SeatId{getPlayerWinConsecutive()},
                             getWinConsecutiveCount()});
}

void TienLenGameMatchManager::sendRoundJackpot() {
    sendToClient(RoundJackpotPush{});
}
