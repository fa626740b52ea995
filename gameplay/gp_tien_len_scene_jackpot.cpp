// The gameplay scene's side of a jackpot round: the round data, the contributions, the pot and
// round number, the streak holder's crown and streak, the claim, and the money check of the
// jackpot table.

#include "client/board_manager.h"
#include "client/screen_shortcuts.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/firebase.h"
#include "core/json_helper.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "protocol/match_messages.h"
#include "server/svr_jackpot.h"

// Keeps the round data as text for later: updateRoundJackpot, updateUserRank1 and handleDealCards
// each decode it when they need it. An empty string means that there is no round. roundInProgress
// stays set until resetRoundJackpot, and meanwhile the back key asks for confirmation and
// prepareNewMatch locks the bet.
void GPTienLenScene::handleResultPoint(const MessageDocument& document) {
    roundJackpotData = JsonHelper::convertDocumentToString(document);
    roundInProgress = true;
}

void GPTienLenScene::handleGiveJackpot(const MessageDocument& document) {
    const auto push = decodeMessage<GiveJackpotPush>(document);
    // Set before the player list is checked, so the match counts as begun even if the push has no
    // list, and onQuit then refuses to leave.
    betweenMatches = false;
    if (!push.players) {
        return;
    }
    interfaceLayer->showJackpotRound(true);
    for (const JackpotSeat& player : *push.players) {
        const int slot = player.slotIndex.slotIndex();
        SlotInfo* seat = slotManager->getSlotInfo(slot);
        if (!seat) {
            continue;
        }
        const double money = player.money;
        // The user's balance is held twice, in UserData and in the seat, and both must follow the
        // contribution.
        if (player.slotIndex.isUser()) {
            UserData::getInstance()->setMoney(money);
        }
        // The old amount has to be read before it is overwritten, since the layer is given the
        // difference: 10000 falling to 9000 shows as -1000.
        const double old = seat->getMoney();
        seat->setMoney(money);
        cardLayer->showGiveJackpotMoney(positionOf(slot), money - old);
        interfaceLayer->runJackpotBackgroundAnimation(true);
    }
}

// Passes -1 for both pot and round, as this handler reads no values from the message;
// updateRoundJackpot fills in the real ones from the stored text.
void GPTienLenScene::handleRoundJackpot(const MessageDocument&) {
    interfaceLayer->setRoundJackpot(-1.0, -1);
    interfaceLayer->showJackpotRound(true);
}

// Without stored data the display goes back to zero. Text that does not parse to an object leaves
// the display as it was, which keeps the last good values on screen.
void GPTienLenScene::updateRoundJackpot() {
    if (!interfaceLayer || !cardLayer) {
        return;
    }
    if (roundJackpotData.empty()) {
        interfaceLayer->setRoundJackpot(0.0, 0);
        interfaceLayer->setRoundJackpotUser(nullptr);
        interfaceLayer->setRoundJackpotWinConsecutive(0);
        return;
    }
    const PoolDocument data = JsonHelper::parseStringToJson(roundJackpotData);
    if (!data.IsObject()) {
        return;
    }
    const auto stored = decodeMessage<JackpotPush>(data);
    const int round = stored.roundIndex;
    const double pot = stored.roundJackpot;
    interfaceLayer->showJackpotRound(true);
    interfaceLayer->setRoundJackpot(pot, round);
    jackpotMoney = pot;
    // The start banner belongs to rounds from 1 up; with round 0 only the pot and number are
    // updated.
    if (round >= 1) {
        runSteps(kRoundBannerDelay, [this, round] { cardLayer->showStartRoundEffect(round); });
    }
}

void GPTienLenScene::onMatchBeforeCompleted() {
    updateUserRank1();
}

// Takes the crown from all seats before giving it to the current holder, so a change of holder
// cannot leave two crowns. Without round data it stops there with the streak display reset.
void GPTienLenScene::updateUserRank1() {
    if (!interfaceLayer || !cardLayer) {
        return;
    }
    for (SlotInfo* seat : slotManager->getSlotInfo()) {
        interfaceLayer->setUserRank1(positionOf(seat->getSlotIdx()), false);
    }
    if (roundJackpotData.empty()) {
        interfaceLayer->setRoundJackpotUser(nullptr);
        interfaceLayer->setRoundJackpotWinConsecutive(-1);
        return;
    }
    const auto stored = decodeMessage<JackpotPush>(JsonHelper::parseStringToJson(roundJackpotData));
    const int holder = stored.winSlotIndex.slotIndex();
    if (holder < 0) {
        return;  // nobody holds a streak: no crown
    }
    const int streak = stored.consecutive;
    const int position = positionOf(holder);
    interfaceLayer->setUserRank1(position, true);
    cardLayer->showWinConsecutive(position, streak);
}

// Builds one record per winner for the card layer. A push without a claim is treated as a claim
// without players: the list is empty, no win is logged, but the card layer and the ad counter are
// still updated.
void GPTienLenScene::handleClaimJackpot(const MessageDocument& document) {
    const JackpotClaim claim =
        decodeMessage<ClaimJackpotPush>(document).claim.value_or(JackpotClaim{});
    std::vector<TLUserResultInfo> winners;
    UserData* user = UserData::getInstance();
    for (const ClaimSeat& player : claim.players) {
        TLUserResultInfo record;
        record.slotIdx = player.slotIndex.slotIndex();
        record.seat = positionOf(record.slotIdx);
        TLResultInfo item;
        item.type = 8;  // the jackpot
        item.money = player.money;
        item.handCard = 0;
        item.level = player.level.value_or(0);
        item.levelCurrentExp = player.levelExp.value_or(0);
        item.levelTotalExp = player.nextExp.value_or(0);
        record.results.push_back(item);
        if (record.slotIdx == 0) {
            user->setMoney(item.money);
            user->setLevel(item.level);
            user->setLevelExp(item.levelCurrentExp);
            user->setNextLevelExp(item.levelTotalExp);
        }
        winners.push_back(record);
    }
    cardLayer->setJackpotInfo(winners);
    // Moves the count used by checkShowInterstitialAdmob, which adds one to it before comparing
    // with the frequency.
    s_countShowInterstitial = kQuitInterstitialCount;
    const double pot = claim.roundJackpot;
    const int round = claim.roundIndex;
    // Each winner is logged with an equal share of the pot: 9000 among three gives 3000 each. With
    // no winners the loop does not run, so nothing is divided by zero.
    for (const TLUserResultInfo& winner : winners) {
        Firebase::logWinJackpot(GameUtils::getGameName(), winner.slotIdx, round,
                                pot / static_cast<double>(winners.size()), betMoney);
    }
}

void GPTienLenScene::resetRoundJackpot() {
    jackpotMoney = 0.0;
    roundJackpotData.clear();
    if (interfaceLayer) {
        interfaceLayer->setRoundJackpot(0.0, 0);
        interfaceLayer->setRoundJackpotUser(nullptr);
        interfaceLayer->setRoundJackpotWinConsecutive(0);
    }
    // Must follow the clearing of roundJackpotData: with the text empty it removes the crowns and
    // stops, whereas the old text would crown the last holder again.
    updateUserRank1();
    roundInProgress = false;
}

// Once the rounds are over the stored data is dropped and the bet, locked by prepareNewMatch
// during the round, can be changed again.
void GPTienLenScene::onAllRoundCompleted() {
    resetRoundJackpot();
    if (interfaceLayer) {
        interfaceLayer->setChangeBetEnabled(true);
    }
}

void GPTienLenScene::openRoundPopup() {
    jackpotExplainPending = false;
    // No close callback is given, so closing this popup starts nothing, unlike the one startGame
    // opens.
    ScreenShortcuts::showJackpotExplain2(this, nullptr, rule, betMoney, s_jackpotRequire.giveMoney);
}

void GPTienLenScene::handleCheckJackpotMoney(const MessageDocument& document) {
    const auto push = decodeMessage<CheckMoneyJackpotPush>(document);
    const int result = push.result;
    // The local string hides the function of the same name from here on, hence the leading :: in
    // the call.
    const std::string text = GameUtils::formatTemplate(
        ::text(text_id::kMoneyToKeepPlaying), {GameUtils::MoneyFormatShortCut(push.require, "$")});
    if (result == -2) {
        showNotice(text, 560.0f, 200.0f);
    } else if (result == -1) {
        removePopup(BoardID::YES_NO_CONFIRM_POPUP);
        removePopup(BoardID::NOTIFY_POPUP);
        showNotice(text, 560.0f, 220.0f);
    }
    // After at least one deal at this table there is a match to continue from, so the continue and
    // rewards layouts come back. Before the first deal they stay as they are.
    if (dealCount >= 1) {
        interfaceLayer->showLayoutContinue(true);
        interfaceLayer->showLayoutRewards(true);
    }
}
