/*
 * Maps popup ids to functions that construct them and turns an id into a checked popup.
 * setBoardBuilder fills the map, and createBoard looks an id up and gives out only a popup that
 * initialised and has content. The map lives outside the singleton, so destroyInstance leaves it
 * intact.
 */
#include "client/board_manager.h"

#include <map>
#include <string>

#include "engine/media/media_log.h"

namespace {

BoardManager* s_boardManager = nullptr;

std::map<int, BoardManager::BoardBuilder>& builders() {
    // Built on first use, so a builder can be installed during static initialisation without
    // depending on its order.
    static std::map<int, BoardManager::BoardBuilder> installed;
    return installed;
}

}  // namespace

BoardManager* BoardManager::getInstance() {
    if (s_boardManager == nullptr) {
        s_boardManager = new BoardManager();
    }
    return s_boardManager;
}

void BoardManager::destroyInstance() {
    delete s_boardManager;
    s_boardManager = nullptr;
}

// The ids have gaps: 1021 lies between two entries yet gives false, so a range test would not do.
// A new BoardID must be added here too, or it can be neither installed nor built.
bool BoardManager::isBoardID(int id) {
    switch (id) {
        case LOBBY_TICKET_FLIGHT_BOARD:
        case YES_NO_CONFIRM_POPUP:
        case LOBBY_SETTING_BOARD:
        case LOBBY_INFO_USER_BOARD:
        case GET_MONEY_TO_PLAY_POPUP:
        case CONTINUE_TO_PLAY_CONFIRM_POPUP:
        case LOBBY_SHOP_TABLE_BOARD:
        case NOTIFY_POPUP:
        case LEADERBOARD_POPUP:
        case NEWS_POPUP:
        case RATING_POPUP:
        case RATING_POPUP_THANK:
        case REWARD_POPUP:
        case GAME_CENTER_POPUP:
        case VIDEO_REWARDS_POPUP:
        case SUGGEST_UPDATE_POPUP:
        case MAILBOX_POPUP:
        case MAILBOX_CONTENT_POPUP:
        case CHANGE_AVATAR_POPUP:
            return true;
        default:
            return false;
    }
}

void BoardManager::setBoardBuilder(BoardID id, BoardBuilder builder) {
    if (!isBoardID(id)) {
        return;
    }
    if (builder) {
        builders()[id] = std::move(builder);
    } else {
        builders().erase(id);
    }
}

InterfacePopupBoard* BoardManager::createBoard(BoardID id) {
    if (!isBoardID(id)) {
        return nullptr;
    }
    const auto found = builders().find(id);
    if (found == builders().end()) {
        return nullptr;
    }
    InterfacePopupBoard* board = found->second();
    if (board == nullptr) {
        return nullptr;
    }
    if (!board->init()) {
        // The builder's reference belongs to this method until autorelease, so each failure after
        // construction must give it back.
        board->release();
        return nullptr;
    }
    if (!board->hasContent()) {
        // Without its layout the popup would be a dim layer that takes every touch and that
        // nothing closes.
        eng::logMedia("popup " + std::to_string(static_cast<int>(id)) +
                      " not opened: its layout could not be loaded");
        board->release();
        return nullptr;
    }
    board->autorelease();
    board->setTag(id);
    return board;
}
