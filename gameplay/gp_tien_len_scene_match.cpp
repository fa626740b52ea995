// The gameplay scene's side of one match: the start decision, the seats of the bots, the deal and
// its animation, the ready signal, the turns, plays, passes, places, table clears, bombs, banned
// players, the re-sent history and the bots' hands.

#include <cstdio>

#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/json_helper.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "protocol/match_messages.h"
#include "protocol/message_sender.h"
#include "server/svr_jackpot.h"

namespace {

std::string numberText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

// The decision is taken when the delay is over and not when it begins, so a quit request or a new
// balance arriving in between still counts. Quitting comes first, then the money check. Jackpot
// tables skip the kMinimumMoney limit; their own check arrives through handleCheckJackpotMoney.
void GPTienLenScene::waitToStart(float delay) {
    betweenMatches = true;
    runSteps(delay, [this] {
        if (interfaceLayer && interfaceLayer->getQuitState()) {
            MessageSender::requestQuitInGame();
            reset();
        } else if (jackpotTable || UserData::getInstance()->getMoney() >= kMinimumMoney) {
            startGame();
        } else {
            MessageSender::requestShowGoldBonusPopup();
        }
    });
}

void GPTienLenScene::startGame() {
    reset();
    UserData* user = UserData::getInstance();
    // The explanation needs all three: a jackpot table, the user's setting and the pending mark.
    // Both flags are cleared before the popup opens, so the next start goes straight to the
    // request.
    if (jackpotTable && user->isShowJackpotExplain() && jackpotExplainPending) {
        user->setShowJackpotExplain(false);
        interfaceLayer->showJackpotRound(true);
        interfaceLayer->runJackpotBackgroundAnimation(false);
        jackpotExplainPending = false;
        // The start request is handed over as the close callback, so the match begins only after
        // the player has closed the explanation. Without the return below it would be sent at once
        // and then a second time.
        ScreenShortcuts::showJackpotExplain2(
            this, [] { MessageSender::requestTienLenStartGame(); }, rule, betMoney,
            s_jackpotRequire.giveMoney);
        return;
    }
    MessageSender::requestTienLenStartGame();
}

// Shows the explanation whatever the user's setting says and leaves the step after closing to the
// caller. Clearing the pending mark keeps startGame from showing it again.
void GPTienLenScene::showJackpotExplain(const std::function<void()>& onClose) {
    jackpotExplainPending = false;
    ScreenShortcuts::showJackpotExplain2(this, onClose, rule, betMoney, s_jackpotRequire.giveMoney);
}

void GPTienLenScene::readyToPlay() {
    MessageSender::requestTienLenReadyGame();
}

void GPTienLenScene::handleBotJoin(const MessageDocument& document) {
    const auto push = decodeMessage<BotDataPush>(document);
    for (const BotEntry& bot : push.bots) {
        const int slot = bot.index.slotIndex();
        if (slot < 1 || slot > 3) {
            continue;  // no seat of the screen: neither listed nor shown
        }
        SlotInfo seat;
        seat.setSlotIdx(slot);
        seat.setUserName(bot.name);
        seat.setAvatarLink(bot.avatar);
        seat.setMoney(bot.money);
        seat.setReady(true);
        seat.setDone(false);
        slotManager->addSlot(seat);
        // The interface gets the slot manager's own entry and not the local seat, which is gone at
        // the end of this pass.
        interfaceLayer->addSlot(slotManager->getSlotInfo(slot));
    }
}

void GPTienLenScene::handleMatchInfor(const MessageDocument& document) {
    const auto push = decodeMessage<MatchInfoPush>(document);
    bonusRate = static_cast<float>(push.bonusMulti);
    interfaceLayer->setBonusRate(bonusRate);
}

void GPTienLenScene::handleDealCards(const MessageDocument& document) {
    const auto push = decodeMessage<DealCardsPush>(document);
    // The seat that plays first, known on the first match at the table only.
    const int first = push.playFirstIndex.value_or(SeatId::none()).slotIndex();
    // From here until the match completes, onQuit only shows a notice and onContinue2 does not act
    // on a bet choice.
    betweenMatches = false;
    ++dealCount;
    interfaceLayer->showLayoutContinue(false);
    interfaceLayer->showLayoutRewards(false);
    // Kept in a member because the hand is drawn later, by a step of posDealCardCallback that runs
    // after this message is gone.
    handCards = push.handCards.values;

    // Without a deal layer there is no animation to wait for, so the step after the deal is called
    // directly. Otherwise the hand would not be drawn and the ready signal would not go out.
    if (dealCardLayer) {
        dealCardLayer->setVisible(true);
        dealCardLayer->setListSlotPos(
            interfaceLayer->getListSlotDealHandPosition(slotManager->getListReadySlotOrderIdx()),
            0);
        dealCardLayer->playDealCardAnimation();
    } else {
        posDealCardCallback();
    }
    controlCardLayer->setPlayFirstIndex(first);

    // Counted before logging, so the first match is logged as number 1 if the count starts from 0.
    // prepareNewMatch uses the same count to restart the music.
    ++s_startMatchCount;
    const double money = UserData::getInstance()->getMoney();
    Firebase::logStartMatch(numberText(cityType), numberText(tableType), money, betMoney,
                            money != 0.0 ? static_cast<float>(betMoney / money) : 0.0f, 0.0f,
                            s_startMatchCount, rule);
    const bool internet = CallToOtherLanguage::checkInternet();
    Firebase::logNetwork(internet);

    // The alert for a new jackpot round needs the first seat in the push and stored data for round
    // 1. The return inside skips the connection alert, so one deal raises at most one alert.
    if (jackpotTable && first != -1 && !roundJackpotData.empty()) {
        if (decodeMessage<JackpotPush>(JsonHelper::parseStringToJson(roundJackpotData))
                .roundIndex == 1) {
            CallToOtherLanguage::showAlert(text(text_id::kJackpotRoundBegun).c_str());
            return;
        }
    }
    if (!internet) {
        CallToOtherLanguage::showAlert(text(text_id::kNoInternet).c_str());
    }
}

// Plays the steps after the deal in a fixed order: the dealt hands appear and the deal layer goes,
// then the player's own cards are set up, and the ready signal goes last, when the hand can be
// played. It runs as an action on the scene, so stopAllActions in handleMatchFinished also cancels
// a ready signal not yet sent.
void GPTienLenScene::posDealCardCallback() {
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kDealToBacks),
        eng::CallFunc::create([this] {
            cardLayer->showUserStartMatchAnimation(slotManager->getListReadySlotOrderIdx());
            if (dealCardLayer) {
                dealCardLayer->setVisible(false);
            }
        }),
        eng::DelayTime::create(0.0f),
        eng::CallFunc::create([this] {
            controlCardLayer->setVisible(true);
            // The reset comes before the new cards so that nothing left from the last match mixes
            // with them.
            controlCardLayer->reset();
            controlCardLayer->initListHandCards(handCards, true);
        }),
        eng::DelayTime::create(kHandToReady),
        eng::CallFunc::create([this] { readyToPlay(); }),
    }));
}

void GPTienLenScene::handleMainUserTurn(const MessageDocument& document) {
    const auto push = decodeMessage<StartTurnPush>(document);
    const int position = positionOf(0);
    cardLayer->setUserOnTurn(position, true);
    interfaceLayer->setUserOnTurn(position, true);
    const int canPass = push.canPass;
    // A player who may not pass has to play, so the message's hasCardToPlay is ignored and 1 is
    // used. With canPass 1 and hasCardToPlay 0 the layer gets 0; with canPass 0 it gets 1 whatever
    // the message says.
    const int hasCard = canPass != 0 ? push.hasCardToPlay : 1;
    controlCardLayer->setMainUserOnTurn(true, {}, canPass, hasCard);
}

void GPTienLenScene::handleUserEndTurn(const MessageDocument&) {
    controlCardLayer->setMainUserOnTurn(false, {}, 0, 0);
}

void GPTienLenScene::handleUserTurn(const MessageDocument& document) {
    const auto push = decodeMessage<BotBeginTurnPush>(document);
    if (!push.botId.isNone()) {
        setUserOnTurn(push.botId.slotIndex(), true);
    }
}

// The player's cards go to the table from the server's reply and in the form it gives, not from
// the local selection. A refusal passes its code to showNotify and leaves the cards in the hand;
// other results change nothing.
void GPTienLenScene::handleUserAction(const MessageDocument& document) {
    const auto reply = decodeMessage<PlayCardReply>(document);
    if (reply.result == PlayCardResult::kAccepted) {
        controlCardLayer->fightCards(reply.playedCards.values, reply.specialCombine,
                                     reply.specialCombineCounter, reply.bombFlag);
    } else if (reply.result == PlayCardResult::kRefused ||
               reply.result == PlayCardResult::kRefusedWithoutLowestCard) {
        controlCardLayer->showNotify(static_cast<int>(reply.result));
    }
}

// Shows a bot's pass or play and then takes the turn mark from its seat. An unknown choice, or a
// play without cards, returns early and leaves both the table and the turn mark as they were.
void GPTienLenScene::handleBotAction(const MessageDocument& document) {
    const auto push = decodeMessage<BotPlayCardPush>(document);
    if (push.botId.isNone()) {
        return;
    }
    const int position = positionOf(push.botId.slotIndex());
    if (push.result == PlayChoice::kPass) {
        cardLayer->setUserPass(position, true);
    } else if (push.result == PlayChoice::kPlay) {
        if (!push.playedCards) {
            return;
        }
        // Remembers the last cards a bot played; handleClearTable empties the list when the trick
        // is over.
        listCardBotThrowDown = push.playedCards->values;
        cardLayer->showCardOnTable(position, listCardBotThrowDown, push.specialCombine,
                                   push.specialCombineCounter, push.bombFlag);
        cardLayer->setUserRemainCard(position, push.remainCard);
    } else {
        return;
    }
    cardLayer->setUserOnTurn(position, false);
    interfaceLayer->setUserOnTurn(position, false);
}

// The pass marks go together with the cards, because a pass holds only for the trick being
// cleared.
void GPTienLenScene::handleClearTable(const MessageDocument&) {
    listCardBotThrowDown.clear();
    cardLayer->clearCardOnTable();
    cardLayer->clearPassEffect();
}

void GPTienLenScene::handleUserWin(const MessageDocument& document) {
    const auto push = decodeMessage<BotDonePush>(document);
    if (push.winOrder != -1) {
        // winOrder counts from 0 while places count from 1, so 0 becomes first place. The value -1
        // means no place and is skipped above.
        setUserWin(push.botId.slotIndex(), push.winOrder + 1);
    }
}

void GPTienLenScene::handleMainUserWin(const MessageDocument& document) {
    const auto push = decodeMessage<UserWinResultPush>(document);
    if (push.winOrder != -1) {
        setUserWin(0, push.winOrder + 1);
    }
}

// Shared by the user and the bots. A finished player's pass mark and turn mark are removed, since
// neither applies any more. The hand is cleared where it is kept: position 0 is the player, whose
// cards lie in the control layer, and the other hands belong to the card layer.
void GPTienLenScene::setUserWin(int slot, int place) {
    const int position = positionOf(slot);
    cardLayer->setUserWin(position, place);
    cardLayer->setUserPass(position, false);
    if (position != 0) {
        cardLayer->clearUserHandCard(position);
    } else {
        controlCardLayer->collectAllCards();
    }
    cardLayer->setUserOnTurn(position, false);
    interfaceLayer->setUserOnTurn(position, false);
}

void GPTienLenScene::handleBombResult(const MessageDocument& document) {
    const auto push = decodeMessage<BombResultPush>(document);
    // The chop is settled, so both bomb states end before its result is shown; otherwise the
    // player's controls would stay in bomb mode.
    controlCardLayer->setBombOn(false);
    controlCardLayer->setDoBombTurn(false);
    std::vector<TLUserResultInfo> records;
    const std::pair<int, double> sides[] = {
        {push.win.winIndex.slotIndex(), push.win.rewardMoney},
        {push.lose.loseIndex.slotIndex(), push.lose.rewardMoney},
    };
    // The winner and the loser each get a record of their own with a single item, winner first.
    // The amounts are passed on as the server signs them.
    for (const auto& [slot, money] : sides) {
        TLUserResultInfo record;
        record.slotIdx = slot;
        record.seat = positionOf(slot);
        TLResultInfo item;
        item.type = 2;  // a chop
        item.money = money;
        record.results.push_back(item);
        records.push_back(record);
    }
    cardLayer->setBombResultInfo(records);
    cardLayer->showBombResult();
}

void GPTienLenScene::handleInBombMode(const MessageDocument&) {
    playBombSound();
}

void GPTienLenScene::handlePlayerBanned(const MessageDocument& document) {
    const auto push = decodeMessage<BotBannedPush>(document);
    setUserBanned(push.botId.slotIndex());
}

void GPTienLenScene::handleMainPlayerBanned(const MessageDocument&) {
    setMainUserBanned(0);
}

// Redraws the plays in the order the server lists them, so the latest is put down last.
void GPTienLenScene::handleHistoryData(const MessageDocument& document) {
    const auto push = decodeMessage<HistoryPush>(document);
    for (const HistoryEntry& entry : push.history) {
        // The player's own plays of the trick (id -1) are drawn at the player's seat.
        const int slot = entry.tablePlayedId.isBot() ? entry.tablePlayedId.slotIndex() : 0;
        const std::vector<int>& cards = entry.tablePlayedCards.values;
        const int type = entry.tablePlayedCombine;
        const int count = entry.tablePlayedCombineCounter;
        if (slot == 0) {
            // They come from the player's hand spot, one pose per card.
            TLCardProperty pose;
            pose.position = cardLayer->getUserHandPosition(0);
            // Both positions are the same hand spot, so a card starts from one place whether or
            // not it counts as raised.
            pose.raisedPosition = pose.position;
            pose.scale = 1.0f;
            cardLayer->showMainUserCardsOnTable(
                cards, std::vector<TLCardProperty>(cards.size(), pose), type, count, 0);
        } else {
            // The final 0 stands where handleBotAction passes the bomb flag: a play drawn again
            // from the history is not announced as a new bomb.
            cardLayer->showCardOnTable(positionOf(slot), cards, type, count, 0);
        }
    }
}

// Lays a bot's cards open with the same call the result show uses, but in the order received,
// while handleMatchFinished sorts them by index first.
void GPTienLenScene::handleBotHandCard(const MessageDocument& document) {
    const auto push = decodeMessage<BotHandCardPush>(document);
    cardLayer->showUserRemainCards(positionOf(push.botId.slotIndex()), push.handCards.values);
}
