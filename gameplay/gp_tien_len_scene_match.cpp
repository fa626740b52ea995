// The gameplay scene's side of one match: the start decision, the seats of the bots, the deal and
// its animation, the ready signal, the turns, plays, passes, places, table clears, bombs, banned
// players, the re-sent history and the bots' hands.

#include <cstdio>

#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/json_helper.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gp_tien_len_scene_json.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "protocol/message_sender.h"
#include "server/svr_jackpot.h"

using gameplay_json::cardsOf;

namespace {

std::string numberText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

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
    if (jackpotTable && user->isShowJackpotExplain() && jackpotExplainPending) {
        user->setShowJackpotExplain(false);
        interfaceLayer->showJackpotRound(true);
        interfaceLayer->runJackpotBackgroundAnimation(false);
        jackpotExplainPending = false;
        ScreenShortcuts::showJackpotExplain2(
            this, [] { MessageSender::requestTienLenStartGame(); }, rule, betMoney,
            s_jackpotRequire.giveMoney);
        return;
    }
    MessageSender::requestTienLenStartGame();
}

void GPTienLenScene::showJackpotExplain(const std::function<void()>& onClose) {
    jackpotExplainPending = false;
    ScreenShortcuts::showJackpotExplain2(this, onClose, rule, betMoney, s_jackpotRequire.giveMoney);
}

void GPTienLenScene::readyToPlay() {
    MessageSender::requestTienLenReadyGame();
}

void GPTienLenScene::handleBotJoin(const MessageDocument& document) {
    const PoolValue& bots = JsonHelper::getValue(document, "list_bot");
    if (!bots.IsArray()) {
        return;
    }
    for (const PoolValue& bot : bots.GetArray()) {
        const int slot = JsonHelper::getInt(bot, "index", -2) + 1;
        if (slot < 1 || slot > 3) {
            continue;  // no seat of the screen: neither listed nor shown
        }
        SlotInfo seat;
        seat.setSlotIdx(slot);
        seat.setUserName(JsonHelper::getString(bot, "name", ""));
        seat.setAvatarLink(JsonHelper::getString(bot, "avata", ""));
        seat.setMoney(JsonHelper::getDouble(bot, "money", 0.0f));
        seat.setReady(true);
        seat.setDone(false);
        slotManager->addSlot(seat);
        interfaceLayer->addSlot(slotManager->getSlotInfo(slot));
    }
}

void GPTienLenScene::handleMatchInfor(const MessageDocument& document) {
    bonusRate = static_cast<float>(JsonHelper::getDouble(document, "bonus_multi", 0.0f));
    interfaceLayer->setBonusRate(bonusRate);
}

void GPTienLenScene::handleDealCards(const MessageDocument& document) {
    const int first = JsonHelper::getInt(document, "play_first_index", -2) + 1;
    betweenMatches = false;
    ++dealCount;
    interfaceLayer->showLayoutContinue(false);
    interfaceLayer->showLayoutRewards(false);
    handCards = cardsOf(document, "hand_cards");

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

    ++s_startMatchCount;
    const double money = UserData::getInstance()->getMoney();
    Firebase::logStartMatch(numberText(cityType), numberText(tableType), money, betMoney,
                            money != 0.0 ? static_cast<float>(betMoney / money) : 0.0f, 0.0f,
                            s_startMatchCount, rule);
    const bool internet = CallToOtherLanguage::checkInternet();
    Firebase::logNetwork(internet);

    TextManager* texts = TextManager::getInstance();
    if (jackpotTable && first != -1 && !roundJackpotData.empty()) {
        const PoolDocument round = JsonHelper::parseStringToJson(roundJackpotData);
        if (round.IsObject() && JsonHelper::getInt(round, "round_index", 0) == 1) {
            CallToOtherLanguage::showAlert(texts->getTextById(145).c_str());
            return;
        }
    }
    if (!internet) {
        CallToOtherLanguage::showAlert(texts->getTextById(8).c_str());
    }
}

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
            controlCardLayer->reset();
            controlCardLayer->initListHandCards(handCards, true);
        }),
        eng::DelayTime::create(kHandToReady),
        eng::CallFunc::create([this] { readyToPlay(); }),
    }));
}

void GPTienLenScene::handleMainUserTurn(const MessageDocument& document) {
    const int position = positionOf(0);
    cardLayer->setUserOnTurn(position, true);
    interfaceLayer->setUserOnTurn(position, true);
    const int canPass = JsonHelper::getInt(document, "can_pass", 0);
    const int hasCard = canPass != 0 ? JsonHelper::getInt(document, "has_card_to_play", 1) : 1;
    controlCardLayer->setMainUserOnTurn(true, {}, canPass, hasCard);
}

void GPTienLenScene::handleUserEndTurn(const MessageDocument&) {
    controlCardLayer->setMainUserOnTurn(false, {}, 0, 0);
}

void GPTienLenScene::handleUserTurn(const MessageDocument& document) {
    const int bot = JsonHelper::getInt(document, "bot_id", -2);
    if (bot != -2) {
        setUserOnTurn(bot + 1, true);
    }
}

void GPTienLenScene::handleUserAction(const MessageDocument& document) {
    const int result = JsonHelper::getInt(document, "result", 0);
    if (result == 1) {
        controlCardLayer->fightCards(cardsOf(document, "played_card"),
                                     JsonHelper::getInt(document, "special_combine", 0),
                                     JsonHelper::getInt(document, "special_combine_counter", 0),
                                     JsonHelper::getInt(document, "bomb_flag", 0));
    } else if (result == 0 || result == -1) {
        controlCardLayer->showNotify(result);
    }
}

void GPTienLenScene::handleBotAction(const MessageDocument& document) {
    const int bot = JsonHelper::getInt(document, "bot_id", -2);
    if (bot == -2) {
        return;
    }
    const int slot = bot + 1;
    const int position = positionOf(slot);
    const int result = JsonHelper::getInt(document, "result", -1);
    if (result == 0) {
        cardLayer->setUserPass(position, true);
    } else if (result == 1) {
        if (!JsonHelper::getValue(document, "played_card").IsArray()) {
            return;
        }
        listCardBotThrowDown = cardsOf(document, "played_card");
        cardLayer->showCardOnTable(position, listCardBotThrowDown,
                                   JsonHelper::getInt(document, "special_combine", 0),
                                   JsonHelper::getInt(document, "special_combine_counter", 0),
                                   JsonHelper::getInt(document, "bomb_flag", 0));
        cardLayer->setUserRemainCard(position, JsonHelper::getInt(document, "remain_card", 0));
    } else {
        return;
    }
    cardLayer->setUserOnTurn(position, false);
    interfaceLayer->setUserOnTurn(position, false);
}

void GPTienLenScene::handleClearTable(const MessageDocument&) {
    listCardBotThrowDown.clear();
    cardLayer->clearCardOnTable();
    cardLayer->clearPassEffect();
}

void GPTienLenScene::handleUserWin(const MessageDocument& document) {
    const int order = JsonHelper::getInt(document, "win_order", -1);
    if (order != -1) {
        setUserWin(JsonHelper::getInt(document, "bot_id", -1) + 1, order + 1);
    }
}

void GPTienLenScene::handleMainUserWin(const MessageDocument& document) {
    const int order = JsonHelper::getInt(document, "win_order", -1);
    if (order != -1) {
        setUserWin(0, order + 1);
    }
}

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
    controlCardLayer->setBombOn(false);
    controlCardLayer->setDoBombTurn(false);
    std::vector<TLUserResultInfo> records;
    const PoolValue& win = JsonHelper::getValue(document, "win_data");
    const PoolValue& lose = JsonHelper::getValue(document, "lose_data");
    const std::pair<int, double> sides[] = {
        {JsonHelper::getInt(win, "win_index", -2) + 1,
         JsonHelper::getDouble(win, "reward_money", 0.0f)},
        {JsonHelper::getInt(lose, "lose_index", -2) + 1,
         JsonHelper::getDouble(lose, "reward_money", 0.0f)},
    };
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
    setUserBanned(JsonHelper::getInt(document, "bot_id", -1) + 1);
}

void GPTienLenScene::handleMainPlayerBanned(const MessageDocument&) {
    setMainUserBanned(0);
}

void GPTienLenScene::handleHistoryData(const MessageDocument& document) {
    const PoolValue& history = JsonHelper::getValue(document, "list_history_data");
    if (!history.IsArray()) {
        return;
    }
    for (const PoolValue& entry : history.GetArray()) {
        const int id = JsonHelper::getInt(entry, "table_played_id", 0);
        // The player's own plays of the trick (id -1) are drawn at the player's seat.
        const int slot = id >= 0 ? id + 1 : 0;
        const std::vector<int> cards = cardsOf(entry, "table_played_cards");
        const int type = JsonHelper::getInt(entry, "table_played_combine", 0);
        const int count = JsonHelper::getInt(entry, "table_played_combine_counter", 0);
        if (slot == 0) {
            // They come from the player's hand spot, one pose per card.
            TLCardProperty pose;
            pose.position = cardLayer->getUserHandPosition(0);
            pose.raisedPosition = pose.position;
            pose.scale = 1.0f;
            cardLayer->showMainUserCardsOnTable(
                cards, std::vector<TLCardProperty>(cards.size(), pose), type, count, 0);
        } else {
            cardLayer->showCardOnTable(positionOf(slot), cards, type, count, 0);
        }
    }
}

void GPTienLenScene::handleBotHandCard(const MessageDocument& document) {
    cardLayer->showUserRemainCards(positionOf(JsonHelper::getInt(document, "bot_id", 0) + 1),
                                   cardsOf(document, "hand_cards"));
}
