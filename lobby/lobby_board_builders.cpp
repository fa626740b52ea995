/*
 * Ties each lobby board id to a builder that makes the matching board class. BoardManager keeps
 * the ids apart, so a new lobby board needs its own line in the install list.
 */
#include "lobby/lobby_board_builders.h"

#include "client/board_manager.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/mailbox_content_popup.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_popup.h"
#include "lobby/video_rewards_popup.h"

namespace {

template <typename Board>
void install(BoardID id) {
    // The builder only constructs the object; init() is not called here, so the board has no
    // widgets yet.
    BoardManager::setBoardBuilder(id, [] { return new Board(); });
}

}  // namespace

void installLobbyBoardBuilders() {
    install<LobbyInfoUserBoard>(LOBBY_INFO_USER_BOARD);
    install<LobbySettingBoard>(LOBBY_SETTING_BOARD);
    install<ChangeAvatarPopup>(CHANGE_AVATAR_POPUP);
    install<LeaderboardPopup>(LEADERBOARD_POPUP);
    install<NewsPopup>(NEWS_POPUP);
    install<VideoRewardsPopup>(VIDEO_REWARDS_POPUP);
    install<MailboxPopup>(MAILBOX_POPUP);
    install<MailboxContentPopup>(MAILBOX_CONTENT_POPUP);
    install<GameCenterPopup>(GAME_CENTER_POPUP);
}
