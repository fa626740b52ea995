#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/message_handler.h"
#include "protocol/codec.h"
#include "protocol/json_number.h"

// The messages between the screens and the offline server outside a match: the screens' requests
// (3 to 54, odd up to 23, even from 26) and the server's replies (the request's id plus one).
// Members are listed in written order; each member's default is what its readers take when the
// member is missing or of another kind. Where the readers of one member take different defaults
// the member is a std::optional and each reader says its default where it reads it.

// ---- Requests -------------------------------------------------------------------------------

// 3: the profile, from the lobby on entering ("lobby") and before a new match ("ingame").
struct UserProfileRequest {
    static constexpr MessageID kId = REQUEST_USER_PROFILE;
    int versionCode = 0;
    std::string where;
    friend bool operator==(const UserProfileRequest&, const UserProfileRequest&) = default;
};

// 5: may the player sit at this place and table, and which bets does the bet board offer.
struct OpenTicketRequest {
    static constexpr MessageID kId = REQUEST_OPEN_TICKET;
    int cityId = -1;
    int tableId = -1;
    friend bool operator==(const OpenTicketRequest&, const OpenTicketRequest&) = default;
};

// 7: join the table with the chosen bet and rule.
struct FlightNowRequest {
    static constexpr MessageID kId = REQUEST_FLIGHT_NOW;
    int cityId = -1;
    int tableId = -1;
    double bet = -1.0;
    int rule = 0;  // TLRule
    friend bool operator==(const FlightNowRequest&, const FlightNowRequest&) = default;
};

// 9, 11: buy a city, buy a table.
struct UnlockCityRequest {
    static constexpr MessageID kId = REQUEST_UNLOCK_CITY;
    int cityId = -1;
    friend bool operator==(const UnlockCityRequest&, const UnlockCityRequest&) = default;
};
struct UnlockTableRequest {
    static constexpr MessageID kId = REQUEST_UNLOCK_TABLE;
    int tableId = -1;
    friend bool operator==(const UnlockTableRequest&, const UnlockTableRequest&) = default;
};

// 15, 17: a new name, a new avatar picture. A request without the member gets the server's
// default name or avatar.
struct ChangeNameRequest {
    static constexpr MessageID kId = REQUEST_CHANGE_NAME;
    std::optional<std::string> name;
    friend bool operator==(const ChangeNameRequest&, const ChangeNameRequest&) = default;
};
struct ChangeAvatarRequest {
    static constexpr MessageID kId = REQUEST_CHANGE_AVATAR;
    std::optional<std::string> imagePath;  // "img_path"
    friend bool operator==(const ChangeAvatarRequest&, const ChangeAvatarRequest&) = default;
};

// 36: may the rating prompt show now (1 from the lobby, 2 after a match).
struct CheckRatingPopupRequest {
    static constexpr MessageID kId = REQUEST_CHECK_RATING_POPUP;
    int ratingOpenAt = 0;
    friend bool operator==(const CheckRatingPopupRequest&,
                           const CheckRatingPopupRequest&) = default;
};

// 38: the player's stars, 1 to 5.
struct RatingSubmitRequest {
    static constexpr MessageID kId = REQUEST_RATING_SUBMIT;
    int ratingStar = 0;
    friend bool operator==(const RatingSubmitRequest&, const RatingSubmitRequest&) = default;
};

// 44: claim a mail's reward.
struct ClaimMailboxRewardRequest {
    static constexpr MessageID kId = REQUEST_CLAIM_MAILBOX_REWARD;
    std::string mailboxType;
    std::string mailboxId;
    friend bool operator==(const ClaimMailboxRewardRequest&,
                           const ClaimMailboxRewardRequest&) = default;
};

// 50: claim the ladder's current step.
struct VideoRewardClaimRequest {
    static constexpr MessageID kId = REQUEST_VIDEO_REWARD_CLAIM;
    bool isSkipWaitingPhase = false;
    friend bool operator==(const VideoRewardClaimRequest&,
                           const VideoRewardClaimRequest&) = default;
};

// The requests without members.
template <MessageID Id>
struct BareRequest {
    static constexpr MessageID kId = Id;
    friend bool operator==(const BareRequest&, const BareRequest&) = default;
};
using UserDataRequest = BareRequest<REQUEST_USER_DATA>;                             // 13
using BonusMoneyWatchVideoRequest = BareRequest<REQUEST_BONUS_MONEY_WATCH_VIDEO>;   // 19
using GoldBonusRequest = BareRequest<REQUEST_GOLD_BONUS>;                           // 21
using GoldBonusPopupRequest = BareRequest<REQUEST_GOLD_BONUS_POPUP>;                // 23
using VideoAdsMoneyRequest = BareRequest<REQUEST_VIDEO_ADS_MONEY>;                  // 26
using LogInBonusRequest = BareRequest<REQUEST_LOGIN_BONUS>;                         // 28
using LoadSavedMatchRequest = BareRequest<REQUEST_LOAD_SAVED_MATCH>;                // 30
using HourlyBonusRequest = BareRequest<REQUEST_HOURLY_BONUS>;                       // 32
using CheckSuggestUpdateRequest = BareRequest<REQUEST_CHECK_SUGGEST_UPDATE>;        // 40
using MailboxRequest = BareRequest<REQUEST_MAILBOX>;                                // 42
using VideoRewardEnableRequest = BareRequest<REQUEST_VIDEO_REWARD_ENABLE>;          // 46
using VideoRewardInfoRequest = BareRequest<REQUEST_VIDEO_REWARD_INFO>;              // 48
using VideoRewardSkipRequest = BareRequest<REQUEST_VIDEO_REWARD_SKIP>;              // 52
using LocalNotificationDataRequest = BareRequest<REQUEST_LOCAL_NOTIFICATION_DATA>;  // 54

// ---- Entries of the replies -----------------------------------------------------------------

// A city of the catalogue (reply 4).
struct CityEntry {
    int cityId = 0;
    int cityStatus = 0;  // -1 locked, 0 on sale, 1 owned
    std::string cityName;
    // "city_price": the lobby takes 1 when it is missing, the gameplay screen 0.
    std::optional<int> cityPrice;
    std::vector<double> bonus;       // the ratios of the city's bonus list
    std::vector<int> conditionCity;  // "condition_city"
    friend bool operator==(const CityEntry&, const CityEntry&) = default;
};

// A table of the catalogue (replies 4, 10, 12).
struct TableEntry {
    int tableId = 0;
    std::string tableName;
    int tablePrice = 0;
    double bonus = 0.0;  // the table's lucky bonus
    // "table_status": 1 owned, -1 not yet purchasable; 0, purchasable, is never written.
    int tableStatus = 0;
    std::optional<std::vector<int>> conditionCity;  // reply 4 only
    friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// A mail's keys (replies 4 and 45).
struct MailKey {
    std::string mailboxId;
    std::string mailboxType;
    friend bool operator==(const MailKey&, const MailKey&) = default;
};

// A whole mail (reply 43).
struct MailEntry {
    std::string mailboxId;
    std::string mailboxType;
    std::string mailboxTitle;        // a localised-text JSON text
    std::string mailboxContent;      // a localised-text JSON text
    std::string mailboxFullContent;  // a localised-text JSON text
    std::string mailboxData;
    double mailboxStartAt = 0.0;
    double mailboxEndAt = 0.0;
    std::string mailboxRewards = "[]";  // the JSON text of the reward array
    friend bool operator==(const MailEntry&, const MailEntry&) = default;
};

// An offer of the out-of-money popup (reply 24): 0 the free gold, 1 a rewarded video.
// The lobby reads the two kinds of number by type, the gameplay screen from any number.
struct SaviorEntry {
    JsonNumber saviorStatus;  // 1 available
    JsonNumber freeMoney;     // an integer for the free gold, a double for the video
    JsonNumber saviorType;
    std::optional<bool> videoRewardEnable;         // the video offer only
    std::optional<double> videoRewardAvailableAt;  // the video offer only
    friend bool operator==(const SaviorEntry&, const SaviorEntry&) = default;
};

// The time-bonus ladder's state (replies 49 and 51), written inline among the reply's members.
struct VideoRewardInfo {
    int rewardLevel = 0;
    int maxRound = 0;
    int currentRound = 0;
    bool enable = false;
    int currentStep = 0;
    double countDown = 0.0;
    double videoRewardResetAt = 0.0;
    bool skippable = false;
    std::vector<double> data;  // each step's money, then the lottery's
    friend bool operator==(const VideoRewardInfo&, const VideoRewardInfo&) = default;
};

// A planned local notification (reply 55).
struct NotificationEntry {
    int id = -1;
    std::string name;
    std::string type;
    std::string title;    // a localised-text JSON text
    std::string message;  // a localised-text JSON text
    std::string image;
    double delayTime = 0.0;   // seconds from now
    double periodTime = 0.0;  // epoch seconds
    friend bool operator==(const NotificationEntry&, const NotificationEntry&) = default;
};

// ---- Replies --------------------------------------------------------------------------------

// 4: the profile with the catalogues; the server always sends 33 just before it.
struct UserProfileReply {
    static constexpr MessageID kId = RESPONSE_USER_PROFILE;
    double money = 0.0;
    std::string name;
    int level = 0;
    int levelExp = 0;
    int nextExp = 0;
    bool interferingAds = true;
    std::string imagePath;                      // "img_path"
    std::vector<CityEntry> cities;              // "list_cities"
    std::vector<TableEntry> tables;             // "list_tables"
    std::optional<std::vector<MailKey>> mails;  // "mailbox_list"
    // Read only: "mailbox_list" as it came, for the screens that keep the list as text.
    std::optional<std::string> mailsText;
    friend bool operator==(const UserProfileReply&, const UserProfileReply&) = default;
};

// 6: the ticket of a place and table.
struct OpenTicketReply {
    static constexpr MessageID kId = RESPONSE_OPEN_TICKET;
    std::optional<double> require;  // the jackpot table's money requirement, with result -1
    // "result": 1 the ticket opens, -1 the jackpot requirement is not met, 0 not owned; the
    // gameplay screen leaves the table when it is missing.
    std::optional<int> result;
    int cityId = 0;
    double minBet = 0.0;
    double maxBet = 0.0;
    double luckyBonus = 0.0;
    friend bool operator==(const OpenTicketReply&, const OpenTicketReply&) = default;
};

// 8: the join. A refusal (0) carries the result only; the readers say their defaults for the
// table's members.
struct JoinGameReply {
    static constexpr MessageID kId = RESPONSE_JOIN_GAME;
    std::optional<int> cityId;
    std::optional<int> tableId;
    std::optional<double> bet;
    std::optional<int> rule;
    std::optional<double> bonus;
    std::optional<double> require;  // with result -1
    std::optional<bool> jackpot;    // with result 1
    int result = 0;                 // 1 joined, -1 the jackpot requirement, 0 refused
    bool hasResult = false;         // read only: "result" is there, of any kind
    friend bool operator==(const JoinGameReply&, const JoinGameReply&) = default;
};

// 10: a city bought (1), or refused (-1 money, -2 condition, -3 not on sale).
struct UnlockCityReply {
    static constexpr MessageID kId = RESPONSE_UNLOCK_CITY;
    int result = 0;
    int cityId = 0;
    std::optional<std::vector<TableEntry>> tables;  // "list_tables", when bought
    std::optional<std::vector<int>> cityIds;        // "list_cities", when bought
    double money = 0.0;
    friend bool operator==(const UnlockCityReply&, const UnlockCityReply&) = default;
};

// 12: a table bought (1), or refused (-1 money, -3 not on sale).
struct UnlockTableReply {
    static constexpr MessageID kId = RESPONSE_UNLOCK_TABLE;
    int result = 0;
    int tableId = 0;
    double money = 0.0;
    std::optional<std::vector<TableEntry>> tables;  // "list_tables", when bought
    friend bool operator==(const UnlockTableReply&, const UnlockTableReply&) = default;
};

// 14: the short user data.
struct UserDataReply {
    static constexpr MessageID kId = RESPONSE_USER_DATA;
    double money = 0.0;
    std::string name;
    std::string imagePath;  // "img_path"
    int level = 0;
    int levelExp = 0;
    int nextExp = 0;
    bool interferingAds = true;
    friend bool operator==(const UserDataReply&, const UserDataReply&) = default;
};

// 16, 18: the new name, the new avatar.
struct ChangeNameReply {
    static constexpr MessageID kId = RESPONSE_CHANGE_NAME;
    int result = 0;
    std::string name;
    friend bool operator==(const ChangeNameReply&, const ChangeNameReply&) = default;
};
struct ChangeAvatarReply {
    static constexpr MessageID kId = RESPONSE_CHANGE_AVATAR;
    int result = 0;
    std::string imagePath;  // "img_path"
    friend bool operator==(const ChangeAvatarReply&, const ChangeAvatarReply&) = default;
};

// 20: the reward of a watched video.
struct BonusMoneyWatchVideoReply {
    static constexpr MessageID kId = RESPONSE_BONUS_MONEY_WATCH_VIDEO;
    int result = 0;
    double money = 0.0;
    double adsMoney = 0.0;  // what the next video gives
    friend bool operator==(const BonusMoneyWatchVideoReply&,
                           const BonusMoneyWatchVideoReply&) = default;
};

// 22: the savior gold.
struct GoldBonusReply {
    static constexpr MessageID kId = RESPONSE_GOLD_BONUS;
    int result = 0;
    double money = 0.0;
    friend bool operator==(const GoldBonusReply&, const GoldBonusReply&) = default;
};

// 24: the out-of-money offers.
struct GoldBonusPopupReply {
    static constexpr MessageID kId = RESPONSE_GOLD_BONUS_POPUP;
    int result = 0;
    std::optional<std::vector<SaviorEntry>> saviors;  // "savior_list"
    friend bool operator==(const GoldBonusPopupReply&, const GoldBonusPopupReply&) = default;
};

// 27: what the next rewarded video gives.
struct VideoAdsMoneyReply {
    static constexpr MessageID kId = RESPONSE_VIDEO_ADS_MONEY;
    double adsMoney = 0.0;
    friend bool operator==(const VideoAdsMoneyReply&, const VideoAdsMoneyReply&) = default;
};

// 29: the log-in bonus. Without a bonus (kind 0) the three amounts are written as the integer 0.
struct LogInBonusReply {
    static constexpr MessageID kId = RESPONSE_LOGIN_BONUS;
    int result = 0;  // LogInBonusType: 0 none, 1 daily, 2 welcome back, 3 first start
    double money = 0.0;
    JsonNumber bonusMoney;
    JsonNumber nextBonusMoney;
    JsonNumber welcomeBackDay;
    friend bool operator==(const LogInBonusReply&, const LogInBonusReply&) = default;
};

// 31: an abandoned match was charged.
struct LoadSavedMatchReply {
    static constexpr MessageID kId = RESPONSE_LOAD_SAVED_MATCH;
    int result = 0;
    friend bool operator==(const LoadSavedMatchReply&, const LoadSavedMatchReply&) = default;
};

// 33: the hourly bonus.
struct HourlyBonusReply {
    static constexpr MessageID kId = RESPONSE_HOURLY_BONUS;
    double money = 0.0;
    double countDownTime = 0.0;  // when the next claim is possible
    double freeMoney = 0.0;      // the current amount
    int result = 0;              // 1 when this request claimed it
    friend bool operator==(const HourlyBonusReply&, const HourlyBonusReply&) = default;
};

// 37: whether to show the rating prompt.
struct CheckRatingPopupReply {
    static constexpr MessageID kId = RESPONSE_CHECK_RATING_POPUP;
    int result = 0;
    int ratingState = 0;
    std::string ratingCondition;
    friend bool operator==(const CheckRatingPopupReply&, const CheckRatingPopupReply&) = default;
};

// 39: the rating taken.
struct RatingSubmitReply {
    static constexpr MessageID kId = RESPONSE_RATING_SUBMIT;
    int result = 0;
    int ratingStar = 0;
    int ratingState = 0;
    friend bool operator==(const RatingSubmitReply&, const RatingSubmitReply&) = default;
};

// 41: an update suggestion.
struct SuggestUpdateReply {
    static constexpr MessageID kId = RESPONSE_CHECK_SUGGEST_UPDATE;
    int suggestVersion = 0;
    std::optional<std::string> suggestContent;  // a localised-text JSON text
    friend bool operator==(const SuggestUpdateReply&, const SuggestUpdateReply&) = default;
};

// 43: the mailbox; "message_id" is written last.
struct MailboxReply {
    static constexpr MessageID kId = RESPONSE_MAILBOX;
    static constexpr bool kIdWrittenLast = true;
    std::optional<std::vector<MailEntry>> mails;  // "mailbox_list"
    // Read only: "mailbox_list" as it came, for the screens that keep the list as text.
    std::optional<std::string> mailsText;
    friend bool operator==(const MailboxReply&, const MailboxReply&) = default;
};

// 45: a mail's reward paid.
struct ClaimMailboxRewardReply {
    static constexpr MessageID kId = RESPONSE_CLAIM_MAILBOX_REWARD;
    std::string mailboxId;
    std::string mailboxType;
    double bonusMoney = 0.0;
    std::optional<std::vector<MailKey>> mails;  // "mailbox_list"
    // Read only: "mailbox_list" as it came, for the screens that keep the list as text.
    std::optional<std::string> mailsText;
    friend bool operator==(const ClaimMailboxRewardReply&,
                           const ClaimMailboxRewardReply&) = default;
};

// 47: whether the time-bonus ladder is on.
struct VideoRewardEnableReply {
    static constexpr MessageID kId = RESPONSE_VIDEO_REWARD_ENABLE;
    bool result = false;
    double videoRewardAvailableAt = 0.0;
    friend bool operator==(const VideoRewardEnableReply&, const VideoRewardEnableReply&) = default;
};

// 49: the ladder's state; without one the reply says only "enable": false.
struct VideoRewardInfoReply {
    static constexpr MessageID kId = RESPONSE_VIDEO_REWARD_INFO;
    std::optional<VideoRewardInfo> info;  // inline; there when "reward_level" is
    friend bool operator==(const VideoRewardInfoReply&, const VideoRewardInfoReply&) = default;
};

// 51: a claim of the ladder; a refused claim says only "result": false.
struct VideoRewardClaimReply {
    static constexpr MessageID kId = RESPONSE_VIDEO_REWARD_CLAIM;
    std::optional<bool> isSkipWaitingPhase;  // the request's flag, echoed on success
    bool result = false;
    std::optional<double> bonusMoney;
    std::optional<bool> isLottery;
    std::optional<double> money;
    std::optional<VideoRewardInfo> info;  // inline; there when "reward_level" is
    friend bool operator==(const VideoRewardClaimReply&, const VideoRewardClaimReply&) = default;
};

// 53: the waiting time of the ladder's step skipped.
struct VideoRewardSkipReply {
    static constexpr MessageID kId = RESPONSE_VIDEO_REWARD_SKIP;
    int currentStep = 0;
    double countDown = 0.0;
    friend bool operator==(const VideoRewardSkipReply&, const VideoRewardSkipReply&) = default;
};

// 55: the planned local notifications.
struct LocalNotificationDataReply {
    static constexpr MessageID kId = RESPONSE_LOCAL_NOTIFICATION_DATA;
    int result = 0;
    std::vector<NotificationEntry> notifications;
    friend bool operator==(const LocalNotificationDataReply&,
                           const LocalNotificationDataReply&) = default;
};
