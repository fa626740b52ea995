// Dealing: the favour switch and the redeal rules, the bots' re-ordering, the play order, push
// 106; and the force-quit record the deal writes.

#include <algorithm>

#include "ai/tien_len_ai_bot.h"
#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "match/svr_tien_len_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"
#include "server/server_offline.h"
#include "server/svr_jackpot.h"
#include "server/svr_user_profile.h"

namespace {

// Below this many matches at a kind of table the user may be handed the strongest hand.
constexpr int kFavourMatchLimit = 71;
constexpr float kFavourLimit = 70.0f;
// From this many lost matches in a row the user is always favoured (below the limit).
constexpr int kFavourLosingStreak = 3;
// While the user has played at most this many matches at a kind of table, strong hands are
// dealt again.
constexpr int kStrongHandMatchCount = 15;
constexpr std::size_t kLongStraight = 8;
constexpr int kRedealJackpotRound = 6;

bool holdsInstantWin(const std::vector<int>& hand, bool firstMatch) {
    return TienLenGameRuleHelper::getInstanceWinTienLenCombination(hand, firstMatch).type !=
           TLHandCard::NONE;
}

bool holdsStrongHand(const std::vector<int>& hand, bool firstMatch) {
    return holdsInstantWin(hand, firstMatch) ||
           !TienLenGameRuleHelper::getAllTLStraightPairs(hand).empty() ||
           !TienLenGameRuleHelper::getAllTLFourOfAKind(hand).empty() ||
           TienLenGameRuleHelper::getLongestPossibleStraight(hand).size() >= kLongStraight;
}

}  // namespace

void TienLenGameMatchManager::onDealCard() {
    std::vector<std::vector<int>> hands = simpleTienLenDealCard();
    const auto botCount = std::min(bots.size(), hands.empty() ? 0 : hands.size() - 1);
    if (botCount > 0) {
        const std::vector<std::vector<int>> botHands(hands.begin(),
                                                     hands.begin() + static_cast<long>(botCount));
        const std::vector<std::vector<int>> sorted =
            TienLenAiBot::sortDealCardForBot(static_cast<int>(botCount), botHands);
        for (std::size_t k = 0; k < botCount && k < sorted.size(); ++k) {
            hands[k] = sorted[k];
        }
    }
    initPlayOrder(hands);
    const bool firstMatch = lastWinIndex == -2 && matchHistory.empty();
    userHand = hands.empty() ? std::vector<int>{} : hands.back();
    const int instantWinType =
        TienLenGameRuleHelper::getInstanceWinTienLenCombination(userHand, firstMatch).type;
    sendCardToPlayer(userHand, instantWinType, 0);
    for (std::size_t k = 0; k < botCount; ++k) {
        bots[k].hand = hands[k];
    }
    {
        // The force-quit record and the match count in one commit.
        eng::KeyValueStore::WriteGroup together(eng::KeyValueStore::getInstance());
        saveMatch();
        SvrUserProfile::addMatchCount(bundle.cityId, 1);
    }
    ServerOffline::_getBonusGold = false;
    lastInstantWinBot = -2;
    waitingForReady = true;
}

std::vector<std::vector<int>> TienLenGameMatchManager::simpleTienLenDealCard() {
    const int count = SvrUserProfile::getMatchCount(bundle.cityId);
    // One hand per seat (for the cities, SvrUserProfile::getNumberPlayer of the city).
    const int players = getPlayerCount();
    const bool firstMatch = lastWinIndex == -2 && matchHistory.empty();
    const float base = count < 2 ? 1.0f : (count < 5 ? 0.6f : 0.5f);
    std::vector<std::vector<int>> hands;
    for (int round = 0; round < kMaxDealRounds; ++round) {
        bool favour = false;
        if (count < kFavourMatchLimit) {
            favour = ServerOffline::_consecutiveLose >= kFavourLosingStreak ||
                     SvrTienLenHelper::shouldSwitchHandCards(count, base, kFavourLimit);
        }
        hands = SvrTienLenHelper::simpleTienLenDealCardFree(players, tableMatchCount);
        if (favour) {
            for (auto& hand : hands) {
                SvrCard::sortDesc(hand);
            }
            // Ascending by the highest card: the user's last hand holds the highest card dealt.
            std::stable_sort(hands.begin(), hands.end(),
                             [](const std::vector<int>& a, const std::vector<int>& b) {
                                 return a.front() < b.front();
                             });
        }
        if (!isDealCardsAgain(tableMatchCount, hands, count, firstMatch, lastInstantWinBot)) {
            break;
        }
    }
    return hands;
}

bool TienLenGameMatchManager::isDealCardsAgain(int tableMatch,
                                               const std::vector<std::vector<int>>& hands,
                                               int count, bool firstMatch,
                                               int lastInstantWin) const {
    if (hands.empty()) {
        return false;
    }
    const std::size_t botHands = hands.size() - 1;
    if (tableMatch < 2 || count <= kStrongHandMatchCount) {
        for (const auto& hand : hands) {
            if (holdsStrongHand(hand, firstMatch)) {
                return true;
            }
        }
    }
    if (tableMatch < 2 || lastInstantWin >= 0) {
        for (std::size_t k = 0; k < botHands; ++k) {
            if (holdsInstantWin(hands[k], firstMatch)) {
                return true;
            }
        }
    }
    if (bundle.jackpot && roundIndex >= kRedealJackpotRound && !winConsecutive.empty() &&
        hands.size() > 1) {
        // Only a bot holding the streak: the user (-1) has no bot hand.
        const int holder = winConsecutive.front();
        if (holder >= 0 && static_cast<std::size_t>(holder) < botHands &&
            holdsInstantWin(hands[static_cast<std::size_t>(holder)], firstMatch)) {
            return true;
        }
    }
    return false;
}

void TienLenGameMatchManager::initPlayOrder(const std::vector<std::vector<int>>& hands) {
    int first = lastWinIndex;
    if (first == -2) {
        const int position = SvrTienLenHelper::getFirstToPlaySlotIndex(hands);
        first = position == static_cast<int>(hands.size()) - 1 ? -1 : position;
    }
    const int players = getPlayerCount();
    const int highestBot = static_cast<int>(bots.size()) - 1;
    playOrder.assign(static_cast<std::size_t>(players), -2);
    int player = first;
    for (int i = 0; i < players; ++i) {
        playOrder[static_cast<std::size_t>(i)] = player;
        // Down the bot ids, and from bot 0 to the user.
        player = player == -1 ? highestBot : player - 1;
    }
}

void TienLenGameMatchManager::sendCardToPlayer(const std::vector<int>& hand, int instantWinType,
                                               int) {
    DealCardsPush push;
    push.handCards = toGlobal(TienLenCards{hand});
    push.specialCombine = instantWinType;
    push.lastWinIndex = SeatId{lastWinIndex};
    if (lastWinIndex == -2 && matchHistory.empty() && !playOrder.empty()) {
        push.playFirstIndex = SeatId{playOrder.front()};
    }
    sendToClient(push);
}

void TienLenGameMatchManager::saveMatch() {
    if (state != State::PLAYING) {
        return;
    }
    // Both keys in one commit: a process killed at any moment leaves both or neither.
    eng::KeyValueStore::WriteGroup together(eng::KeyValueStore::getInstance());
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
    GameUtils::setStringForKeyUserDefault(
        "saved_match_data",
        SvrTienLenHelper::getSaveMatchJson(bundle.cityId, bundle.bet, bundle.rule));
}

void TienLenGameMatchManager::deleteSavedMatch() {
    eng::KeyValueStore::WriteGroup together(eng::KeyValueStore::getInstance());
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", false);
    GameUtils::setStringForKeyUserDefault("saved_match_data", "");
}
