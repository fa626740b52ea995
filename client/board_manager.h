#pragma once

#include <functional>

#include "client/interface_popup_board.h"

// The popup ids; every popup the factory builds carries its id as its engine tag, so that a
// screen can find and close it (InterfaceScene::removePopup).
enum BoardID : int {
    LOBBY_TICKET_FLIGHT_BOARD = 1011,
    YES_NO_CONFIRM_POPUP = 1018,
    LOBBY_SETTING_BOARD = 1019,
    LOBBY_INFO_USER_BOARD = 1020,
    GET_MONEY_TO_PLAY_POPUP = 1024,
    CONTINUE_TO_PLAY_CONFIRM_POPUP = 1027,
    LOBBY_SHOP_TABLE_BOARD = 1029,
    NOTIFY_POPUP = 1030,
    LEADERBOARD_POPUP = 1031,
    NEWS_POPUP = 1032,
    RATING_POPUP = 1033,
    RATING_POPUP_THANK = 1034,
    REWARD_POPUP = 1035,
    GAME_CENTER_POPUP = 1036,
    VIDEO_REWARDS_POPUP = 1037,
    SUGGEST_UPDATE_POPUP = 1038,
    MAILBOX_POPUP = 1039,
    MAILBOX_CONTENT_POPUP = 1040,
    CHANGE_AVATAR_POPUP = 1064,
};

class ChangeAvatarPopup;
class ContinueToPlayConfirmPopup;
class GameCenterPopup;
class GetMoneyToPlayPopup;
class LeaderboardPopup;
class LobbyInfoUserBoard;
class LobbySettingBoard;
class LobbyShopTableBoard;
class LobbyTicketFlightBoard;
class MailboxContentPopup;
class MailboxPopup;
class NewsPopup;
class NotifyPopup;
class RatingPopup;
class RatingPopupThank;
class RewardPopup;
class SuggestUpdatePopup;
class VideoRewardsPopup;
class YesNoConfirmPopup;

// Builds a popup from its BoardID: constructs it, runs its init(), autoreleases it and tags it
// with the id. The caller fills it (the popup's own set-up) and attaches it at z-order 300.
//
// The popups' classes live with their screens (the common dialogs in the client framework, the
// boards in the lobby), so each installs the function that constructs it when the program starts
// (setBoardBuilder); an id without a builder builds nothing. The typed short-cuts return the
// popup's own class; they are templates only so that this header need not know the classes: the
// caller, which includes the popup's header to fill it, instantiates them with the class complete.
//
// A process-wide singleton without state. Engine thread only.
class BoardManager {
  public:
    // Constructs a popup (not yet initialised, one reference held by the caller).
    using BoardBuilder = std::function<InterfacePopupBoard*()>;

    static BoardManager* getInstance();
    static void destroyInstance();

    // True for the ids of the table above.
    static bool isBoardID(int id);
    // Installs (or, with an empty function, removes) the builder of an id of the table; other ids
    // are ignored. The builders outlive the singleton.
    static void setBoardBuilder(BoardID id, BoardBuilder builder);

    // The popup of the id, initialised, autoreleased and tagged; null for an id outside the table,
    // an id without a builder, an init() that fails or a popup left without content (its layout
    // could not be loaded; one line is logged).
    InterfacePopupBoard* createBoard(BoardID id);

    template <typename Board = LobbyTicketFlightBoard>
    static Board* createLobbyTicketFlightBoard() {
        return create<Board>(LOBBY_TICKET_FLIGHT_BOARD);
    }
    template <typename Board = YesNoConfirmPopup>
    static Board* createYesNoConfirmPopup() {
        return create<Board>(YES_NO_CONFIRM_POPUP);
    }
    template <typename Board = LobbySettingBoard>
    static Board* createLobbySettingBoard() {
        return create<Board>(LOBBY_SETTING_BOARD);
    }
    template <typename Board = LobbyInfoUserBoard>
    static Board* createLobbyInfoUserBoard() {
        return create<Board>(LOBBY_INFO_USER_BOARD);
    }
    template <typename Board = GetMoneyToPlayPopup>
    static Board* createGetMoneyToPlayPopupBoard() {
        return create<Board>(GET_MONEY_TO_PLAY_POPUP);
    }
    template <typename Board = ContinueToPlayConfirmPopup>
    static Board* createContinueToPlayConfirmPopup() {
        return create<Board>(CONTINUE_TO_PLAY_CONFIRM_POPUP);
    }
    template <typename Board = LobbyShopTableBoard>
    static Board* createLobbyShopTableBoard() {
        return create<Board>(LOBBY_SHOP_TABLE_BOARD);
    }
    template <typename Board = NotifyPopup>
    static Board* createNotifyPopup() {
        return create<Board>(NOTIFY_POPUP);
    }
    template <typename Board = LeaderboardPopup>
    static Board* createLeaderboardPopup() {
        return create<Board>(LEADERBOARD_POPUP);
    }
    template <typename Board = NewsPopup>
    static Board* createNewsPopup() {
        return create<Board>(NEWS_POPUP);
    }
    template <typename Board = RewardPopup>
    static Board* createRewardPopup() {
        return create<Board>(REWARD_POPUP);
    }
    template <typename Board = RatingPopup>
    static Board* createRatingPopup() {
        return create<Board>(RATING_POPUP);
    }
    template <typename Board = RatingPopupThank>
    static Board* createRatingThankPopup() {
        return create<Board>(RATING_POPUP_THANK);
    }
    template <typename Board = GameCenterPopup>
    static Board* createGameCenterPopup() {
        return create<Board>(GAME_CENTER_POPUP);
    }
    template <typename Board = VideoRewardsPopup>
    static Board* createVideoRewardsPopup() {
        return create<Board>(VIDEO_REWARDS_POPUP);
    }
    template <typename Board = SuggestUpdatePopup>
    static Board* createSuggestUpdatePopup() {
        return create<Board>(SUGGEST_UPDATE_POPUP);
    }
    template <typename Board = MailboxPopup>
    static Board* createMailboxPopup() {
        return create<Board>(MAILBOX_POPUP);
    }
    template <typename Board = MailboxContentPopup>
    static Board* createMailboxContentPopup() {
        return create<Board>(MAILBOX_CONTENT_POPUP);
    }
    template <typename Board = ChangeAvatarPopup>
    static Board* createChangeAvatarPopup() {
        return create<Board>(CHANGE_AVATAR_POPUP);
    }

  private:
    BoardManager() = default;

    // The popup of the id as its own class; null when none was built or the builder made a
    // popup of another class (the autorelease pool then frees it).
    template <typename Board>
    static Board* create(BoardID id) {
        return dynamic_cast<Board*>(getInstance()->createBoard(id));
    }
};
