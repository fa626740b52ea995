/*
 * Builds one table of message entries and answers lookups in it by id or by subscribing party. A
 * small template turns a message struct into an entry, taking the id from the struct itself, and
 * the macros fill in the kind and the usual sender. The table is sorted by id on first use and
 * stays constant afterwards. The lookups all read that same table, so a message added to the list
 * in buildCatalogue reaches them without further changes.
 */
#include "protocol/catalogue.h"

#include <algorithm>

#include "protocol/match_messages.h"
#include "protocol/server_messages.h"

namespace {

// Decoding fills missing or wrongly typed members with the struct's defaults, and encoding writes
// just the members the struct lists, so two documents that differ in unlisted members give the
// same text. The id in the result comes from Message::kId, not from the document.
template <class Message>
std::string normalised(const PoolValue& document) {
    return encodeMessageText(decodeMessage<Message>(document));
}

// Each use instantiates normalised for its struct and stores it as a plain function pointer, which
// lets entries of different message types share one vector. The struct therefore needs a kId and
// an encoder and decoder instantiated in its own .cpp file, or the program does not link.
template <class Message>
CatalogueEntry entry(const char* name, MessageKind kind, unsigned sentBy, unsigned heardBy,
                     int answer = 0) {
    return CatalogueEntry{Message::kId, name, kind, sentBy, heardBy, answer, &normalised<Message>};
}

// The #Message operator makes the name from the struct's own identifier, so the two cannot drift
// apart. The answer has to be given even when no reply exists, as 0.
#define TL_REQUEST(Message, heardBy, answer) \
    entry<Message>(#Message, MessageKind::kRequest, kScreens, heardBy, answer)
// Takes the sender as an argument because replies come from the offline server, from the match
// engine or, for CheatCardsReply, from nobody. The answer stays at its default of 0.
#define TL_REPLY(Message, sentBy, heardBy) \
    entry<Message>(#Message, MessageKind::kReply, sentBy, heardBy)
// Fixes the sender to the match engine; a push with another sender has to call entry directly, as
// BotHandCardPush does.
#define TL_PUSH(Message, heardBy) \
    entry<Message>(#Message, MessageKind::kPush, kMatchEngine, heardBy)

constexpr unsigned kServerReply = kOfflineServer;
// Both scene bits together, 16 | 8 = 24, so a message marked with it is found for either scene.
constexpr unsigned kLobbyAndTable = kLobbyScene | kGameplayScene;

// A request and its reply are separate entries, tied together by the request's answer id alone.
// Rows may stand in any order here, since the sort below settles the final one.
std::vector<CatalogueEntry> buildCatalogue() {
    std::vector<CatalogueEntry> all = {
        TL_PUSH(BotDataPush, kGameplayScene),
        TL_REQUEST(UserProfileRequest, kOfflineServer, RESPONSE_USER_PROFILE),
        TL_REPLY(UserProfileReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(OpenTicketRequest, kOfflineServer, RESPONSE_OPEN_TICKET),
        TL_REPLY(OpenTicketReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(FlightNowRequest, kOfflineServer, RESPONSE_JOIN_GAME),
        TL_REPLY(JoinGameReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(UnlockCityRequest, kOfflineServer, RESPONSE_UNLOCK_CITY),
        TL_REPLY(UnlockCityReply, kServerReply, kLobbyScene),
        TL_REQUEST(UnlockTableRequest, kOfflineServer, RESPONSE_UNLOCK_TABLE),
        TL_REPLY(UnlockTableReply, kServerReply, kLobbyScene),
        TL_REQUEST(UserDataRequest, kOfflineServer, RESPONSE_USER_DATA),
        TL_REPLY(UserDataReply, kServerReply, kLobbyAndTable | kStartUpScene),
        TL_REQUEST(ChangeNameRequest, kOfflineServer, RESPONSE_CHANGE_NAME),
        TL_REPLY(ChangeNameReply, kServerReply, kLobbyScene | kProfileBoard),
        TL_REQUEST(ChangeAvatarRequest, kOfflineServer, RESPONSE_CHANGE_AVATAR),
        TL_REPLY(ChangeAvatarReply, kServerReply, kLobbyScene | kProfileBoard),
        TL_REQUEST(BonusMoneyWatchVideoRequest, kOfflineServer, RESPONSE_BONUS_MONEY_WATCH_VIDEO),
        TL_REPLY(BonusMoneyWatchVideoReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(GoldBonusRequest, kOfflineServer, RESPONSE_GOLD_BONUS),
        TL_REPLY(GoldBonusReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(GoldBonusPopupRequest, kOfflineServer, RESPONSE_GOLD_BONUS_POPUP),
        TL_REPLY(GoldBonusPopupReply, kServerReply, kLobbyAndTable),
        TL_PUSH(MatchInfoPush, kGameplayScene),
        TL_REQUEST(VideoAdsMoneyRequest, kOfflineServer, RESPONSE_VIDEO_ADS_MONEY),
        TL_REPLY(VideoAdsMoneyReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(LogInBonusRequest, kOfflineServer, RESPONSE_LOGIN_BONUS),
        TL_REPLY(LogInBonusReply, kServerReply, kLobbyScene),
        TL_REQUEST(LoadSavedMatchRequest, kOfflineServer, RESPONSE_LOAD_SAVED_MATCH),
        TL_REPLY(LoadSavedMatchReply, kServerReply, kStartUpScene),
        TL_REQUEST(HourlyBonusRequest, kOfflineServer, RESPONSE_HOURLY_BONUS),
        TL_REPLY(HourlyBonusReply, kServerReply, kLobbyAndTable),
        // The match engine subscribes to the card tool's request and never answers it.
        TL_REQUEST(CheatCardsRequest, kMatchEngine, 0),
        TL_REPLY(CheatCardsReply, kNobody, kGameplayScene | kCardTool),
        TL_REQUEST(CheckRatingPopupRequest, kOfflineServer, RESPONSE_CHECK_RATING_POPUP),
        TL_REPLY(CheckRatingPopupReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(RatingSubmitRequest, kOfflineServer, RESPONSE_RATING_SUBMIT),
        TL_REPLY(RatingSubmitReply, kServerReply, kRatingPopup),
        TL_REQUEST(CheckSuggestUpdateRequest, kOfflineServer, RESPONSE_CHECK_SUGGEST_UPDATE),
        TL_REPLY(SuggestUpdateReply, kServerReply, kLobbyScene),
        TL_REQUEST(MailboxRequest, kOfflineServer, RESPONSE_MAILBOX),
        TL_REPLY(MailboxReply, kServerReply, kLobbyScene),
        TL_REQUEST(ClaimMailboxRewardRequest, kOfflineServer, RESPONSE_CLAIM_MAILBOX_REWARD),
        TL_REPLY(ClaimMailboxRewardReply, kServerReply, kLobbyScene),
        TL_REQUEST(VideoRewardEnableRequest, kOfflineServer, RESPONSE_VIDEO_REWARD_ENABLE),
        TL_REPLY(VideoRewardEnableReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(VideoRewardInfoRequest, kOfflineServer, RESPONSE_VIDEO_REWARD_INFO),
        TL_REPLY(VideoRewardInfoReply, kServerReply, kLobbyAndTable),
        TL_REQUEST(VideoRewardClaimRequest, kOfflineServer, RESPONSE_VIDEO_REWARD_CLAIM),
        TL_REPLY(VideoRewardClaimReply, kServerReply, kVideoRewardsPopup),
        TL_REQUEST(VideoRewardSkipRequest, kOfflineServer, RESPONSE_VIDEO_REWARD_SKIP),
        TL_REPLY(VideoRewardSkipReply, kServerReply, kVideoRewardsPopup),
        TL_REQUEST(LocalNotificationDataRequest, kOfflineServer, RESPONSE_LOCAL_NOTIFICATION_DATA),
        TL_REPLY(LocalNotificationDataReply, kServerReply, kLobbyAndTable),
        // The start and the ready are answered by the match's pushes.
        TL_REQUEST(StartGameRequest, kMatchEngine, 0),
        TL_REQUEST(ReadyGameRequest, kMatchEngine, 0),
        TL_REQUEST(QuitGameRequest, kMatchEngine, RESPONSE_TL_QUIT_GAME),
        TL_REPLY(QuitGameReply, kMatchEngine, kGameplayScene),
        TL_REQUEST(PlayCardRequest, kMatchEngine, RESPONSE_TL_PLAY_CARD),
        TL_REPLY(PlayCardReply, kMatchEngine, kGameplayScene),
        TL_PUSH(DealCardsPush, kGameplayScene),
        TL_PUSH(StartTurnPush, kGameplayScene),
        TL_PUSH(EndTurnPush, kGameplayScene),
        TL_PUSH(BotBeginTurnPush, kGameplayScene),
        TL_PUSH(BotDonePush, kGameplayScene),
        TL_PUSH(ResultPush, kGameplayScene),
        TL_PUSH(BotPlayCardPush, kGameplayScene),
        TL_PUSH(UserWinResultPush, kGameplayScene),
        TL_PUSH(ClearTablePush, kGameplayScene),
        TL_PUSH(BombResultPush, kGameplayScene),
        TL_PUSH(InBombModePush, kGameplayScene),
        // The scene shows a bot's hand face up from it; the match engine never sends it.
        entry<BotHandCardPush>("BotHandCardPush", MessageKind::kPush, kNobody, kGameplayScene),
        TL_PUSH(HistoryPush, kGameplayScene),
        TL_PUSH(BotBannedPush, kGameplayScene),
        TL_PUSH(MainUserBannedPush, kGameplayScene),
        TL_PUSH(JackpotPush, kGameplayScene),
        TL_PUSH(GiveJackpotPush, kGameplayScene),
        TL_PUSH(RoundJackpotPush, kGameplayScene),
        TL_PUSH(ClaimJackpotPush, kGameplayScene),
        TL_PUSH(CheckMoneyJackpotPush, kGameplayScene),
    };
    // messagesHeardBy relies on this order for its ascending result. Ids need to be unique:
    // std::sort does not keep the order of equal ones, and findCatalogueEntry would return just
    // the first of them.
    std::sort(all.begin(), all.end(),
              [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.id < b.id; });
    return all;
}

#undef TL_REQUEST
#undef TL_REPLY
#undef TL_PUSH

}  // namespace

const std::vector<CatalogueEntry>& messageCatalogue() {
    // Built on the first call and kept until the program ends, so references and entry pointers
    // handed out stay valid.
    static const std::vector<CatalogueEntry> catalogue = buildCatalogue();
    return catalogue;
}

const CatalogueEntry* findCatalogueEntry(int id) {
    // A linear scan that does not depend on the sort order.
    for (const CatalogueEntry& each : messageCatalogue()) {
        if (each.id == id) {
            return &each;
        }
    }
    return nullptr;
}

bool isRequestId(int id) {
    const CatalogueEntry* found = findCatalogueEntry(id);
    // An unknown id gives false, just as a reply or a push does; the null test must come first.
    return found != nullptr && found->kind == MessageKind::kRequest;
}

std::vector<MessageID> messagesHeardBy(MessageParty party) {
    std::vector<MessageID> ids;
    for (const CatalogueEntry& each : messageCatalogue()) {
        // One shared bit is enough. UserDataReply has 16 | 8 | 32 = 56: for kStartUpScene 56 & 32
        // is 32, so its id is added, while for kCardTool 56 & 512 is 0. kNobody matches nothing
        // and gives an empty list.
        if ((each.heardBy & party) != 0) {
            ids.push_back(each.id);
        }
    }
    return ids;
}
