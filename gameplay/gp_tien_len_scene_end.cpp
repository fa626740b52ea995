// The gameplay scene from the match result to the next match or the way back to the lobby: the
// result records and their show, the statistics, the end-of-match interstitial, the after-match
// panel, continuing at the same or another bet, and leaving through the quit request.

#include <cstdio>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/notify_popup.h"
#include "client/pending_notices.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_manager.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_scene.h"
#include "protocol/match_messages.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"
#include "rules/tien_len_game_rule_helper.h"

namespace {

// The record items of reward entries (the user's or a bot's), each item's cards moved to the end
// of the record's cards.
template <class RewardEntry>
void addRewardItems(TLUserResultInfo& record, const std::vector<RewardEntry>& rewards, int level,
                    int levelExp, int nextExp) {
    for (const RewardEntry& entry : rewards) {
        TLResultInfo item;
        item.type = entry.rewardType;
        item.money = entry.rewardMoney;
        item.cards = TienLenGameRuleHelper::sortCardsByIndexASC(entry.penaltyCards.values);
        item.handCard = entry.instanceWinType;
        item.level = level;
        item.levelCurrentExp = levelExp;
        item.levelTotalExp = nextExp;
        // The reordered list is stored back into the record, so the next entry works on the order
        // this one left. The item keeps its own cards, sorted by index.
        record.cards = TienLenGameRuleHelper::resortInstanceWinListCard(record.cards, item.cards);
        record.results.push_back(item);
    }
}

// The longest 32-bit value, "-2147483648", takes 11 characters and the terminator, so 16 bytes
// hold it without truncation.
std::string numberText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

// Takes the new balance and level first, then builds one record per rewarded player, and only then
// queues the result show through runSteps. The win and loss counting, the logs and the ad load do
// not wait for the show. The old records are cleared at the start because the queued step reads
// listResultInfo later, from the member.
void GPTienLenScene::handleMatchFinished(const MessageDocument& document) {
    const auto push = decodeMessage<ResultPush>(document);
    listResultInfo.clear();
    UserData* user = UserData::getInstance();

    const UserResult& userData = push.user;
    const double money = userData.money;
    // Must be worked out before setMoney below, while the user still holds the previously stored
    // balance. With 5000 stored and 4200 in the result the change is -800; after setMoney it would
    // be 0.
    lastMoneyChange = money - user->getMoney();
    const int level = userData.level;
    const int levelExp = userData.levelExp;
    const int nextExp = userData.nextExp;
    user->setMoney(money);
    user->setLevel(level);
    user->setLevelExp(levelExp);
    user->setNextLevelExp(nextExp);

    // Without rewards the user gets no record, so the show lays out no remaining cards for slot 0.
    // Bots get a record either way, if need be with an empty results list.
    if (!userData.rewards.empty()) {
        TLUserResultInfo record;
        record.slotIdx = 0;
        record.seat = positionOf(0);
        record.cards = TienLenGameRuleHelper::sortCardsByIndexASC(userData.handCards.values);
        addRewardItems(record, userData.rewards, level, levelExp, nextExp);
        listResultInfo.push_back(record);
    }

    for (const BotResult& bot : push.bots) {
        TLUserResultInfo record;
        record.slotIdx = bot.botId.slotIndex();
        record.seat = positionOf(record.slotIdx);
        record.cards = TienLenGameRuleHelper::sortCardsByIndexASC(bot.handCards.values);
        // Level values go only into the user's items; the bots' items carry -1 for all three.
        addRewardItems(record, bot.rewards, -1, -1, -1);
        listResultInfo.push_back(record);
    }

    cardLayer->setResultInfo(listResultInfo);

    // Ends what still runs on the scene itself, such as the sequence posDealCardCallback started,
    // so no late step of the match puts cards back or sends the ready signal during the result
    // show. It has to come before runSteps, which starts the new work.
    stopAllActions();
    setPosition(eng::Vec2::ZERO);  // a table shake stopped half-way would leave the screen off
    // An instance win goes to the result without the usual kResultToShow wait.
    const float delay = cardLayer->isInstanceWin() ? 0.0f : kResultToShow;
    runSteps(delay, [this] {
        // The table, the pass marks, the player's hand and the other hands are cleared before the
        // remaining cards are laid out. In the opposite order clearUserHandCard could take away
        // what showUserRemainCards has just put there.
        cardLayer->clearCardOnTable();
        cardLayer->clearPassEffect();
        controlCardLayer->collectAllCards();
        cardLayer->clearUserHandCard();
        interfaceLayer->reset();
        for (const TLUserResultInfo& record : listResultInfo) {
            // A record whose id gave no seat has a negative slot. Its cards are not laid out, but
            // the record stays in the list the card layer received.
            if (record.slotIdx >= 0) {
                cardLayer->showUserRemainCards(positionOf(record.slotIdx), record.cards);
            }
        }
        cardLayer->showResult();
    });

    const double moneyNow = user->getMoney();
    // The cast drops the fraction toward zero: a change of -2500 at a bet of 1000 is reported as
    // -2. A zero bet gives 0 instead of a division by zero.
    const int changeInBets = betMoney != 0.0 ? static_cast<int>(lastMoneyChange / betMoney) : 0;
    // An unchanged balance counts as a win, both for the counter and for the log.
    if (lastMoneyChange >= 0.0) {
        ++s_winNumber;
        Firebase::logWinResult(changeInBets, "", lastMoneyChange, moneyNow, betMoney,
                               numberText(cityType), s_startMatchCount, rule);
    } else {
        ++s_loseNumber;
        Firebase::logLoseResult(changeInBets, "", lastMoneyChange, moneyNow, betMoney,
                                numberText(cityType), s_startMatchCount, rule);
    }

    if (user->isEnableShowRatingPopup()) {
        MessageSender::requestCheckShowRatingPopup(2);
    }
    if (user->isEnableLocalNotification()) {
        MessageSender::requestLocalNotificationData();
    }

    user->saveWinOrLoseNumber();
    // Sent after the win or loss counter has moved, so the numbers include this match.
    Firebase::logUserProperties(s_versionName, GameUtils::getMoneyRangeName(moneyNow), level,
                                s_winNumber, s_loseNumber);
    CallToOtherLanguage::submitLeaderboardMoney(moneyNow);
    CallToOtherLanguage::submitLeaderboardLevel(level);
    // The interstitial is requested at the result already, ahead of onMatchCompleted, which may
    // want to show it. Offline the request is left out.
    if (CallToOtherLanguage::checkInternet()) {
        AdsManager::getInstance()->loadInterstitialAds();
    }
}

// Opens the time between matches and picks the next step: an interstitial, after which
// onEndGameInterstitialClosed carries on, or continueAfterMatch directly. A waiting rating request
// keeps the ad back, since prepareNewMatch is about to open the rating popup.
void GPTienLenScene::onMatchCompleted() {
    betweenMatches = true;
    // The check stands first on purpose: it moves the ad counter, so a match counts toward the
    // next ad even when the rating request then holds the ad back.
    if (checkShowInterstitialAdmob() && ratingCondition.empty()) {
        AdsManager::getInstance()->showInterferingAds(
            UserData::getInstance()->isEnableInterferingAds(), true, "endgame");
        // Continuing here as well would run the after-match step twice, once under the ad and once
        // after it.
        return;
    }
    continueAfterMatch(true);
}

// Only a closed ad is logged and restarts the counter. Otherwise the count stays where it was, so
// the next match end can ask for an ad again. Both cases go on with the after-match step, without
// the jackpot exception: below kMinimumMoney the gold bonus popup is requested even at a jackpot
// table.
void GPTienLenScene::onEndGameInterstitialClosed(bool closed) {
    if (closed) {
        Firebase::logShowFullAds();
        resetShowInterstitialAdmob();
    }
    continueAfterMatch(false);
}

// The quit request is looked at first, so a player who asked to leave is not held up by the money
// check. After that, a jackpot table reached with jackpotException set skips the kMinimumMoney
// limit, and a player below the limit elsewhere is offered the gold bonus instead of the next
// match.
void GPTienLenScene::continueAfterMatch(bool jackpotException) {
    if (interfaceLayer && interfaceLayer->getQuitState()) {
        MessageSender::requestQuitInGame();
        reset();
    } else if ((jackpotException && jackpotTable) ||
               UserData::getInstance()->getMoney() >= kMinimumMoney) {
        prepareNewMatch();
    } else {
        MessageSender::requestShowGoldBonusPopup();
    }
}

// Each call counts as one finished match, so it must be called once per match end and not as a
// plain query. With a frequency of 3 and the counter just reset, the calls see 1, 2 and 3, and the
// third is the first to allow an ad.
bool GPTienLenScene::checkShowInterstitialAdmob() {
    const int count = ++s_countShowInterstitial;
    const double money = UserData::getInstance()->getMoney();
    // With exit ads on, leaveTable shows an ad of its own, so a player who has asked to quit gets
    // none here. The forced ad below is not considered in this mode.
    if (exitAdsEnabled) {
        return count >= s_showInterstitial && money > 0.0 && interfaceLayer &&
               !interfaceLayer->getQuitState();
    }
    if (!forcedAdsShown && RemoteConfig::getBoolean("function_ads_show_force_enable", false)) {
        const int level = RemoteConfig::getInteger("function_ads_show_force_apply_level", 0);
        if (UserData::getInstance()->getLevel() >= level) {
            const double draw = GameUtils::randomDoubleInRange(0.0, 100.0);
            const double rate = RemoteConfig::getDouble("function_ads_show_force_rate", 100.0);
            if (draw >= rate && money > 0.0) {
                // Keeps the forced path to one ad until resetShowInterstitialAdmob clears the
                // mark.
                forcedAdsShown = true;
                return true;
            }
        }
    }
    return count >= s_showInterstitial && money > 0.0;
}

// Besides restarting the count this reads the frequency again, so a changed remote value takes
// effect from the next interval on.
void GPTienLenScene::resetShowInterstitialAdmob() {
    forcedAdsShown = false;
    s_countShowInterstitial = 0;
    setAdsFrequency();
}

void GPTienLenScene::setAdsFrequency() {
    s_showInterstitial = RemoteConfig::getInteger("function_ads_show_ingame_frequency", 3);
}

// Sets up the pause between two matches but starts nothing: it ends with the continue layout, and
// the next match comes from the player's choice through onContinue or onChooseBet. While
// betweenMatches is set, onQuit may leave and onContinue2 may change the bet.
void GPTienLenScene::prepareNewMatch() {
    betweenMatches = true;
    // The rating popup is shown from the stored state, which is then emptied. Left filled, it
    // would open again after the next match and keep holding back the interstitial in
    // onMatchCompleted.
    if (!ratingCondition.empty()) {
        removePopup(BoardID::RATING_POPUP);
        GameUtils::showRatingAndReview(ratingState, ratingCondition);
        ratingState = 0;
        ratingCondition.clear();
    }
    MessageSender::requestVideoRewardEnable();
    if (dealCardLayer) {
        dealCardLayer->prepareDeal();
    }
    // The last match's bonus must not carry over; handleMatchInfor or handleRejoinGame sets the
    // new rate.
    bonusRate = 1.0f;
    interfaceLayer->setBonusRate(1.0f);
    MessageSender::requestUserProfile("ingame", s_versionCode);
    if (jackpotTable) {
        // During a running jackpot round the bet stays locked until onAllRoundCompleted unlocks
        // it.
        if (roundInProgress) {
            interfaceLayer->setChangeBetEnabled(false);
        } else {
            interfaceLayer->runJackpotBackgroundAnimation(false);
        }
        interfaceLayer->showJackpotRound(true);
    }
    interfaceLayer->showLayoutContinue(true);
    // The music is restarted when the number of started matches is a multiple of three, so after
    // matches 3, 6 and 9, and only if the player has it turned on.
    if (s_startMatchCount % 3 == 0 && UserData::getInstance()->getSoundBackground()) {
        SoundManager::getInstance()->stopBackgroundMusicAuto();
        SoundManager::getInstance()->playBackgroundMusicAuto();
    }
}

void GPTienLenScene::onContinue() {
    waitToStart(0.0f);
    interfaceLayer->showLayoutContinue(false);
    interfaceLayer->showLayoutRewards(false);
}

// Only asks for the ticket. The answer arrives in handleTicker, which hands the _forceContinue
// value cleared here to the bet chooser.
void GPTienLenScene::onChooseBet() {
    _forceContinue = false;
    MessageSender::requestOpenTicket(cityType, tableType);
}

// Decides from the ticket's result whether the player sees the required amount, gets the bet
// chooser or leaves. A missing or unknown result goes to onQuit, which leaves only between matches
// and otherwise shows a notice. An old notice is removed first so that two do not lie on top of
// each other.
void GPTienLenScene::handleTicker(const MessageDocument& document) {
    const auto ticket = decodeMessage<OpenTicketReply>(document);
    removePopup(BoardID::NOTIFY_POPUP);
    if (!ticket.result) {
        onQuit();
        return;
    }
    switch (*ticket.result) {
        case -1:
        case -2: {
            // Both codes show the same text with the amount needed to go on, and differ only in
            // the last number given to showNotice. A reply without an amount shows 0.
            const std::string require =
                GameUtils::MoneyFormatShortCut(ticket.require.value_or(0.0), "$");
            showNotice(GameUtils::formatTemplate(text(text_id::kMoneyToKeepPlaying), {require}),
                       560.0f, *ticket.result == -1 ? 220.0f : 200.0f);
            break;
        }
        case 1: {
            auto* chooser = BoardManager::createContinueToPlayConfirmPopup();
            if (!chooser) {
                break;
            }
            // The chooser gets its values and both callbacks before it is attached, so it is
            // complete once it is on screen. The chosen bet and rule come back through
            // onContinue2.
            chooser->initValue(ticket.cityId, _forceContinue, 1);
            chooser->setTag(BoardID::CONTINUE_TO_PLAY_CONFIRM_POPUP);
            chooser->setQuitCallback([this] { onQuit(); });
            chooser->setContinueCallback(
                [this](double bet, int chosenRule) { onContinue2(bet, chosenRule); });
            chooser->attach(this, ZOrder::POPUP);
            break;
        }
        default:
            onQuit();
            break;
    }
}

// Acts on the choice only between matches; a choice that arrives later, when cards have been
// dealt, just hides the two layouts. The current bet goes straight to the start check, while
// another bet means giving up this seat and asking for a new one, which handleRejoinGame answers.
void GPTienLenScene::onContinue2(double bet, int chosenRule) {
    if (betweenMatches) {
        if (bet == betMoney) {
            waitToStart(0.0f);
        } else {
            // Has to be set before the quit request: handleQuitInGame sees it and stays in the
            // scene, where it would otherwise leave for the lobby. requestedBet is kept for the
            // refusal text in handleRejoinGame.
            changingBet = true;
            requestedBet = bet;
            // The old match is left before the new seat is requested, so the two requests go out
            // in that order.
            MessageSender::requestQuitInGame();
            MessageSender::requestFlightNow(cityType, tableType, bet, chosenRule);
            const double money = UserData::getInstance()->getMoney();
            // The logged share is bet over balance: 500 with 2000 in hand gives 0.25. An empty
            // balance gives 0 instead of a division by zero.
            Firebase::logContinueToPlay(bet, money != 0.0 ? static_cast<float>(bet / money) : 0.0f);
            // Lets startGame show the jackpot explanation at the new table, provided the user's
            // own setting still allows it.
            jackpotExplainPending = true;
        }
    }
    interfaceLayer->showLayoutContinue(false);
    interfaceLayer->showLayoutRewards(false);
}

void GPTienLenScene::handleRejoinGame(const MessageDocument& document) {
    const auto join = decodeMessage<JoinGameReply>(document);
    const int result = join.result;
    // A refusal matters only during a bet change. At other times the seat was not given up, and
    // the reply is dropped with the table values untouched.
    if (result != 1) {
        if (changingBet) {
            // The match was already left for the bet change (102): without the new seat the
            // table has no match any more, so the player goes back to the lobby, which says why.
            changingBet = false;
            // The notice is posted for the lobby because this scene is about to go. Code -1 names
            // the required amount; for other codes the lobby's own rule picks the text from the
            // requested bet and the balance.
            PendingNotices::post(
                result == -1 ? GameUtils::formatTemplate(text(text_id::kMoneyToKeepPlaying),
                                                         {GameUtils::MoneyFormatShortCut(
                                                             join.require.value_or(0.0), "$")})
                             : text(LobbyScene::refusedJoinTextId(
                                   requestedBet, UserData::getInstance()->getMoney())));
            // Next frame: a lobby opened during this reply's delivery would be handed it too.
            MessageHandler::unregisterHandleMessage(this);
            runSteps(0.0f, [this] { leaveTable(); });
        }
        return;
    }
    // The scene's defaults for a join reply that lacks the table's members.
    betMoney = join.bet.value_or(1.0);
    bonusRate = static_cast<float>(join.bonus.value_or(1.0));
    jackpotTable = join.jackpot.value_or(false);
    rule = join.rule.value_or(0);
    interfaceLayer->setBonusRate(bonusRate);
    interfaceLayer->setBetMoney(betMoney);
    interfaceLayer->setRule(rule);
    // Comes last because the start check reads jackpotTable, and the start itself uses the rule
    // and bet taken over above.
    waitToStart(kStartDelay);
}

void GPTienLenScene::onQuit() {
    // Gives up a bet change in progress. If the flag stayed set, handleQuitInGame would take the
    // server's answer for part of that change and keep the player here.
    changingBet = false;
    if (betweenMatches) {
        MessageSender::requestQuitInGame();
        reset();
    } else {
        showCannotQuitNotify();
    }
}

void GPTienLenScene::showCannotQuitNotify() {
    removePopup(BoardID::NOTIFY_POPUP);
    showNotice(text(text_id::kLeaveAfterMatch), 0.0f, 0.0f);
}

// The back key never leaves directly. It only sets the quit state, which continueAfterMatch and
// waitToStart read at the next break between matches. During a jackpot round the player has to
// confirm first.
void GPTienLenScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (static_cast<int>(key) != kBackKey || !interfaceLayer) {
        return;
    }
    // An earlier request is withdrawn first, so during a jackpot round only a new Yes sets it
    // again; No or an unanswered popup leaves the player at the table.
    interfaceLayer->setQuitState(false);
    if (!roundInProgress) {
        interfaceLayer->setQuitState(true);
        return;
    }
    removePopup(BoardID::YES_NO_CONFIRM_POPUP);
    auto* popup = BoardManager::createYesNoConfirmPopup();
    if (!popup) {
        return;
    }
    popup->setContent(text(text_id::kJackpotRoundUnderWay), "");
    popup->setCallback([this, popup](YesNoConfirmResult result) {
        // The answer comes later than the check at the top of the method, so the layer is tested
        // again.
        if (result == YesNoConfirmResult::YES && interfaceLayer) {
            interfaceLayer->setQuitState(true);
        }
        popup->close(false);
    });
    popup->attach(this, ZOrder::POPUP);
}

void GPTienLenScene::handleQuitInGame(const MessageDocument&) {
    exitingGame = false;
    // During a bet change the scene stays, waiting for the join reply in handleRejoinGame.
    if (changingBet) {
        return;  // the answer to leaving the match of a bet change
    }
    leaveTable();
}

// Message handling ends first, so nothing the server still sends reaches a scene that is being
// taken down, and the lobby's flag is set before the lobby can open. With exit ads on, the method
// ends at the ad call and does not open the lobby itself.
void GPTienLenScene::leaveTable() {
    MessageHandler::unregisterHandleMessage(this);
    LobbyScene::_backFromGameScene = true;
    hideLayerForQuit();
    if (exitAdsEnabled) {
        AdsManager::getInstance()->showInterferingAds(
            UserData::getInstance()->isEnableInterferingAds(), true, "exitingame");
    } else {
        exitingGame = true;
        openLobby();
    }
}

// Stops and hides all children first and then brings the interface layer back, which hides its own
// parts for the exit; before the loop, setVisible(true) would be undone for a child. The other
// layers are hidden by name too, which also covers one that is not a direct child of the scene.
void GPTienLenScene::hideLayerForQuit() {
    for (eng::Node* child : getChildren()) {
        child->stopAllActions();
        child->setVisible(false);
    }
    if (interfaceLayer) {
        interfaceLayer->setVisible(true);
        interfaceLayer->hideLayerForQuit();
    }
    if (controlCardLayer) {
        controlCardLayer->setVisible(false);
    }
    if (cardLayer) {
        cardLayer->setVisible(false);
    }
    if (dealCardLayer) {
        dealCardLayer->setVisible(false);
    }
}
