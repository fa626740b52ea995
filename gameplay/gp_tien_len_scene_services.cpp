// The gameplay scene's service replies between matches: the money rescue, the rewarded-video
// bonus, the video-reward ladder, the money refresh, the profile and its quit-button badge, the
// rating check and the notification plan; and the help view.

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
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
#include "protocol/server_messages.h"

namespace {

// The out-of-money popup attached to the scene, or null.
GetMoneyToPlayPopup* rescuePopup(eng::Node* scene) {
    // The cast gives null both for a missing child and for a node of another type under this tag,
    // so callers need just one null test.
    auto* popup =
        dynamic_cast<GetMoneyToPlayPopup*>(scene->getChildByTag(BoardID::GET_MONEY_TO_PLAY_POPUP));
    return popup && popup->getParent() ? popup : nullptr;
}

}  // namespace

// Writes the balance to the main user's seat, the first in the list, and to the stored user data,
// so the two stay equal; with no seats yet only the stored balance changes. It redraws nothing on
// the interface layer, so callers follow it with updateMoney(). A handler that reports a gain must
// read the old balance before calling it.
void GPTienLenScene::setMainUserMoney(double money) {
    const std::vector<SlotInfo*>& seats = slotManager->getSlotInfo();
    if (!seats.empty()) {
        seats.front()->setMoney(money);
    }
    UserData::getInstance()->setMoney(money);
}

// Opens the popup when the result is 1, then fills in its offers by type: 0 is the free gold, 1
// the video. Entries of other types are skipped.
void GPTienLenScene::handleSaviorGoldBonusPopup(const MessageDocument& document) {
    const auto reply = decodeMessage<GoldBonusPopupReply>(document);
    if (reply.result != 1) {
        return;
    }
    auto* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    if (!popup) {
        return;
    }
    popup->attach(this, ZOrder::POPUP);
    // rescuePopup() finds the popup by this tag; without it the later bonus and video replies
    // would act as if no popup were open.
    popup->setTag(BoardID::GET_MONEY_TO_PLAY_POPUP);
    // A reply without an offer list still leaves the popup open, with the state it was created in.
    if (!reply.saviors) {
        return;
    }
    // The offers' numbers are taken from any number here.
    for (const SaviorEntry& savior : *reply.saviors) {
        const int type = savior.saviorType.anyInt(0);
        const bool available = savior.saviorStatus.anyInt(0) == 1;
        const std::string amount = GameUtils::MoneyFormat(savior.freeMoney.value, "+");
        if (type == 0) {
            popup->setEnableFreeGold(available);
            popup->setTextOfGetGold(amount);
        } else if (type == 1) {
            // A video offer takes one of two forms. With the timed reward enabled, the popup gets
            // the time of availability and the entry's status and amount are not used; otherwise
            // the plain button gets both.
            if (savior.videoRewardEnable.value_or(false)) {
                popup->onVideoRewardEnable(true, savior.videoRewardAvailableAt.value_or(0.0));
            } else {
                popup->setEnableViewAds(available);
                popup->setTextOfViewAds(amount);
            }
        }
    }
}

// The reply's money is the whole new balance, not the sum granted, which is why the logged gain is
// a difference: 500 before and 2500 in the reply log 2000.
void GPTienLenScene::handleSaviorGoldBonus(const MessageDocument& document) {
    const auto reply = decodeMessage<GoldBonusReply>(document);
    const double old = UserData::getInstance()->getMoney();
    const double money = reply.money;
    setMainUserMoney(money);
    // The remote switch and the player's ad setting are read inside the step, so the values that
    // count are those in force when it runs.
    runSteps(kRewardAdsDelay, [] {
        if (RemoteConfig::getBoolean("function_ads_show_get_rewards_enable", true)) {
            AdsManager::getInstance()->showInterferingAds(
                UserData::getInstance()->isEnableInterferingAds(), false, "getmoneydefault");
        }
    });
    // Set before the ticket request is sent, so the flag is already in place when the answer to
    // that request is handled.
    _forceContinue = true;
    MessageSender::requestOpenTicket(cityType, tableType);
    Firebase::logGetMoneyDefault("gameplay", static_cast<float>(money - old));
    interfaceLayer->updateMoney();
}

// A paid reply carries two sums: money is the new balance, and adsMoney is what the popup's button
// offers for the next video. The interface layer gets the document on both outcomes, but the
// balance and the counters change only on result 1.
void GPTienLenScene::handleGoldBonus(const MessageDocument& document) {
    const auto reply = decodeMessage<BonusMoneyWatchVideoReply>(document);
    if (reply.result != 1) {
        // The day's limit is reached: nothing was paid or counted; the player is told why.
        if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
            popup->setEnableViewAds(false);
        }
        interfaceLayer->onVideoAdsMoney(document);
        showNotice(text(text_id::kVideoLimit), 0.0f, 0.0f);
        return;
    }
    const double old = UserData::getInstance()->getMoney();
    const double money = reply.money;
    const double next = reply.adsMoney;
    setMainUserMoney(money);
    // The popup may be closed by the time the reply arrives; the payment is booked all the same.
    if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
        popup->setEnableViewAds(true);
        popup->setTextOfViewAds(GameUtils::MoneyFormat(next, "+"));
    }
    // Each counter goes up before it is logged, so the reported number includes the video just
    // paid.
    ++s_watchVideoCount;
    Firebase::logGetMoneyWatchVideo("gameplay", s_watchVideoCount, static_cast<float>(money - old));
    ++s_totalWatchVideoCount;
    UserData::getInstance()->saveWatchVideoNumber();
    Firebase::logTotalWatchVideoNumber(s_totalWatchVideoCount);
    interfaceLayer->updateMoney();
    interfaceLayer->onVideoAdsMoney(document);
}

// An open rescue popup takes the reply for itself; the interface layer's reward layout is updated
// only when there is none.
void GPTienLenScene::handleVideoRewardEnable(const MessageDocument& document) {
    const auto reply = decodeMessage<VideoRewardEnableReply>(document);
    if (GetMoneyToPlayPopup* popup = rescuePopup(this)) {
        popup->onVideoRewardEnable(reply.result, reply.videoRewardAvailableAt);
        return;
    }
    interfaceLayer->updateLayoutRewards(document);
}

void GPTienLenScene::handleVideoRewardInfo(const MessageDocument& document) {
    // The previous ladder goes first so that two are never stacked. If the new one cannot be
    // created, the old one stays closed.
    removePopup(BoardID::VIDEO_REWARDS_POPUP);
    auto* popup = BoardManager::createVideoRewardsPopup();
    if (!popup) {
        return;
    }
    popup->attach(this, ZOrder::POPUP);
    popup->setData(document, true);
}

void GPTienLenScene::handleUserData(const MessageDocument& document) {
    const auto reply = decodeMessage<UserDataReply>(document);
    setMainUserMoney(reply.money);
    interfaceLayer->updateMoney();
}

// Rebuilds the badge from nothing: it is switched off first, then on again if an affordable city
// or table has status 0 or there is new mail. With 5000 in hand, a status 0 city priced at 3000
// lights it.
void GPTienLenScene::handleUserProfile(const MessageDocument& document) {
    const auto profile = decodeMessage<UserProfileReply>(document);
    interfaceLayer->showNotifyBack(false);
    // The count must reach 6 before the badge can light; until then even new mail leaves it off.
    if (s_startMatchCount < 6) {
        return;
    }
    const double money = UserData::getInstance()->getMoney();
    for (const CityEntry& city : profile.cities) {
        // A city without a price counts as costing 0, so with status 0 it lights the badge for any
        // balance that is not negative.
        if (city.cityStatus == 0 && money >= city.cityPrice.value_or(0)) {
            interfaceLayer->showNotifyBack(true);
            break;
        }
    }
    for (const TableEntry& table : profile.tables) {
        if (table.tableStatus == 0 && money >= table.tablePrice) {
            interfaceLayer->showNotifyBack(true);
            break;
        }
    }
    if (LobbyScene::hasNewMail(profile.mailsText.value_or(""))) {
        interfaceLayer->showNotifyBack(true);
    }
}

void GPTienLenScene::handleCheckRatingPopup(const MessageDocument& document) {
    const auto reply = decodeMessage<CheckRatingPopupReply>(document);
    // Clears both fields, so that a state and condition from an earlier reply do not outlive a
    // refusal.
    if (reply.result <= 0) {
        ratingState = 0;
        ratingCondition.clear();
        return;
    }
    ratingState = reply.ratingState;
    ratingCondition = reply.ratingCondition;
}

void GPTienLenScene::onGetLocalNotificationData(const MessageDocument& document) {
    const auto reply = decodeMessage<LocalNotificationDataReply>(document);
    // On any other result the parser is not called, so this reply does not touch the plan held by
    // the user data.
    if (reply.result == 1) {
        UserData::getInstance()->parseLocalNotificationData(reply.notifications);
    }
}

// A false flag does nothing; it does not close a tutorial that is already open. The opening is
// logged before the view is created, so it counts even if creation fails.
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
    // The view is already on the scene, so it stays open without content if the rules cannot be
    // created.
    if (rules) {
        view->setContent({rules});
    }
}
