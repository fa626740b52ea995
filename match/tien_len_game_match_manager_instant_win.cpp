// Instant wins: the hands that win a match at once when the dealt match is readied.

#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "match/svr_tien_len_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "rules/tien_len_game_rule_helper.h"

// Splits the seats of playOrder by their dealt hands into instant winners and losers, charges each
// loser a fixed amount and divides the sum evenly among the winners. With no winner it returns
// before money, state or saved match is touched, so play can go on. Otherwise the entries are
// booked to bots and user, the result is sent, a completed jackpot streak is claimed and the match
// closes in State::RESULT.
void TienLenGameMatchManager::onInstanceWin() {
    // The settlement's writes in one commit, as the result's (onResult).
    eng::KeyValueStore::WriteGroup settlement(eng::KeyValueStore::getInstance());
    const bool firstMatch = lastWinIndex == -2 && matchHistory.empty();
    std::vector<int> winners;
    std::vector<int> losers;
    std::vector<int> winnerTypes;
    for (int slot : playOrder) {
        const int type =
            TienLenGameRuleHelper::getInstanceWinTienLenCombination(handOf(slot), firstMatch).type;
        if (type == TLHandCard::NONE) {
            losers.push_back(slot);
            continue;
        }
        winners.push_back(slot);
        winnerTypes.push_back(type);
        onPlayerWin(slot);
        // Bots have slots from 0 up and the user is -1, so with several winning bots the last in
        // play order stays recorded.
        if (slot >= 0) {
            lastInstantWinBot = slot;
        }
    }
    if (winners.empty()) {
        return;
    }

    std::vector<std::vector<TienLenReward>> botRewards(bots.size());
    std::vector<TienLenReward> userRewards;
    const double amount = SvrTienLenHelper::getInstanceWinRewardMoney(bundle.bet);
    for (int slot : losers) {
        TienLenReward entry;
        entry.type = TienLenRewardType::INSTANCE_WIN;
        entry.money = -amount;
        appendReward(rewardListOf(slot, botRewards, userRewards), entry);
    }
    // With an amount of 100, three losers and one winner the share is 300; with two of each it is
    // 100. If nobody lost, it is 0.
    const double share =
        amount * static_cast<double>(losers.size()) / static_cast<double>(winners.size());
    for (std::size_t i = 0; i < winners.size(); ++i) {
        TienLenReward entry;
        entry.type = TienLenRewardType::INSTANCE_WIN;
        entry.money = share;
        entry.instanceWinType = winnerTypes[i];
        appendReward(rewardListOf(winners[i], botRewards, userRewards), entry);
    }
    for (const SvrBotData& bot : bots) {
        calculateMoneyAfterRewardForBot(botRewards[static_cast<std::size_t>(bot.id)], bot.id);
    }
    calculateMoneyAfterRewardForUser(userRewards);
    // Back at -2, the next match counts as a first one while its history is empty.
    lastWinIndex = -2;
    sendResult(userRewards, botRewards, true);
    if (bundle.jackpot) {
        sendJackpot();
        if (isJackpotEnd()) {
            claimJackpot();
        }
    }
    state = State::RESULT;
    deleteSavedMatch();
    countUserResult(userRewards);
}
