/*
 * Collects pointers to the widget tables of the overlays and common dialogs in one list that a
 * caller can walk.
 */
#include "client/client_layouts.h"

#include "client/cheat_card_layer.h"
#include "client/daily_bonus_popup.h"
#include "client/debug_layer.h"
#include "client/get_money_to_play_popup.h"
#include "client/loading_layer.h"
#include "client/notify_popup.h"
#include "client/rating_popup.h"
#include "client/rating_popup_thank.h"
#include "client/reward_popup.h"
#include "client/suggest_update_popup.h"
#include "client/yes_no_confirm_popup.h"

const std::vector<const eng::ui::LayoutWidgets*>& clientWidgetTables() {
    // Built on the first call and kept for the process. It stores addresses only, so a listed
    // table must live as long: return a static from widgetTable(), as DailyBonusPopup and
    // DebugLayer do.
    static const std::vector<const eng::ui::LayoutWidgets*> tables = {
        &LoadingLayer::widgetTable(),       &YesNoConfirmPopup::widgetTable(),
        &NotifyPopup::widgetTable(),        &GetMoneyToPlayPopup::widgetTable(),
        &DailyBonusPopup::widgetTable(),    &RatingPopup::widgetTable(),
        &RatingPopupThank::widgetTable(),   &RewardPopup::widgetTable(),
        &SuggestUpdatePopup::widgetTable(), &DebugLayer::widgetTable(),
        &CheatCardLayer::widgetTable(),     &CheatCardLayer::cardTable(),
    };
    return tables;
}
