/*
 * Turns each call into one request struct and passes it to sendToServer, keeping no state between
 * calls, so the calls have no required order here and a repeated call sends again. Arguments go
 * into the struct unchecked and nothing is returned. The card tool's request and the play request
 * are filled field by field, because each has a member that must stay empty in some cases; the
 * others are built in one expression.
 */
#include "protocol/message_sender.h"

#include "protocol/server_messages.h"

void MessageSender::requestUserProfile(const std::string& where, int versionCode) {
    // Braces fill the struct in field order, so the version comes first although it is the second
    // parameter.
    sendToServer(UserProfileRequest{versionCode, where});
}

void MessageSender::requestOpenTicket(int cityId, int tableId) {
    sendToServer(OpenTicketRequest{cityId, tableId});
}

void MessageSender::requestFlightNow(int cityId, int tableId, double bet, int rule) {
    // Both ids are ints, so swapping them would still compile and would ask for the wrong table.
    sendToServer(FlightNowRequest{cityId, tableId, bet, rule});
}

void MessageSender::requestUnlockCity(int cityId) {
    sendToServer(UnlockCityRequest{cityId});
}

void MessageSender::requestUnlockTable(int tableId) {
    sendToServer(UnlockTableRequest{tableId});
}

void MessageSender::requestUserData() {
    sendToServer(UserDataRequest{});
}

void MessageSender::requestChangeName(const std::string& name) {
    sendToServer(ChangeNameRequest{name});
}

void MessageSender::requestChangeProfilePicture(const std::string& imagePath) {
    sendToServer(ChangeAvatarRequest{imagePath});
}

void MessageSender::requestBonusMoneyWatchVideo() {
    sendToServer(BonusMoneyWatchVideoRequest{});
}

void MessageSender::requestGoldBonus() {
    sendToServer(GoldBonusRequest{});
}

void MessageSender::requestShowGoldBonusPopup() {
    sendToServer(GoldBonusPopupRequest{});
}

void MessageSender::requestVideoAdsMoney() {
    sendToServer(VideoAdsMoneyRequest{});
}

void MessageSender::requestLogInBonus() {
    sendToServer(LogInBonusRequest{});
}

void MessageSender::requestLoadSavedMatch() {
    sendToServer(LoadSavedMatchRequest{});
}

void MessageSender::requestHourlyBonus() {
    sendToServer(HourlyBonusRequest{});
}

void MessageSender::requestCheatCards(int userId, CheatCardType type, int cardId) {
    CheatCardsRequest request;
    // User -1 leaves the optional empty, so the request goes out without "user_id"; any other
    // number, 0 included, is written.
    if (userId != -1) {
        request.userId = userId;
    }
    request.cardId = cardId;
    request.type = type;
    sendToServer(request);
}

void MessageSender::requestCheckShowRatingPopup(int openAt) {
    sendToServer(CheckRatingPopupRequest{openAt});
}

void MessageSender::requestRatingSubmit(int stars) {
    sendToServer(RatingSubmitRequest{stars});
}

void MessageSender::requestCheckSuggestUpdate() {
    sendToServer(CheckSuggestUpdateRequest{});
}

void MessageSender::requestMailbox() {
    sendToServer(MailboxRequest{});
}

void MessageSender::requestClaimMailboxReward(const std::string& mailboxType,
                                              const std::string& mailboxId) {
    // Two strings side by side: the type goes first, and the compiler would not notice an
    // exchange.
    sendToServer(ClaimMailboxRewardRequest{mailboxType, mailboxId});
}

void MessageSender::requestVideoRewardEnable() {
    sendToServer(VideoRewardEnableRequest{});
}

void MessageSender::requestVideoRewardInfo() {
    sendToServer(VideoRewardInfoRequest{});
}

void MessageSender::requestVideoRewardClaim(bool skipWaiting) {
    sendToServer(VideoRewardClaimRequest{skipWaiting});
}

void MessageSender::requestVideoRewardSkip() {
    sendToServer(VideoRewardSkipRequest{});
}

void MessageSender::requestLocalNotificationData() {
    sendToServer(LocalNotificationDataRequest{});
}

void MessageSender::requestTienLenStartGame() {
    sendToServer(StartGameRequest{});
}

void MessageSender::requestTienLenReadyGame() {
    sendToServer(ReadyGameRequest{});
}

void MessageSender::requestQuitInGame() {
    sendToServer(QuitGameRequest{});
}

void MessageSender::requestTienLenSendMainUserPlayCard(int result, const std::vector<int>& cards) {
    PlayCardRequest request;
    // PlayChoice has int as its fixed underlying type, so the cast is defined for any int, even
    // one that names no enumerator.
    request.result = static_cast<PlayChoice>(result);
    // The test is on the raw number, 1 being PlayChoice::kPlay. With result 0 the cards are
    // ignored even if the caller passed some. With result 1 and an empty vector the optional is
    // still set, so an empty list is sent and not a missing one.
    if (result == 1) {
        request.playedCards = GlobalCards{cards};
    }
    sendToServer(request);
}
