/*
 * Gathers the addresses of the lobby's widget tables into one list, so that a caller can walk the
 * bindings between classes and layouts without creating a scene or a board. Each class keeps its
 * own table, and this code adds nothing to them.
 */
#include "lobby/lobby_layouts.h"

#include "lobby/avatar_item.h"
#include "lobby/bet_chooser_board.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "lobby/game_center_item.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_table_new.h"
#include "lobby/lobby_ticket_flight_board.h"
#include "lobby/mailbox_content_popup.h"
#include "lobby/mailbox_item.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_ads_item.h"
#include "lobby/news_popup.h"
#include "lobby/reward_item.h"
#include "lobby/video_rewards_popup.h"

const std::vector<const eng::ui::LayoutWidgets*>& lobbyWidgetTables() {
    // Filled on the first call and reused after that. The list holds plain addresses, so each
    // entry has to refer to an object that lives as long as the program, as the local static in
    // LobbyPlace::widgetTable() does. ChangeAvatarPopup has two entries, widgetTable() and
    // rowTable().
    static const std::vector<const eng::ui::LayoutWidgets*> tables = {
        &LobbyScene::widgetTable(),
        &LobbyPlace::widgetTable(),
        &LobbyShopTableBoard::widgetTable(),
        &LobbyTableNew::widgetTable(),
        &LobbyTicketFlightBoard::widgetTable(),
        &ContinueToPlayConfirmPopup::widgetTable(),
        &LobbyInfoUserBoard::widgetTable(),
        &LobbySettingBoard::widgetTable(),
        &ChangeAvatarPopup::widgetTable(),
        &ChangeAvatarPopup::rowTable(),
        &AvatarItem::widgetTable(),
        &LeaderboardPopup::widgetTable(),
        &NewsPopup::widgetTable(),
        &NewsAdsItem::widgetTable(),
        &VideoRewardsPopup::widgetTable(),
        &RewardItem::widgetTable(),
        &MailboxPopup::widgetTable(),
        &MailboxItem::widgetTable(),
        &MailboxContentPopup::widgetTable(),
        &GameCenterPopup::widgetTable(),
        &GameCenterItem::widgetTable(),
    };
    return tables;
}
