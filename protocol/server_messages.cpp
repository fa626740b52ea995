// The member lists of the requests to the offline server and of its replies, in written order.

#include "protocol/server_messages.h"

#include "protocol/codec_members.h"

// ---- Requests -------------------------------------------------------------------------------

template <class Io>
void members(Io& io, UserProfileRequest& m) {
    // The keys are written in the order of these calls, so moving a line changes the text of the
    // request. Fields and keys are paired here only, and renaming a field leaves the message as it
    // was.
    io("version_code", m.versionCode);
    io("where", m.where);
}

template <class Io>
void members(Io& io, OpenTicketRequest& m) {
    io("city_id", m.cityId);
    io("table_id", m.tableId);
}

template <class Io>
void members(Io& io, FlightNowRequest& m) {
    io("city_id", m.cityId);
    io("table_id", m.tableId);
    // The four members are the same, in the same order, as the first four of JoinGameReply.
    io("bet", m.bet);
    io("rule", m.rule);
}

template <class Io>
void members(Io& io, UnlockCityRequest& m) {
    io("city_id", m.cityId);
}

template <class Io>
void members(Io& io, UnlockTableRequest& m) {
    io("table_id", m.tableId);
}

template <class Io>
void members(Io& io, ChangeNameRequest& m) {
    io("name", m.name);
}

template <class Io>
void members(Io& io, ChangeAvatarRequest& m) {
    io("img_path", m.imagePath);
}

template <class Io>
void members(Io& io, CheckRatingPopupRequest& m) {
    io("rating_open_at", m.ratingOpenAt);
}

template <class Io>
void members(Io& io, RatingSubmitRequest& m) {
    io("rating_star", m.ratingStar);
}

template <class Io>
void members(Io& io, ClaimMailboxRewardRequest& m) {
    // The type goes before the id here, while MailKey, MailEntry and the reply to this claim put
    // the id first. The order of one cannot be copied to the others.
    io("mailbox_type", m.mailboxType);
    io("mailbox_id", m.mailboxId);
}

template <class Io>
void members(Io& io, VideoRewardClaimRequest& m) {
    io("is_skip_waiting_phase", m.isSkipWaitingPhase);
}

// One empty list for every BareRequest, whatever its message id. Requests with a codec line below
// but no list of their own, such as UserDataRequest and MailboxRequest, are served by it. The id
// is a template parameter, so two such requests are different types even though neither carries a
// member.
template <class Io, MessageID Id>
void members(Io&, BareRequest<Id>&) {}

// ---- Entries --------------------------------------------------------------------------------

template <class Io>
void members(Io& io, CityEntry& m) {
    io("city_id", m.cityId);
    io("city_status", m.cityStatus);
    io("city_name", m.cityName);
    io("city_price", m.cityPrice);
    io("bonus", m.bonus);
    io("condition_city", m.conditionCity);
}

template <class Io>
void members(Io& io, TableEntry& m) {
    io("table_id", m.tableId);
    io("table_name", m.tableName);
    io("table_price", m.tablePrice);
    io("bonus", m.bonus);
    // A writer leaves out a status of 0, while a reader always asks for the member, since it
    // cannot know beforehand whether it was written. A table with status 0 therefore goes out with
    // condition_city right after bonus, and one with status 2 has table_status between them.
    // Dropping the kWrites part would make the reader test the value it has not read yet, and a
    // status in the message could be skipped.
    if (!Io::kWrites || m.tableStatus != 0) {
        io("table_status", m.tableStatus);
    }
    io("condition_city", m.conditionCity);
}

template <class Io>
void members(Io& io, MailKey& m) {
    // The two members that name a mail, with the same keys and order as the start of MailEntry, so
    // a change to either key has to be made in both lists.
    io("mailbox_id", m.mailboxId);
    io("mailbox_type", m.mailboxType);
}

template <class Io>
void members(Io& io, MailEntry& m) {
    io("mailbox_id", m.mailboxId);
    io("mailbox_type", m.mailboxType);
    io("mailbox_title", m.mailboxTitle);
    io("mailbox_content", m.mailboxContent);
    io("mailbox_full_content", m.mailboxFullContent);
    io("mailbox_data", m.mailboxData);
    io("mailbox_start_at", m.mailboxStartAt);
    io("mailbox_end_at", m.mailboxEndAt);
    io("mailbox_rewards", m.mailboxRewards);
}

template <class Io>
void members(Io& io, SaviorEntry& m) {
    io("savior_status", m.saviorStatus);
    io("free_money", m.freeMoney);
    io("savior_type", m.saviorType);
    io("video_reward_enable", m.videoRewardEnable);
    io("video_reward_available_at", m.videoRewardAvailableAt);
}

// This list is used inline by VideoRewardInfoReply and VideoRewardClaimReply. Its keys then stand
// beside the reply's own, so a key added here must not clash with one of theirs, such as result or
// money.
template <class Io>
void members(Io& io, VideoRewardInfo& m) {
    io("reward_level", m.rewardLevel);
    io("max_round", m.maxRound);
    io("current_round", m.currentRound);
    // When a reply carries the info, this is the only place where its "enable" comes from;
    // VideoRewardInfoReply writes the key itself only when there is no info.
    io("enable", m.enable);
    io("current_step", m.currentStep);
    io("count_down", m.countDown);
    io("video_reward_reset_at", m.videoRewardResetAt);
    io("skippable", m.skippable);
    io("data", m.data);
}

template <class Io>
void members(Io& io, NotificationEntry& m) {
    io("id", m.id);
    io("name", m.name);
    io("type", m.type);
    io("title", m.title);
    io("message", m.message);
    io("image", m.image);
    io("delay_time", m.delayTime);
    io("period_time", m.periodTime);
}

// ---- Replies --------------------------------------------------------------------------------

template <class Io>
void members(Io& io, UserProfileReply& m) {
    io("money", m.money);
    io("name", m.name);
    io("level", m.level);
    io("level_exp", m.levelExp);
    io("next_exp", m.nextExp);
    io("interfering_ads", m.interferingAds);
    // The picture path follows the level members here but comes right after the name in
    // UserDataReply, which otherwise shares these seven members. The two lists keep separate
    // written orders.
    io("img_path", m.imagePath);
    io("list_cities", m.cities);
    io("list_tables", m.tables);
    io("mailbox_list", m.mails);
    // The same member is handed over a second time, now through raw into mailsText, beside the
    // entries in mails. Both calls have to keep the same key, or the text and the entries would
    // belong to different members.
    io.raw("mailbox_list", m.mailsText);
}

template <class Io>
void members(Io& io, OpenTicketReply& m) {
    io("require", m.require);
    io("result", m.result);
    io("city_id", m.cityId);
    io("min_bet", m.minBet);
    io("max_bet", m.maxBet);
    io("lucky_bonus", m.luckyBonus);
}

template <class Io>
void members(Io& io, JoinGameReply& m) {
    io("city_id", m.cityId);
    io("table_id", m.tableId);
    io("bet", m.bet);
    io("rule", m.rule);
    io("bonus", m.bonus);
    io("require", m.require);
    io("jackpot", m.jackpot);
    io("result", m.result);
    // hasResult is tied to the presence of "result" and not to its value. The value alone could
    // not tell a missing member from one that was written with the default.
    io.present("result", m.hasResult);
}

template <class Io>
void members(Io& io, UnlockCityReply& m) {
    io("result", m.result);
    io("city_id", m.cityId);
    io("list_tables", m.tables);
    // UserProfileReply uses this same key for its city entries, but here it is bound to cityIds.
    // Code that handles "list_cities" has to know which reply it came from.
    io("list_cities", m.cityIds);
    io("money", m.money);
}

template <class Io>
void members(Io& io, UnlockTableReply& m) {
    io("result", m.result);
    io("table_id", m.tableId);
    // The money stands before the table list here and after both lists in UnlockCityReply, so the
    // two unlock replies do not share a written order.
    io("money", m.money);
    io("list_tables", m.tables);
}

template <class Io>
void members(Io& io, UserDataReply& m) {
    io("money", m.money);
    io("name", m.name);
    io("img_path", m.imagePath);
    io("level", m.level);
    io("level_exp", m.levelExp);
    io("next_exp", m.nextExp);
    io("interfering_ads", m.interferingAds);
}

template <class Io>
void members(Io& io, ChangeNameReply& m) {
    io("result", m.result);
    io("name", m.name);
}

template <class Io>
void members(Io& io, ChangeAvatarReply& m) {
    io("result", m.result);
    io("img_path", m.imagePath);
}

template <class Io>
void members(Io& io, BonusMoneyWatchVideoReply& m) {
    io("result", m.result);
    io("money", m.money);
    io("ads_money", m.adsMoney);
}

template <class Io>
void members(Io& io, GoldBonusReply& m) {
    io("result", m.result);
    io("money", m.money);
}

template <class Io>
void members(Io& io, GoldBonusPopupReply& m) {
    io("result", m.result);
    // The entries go through the SaviorEntry list, which has no codec line of its own below
    // because it is reached from here.
    io("savior_list", m.saviors);
}

template <class Io>
void members(Io& io, VideoAdsMoneyReply& m) {
    io("ads_money", m.adsMoney);
}

template <class Io>
void members(Io& io, LogInBonusReply& m) {
    io("result", m.result);
    io("money", m.money);
    io("bonus_money", m.bonusMoney);
    io("next_bonus_money", m.nextBonusMoney);
    io("welcome_back_day", m.welcomeBackDay);
}

template <class Io>
void members(Io& io, LoadSavedMatchReply& m) {
    io("result", m.result);
}

template <class Io>
void members(Io& io, HourlyBonusReply& m) {
    io("money", m.money);
    io("count_down_time", m.countDownTime);
    io("free_money", m.freeMoney);
    // The result is written last here, while most replies that have one start with it. A reader
    // that goes by name is not affected, but the text is.
    io("result", m.result);
}

template <class Io>
void members(Io& io, CheckRatingPopupReply& m) {
    io("result", m.result);
    io("rating_state", m.ratingState);
    io("rating_condition", m.ratingCondition);
}

template <class Io>
void members(Io& io, RatingSubmitReply& m) {
    io("result", m.result);
    io("rating_star", m.ratingStar);
    io("rating_state", m.ratingState);
}

template <class Io>
void members(Io& io, SuggestUpdateReply& m) {
    io("suggest_version", m.suggestVersion);
    io("suggest_content", m.suggestContent);
}

template <class Io>
void members(Io& io, MailboxReply& m) {
    io("mailbox_list", m.mails);
    // Entries and text are kept side by side as in UserProfileReply, under one key.
    io.raw("mailbox_list", m.mailsText);
}

template <class Io>
void members(Io& io, ClaimMailboxRewardReply& m) {
    // Id and type name the mail that was claimed, in the reverse order of the request. The list
    // that follows has the same double form, entries and text, as in MailboxReply.
    io("mailbox_id", m.mailboxId);
    io("mailbox_type", m.mailboxType);
    io("bonus_money", m.bonusMoney);
    io("mailbox_list", m.mails);
    io.raw("mailbox_list", m.mailsText);
}

template <class Io>
void members(Io& io, VideoRewardEnableReply& m) {
    io("result", m.result);
    io("video_reward_available_at", m.videoRewardAvailableAt);
}

template <class Io>
void members(Io& io, VideoRewardInfoReply& m) {
    // The info's members go straight into the reply, with no object around them; an empty info
    // adds nothing at this step.
    io.inlined(m.info);
    // if constexpr removes the block from the reading version at compile time. A plain if would
    // still have to compile there, where the literal false is nothing a value could be stored
    // into.
    if constexpr (Io::kWrites) {
        // Without the ladder's state the reply says the ladder is off.
        if (!m.info) {
            // "enable" is written once in either case: by the info's own list when there is one,
            // or here when there is none. A reply without info thus carries "enable" false and no
            // other member of the ladder.
            io("enable", false);
        }
    }
}

template <class Io>
void members(Io& io, VideoRewardClaimReply& m) {
    io("is_skip_waiting_phase", m.isSkipWaitingPhase);
    io("result", m.result);
    io("bonus_money", m.bonusMoney);
    io("is_lottery", m.isLottery);
    io("money", m.money);
    // Here an empty info leaves its members out altogether, with no "enable" written in their
    // place as VideoRewardInfoReply does. None of the info's keys is among the five above, so they
    // can share one level.
    io.inlined(m.info);
}

template <class Io>
void members(Io& io, VideoRewardSkipReply& m) {
    // These two keys also occur in VideoRewardInfo, but the reply carries only them and not the
    // rest of the info, so a reader cannot rebuild the whole state from it.
    io("current_step", m.currentStep);
    io("count_down", m.countDown);
}

template <class Io>
void members(Io& io, LocalNotificationDataReply& m) {
    io("result", m.result);
    io("notifications", m.notifications);
}

// These entry types get a list codec of their own, beside being used inside the replies above.
// CityEntry and SaviorEntry are not among them and are handled only as parts of a reply.
TL_ENTRY_LIST_CODEC(TableEntry);
TL_ENTRY_LIST_CODEC(MailKey);
TL_ENTRY_LIST_CODEC(MailEntry);
TL_ENTRY_LIST_CODEC(NotificationEntry);
TL_ENTRY_LIST_CODEC(VideoRewardInfo);
// From here on come the whole messages. The templates are defined in this source file, so a
// message added to the lists above also needs its line here.
TL_MESSAGE_CODEC(UserProfileRequest);
TL_MESSAGE_CODEC(OpenTicketRequest);
TL_MESSAGE_CODEC(FlightNowRequest);
TL_MESSAGE_CODEC(UnlockCityRequest);
TL_MESSAGE_CODEC(UnlockTableRequest);
TL_MESSAGE_CODEC(ChangeNameRequest);
TL_MESSAGE_CODEC(ChangeAvatarRequest);
TL_MESSAGE_CODEC(CheckRatingPopupRequest);
TL_MESSAGE_CODEC(RatingSubmitRequest);
TL_MESSAGE_CODEC(ClaimMailboxRewardRequest);
TL_MESSAGE_CODEC(VideoRewardClaimRequest);
// From here to LocalNotificationDataRequest the requests have no member list of their own and rely
// on the empty BareRequest one. If one of them gains a member, it needs a struct and a list first;
// this line can stay.
TL_MESSAGE_CODEC(UserDataRequest);
TL_MESSAGE_CODEC(BonusMoneyWatchVideoRequest);
TL_MESSAGE_CODEC(GoldBonusRequest);
TL_MESSAGE_CODEC(GoldBonusPopupRequest);
TL_MESSAGE_CODEC(VideoAdsMoneyRequest);
TL_MESSAGE_CODEC(LogInBonusRequest);
TL_MESSAGE_CODEC(LoadSavedMatchRequest);
TL_MESSAGE_CODEC(HourlyBonusRequest);
TL_MESSAGE_CODEC(CheckSuggestUpdateRequest);
TL_MESSAGE_CODEC(MailboxRequest);
TL_MESSAGE_CODEC(VideoRewardEnableRequest);
TL_MESSAGE_CODEC(VideoRewardInfoRequest);
TL_MESSAGE_CODEC(VideoRewardSkipRequest);
TL_MESSAGE_CODEC(LocalNotificationDataRequest);
TL_MESSAGE_CODEC(UserProfileReply);
TL_MESSAGE_CODEC(OpenTicketReply);
TL_MESSAGE_CODEC(JoinGameReply);
TL_MESSAGE_CODEC(UnlockCityReply);
TL_MESSAGE_CODEC(UnlockTableReply);
TL_MESSAGE_CODEC(UserDataReply);
TL_MESSAGE_CODEC(ChangeNameReply);
TL_MESSAGE_CODEC(ChangeAvatarReply);
TL_MESSAGE_CODEC(BonusMoneyWatchVideoReply);
TL_MESSAGE_CODEC(GoldBonusReply);
TL_MESSAGE_CODEC(GoldBonusPopupReply);
TL_MESSAGE_CODEC(VideoAdsMoneyReply);
TL_MESSAGE_CODEC(LogInBonusReply);
TL_MESSAGE_CODEC(LoadSavedMatchReply);
TL_MESSAGE_CODEC(HourlyBonusReply);
TL_MESSAGE_CODEC(CheckRatingPopupReply);
TL_MESSAGE_CODEC(RatingSubmitReply);
TL_MESSAGE_CODEC(SuggestUpdateReply);
TL_MESSAGE_CODEC(MailboxReply);
TL_MESSAGE_CODEC(ClaimMailboxRewardReply);
TL_MESSAGE_CODEC(VideoRewardEnableReply);
TL_MESSAGE_CODEC(VideoRewardInfoReply);
TL_MESSAGE_CODEC(VideoRewardClaimReply);
TL_MESSAGE_CODEC(VideoRewardSkipReply);
TL_MESSAGE_CODEC(LocalNotificationDataReply);
