/*
 * Creates the single offline server, connects it to the message bus and passes each request to its
 * handler. Construction loads the tables before init subscribes, so a handler does not run on
 * unloaded tables. Requests then arrive at onMessage, which decodes the members a handler needs
 * and calls it; the handler queues any replies itself. Preparing the stored player record is a
 * separate step, resetUserData, which neither construction nor init performs.
 */
#include "server/server_offline.h"

#include <utility>

#include "core/host/remote_config.h"
#include "engine/base/kv_store.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_rating.h"
#include "server/svr_shop.h"
#include "server/svr_time_bonus.h"
#include "server/svr_user_profile.h"
#include "server/svr_video_ads.h"

int ServerOffline::_consecutiveWin = 0;
int ServerOffline::_consecutiveLose = 0;
float ServerOffline::_winBetMultiple = 0.0f;
int ServerOffline::_matchCountPerOneTimeEnterRoom = 0;
int ServerOffline::_winJackpotRound = 0;
bool ServerOffline::_getBonusGold = false;

namespace {

// Carries the reference that getInstance retains; null before first use and again after
// destroyInstance.
ServerOffline* s_serverOfflineInstance = nullptr;

// A function-local static is built on the first call, so a provider can be installed during static
// initialisation, whatever the order of the source files.
MatchEngineProvider& matchEngineProvider() {
    static MatchEngineProvider provider;
    return provider;
}

constexpr const char* kFirstTimeKey = "first_time_in_game";

}  // namespace

MatchEnginePort* ServerOffline::provideMatchEngine() {
    // Calling an empty std::function throws, so a provider that was not installed gives null here
    // instead.
    const MatchEngineProvider& provider = matchEngineProvider();
    return provider ? provider() : nullptr;
}

// The retain outlives the release that autorelease queues, which leaves one reference for
// destroyInstance to drop. The pointer is set last, so code run by the constructor or init must
// not call getInstance: it would still see null and build a second server.
ServerOffline* ServerOffline::getInstance() {
    if (s_serverOfflineInstance == nullptr) {
        auto* server = new ServerOffline();
        server->init();
        server->autorelease();
        server->retain();
        s_serverOfflineInstance = server;
    }
    return s_serverOfflineInstance;
}

bool ServerOffline::hasInstance() {
    return s_serverOfflineInstance != nullptr;
}

void ServerOffline::destroyInstance() {
    if (s_serverOfflineInstance != nullptr) {
        ServerOffline* server = s_serverOfflineInstance;
        // Cleared before the release, so hasInstance already answers false while the destructor
        // runs.
        s_serverOfflineInstance = nullptr;
        server->release();
    }
}

void ServerOffline::setMatchEngineProvider(MatchEngineProvider provider) {
    matchEngineProvider() = std::move(provider);
}

ServerOffline::ServerOffline() {
    SvrHourlyBonus::initHourlyBonus();
    SvrLevel::initLevelExp();
    SvrUserProfile::getBetData();
    SvrUserProfile::updateRawData();
    SvrJackpot::initJackpot();
    SvrUserProfile::initMoneyRangeName();
}

ServerOffline::~ServerOffline() {
    // The bus callbacks capture a raw this, so they must be gone before the object is.
    MessageHandler::unregisterHandleMessage(this);
}

bool ServerOffline::init() {
    if (!Node::init()) {
        return false;
    }
    MessageHandler* bus = MessageHandler::getInstance();
    // An id needs both an entry in this list and a case in onMessage: without the first it is not
    // subscribed here, without the second it falls to the default and gets no reply.
    for (MessageID id : kSubscribedRequests) {
        bus->registerHandleMessage(this, id,
                                   [this](MessageID requestId, const MessageDocument& request) {
                                       onMessage(requestId, request);
                                   });
    }
    matchEngine_ = nullptr;
    return true;
}

void ServerOffline::onMessage(MessageID id, const MessageDocument& request) {
    switch (id) {
        case REQUEST_USER_PROFILE:
            onRequestUserProfileData(request);
            break;
        case REQUEST_OPEN_TICKET: {
            const auto ticket = decodeMessage<OpenTicketRequest>(request);
            onRequestTicket(ticket.cityId, ticket.tableId);
            break;
        }
        case REQUEST_FLIGHT_NOW:
            onRequestJoinCity(request);
            break;
        case REQUEST_UNLOCK_CITY:
            onRequestBuyNewCity(decodeMessage<UnlockCityRequest>(request).cityId);
            break;
        case REQUEST_UNLOCK_TABLE:
            onRequestBuyNewTable(decodeMessage<UnlockTableRequest>(request).tableId);
            break;
        case REQUEST_USER_DATA:
            onRequestUserData();
            break;
        case REQUEST_CHANGE_NAME:
            onRequestChangeName(decodeMessage<ChangeNameRequest>(request).name.value_or(
                SvrUserProfile::kDefaultName));
            break;
        case REQUEST_CHANGE_AVATAR:
            onRequestChangeAvatar(decodeMessage<ChangeAvatarRequest>(request).imagePath.value_or(
                SvrUserProfile::kDefaultAvatar));
            break;
        case REQUEST_BONUS_MONEY_WATCH_VIDEO:
            onRequestBonus();
            break;
        case REQUEST_GOLD_BONUS:
            onRequestSaviorBonus();
            break;
        // At 1000 or more money the handler sends nothing, so the sender must not wait for a
        // reply.
        case REQUEST_GOLD_BONUS_POPUP:
            onRequestSaviorPopup();
            break;
        case REQUEST_VIDEO_ADS_MONEY:
            onVideoAdsMoney();
            break;
        // One request can bring three replies: the hourly data, the log-in bonus and, with money
        // below 1000, the savior offers.
        case REQUEST_LOGIN_BONUS:
            onLogInBonusMoney();
            break;
        // A leftover match costs 3 bets, or 5 in the jackpot city: a bet of 200 takes 600 or 1000.
        // The handler then clears the record, so repeating the request charges nothing more.
        case REQUEST_LOAD_SAVED_MATCH:
            onLoadSavedMatch();
            break;
        case REQUEST_HOURLY_BONUS:
            onRequestGetHourlyBonus();
            break;
        case REQUEST_CHECK_RATING_POPUP:
            onRequestCheckShowRatingPopup(
                decodeMessage<CheckRatingPopupRequest>(request).ratingOpenAt);
            break;
        case REQUEST_RATING_SUBMIT:
            onRequestRatingSumbit(decodeMessage<RatingSubmitRequest>(request).ratingStar);
            break;
        case REQUEST_CHECK_SUGGEST_UPDATE:
            onSuggestUpdate();
            break;
        case REQUEST_MAILBOX:
            onMailbox();
            break;
        case REQUEST_CLAIM_MAILBOX_REWARD: {
            const auto claim = decodeMessage<ClaimMailboxRewardRequest>(request);
            onClaimRewardMailbox(claim.mailboxType, claim.mailboxId);
            break;
        }
        case REQUEST_VIDEO_REWARD_ENABLE:
            onRequestIsVideoRewardFunctionEnable();
            break;
        case REQUEST_VIDEO_REWARD_INFO:
            onRequestVideoRewardInfo();
            break;
        case REQUEST_VIDEO_REWARD_CLAIM:
            onRequestVideoRewardClaim(
                decodeMessage<VideoRewardClaimRequest>(request).isSkipWaitingPhase);
            break;
        case REQUEST_VIDEO_REWARD_SKIP:
            onRequestVideoRewardSkip();
            break;
        case REQUEST_LOCAL_NOTIFICATION_DATA:
            onGetLocalNotificationData();
            break;
        default:
            break;
    }
}

void ServerOffline::resetUserData() {
    eng::KeyValueStore& store = *eng::KeyValueStore::getInstance();
    if (!store.getBoolForKey(kFirstTimeKey, false)) {
        SvrShop::initCities();
        SvrShop::initTables();
        SvrUserProfile::initUserMoney();
        SvrShop::initUserCities();
        SvrShop::initUserTables();
        SvrVideoAds::initWatchVideos();
        SvrTimeBonus::initVideoRewardDatas();
        SvrRating::initStateRating();
        // The catalogues were copied as installed, after the creation rebuilt them from the
        // owned lists: rebuild them again, so that what the new player owns, and what that
        // opens for sale, is listed so from the first start on.
        SvrUserProfile::updateRawData();
        // Set after the other steps, so a start that ends before this line finds the flag unset
        // and runs the whole setup again.
        store.setBoolForKey(kFirstTimeKey, true);
    }
    // Outside the first-start block, so existing players get the cities too; turning the setting
    // off later takes none back here.
    if (RemoteConfig::getBoolean("function_unlock_all_room", true)) {
        SvrShop::unlockAllCities();
    }
}
