// The end-of-match settlement: places, penalties for cards left, the multiplier, booking, push
// 111, and the counting of the user's results.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "match/svr_tien_len_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"
#include "rules/tl_rule.h"
#include "server/server_offline.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

namespace {

// Experience for a match the user gained from.
constexpr int kWinExperience = 10;

// Under these two rules the first player out ends the match. onResult then announces the others as
// sharing last place, and applyReward sends penalties to the first place.
bool firstOutRule(int rule) {
    return rule == TLRule::FIRST_OUT_FLAT || rule == TLRule::FIRST_OUT_PER_CARD;
}

}  // namespace

// Points into the caller's own lists, so an entry added through the pointer is booked later with
// the rest. A slot that is neither the user nor a bot in range gives null, which appendReward
// ignores.
std::vector<TienLenReward>* TienLenGameMatchManager::rewardListOf(
    int slot, std::vector<std::vector<TienLenReward>>& botRewards,
    std::vector<TienLenReward>& userRewards) {
    if (slot == -1) {
        return &userRewards;
    }
    if (slot >= 0 && static_cast<std::size_t>(slot) < botRewards.size()) {
        return &botRewards[static_cast<std::size_t>(slot)];
    }
    return nullptr;
}

void TienLenGameMatchManager::appendReward(std::vector<TienLenReward>* list,
                                           const TienLenReward& entry) {
    if (list) {
        list->push_back(entry);
    }
}

namespace {

double sumOf(const std::vector<TienLenReward>& entries) {
    double total = 0.0;
    for (const TienLenReward& entry : entries) {
        total += entry.money;
    }
    return total;
}

}  // namespace

// Settles a finished match in a fixed order: complete winOrder, announce the remaining places,
// collect default rewards and penalties in per-player lists, book the lists, then send the result.
// Nothing is booked while the entries are being built, so they depend on hands, places and bet
// alone. The jackpot claim follows the result push, so its share is not part of the balance shown
// there.
void TienLenGameMatchManager::onResult() {
    // Everything the settlement stores (the money of each entry, experience and level, the
    // jackpot's share, the force-quit record deleted, the count of won or lost matches) is one
    // commit, made when this returns: a process killed at any moment finds the match either
    // settled whole or not at all (then charged as abandoned at the next start).
    eng::KeyValueStore::WriteGroup settlement(eng::KeyValueStore::getInstance());
    state = State::RESULT;
    const int players = getPlayerCount();
    const int banned = static_cast<int>(bannedPlayers.size());
    const double bet = bundle.bet;
    const std::vector<double> placeMoney =
        SvrTienLenHelper::getDefaultRewardMoney(players, bet, bundle.rule, banned);
    std::vector<std::vector<TienLenReward>> botRewards(bots.size());
    std::vector<TienLenReward> userRewards;

    // The places of the players still holding cards: the bots, the user, then the banned.
    for (const SvrBotData& bot : bots) {
        // onPlayerWin appends without looking for duplicates, so the isPlayerWon test keeps a
        // player from taking two places and being charged twice. Banned players are held back here
        // to land behind the others.
        if (!bot.hand.empty() && !isBanned(bot.id) && !isPlayerWon(bot.id)) {
            onPlayerWin(bot.id);
        }
    }
    if (!userHand.empty() && !isBanned(-1) && !isPlayerWon(-1)) {
        onPlayerWin(-1);
    }
    for (int slot : bannedPlayers) {
        if (!isPlayerWon(slot)) {
            onPlayerWin(slot);
        }
    }

    // With nobody in winOrder this is -1, and the loops and the lookup below do nothing.
    const int last = static_cast<int>(winOrder.size()) - 1;
    auto sendFinished = [this](int slot, int index) {
        if (slot == -1) {
            sendOnUserWinResult(index);
        } else {
            sendBotDoneStatus(slot, index);
        }
    };
    // With four players under a first-out rule, places 1, 2 and 3 are all announced with index 3,
    // except for banned players. In the other case at most the last place is left to announce,
    // because onBotWin and onUserWin announced a player as it ran out of cards.
    if (firstOutRule(bundle.rule)) {
        for (int place = 1; place <= last; ++place) {
            const int slot = winOrder[static_cast<std::size_t>(place)];
            if (!isBanned(slot)) {
                sendFinished(slot, last);
            }
        }
    } else if (last >= 0 && !isBanned(winOrder[static_cast<std::size_t>(last)])) {
        sendFinished(winOrder[static_cast<std::size_t>(last)], last);
    }

    // Per card: what a loser pays for the cards left, double when banned.
    auto cardsPayment = [this, bet](int slot) {
        // At a bet of 100, five cards left cost 500, and a banned player's thirteen cost 2600.
        const double payment = bet * static_cast<double>(handOf(slot).size());
        return isBanned(slot) ? 2.0 * payment : payment;
    };
    double totalPaid = 0.0;
    // The winner's empty hand adds 0, so the sum is what the others pay. Hands of 0, 3 and 5 cards
    // at a bet of 100 give 800: the winner gets 800, the others lose 300 and 500.
    if (bundle.rule == TLRule::FIRST_OUT_PER_CARD) {
        for (const SvrBotData& bot : bots) {
            totalPaid += cardsPayment(bot.id);
        }
        totalPaid += cardsPayment(-1);
    }

    for (int place = 0; place <= last; ++place) {
        const int slot = winOrder[static_cast<std::size_t>(place)];
        TienLenReward entry;
        entry.type = TienLenRewardType::DEFAULT_REWARD;
        // A place beyond the end of the reward table gets 0 instead of reading past it.
        entry.money = static_cast<std::size_t>(place) < placeMoney.size()
                          ? placeMoney[static_cast<std::size_t>(place)]
                          : 0.0;
        if (bundle.rule == TLRule::FIRST_OUT_PER_CARD) {
            // Here the table only tells by its sign who collects; its amounts are replaced by the
            // card payments.
            entry.money = entry.money > 0.0 ? totalPaid : -cardsPayment(slot);
        }
        // Only a gain of the user is multiplied, and nobody else pays for the increase: 300 at a
        // multiplier of 1.5 becomes 450, while the losers' entries stay the same. Penalty entries
        // are not multiplied either.
        if (slot == -1 && entry.money > 0.0 && matchMultiplier > 1.0f) {
            entry.money *= static_cast<double>(matchMultiplier);
        }
        appendReward(rewardListOf(slot, botRewards, userRewards), entry);
        calculateRewardForPlayerAndRelatedPlayer(place, botRewards, userRewards);
    }

    for (SvrBotData& bot : bots) {
        calculateMoneyAfterRewardForBot(botRewards[static_cast<std::size_t>(bot.id)], bot.id);
    }
    calculateMoneyAfterRewardForUser(userRewards);
    // The next match's first-turn tests compare this with -2, so after a normal settlement the
    // first-match rules no longer apply.
    if (!winOrder.empty()) {
        lastWinIndex = winOrder.front();
    }
    // Sent after the booking because it reads the balances, level and experience as they now
    // stand.
    sendResult(userRewards, botRewards, false);
    if (bundle.jackpot) {
        sendJackpot();
        if (isJackpotEnd()) {
            claimJackpot();
        }
    }
    deleteSavedMatch();
    countUserResult(userRewards);
}

namespace {

// A stored count plus one, staying at the ceiling of an int once there.
int oneMore(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

}  // namespace

// Counts by the main entry of the match, not by the net sum: a user with a place reward of 100 and
// penalties of -300 still has a win. An amount of 0 changes neither the streaks nor the stored
// counts.
void TienLenGameMatchManager::countUserResult(const std::vector<TienLenReward>& userRewards) {
    for (const TienLenReward& entry : userRewards) {
        if (entry.type != TienLenRewardType::DEFAULT_REWARD &&
            entry.type != TienLenRewardType::INSTANCE_WIN) {
            continue;
        }
        if (entry.money > 0.0) {
            ServerOffline::_consecutiveLose = 0;
            ServerOffline::_consecutiveWin += 1;
            SvrUserProfile::setCountWinMatchUser(oneMore(SvrUserProfile::getCountWinMatchUser()));
        } else if (entry.money < 0.0) {
            ServerOffline::_consecutiveWin = 0;
            ServerOffline::_consecutiveLose += 1;
            SvrUserProfile::setCountLoseMatchUser(oneMore(SvrUserProfile::getCountLoseMatchUser()));
        }
    }
}

// ---- Penalties for cards left ---------------------------------------------------------------

std::vector<TienLenReward> TienLenGameMatchManager::parseReward(
    const std::vector<std::pair<double, std::vector<int>>>& items, int type) {
    std::vector<TienLenReward> entries;
    // Amounts keep the sign they came with; applyReward adds them unchanged to the card holder and
    // negated to the receiver. No items give an empty list, which applyReward skips.
    for (const auto& [money, cards] : items) {
        TienLenReward entry;
        entry.type = type;
        entry.money = money;
        entry.cards = cards;
        entries.push_back(entry);
    }
    return entries;
}

// Charges the player at this place for special cards still in hand and credits another player with
// the same sums. An empty hand has nothing to charge. The twos are looked up in the full hand
// before the working copy is made, so charging them takes no card away from the search for sets.
void TienLenGameMatchManager::calculateRewardForPlayerAndRelatedPlayer(
    int place, std::vector<std::vector<TienLenReward>>& botRewards,
    std::vector<TienLenReward>& userRewards) {
    const std::vector<int>& hand = handOf(winOrder[static_cast<std::size_t>(place)]);
    if (hand.empty()) {
        return;
    }
    const double bet = bundle.bet;
    applyReward(place, botRewards, userRewards,
                parseReward(SvrTienLenHelper::getJailedTwoPenalty(hand, bet),
                            TienLenRewardType::JAILED_TWO));
    // The sets on a working copy: a set charged as a longer kind is not charged again.
    std::vector<int> working = hand;
    // The order of this table is the order of charging, and a finder sees only the cards that
    // earlier entries have left. Moving a shorter kind ahead of a longer one would break up the
    // longer set and change the penalty.
    const std::pair<SvrTienLenHelper::PenaltyItems (*)(const std::vector<int>&, double), int>
        kinds[] = {
            {SvrTienLenHelper::getJailedFourStraightPairPenalty,
             TienLenRewardType::JAILED_FOUR_STRAIGHT_PAIR},
            {SvrTienLenHelper::getJailedFourOfAKindPenalty, TienLenRewardType::JAILED_FOUR_OF_KIND},
            {SvrTienLenHelper::getJailedThreeStraightPairPenalty,
             TienLenRewardType::JAILED_THREE_STRAIGHT_PAIR},
        };
    for (const auto& [finder, type] : kinds) {
        const std::vector<TienLenReward> entries = parseReward(finder(working, bet), type);
        applyReward(place, botRewards, userRewards, entries);
        for (const TienLenReward& entry : entries) {
            removePlayedCardFromHand(working, entry.cards);
        }
    }
}

// Moves penalties between two players, so the entries added here sum to zero. Under a first-out
// rule, or when the card holder is banned, the first place receives them. Otherwise it is the
// nearest earlier place that is not banned: with winOrder 2, -1, 0, 1, a penalty of bot 1 goes to
// bot 0.
void TienLenGameMatchManager::applyReward(int place,
                                          std::vector<std::vector<TienLenReward>>& botRewards,
                                          std::vector<TienLenReward>& userRewards,
                                          const std::vector<TienLenReward>& entries) {
    if (entries.empty()) {
        return;
    }
    const int slot = winOrder[static_cast<std::size_t>(place)];
    std::vector<TienLenReward>* penalised = rewardListOf(slot, botRewards, userRewards);
    for (const TienLenReward& entry : entries) {
        appendReward(penalised, entry);
    }
    // The first place is also the fallback when the search finds no earlier player who is not
    // banned.
    int receiver = winOrder.front();
    if (!firstOutRule(bundle.rule) && !isBanned(slot)) {
        for (int earlier = place - 1; earlier >= 0; --earlier) {
            const int candidate = winOrder[static_cast<std::size_t>(earlier)];
            if (!isBanned(candidate)) {
                receiver = candidate;
                break;
            }
        }
    }
    std::vector<TienLenReward>* received = rewardListOf(receiver, botRewards, userRewards);
    // Taken by value, so turning the sign does not alter the list the caller still uses to remove
    // cards.
    for (TienLenReward entry : entries) {
        entry.money = -entry.money;
        appendReward(received, entry);
    }
}

// Removes one copy for each listed card and ignores a card that is not there. It serves the live
// hands during play as well as the working copy of the penalty search.
void TienLenGameMatchManager::removePlayedCardFromHand(std::vector<int>& hand,
                                                       const std::vector<int>& cards) {
    for (int card : cards) {
        const auto found = std::find(hand.begin(), hand.end(), card);
        if (found != hand.end()) {
            hand.erase(found);
        }
    }
}

// ---- Booking --------------------------------------------------------------------------------

void TienLenGameMatchManager::calculateMoneyAfterRewardForUser(
    const std::vector<TienLenReward>& entries) {
    // Each entry is a separate change to the profile, while this total is cut to a whole number
    // after each addition: 33.5 followed by 0.7 gives 33. It only feeds the bet multiple and the
    // experience, not the balance.
    std::int64_t total = 0;
    for (const TienLenReward& entry : entries) {
        SvrUserProfile::setMoney("EndMatch", entry.money);
        total = static_cast<std::int64_t>(static_cast<double>(total) + entry.money);
    }
    // A bet of 0 would divide by zero. A total of 300 at a bet of 100 adds 3, and a loss takes
    // away in the same way.
    if (bundle.bet > 0.0) {
        ServerOffline::_winBetMultiple =
            static_cast<float>(static_cast<double>(ServerOffline::_winBetMultiple) +
                               static_cast<double>(total) / bundle.bet);
    }
    // Decided for each call, so an entry booked alone through bookSingleEntry can earn experience
    // by itself.
    SvrLevel::addLevelExp(total > 0 ? kWinExperience : 0);
}

double TienLenGameMatchManager::calculateMoneyAfterRewardForBot(
    const std::vector<TienLenReward>& entries, int botId) {
    if (botId < 0 || static_cast<std::size_t>(botId) >= bots.size()) {
        return 0.0;
    }
    SvrBotData& bot = bots[static_cast<std::size_t>(botId)];
    // The entries are summed first and the new balance is unified once, unlike the user's, which
    // are posted one by one. An unknown bot id has returned 0 before this.
    bot.money = GameUtils::unifyMoneyValue(bot.money + sumOf(entries));
    return bot.money;
}

void TienLenGameMatchManager::calculateMoneyAfterRewardForPlayer(
    const std::vector<TienLenReward>& entries, int slot) {
    if (slot == -1) {
        calculateMoneyAfterRewardForUser(entries);
    } else {
        calculateMoneyAfterRewardForBot(entries, slot);
    }
}

void TienLenGameMatchManager::bookSingleEntry(int slot, const TienLenReward& entry) {
    calculateMoneyAfterRewardForPlayer({entry}, slot);
}

// ---- Push 111 -------------------------------------------------------------------------------

void TienLenGameMatchManager::sendResult(const std::vector<TienLenReward>& userRewards,
                                         const std::vector<std::vector<TienLenReward>>& botRewards,
                                         bool instantWin) {
    // A slot missing from winOrder gives -1. In an instant win each winner reports place 0, though
    // winOrder lists them one after another.
    auto placeOf = [this, instantWin](int slot) {
        const int position =
            static_cast<int>(std::find(winOrder.begin(), winOrder.end(), slot) - winOrder.begin());
        if (position >= static_cast<int>(winOrder.size())) {
            return -1;
        }
        return instantWin ? 0 : position;
    };
    auto instantWinTypeOf = [](const TienLenReward& entry) {
        return entry.type == TienLenRewardType::INSTANCE_WIN ? entry.instanceWinType : -1;
    };

    ResultPush push;
    UserResult& user = push.user;
    user.money = SvrUserProfile::getMoney();
    user.winOrder = placeOf(-1);
    for (const TienLenReward& entry : userRewards) {
        // A multiplied gain already has its final amount in entry.money, so the factor travels
        // beside it and is not to be applied again. Other kinds of entry carry 1.0.
        const double multiplier = entry.type == TienLenRewardType::DEFAULT_REWARD
                                      ? static_cast<double>(matchMultiplier)
                                      : 1.0;
        user.rewards.push_back(UserRewardEntry{entry.type, entry.money,
                                               toGlobal(TienLenCards{entry.cards}), multiplier,
                                               instantWinTypeOf(entry)});
    }
    user.handCards = toGlobal(TienLenCards{userHand});
    user.level = SvrLevel::getLevel();
    user.levelExp = SvrLevel::getLevelExp();
    // The threshold is that of the level after the current one, so it has to follow the reading of
    // the level.
    user.nextExp = SvrLevel::getLevelExp(user.level + 1).needExp;

    for (const SvrBotData& bot : bots) {
        BotResult result;
        result.botId = SeatId::bot(bot.id);
        result.money = bot.money;
        result.winOrder = placeOf(bot.id);
        if (static_cast<std::size_t>(bot.id) < botRewards.size()) {
            for (const TienLenReward& entry : botRewards[static_cast<std::size_t>(bot.id)]) {
                result.rewards.push_back(BotRewardEntry{entry.type, entry.money,
                                                        instantWinTypeOf(entry),
                                                        toGlobal(TienLenCards{entry.cards})});
            }
        }
        result.handCards = toGlobal(TienLenCards{bot.hand});
        push.bots.push_back(result);
    }
    sendToClient(push);
}
