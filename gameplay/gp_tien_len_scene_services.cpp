// The gameplay scene's service replies between matches: the money rescue, the rewarded-video
// bonus, the video-reward ladder, the money refresh, the profile and its quit-button badge, the
// rating check and the notification plan; and the help view.

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "gameplay/gameplay_tags.h"
#include "gameplay/gp_tien_len_scene.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/rule_details.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/tutorial_view.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_scene.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"

namespace {

constexpr int kTextVideoLimit = 300;

// A member looked up directly: any number is accepted and a missing member reads as 0.
double numberOf(const PoolValue& container, const char* key) {
    const PoolValue& value = JsonHelper::getValue(container, key);
    return value.IsNumber() ? value.GetDouble() : 0.0;
}

int intOf(const PoolValue& container, const char* key) {
    const PoolValue& value = JsonHelper::getValue(container, key);
    if (value.IsInt()) {
        return value.GetInt();
    }
    if (value.IsNumber()) {
        const double number = value.GetDouble();
        if (number >= -2147483648.0 && number <= 2147483647.0) {
            return static_cast<int>(number);
        }
    }
    return 0;
}

// The out-of-money popup attached to the scene, or null.
GetMoneyToPlayPopup* rescuePopup(eng::Node* scene) {
    auto* popup =
        dynamic_cast<GetMoneyToPlayPopup*>(scene->getChildByTag(BoardID::GET_MONEY_TO_PLAY_POPUP));
    return popup && popup->getParent() ? popup : nullptr;
}

}  // namespace

void GPTienLenScene::setMainUserMoney(double money) {
    const std::vector<SlotInfo*>& seats = slotManager->getSlotInfo();
    if (!seats.empty()) {
        seats.front()->setMoney(money);
    }
    UserData::getInstance()->setMoney(money);
}

void GPTienLenScene::handleSaviorGoldBonusPopup(const MessageDocument& document) {
    const PoolValue& result = JsonHelper::getValue(document, "result");
    if (!result.IsInt() || result.GetInt() != 1) {
        return;
    }
    auto* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    if (!popup) {
        return;
    }
    popup->attach(this, ZOrder::POPUP);
    popup->setTag(BoardID::GET_MONEY_TO_PLAY_POPUP);
    const PoolValue& saviors = JsonHelper::getValue(document, "savior_list");
    if (!saviors.IsArray()) {
        return;
    }
    for (const PoolValue& savior : saviors.GetArray()) {
        const int type = intOf(savior, "savior_type");
        const bool available = intOf(savior, "savior_status") == 1;
        const std::string amount = GameUtils::MoneyFormat(numberOf(savior, "free_money"), "+");
        if (type == 0) {
            popup->setEnableFreeGold(available);
            popup->setTextOfGetGold(amount);
        } else if (type == 1) {
            const PoolValue& ladder = JsonHelper::getValue(savior, "video_reward_enable");
            if (ladder.IsBool() && ladder.GetBool()) {
                popup->onVideoRewardEnable(
                    true, JsonHelper::getDouble(savior, "video_reward_available_at", 0.0f));
            } else {
                popup->setEnableViewAds(available);
                popup->setTextOfViewAds(amount);
            }
        }
    }
}

void GPTienLenScene::handleSaviorGoldBonus(const MessageDocument& document) {
    const double old = UserData::getInstance()->getMoney();
    const double money = numberOf(document, "money");
    setMainUserMoney(money);
    runSteps(kRewardAdsDelay, [] {
        if (RemoteConfig::getBoolean("function_ads_show_get_rewards_enable", true)) {
            AdsManager::getInstance()->showInterferingAds(
                UserData::getInstance()->isEnableInterferingAds(), false, "getmoneydefault");
        }
    });
    _forceContinue = true;
    MessageSender::requestOpenTicket(cityType, tableType);
    Firebase::logGetMoneyDefault("gameplay", static_cast<float>(money - old));
    interfaceLayer->updateMoney();
}

void GPTienLenScene::handleGoldBonus(const MessageDocument& document) {
    if (JsonHelper::getInt(document, "result", 0) != 1) {
        // The day's limit is reached: nothing was paid or counted; the player is told why.
        if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
            popup->setEnableViewAds(false);
        }
        interfaceLayer->onVideoAdsMoney(document);
        showNotice(TextManager::getInstance()->getTextById(kTextVideoLimit), 0.0f, 0.0f);
        return;
    }
    const double old = UserData::getInstance()->getMoney();
    const double money = numberOf(document, "money");
    const double next = numberOf(document, "ads_money");
    setMainUserMoney(money);
    if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
        popup->setEnableViewAds(true);
        popup->setTextOfViewAds(GameUtils::MoneyFormat(next, "+"));
    }
    ++s_watchVideoCount;
    Firebase::logGetMoneyWatchVideo("gameplay", s_watchVideoCount, static_cast<float>(money - old));
    ++s_totalWatchVideoCount;
    UserData::getInstance()->saveWatchVideoNumber();
    Firebase::logTotalWatchVideoNumber(s_totalWatchVideoCount);
    interfaceLayer->updateMoney();
    interfaceLayer->onVideoAdsMoney(document);
}

void GPTienLenScene::handleVideoRewardEnable(const MessageDocument& document) {
    if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
        popup->onVideoRewardEnable(
            JsonHelper::getBool(document, "result", false),
            JsonHelper::getDouble(document, "video_reward_available_at", 0.0f));
        return;
    }
    interfaceLayer->updateLayoutRewards(document);
}

void GPTienLenScene::handleVideoRewardInfo(const MessageDocument& document) {
    removePopup(BoardID::VIDEO_REWARDS_POPUP);
    auto* popup = BoardManager::createVideoRewardsPopup();
    if (!popup) {
        return;
    }
    popup->attach(this, ZOrder::POPUP);
    popup->setData(document, true);
}

void GPTienLenScene::handleUserData(const MessageDocument& document) {
    setMainUserMoney(numberOf(document, "money"));
    interfaceLayer->updateMoney();
}

void GPTienLenScene::handleUserProfile(const MessageDocument& document) {
    interfaceLayer->showNotifyBack(false);
    if (s_startMatchCount < 6) {
        return;
    }
    const double money = UserData::getInstance()->getMoney();
    const PoolValue& cities = JsonHelper::getValue(document, "list_cities");
    if (cities.IsArray()) {
        for (const PoolValue& city : cities.GetArray()) {
            if (JsonHelper::getInt(city, "city_status", 0) == 0 &&
                money >= JsonHelper::getInt(city, "city_price", 0)) {
                interfaceLayer->showNotifyBack(true);
                break;
            }
        }
    }
    const PoolValue& tables = JsonHelper::getValue(document, "list_tables");
    if (tables.IsArray()) {
        for (const PoolValue& table : tables.GetArray()) {
            if (JsonHelper::getInt(table, "table_status", 0) == 0 &&
                money >= JsonHelper::getInt(table, "table_price", 0)) {
                interfaceLayer->showNotifyBack(true);
                break;
            }
        }
    }
    if (LobbyScene::hasNewMail(
            JsonHelper::convertValueToString(JsonHelper::getValue(document, "mailbox_list")))) {
        interfaceLayer->showNotifyBack(true);
    }
}

void GPTienLenScene::handleCheckRatingPopup(const MessageDocument& document) {
    if (JsonHelper::getInt(document, "result", 0) <= 0) {
        ratingState = 0;
        ratingCondition.clear();
        return;
    }
    ratingState = JsonHelper::getInt(document, "rating_state", 0);
    ratingCondition = JsonHelper::getString(document, "rating_condition", "");
}

void GPTienLenScene::onGetLocalNotificationData(const MessageDocument& document) {
    if (JsonHelper::getInt(document, "result", 0) == 1) {
        UserData::getInstance()->parseLocalNotificationData(
            JsonHelper::getValue(document, "notifications"));
    }
}

void GPTienLenScene::showTutorial(bool tutorial, int) {
    if (!tutorial) {
        return;
    }
    Firebase::logOpenTutorial();
    TutorialView* view = TutorialView::create();
    if (!view) {
        return;
    }
    view->setVisible(true);
    addChild(view, ZOrder::POPUP);
    RuleDetails* rules = RuleDetails::create();
    if (rules) {
        view->setContent({rules});
    }
}
