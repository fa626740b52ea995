/*
 * Registers creation functions for the lobby scene and its boards, so nothing is constructed here:
 * an object comes into being when its manager runs the builder.
 */
#include "lobby/lobby_screens.h"

#include "client/board_manager.h"
#include "client/scene_manager.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "lobby/lobby_board_builders.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_shop_table_board.h"
#include "lobby/lobby_ticket_flight_board.h"

namespace {

template <typename Board>
void installBoard(BoardID id) {
    // The lambda needs no capture because Board is fixed by the template argument.
    BoardManager::setBoardBuilder(id, [] { return new Board(); });
}

}  // namespace

void installLobbyScreens() {
    SceneManager::setSceneBuilder(SceneID::LOBBY, [] { return LobbyScene::createScene(); });
    installBoard<LobbyTicketFlightBoard>(LOBBY_TICKET_FLIGHT_BOARD);
    installBoard<ContinueToPlayConfirmPopup>(CONTINUE_TO_PLAY_CONFIRM_POPUP);
    installBoard<LobbyShopTableBoard>(LOBBY_SHOP_TABLE_BOARD);
    installLobbyBoardBuilders();
}
