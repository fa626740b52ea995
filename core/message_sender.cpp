/*
 * Turns each screen request into one message and queues it for the server; the caller gets nothing
 * back. Requests without data go through sendBare(), the others chain their members onto a
 * temporary builder, and two use a named builder because one member depends on an argument. Member
 * names and JSON kinds must match what the reader asks for, since a JsonHelper getter yields its
 * default for a missing member or one of another kind.
 */
#include "core/message_sender.h"

#include "core/message_builder.h"

namespace {

// Every request is one message with "message_id" first.
using Request = MessageBuilder;

void sendBare(MessageID id) {
    // The temporary builder lives until the end of the full statement, so its document still
    // exists while sendToServer() runs.
    Request(id).sendToServer();
}

}  // namespace

void MessageSender::requestUserProfile(const std::string& where, int versionCode) {
    Request(REQUEST_USER_PROFILE)
        .addInt("version_code", versionCode)
        .addString("where", where)
        .sendToServer();
}

void MessageSender::requestOpenTicket(int cityId, int tableId) {
    Request(REQUEST_OPEN_TICKET)
        .addInt("city_id", cityId)
        .addInt("table_id", tableId)
        .sendToServer();
}

void MessageSender::requestFlightNow(int cityId, int tableId, double bet, int rule) {
    Request(REQUEST_FLIGHT_NOW)
        .addInt("city_id", cityId)
        .addInt("table_id", tableId)
        .addDouble("bet", bet)
        .addInt("rule", rule)
        .sendToServer();
}

void MessageSender::requestUnlockCity(int cityId) {
    Request(REQUEST_UNLOCK_CITY).addInt("city_id", cityId).sendToServer();
}

void MessageSender::requestUnlockTable(int tableId) {
    Request(REQUEST_UNLOCK_TABLE).addInt("table_id", tableId).sendToServer();
}

void MessageSender::requestUserData() {
    sendBare(REQUEST_USER_DATA);
}

void MessageSender::requestChangeName(const std::string& name) {
    Request(REQUEST_CHANGE_NAME).addString("name", name).sendToServer();
}

void MessageSender::requestChangeProfilePicture(const std::string& imagePath) {
    // Only the path text is sent, not the image itself.
    Request(REQUEST_CHANGE_AVATAR).addString("img_path", imagePath).sendToServer();
}

void MessageSender::requestBonusMoneyWatchVideo() {
    sendBare(REQUEST_BONUS_MONEY_WATCH_VIDEO);
}
void MessageSender::requestGoldBonus() {
    sendBare(REQUEST_GOLD_BONUS);
}
void MessageSender::requestShowGoldBonusPopup() {
    sendBare(REQUEST_GOLD_BONUS_POPUP);
}
void MessageSender::requestVideoAdsMoney() {
    sendBare(REQUEST_VIDEO_ADS_MONEY);
}
void MessageSender::requestLogInBonus() {
    sendBare(REQUEST_LOGIN_BONUS);
}
void MessageSender::requestLoadSavedMatch() {
    sendBare(REQUEST_LOAD_SAVED_MATCH);
}
void MessageSender::requestHourlyBonus() {
    sendBare(REQUEST_HOURLY_BONUS);
}

void MessageSender::requestCheatCards(int userId, CheatCardType type, int cardId) {
    Request request(REQUEST_CHEAT_CARDS);
    // For -1 the user_id member is left out instead of being sent as -1. User 5 with card 7 gives
    // message_id, user_id 5, card_id 7, type; user -1 gives message_id, card_id 7, type.
    if (userId != -1) {
        request.addInt("user_id", userId);
    }
    request.addInt("card_id", cardId).addInt("type", type).sendToServer();
}

void MessageSender::requestCheckShowRatingPopup(int openAt) {
    Request(REQUEST_CHECK_RATING_POPUP).addInt("rating_open_at", openAt).sendToServer();
}

void MessageSender::requestRatingSubmit(int stars) {
    Request(REQUEST_RATING_SUBMIT).addInt("rating_star", stars).sendToServer();
}

void MessageSender::requestCheckSuggestUpdate() {
    sendBare(REQUEST_CHECK_SUGGEST_UPDATE);
}
void MessageSender::requestMailbox() {
    sendBare(REQUEST_MAILBOX);
}

void MessageSender::requestClaimMailboxReward(const std::string& mailboxType,
                                              const std::string& mailboxId) {
    // Both texts are written even when empty, so the two members are present in every claim.
    Request(REQUEST_CLAIM_MAILBOX_REWARD)
        .addString("mailbox_type", mailboxType)
        .addString("mailbox_id", mailboxId)
        .sendToServer();
}

void MessageSender::requestVideoRewardEnable() {
    sendBare(REQUEST_VIDEO_REWARD_ENABLE);
}
void MessageSender::requestVideoRewardInfo() {
    sendBare(REQUEST_VIDEO_REWARD_INFO);
}

void MessageSender::requestVideoRewardClaim(bool skipWaiting) {
    Request(REQUEST_VIDEO_REWARD_CLAIM)
        .addBool("is_skip_waiting_phase", skipWaiting)
        .sendToServer();
}

void MessageSender::requestVideoRewardSkip() {
    sendBare(REQUEST_VIDEO_REWARD_SKIP);
}
void MessageSender::requestLocalNotificationData() {
    sendBare(REQUEST_LOCAL_NOTIFICATION_DATA);
}
void MessageSender::requestTienLenStartGame() {
    sendBare(REQUEST_TL_START_GAME);
}
void MessageSender::requestTienLenReadyGame() {
    sendBare(REQUEST_TL_READY_GAME);
}
void MessageSender::requestQuitInGame() {
    sendBare(REQUEST_TL_QUIT_GAME);
}

void MessageSender::requestTienLenSendMainUserPlayCard(int result, const std::vector<int>& cards) {
    Request request(REQUEST_TL_PLAY_CARD);
    request.addInt("result", result);
    // The cards travel only with result 1; for any other result the list is ignored, even when it
    // is not empty. With result 1 and no cards the member is still written, as an empty array.
    if (result == 1) {
        request.addIntArray("played_card", cards);
    }
    request.sendToServer();
}
