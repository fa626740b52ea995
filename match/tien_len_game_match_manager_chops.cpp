// Chop settlement: at the close of a round, the last chop's player takes from the player it
// chopped the value of that play and of the chop-relevant plays under it in the same round.

#include "engine/base/kv_store.h"
#include "match/svr_tien_len_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"

void TienLenGameMatchManager::onCalculateBombingReward() {
    onPushBombingData(tableHistory);
    if (bombingList.size() >= 2 && SvrTienLenHelper::isBombableCombine(bombingList[0].combine)) {
        const int winner = bombingList[0].slot;
        const int loser = bombingList[1].slot;
        if (winner != loser && !isPlayerWon(loser)) {
            const double amount = SvrTienLenHelper::getTotalBombingMoney(bombingList, bundle.bet);
            // The user's money and experience of the chop in one commit.
            eng::KeyValueStore::WriteGroup booking(eng::KeyValueStore::getInstance());
            TienLenReward entry;
            entry.type = TienLenRewardType::BOMBING;
            entry.money = -amount;
            bookSingleEntry(loser, entry);
            entry.money = amount;
            bookSingleEntry(winner, entry);
            sendBombCalculateResult(winner, loser, amount);
        }
    }
    bombingList.clear();
}

void TienLenGameMatchManager::onPushBombingData(const std::vector<PlayedTurn>& history) {
    bombingList.clear();
    // Latest play first, back to the first play of the current round at the furthest.
    const std::size_t first = std::min(roundFirstPlay, history.size());
    for (std::size_t i = history.size(); i > first; --i) {
        if (!SvrTienLenHelper::shouldAddToBombingList(history[i - 1].combine)) {
            break;
        }
        bombingList.push_back(history[i - 1]);
    }
}

void TienLenGameMatchManager::sendBombCalculateResult(int winner, int loser, double amount) {
    sendToClient(BombResultPush{BombWinSide{SeatId{winner}, amount, playerMoney(winner)},
                                BombLoseSide{SeatId{loser}, -amount, playerMoney(loser)}});
}

void TienLenGameMatchManager::sendInBombMode(int winner, int loser) {
    sendToClient(InBombModePush{SeatId{winner}, SeatId{loser}});
}
