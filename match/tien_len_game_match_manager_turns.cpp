// The turn loop, the user's plays and the bots' turns.

#include <algorithm>

#include "ai/tien_len_ai_bot.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "match/svr_tien_len_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"
#include "rules/tl_rule.h"

namespace {

// The pause before a new round, which leaves the last play visible until the table is cleared.
constexpr float kNextTurnDelay = 0.7f;
// The bots' short think time, used once the user has finished or when the AI helper finds the turn
// can be skipped quickly.
constexpr float kFastThinkTime = 0.5f;
constexpr double kThinkTimeLow = 0.5;
constexpr double kThinkTimeHigh = 1.0;
// A hand still this size after somebody has finished means that its owner has not played a card;
// checkBanned bans on it.
constexpr std::size_t kFullHand = 13;

// True when every card is a card of the deck and none is repeated.
bool isCardSet(const std::vector<int>& cards) {
    std::vector<bool> seen(52, false);
    for (int card : cards) {
        // The validity test has to come first, because an invalid value such as -1 must not index
        // the list.
        if (!SvrCard::validCard(card) || seen[static_cast<std::size_t>(card)]) {
            return false;
        }
        seen[static_cast<std::size_t>(card)] = true;
    }
    return true;
}

}  // namespace

// ---- Recording a turn -----------------------------------------------------------------------

void TienLenGameMatchManager::onPlayCardOnTable(const PlayedTurn& turn) {
    // A play without cards is a pass and goes into matchHistory only. The back of tableHistory is
    // therefore the last real play, which isAllSkip and the comparison of plays rely on.
    if (turn.combine.cards.empty()) {
        matchHistory.push_back(turn);
        return;
    }
    tableHistory.push_back(turn);
    matchHistory.push_back(turn);
    leadAfterFinish = false;
    // The first bombing play only switches the mode on. A later bombable play is reported together
    // with the slot of the play just before it, hence the need for two entries.
    if (!bombingMode) {
        bombingMode = SvrTienLenHelper::shouldAddToBombingList(turn.combine);
        return;
    }
    if (SvrTienLenHelper::isBombableCombine(turn.combine) && tableHistory.size() >= 2) {
        sendInBombMode(turn.slot, tableHistory[tableHistory.size() - 2].slot);
    }
}

// ---- One step of the turn loop --------------------------------------------------------------

void TienLenGameMatchManager::onMatchLoop() {
    // A step passes over the players it skips; after a full pass without anybody to play (which
    // only a bot passing while it leads could cause) a new round starts for everybody.
    const int players = static_cast<int>(playOrder.size());
    // Works through the seats until a turn is started or the match is settled, then returns. The
    // end of that turn moves the index with advanceTurn and calls the loop again.
    for (int skipped = 0;; ++skipped) {
        if (state != State::PLAYING || players == 0) {
            return;
        }
        // Drops a continuation still waiting from an earlier step, so that two delayed turn starts
        // cannot both run. The user's turn also stays closed until onStartTurn opens it.
        stopActionByTag(kNextTurnActionTag);
        waitingForUserPlay = false;
        if (shouldEndGame()) {
            // An open bombing sequence is settled before onResult leaves the playing state. The
            // same is done below when a new round begins.
            if (bombingMode) {
                bombingMode = false;
                onCalculateBombingReward();
            }
            onResult();
            return;
        }
        if (skipped > players) {
            std::fill(inRoundFlags.begin(), inRoundFlags.end(), 1);
            skipped = 0;
        }
        const int p = playOrder[static_cast<std::size_t>(currentPlayIndex)];
        if (isPlayerWon(p)) {
            // The turn has come back to a finished player whose last play was not beaten. That
            // player cannot lead, so the flag lets the next active seat do so, and players who had
            // passed are back in the round.
            if (!tableHistory.empty() && tableHistory.back().slot == p) {
                leadAfterFinish = true;
                std::fill(inRoundFlags.begin(), inRoundFlags.end(), 1);
            }
            checkBanned();
            advanceTurn();
            continue;
        }
        // A flag of 0 marks a pass in this round. Banned seats are skipped whatever their flag.
        if (isBanned(p) || inRoundFlags[static_cast<std::size_t>(currentPlayIndex)] == 0) {
            advanceTurn();
            continue;
        }
        const bool lead = isAllSkip(p);
        if (lead) {
            if (bombingMode) {
                bombingMode = false;
                onCalculateBombingReward();
            }
            std::fill(inRoundFlags.begin(), inRoundFlags.end(), 1);
            // The table history is kept across rounds, so this index marks where the new round's
            // plays begin. getBombFlagForClient does not look behind it.
            roundFirstPlay = tableHistory.size();
        }
        if (p == -1) {
            if (!lead) {
                onStartTurn();
                return;
            }
            // A leader's turn waits for the pause and the cleared table; a turn that answers a
            // play starts at once. Either way the loop stops here, and the user's reply sets it
            // going again.
            runTimed(eng::Sequence::create({eng::DelayTime::create(kNextTurnDelay),
                                            eng::CallFunc::create([this] { sendClearTable(); }),
                                            eng::CallFunc::create([this] { onStartTurn(); })}),
                     kNextTurnActionTag);
            return;
        }
        float think = 0.0f;
        if (isPlayerWon(-1)) {
            think = kFastThinkTime;
        } else if (tableHistory.empty()) {
            // The empty table has to be handled before the next branch, which reads the last play.
            think =
                static_cast<float>(GameUtils::randomDoubleInRange(kThinkTimeLow, kThinkTimeHigh));
        } else if (TienLenAiBot::shouldFastSkipTurn(handOf(p), tableHistory.back().combine)) {
            think = kFastThinkTime;
        } else {
            think =
                static_cast<float>(GameUtils::randomDoubleInRange(kThinkTimeLow, kThinkTimeHigh));
        }
        if (!lead) {
            onStartBotTurn(p, think);
            return;
        }
        runTimed(eng::Sequence::create(
                     {eng::DelayTime::create(kNextTurnDelay),
                      eng::CallFunc::create([this] { sendClearTable(); }),
                      eng::CallFunc::create([this, think] {
                          // The seat is looked up when the delayed call runs, not when it is
                          // scheduled; only the think time is captured.
                          onStartBotTurn(playOrder[static_cast<std::size_t>(currentPlayIndex)],
                                         think);
                      })}),
                 kNextTurnActionTag);
        return;
    }
}

// Classic play goes on until at most one player is neither finished nor banned: with four players,
// three finished will do, or one finished and two banned. Under the other rules the first finisher
// ends it.
bool TienLenGameMatchManager::shouldEndGame() const {
    const int players = getPlayerCount();
    const int finished = static_cast<int>(winOrder.size());
    if (bundle.rule == TLRule::CLASSIC) {
        const int out = finished + static_cast<int>(bannedPlayers.size());
        return finished >= players - 1 || out >= players - 1;
    }
    return finished > 0;
}

// True when the slot may play freely: nothing has been played, its own play came round unbeaten,
// or a finished player left the lead open.
bool TienLenGameMatchManager::isAllSkip(int slot) const {
    return tableHistory.empty() || tableHistory.back().slot == slot || leadAfterFinish;
}

bool TienLenGameMatchManager::isPlayerWon(int slot) const {
    return std::find(winOrder.begin(), winOrder.end(), slot) != winOrder.end();
}

bool TienLenGameMatchManager::isBanned(int slot) const {
    return std::find(bannedPlayers.begin(), bannedPlayers.end(), slot) != bannedPlayers.end();
}

void TienLenGameMatchManager::onStartTurn() {
    bool hasCardToPlay = true;
    if (!tableHistory.empty()) {
        // The helper gets copies, so whatever it does with them leaves the user's hand and the
        // history alone.
        TLCombineInfo table = tableHistory.back().combine;
        std::vector<int> hand = userHand;
        hasCardToPlay = TienLenGameRuleHelper::hasCombineToCatch(table, hand);
    }
    // Opened before the message goes out, since onReceiveUserPlayCard refuses a play while this is
    // false.
    waitingForUserPlay = true;
    sendStartTurnRequest(!isAllSkip(-1), hasCardToPlay);
}

// The position in winOrder is the place, so callers must not pass a slot that is already in it. In
// a jackpot match only the first entry extends the streak.
void TienLenGameMatchManager::onPlayerWin(int slot) {
    winOrder.push_back(slot);
    if (bundle.jackpot && winOrder.size() == 1) {
        addWinConsecutive(slot);
    }
}

void TienLenGameMatchManager::onBotWin(int botId) {
    onPlayerWin(botId);
    sendBotDoneStatus(botId, static_cast<int>(winOrder.size()) - 1);
}

void TienLenGameMatchManager::onUserWin() {
    onPlayerWin(-1);
    sendOnUserWinResult(static_cast<int>(winOrder.size()) - 1);
}

// Called after a player has finished. The isBanned tests make repeated calls harmless: nobody is
// listed or announced twice.
void TienLenGameMatchManager::checkBanned() {
    if (userHand.size() == kFullHand && !isBanned(-1)) {
        sendMainUserBanned();
        bannedPlayers.push_back(-1);
    }
    for (const SvrBotData& bot : bots) {
        if (!isBanned(bot.id) && bot.hand.size() == kFullHand) {
            bannedPlayers.push_back(bot.id);
            sendBotBanned(bot.id);
        }
    }
}

int TienLenGameMatchManager::getBombFlagForClient() const {
    if (!bombingMode) {
        return 0;
    }
    int chained = 0;
    // Counts back from the newest play and stops at the first one that does not belong to the
    // bombing list. In a round of a plain play and two bombing plays the count is 2 and the flag
    // 1; a single bombing play gives 0.
    for (std::size_t i = tableHistory.size(); i > roundFirstPlay; --i) {
        if (!SvrTienLenHelper::shouldAddToBombingList(tableHistory[i - 1].combine)) {
            break;
        }
        ++chained;
    }
    return chained >= 2 ? 1 : 0;
}

// ---- Messages of the turn loop --------------------------------------------------------------

void TienLenGameMatchManager::sendHistory(const std::vector<PlayedTurn>& history) {
    HistoryPush push;
    for (const PlayedTurn& turn : history) {
        push.history.push_back(HistoryEntry{SeatId{turn.slot}, turn.combine.type,
                                            turn.combine.count,
                                            toGlobal(TienLenCards{turn.combine.cards})});
    }
    sendToClient(push);
}

void TienLenGameMatchManager::sendStartTurnRequest(bool canPass, bool hasCardToPlay) {
    sendToClient(StartTurnPush{canPass ? 1 : 0, hasCardToPlay ? 1 : 0});
}

void TienLenGameMatchManager::sendEndTurnRequest(int result) {
    sendToClient(EndTurnPush{static_cast<PlayChoice>(result)});
}

void TienLenGameMatchManager::sendBotDoneStatus(int botId, int winOrderIndex) {
    sendToClient(BotDonePush{SeatId::bot(botId), winOrderIndex});
}

void TienLenGameMatchManager::sendOnUserWinResult(int winOrderIndex) {
    sendToClient(UserWinResultPush{winOrderIndex});
}

void TienLenGameMatchManager::sendClearTable() {
    sendToClient(ClearTablePush{});
}

void TienLenGameMatchManager::sendBotBanned(int botId) {
    sendToClient(BotBannedPush{SeatId::bot(botId)});
}

void TienLenGameMatchManager::sendMainUserBanned() {
    sendToClient(MainUserBannedPush{});
}

// ---- The user's plays -----------------------------------------------------------------------

bool TienLenGameMatchManager::isUserTurnOpen() const {
    // The play order must be known to hold seats before it is indexed. A waiting flag alone is not
    // enough: the current seat must also be the user's.
    return state == State::PLAYING && waitingForUserPlay && !playOrder.empty() &&
           playOrder[static_cast<std::size_t>(currentPlayIndex)] == -1;
}

void TienLenGameMatchManager::refuseUserRequest(int result) {
    // Returns the unchanged hand with no played cards, so the client receives the cards the user
    // still holds.
    sendUserPlayCardResponse(result, userHand, {}, 0, 0, false);
}

void TienLenGameMatchManager::onReceiveUserPlayCard(const MessageDocument& request) {
    // Only the user's open turn of a running match may be moved; anything else changes nothing.
    if (!isUserTurnOpen()) {
        refuseUserRequest(0);
        return;
    }
    const PlayCardRequest play = decodeMessage<PlayCardRequest>(request);
    // Has to be read before the play is recorded, because recording fills matchHistory.
    const bool firstTurn = lastWinIndex == -2 && matchHistory.empty();
    if (play.result == PlayChoice::kPlay) {
        // A value that is no card stays in the list as -1, so the play is refused whole.
        const std::vector<int> cards = toTienLen(play.playedCards.value_or(GlobalCards{})).values;
        if (!isCardSet(cards)) {
            refuseUserRequest(0);
            return;
        }
        const TLCombineInfo combo = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
        // In the very first turn the play must contain the lowest card as judged by the helper. A
        // failure of this group of tests is answered with -1 in that turn and with 0 later.
        if (!TienLenGameRuleHelper::isPlayCardLegal(userHand, cards) || cards.empty() ||
            combo.type == TLHandCard::NONE ||
            (firstTurn && !SvrTienLenHelper::isPlayCardsContainMinCard(cards, userHand))) {
            refuseUserRequest(firstTurn ? -1 : 0);
            return;
        }
        // A leader need not beat the old play on the table. Anybody else must be strictly higher,
        // so an equal or incomparable combination is refused.
        if (!isAllSkip(-1) && TienLenGameRuleHelper::compareHandCombine(
                                  combo, tableHistory.back().combine) != CompareResult::HIGHER) {
            refuseUserRequest(0);
            return;
        }
        // The checks are over and changes begin here. The cards leave the hand and the turn is
        // recorded before the reply, which reports the remaining hand and the bomb flag.
        removePlayedCardFromHand(userHand, cards);
        onPlayCardOnTable(PlayedTurn{-1, combo});
        sendUserPlayCardResponse(1, userHand, cards, combo.type, combo.count,
                                 getBombFlagForClient() != 0);
        // The place is taken first; checkBanned then looks for players who have not played a card
        // by that time.
        if (userHand.empty()) {
            onUserWin();
            checkBanned();
        }
        sendEndTurnRequest(1);
        advanceTurn();
        onMatchLoop();
        return;
    }
    if (isAllSkip(-1)) {
        // A leader may not pass: the turn is offered again, and the refused pass leaves no trace.
        onMatchLoop();
        refuseUserRequest(2);
        return;
    }
    onPlayCardOnTable(PlayedTurn{-1, TLCombineInfo{}});
    sendEndTurnRequest(0);
    // Must be cleared before advanceTurn, or the pass would be marked on the next player's seat.
    inRoundFlags[static_cast<std::size_t>(currentPlayIndex)] = 0;
    advanceTurn();
    onMatchLoop();
    // This is the answer to an accepted pass, sharing the refusal's form because the hand is
    // unchanged. It goes out after the loop has started the next turn.
    refuseUserRequest(3);
}

void TienLenGameMatchManager::sendUserPlayCardResponse(int result, const std::vector<int>& hand,
                                                       const std::vector<int>& played, int type,
                                                       int count, bool bombFlag) {
    sendToClient(PlayCardReply{toGlobal(TienLenCards{hand}), toGlobal(TienLenCards{played}),
                               static_cast<PlayCardResult>(result), type, count, bombFlag ? 1 : 0});
}

// ---- Bot turns ------------------------------------------------------------------------------

void TienLenGameMatchManager::onStartBotTurn(int botId, float thinkTime) {
    // Only one bot turn is held at a time. The new sequence is retained because the member keeps
    // pointing to it after this call returns.
    dropHeldAction(botTurnAction);
    botTurnAction =
        eng::Sequence::create({eng::DelayTime::create(thinkTime),
                               eng::CallFunc::create([this, botId] { onBotPlayCard(botId); })});
    botTurnAction->retain();
    runTimed(botTurnAction);
    sendBotBeginTurn(playOrder[static_cast<std::size_t>(currentPlayIndex)]);
}

void TienLenGameMatchManager::onBotPlayCard(int botId) {
    // Runs from a timer, so the match may have left the playing state since the turn was
    // scheduled.
    if (state != State::PLAYING) {
        return;
    }
    const int p = playOrder[static_cast<std::size_t>(currentPlayIndex)];
    if (isPlayerWon(p)) {
        advanceTurn();
        onMatchLoop();
        return;
    }
    std::vector<int>* hand = mutableHandOf(botId);
    if (!hand) {
        return;
    }
    // The situation is gathered before the hand or the history changes: the helper needs the hands
    // as they are now, and whether the bot leads or opens the match.
    const int position = positionOf(botId);
    const PlayerCardsList all = getListPlayerCards();
    const PlayerCardsList after = getListPlayerCardsAfter(position);
    const bool lead = isAllSkip(p);
    const bool firstPlay = lastWinIndex == -2 && matchHistory.empty();
    const std::vector<int> cards = SvrTienLenHelper::playBotPlayCard(
        tableHistory, bots, botId, lead, firstPlay, after, getPlayerCount(), bundle.rule, all);
    removePlayedCardFromHand(*hand, cards);
    // No cards means a pass, which takes the bot out until the round flags are set again.
    if (cards.empty() && position >= 0) {
        inRoundFlags[static_cast<std::size_t>(position)] = 0;
    }
    const TLCombineInfo combo = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
    onPlayCardOnTable(PlayedTurn{botId, combo});
    // A pass is sent as type -1 with count 0, whatever the combination helper returns for an empty
    // list.
    const int type = cards.empty() ? -1 : combo.type;
    const int count = cards.empty() ? 0 : combo.count;
    sendBotPlayCard(botId, cards, *hand, type, count, getBombFlagForClient() != 0);
    if (hand->empty()) {
        onBotWin(botId);
        checkBanned();
    }
    advanceTurn();
    onMatchLoop();
}

PlayerCardsList TienLenGameMatchManager::getListPlayerCards() const {
    PlayerCardsList all;
    all.reserve(playOrder.size());
    for (int slot : playOrder) {
        all.emplace_back(slot, handOf(slot));
    }
    return all;
}

PlayerCardsList TienLenGameMatchManager::getListPlayerCardsAfter(int position) const {
    PlayerCardsList after;
    after.reserve(playOrder.size());
    for (int index : getListPlayerAfter(position)) {
        const int slot = playOrder[static_cast<std::size_t>(index)];
        // The flags go by position in the play order, not by slot. Players who passed in this
        // round or have finished are left out.
        if (inRoundFlags[static_cast<std::size_t>(index)] == 1 && !isPlayerWon(slot)) {
            after.emplace_back(slot, handOf(slot));
        }
    }
    return after;
}

std::vector<int> TienLenGameMatchManager::getListPlayerAfter(int position) const {
    std::vector<int> positions;
    const int players = static_cast<int>(playOrder.size());
    // With an empty order any position is out of range, so the reservation below is not reached
    // with a negative size. For four seats and position 2 the result is 3, 0, 1.
    if (position < 0 || position >= players) {
        return positions;
    }
    positions.reserve(static_cast<std::size_t>(players - 1));
    for (int i = 1; i < players; ++i) {
        positions.push_back((position + i) % players);
    }
    return positions;
}

void TienLenGameMatchManager::sendBotBeginTurn(int botId) {
    sendToClient(BotBeginTurnPush{SeatId::bot(botId)});
}

void TienLenGameMatchManager::sendBotPlayCard(int botId, const std::vector<int>& cards,
                                              const std::vector<int>& hand, int type, int count,
                                              bool bombFlag) {
    BotPlayCardPush push;
    push.botId = SeatId::bot(botId);
    push.playedCards = toGlobal(TienLenCards{cards});
    push.result = cards.empty() ? PlayChoice::kPass : PlayChoice::kPlay;
    push.specialCombine = type;
    push.specialCombineCounter = count;
    push.bombFlag = bombFlag ? 1 : 0;
    // Only the number of cards left is sent, so the client does not learn the bot's hand from this
    // message.
    push.remainCard = static_cast<int>(hand.size());
    sendToClient(push);
}
