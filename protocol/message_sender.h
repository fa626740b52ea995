#pragma once

#include <string>
#include <vector>

#include "protocol/match_messages.h"

// The screens' requests to the server and the match engine. Each builder fills the request's
// struct of the message catalogue and queues it, encoded, on the transport for the next frame;
// none waits for the reply, which the asking screen receives through its own subscription.
class MessageSender {
  public:
    MessageSender() = delete;

    static void requestUserProfile(const std::string& where, int versionCode);
    static void requestOpenTicket(int cityId, int tableId);
    static void requestFlightNow(int cityId, int tableId, double bet, int rule);
    static void requestUnlockCity(int cityId);
    static void requestUnlockTable(int tableId);
    static void requestUserData();
    static void requestChangeName(const std::string& name);
    static void requestChangeProfilePicture(const std::string& imagePath);
    static void requestBonusMoneyWatchVideo();
    static void requestGoldBonus();
    static void requestShowGoldBonusPopup();
    static void requestVideoAdsMoney();
    static void requestLogInBonus();
    static void requestLoadSavedMatch();
    static void requestHourlyBonus();
    static void requestCheatCards(int userId, CheatCardType type, int cardId);
    static void requestCheckShowRatingPopup(int openAt);
    static void requestRatingSubmit(int stars);
    static void requestCheckSuggestUpdate();
    static void requestMailbox();
    static void requestClaimMailboxReward(const std::string& mailboxType,
                                          const std::string& mailboxId);
    static void requestVideoRewardEnable();
    static void requestVideoRewardInfo();
    static void requestVideoRewardClaim(bool skipWaiting);
    static void requestVideoRewardSkip();
    static void requestLocalNotificationData();
    static void requestTienLenStartGame();
    static void requestTienLenReadyGame();
    static void requestQuitInGame();
    // result 1 plays the cards (GlobalCardIndex values), 0 passes (no card list is sent).
    static void requestTienLenSendMainUserPlayCard(int result, const std::vector<int>& cards);
};
