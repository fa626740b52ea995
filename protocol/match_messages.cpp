// The member lists of the match's messages, in written order.

#include "protocol/match_messages.h"

#include "protocol/codec_members.h"

// ---- Requests -------------------------------------------------------------------------------

template <class Io>
void members(Io& io, CheatCardsRequest& m) {
    // One list serves both directions, which is why m is not const: a writer takes the values from
    // the members and a reader stores into them. An empty userId stands for a missing "user_id",
    // while card_id and type are plain members and have no such state.
    io("user_id", m.userId);
    io("card_id", m.cardId);
    io("type", m.type);
}

// The list is empty but has to exist, since the codec line for this type at the end of the file
// needs a members overload to work with. Only kId tells this request from the two below.
template <class Io>
void members(Io&, StartGameRequest&) {}
template <class Io>
void members(Io&, ReadyGameRequest&) {}
template <class Io>
void members(Io&, QuitGameRequest&) {}

template <class Io>
void members(Io& io, PlayCardRequest& m) {
    io("result", m.result);
    // kKeepNoCard keeps the positions: a list holding 5, a text and 7 is read as 5, -1, 7 and not
    // as 5, 7. Dropping the bad element would turn a wrong three-card play into a different
    // two-card one that the rules might accept.
    io("played_card", m.playedCards, MemberReading::kKeepNoCard);
}

// ---- Replies --------------------------------------------------------------------------------

template <class Io>
void members(Io& io, CheatCardsReply& m) {
    io("user_id", m.userId);
    // Both lists here are TienLenCards, while the other card lists in these messages are
    // GlobalCards, so their numbers cannot be compared with those of a hand_cards member without a
    // conversion.
    io("cheat_cards", m.cheatCards);
    io("remain_cards", m.remainCards);
    io("first_move", m.firstMove);
}

template <class Io>
void members(Io& io, QuitGameReply& m) {
    io("result", m.result);
}

template <class Io>
void members(Io& io, PlayCardReply& m) {
    io("hand_cards", m.handCards);
    io("played_card", m.playedCards);
    io("result", m.result);
    io("special_combine", m.specialCombine);
    io("special_combine_counter", m.specialCombineCounter);
    io("bomb_flag", m.bombFlag);
}

// ---- Pushes ---------------------------------------------------------------------------------

template <class Io>
void members(Io& io, BotEntry& m) {
    io("index", m.index);
    io("name", m.name);
    // The key is shorter than the field's name. The string is what stands in the message, so it
    // has to stay equal on both sides whatever the field is called.
    io("avata", m.avatar);
    io("money", m.money);
}

template <class Io>
void members(Io& io, BotDataPush& m) {
    // The elements go through the BotEntry list above, so a member added there appears in every
    // entry of this array.
    io("list_bot", m.bots);
}

template <class Io>
void members(Io& io, MatchInfoPush& m) {
    io("bonus_multi", m.bonusMulti);
}

template <class Io>
void members(Io& io, DealCardsPush& m) {
    io("hand_cards", m.handCards);
    io("special_combine", m.specialCombine);
    io("last_win_index", m.lastWinIndex);
    // An empty optional leaves the seat out altogether, which is not the same as the seat -2 that
    // last_win_index carries when there is no winner.
    io("play_first_index", m.playFirstIndex);
}

template <class Io>
void members(Io& io, StartTurnPush& m) {
    io("can_pass", m.canPass);
    io("has_card_to_play", m.hasCardToPlay);
}

template <class Io>
void members(Io& io, EndTurnPush& m) {
    io("result", m.result);
}

template <class Io>
void members(Io& io, BotBeginTurnPush& m) {
    io("bot_id", m.botId);
}

template <class Io>
void members(Io& io, BotDonePush& m) {
    io("bot_id", m.botId);
    io("win_order", m.winOrder);
}

template <class Io>
void members(Io& io, UserRewardEntry& m) {
    io("reward_type", m.rewardType);
    io("reward_money", m.rewardMoney);
    io("penalty_card", m.penaltyCards);
    io("bonus_multi", m.bonusMulti);
    io("instance_win_type", m.instanceWinType);
}

template <class Io>
void members(Io& io, BotRewardEntry& m) {
    io("reward_type", m.rewardType);
    io("reward_money", m.rewardMoney);
    io("instance_win_type", m.instanceWinType);
    // The cards come last here but third in the user's entry. Sharing one list between the two
    // types would change the written text of one of them.
    io("penalty_card", m.penaltyCards);
}

template <class Io>
void members(Io& io, UserResult& m) {
    io("money", m.money);
    io("win_order", m.winOrder);
    io("user_reward", m.rewards);
    io("hand_cards", m.handCards);
    io("level", m.level);
    io("level_exp", m.levelExp);
    io("next_exp", m.nextExp);
}

template <class Io>
void members(Io& io, BotResult& m) {
    io("bot_id", m.botId);
    io("money", m.money);
    io("win_order", m.winOrder);
    io("bot_reward", m.rewards);
    io("hand_cards", m.handCards);
}

template <class Io>
void members(Io& io, ResultPush& m) {
    // Despite its key this is a single object, since m.user is one UserResult; only list_bot_data
    // is an array.
    io("list_user_data", m.user);
    io("list_bot_data", m.bots);
}

template <class Io>
void members(Io& io, BotPlayCardPush& m) {
    io("bot_id", m.botId);
    // No kKeepNoCard here, so this list is not read by the same rule as the one in
    // PlayCardRequest.
    io("played_card", m.playedCards);
    io("result", m.result);
    io("special_combine", m.specialCombine);
    io("special_combine_counter", m.specialCombineCounter);
    io("bomb_flag", m.bombFlag);
    io("remain_card", m.remainCard);
}

template <class Io>
void members(Io& io, UserWinResultPush& m) {
    io("win_order", m.winOrder);
}

template <class Io>
void members(Io&, ClearTablePush&) {}

template <class Io>
void members(Io& io, BombWinSide& m) {
    io("win_index", m.winIndex);
    io("reward_money", m.rewardMoney);
    io("money", m.money);
}

template <class Io>
void members(Io& io, BombLoseSide& m) {
    io("lose_index", m.loseIndex);
    io("reward_money", m.rewardMoney);
    io("money", m.money);
}

template <class Io>
void members(Io& io, BombResultPush& m) {
    // Each side is an object of its own. Both have reward_money and money, and the nesting is what
    // keeps the equal names apart.
    io("win_data", m.win);
    io("lose_data", m.lose);
}

template <class Io>
void members(Io& io, InBombModePush& m) {
    io("win_index", m.winIndex);
    io("lose_index", m.loseIndex);
}

template <class Io>
void members(Io& io, BotHandCardPush& m) {
    io("bot_id", m.botId);
    io("hand_cards", m.handCards);
}

template <class Io>
void members(Io& io, HistoryEntry& m) {
    io("table_played_id", m.tablePlayedId);
    io("table_played_combine", m.tablePlayedCombine);
    io("table_played_combine_counter", m.tablePlayedCombineCounter);
    io("table_played_cards", m.tablePlayedCards);
}

template <class Io>
void members(Io& io, HistoryPush& m) {
    // HistoryPush sets kIdWrittenLast, so this array stands before "message_id" in the text, an
    // order that cannot be seen from this list.
    io("list_history_data", m.history);
}

template <class Io>
void members(Io& io, BotBannedPush& m) {
    io("bot_id", m.botId);
}

template <class Io>
void members(Io&, MainUserBannedPush&) {}

template <class Io>
void members(Io& io, JackpotPush& m) {
    io("round_jackpot", m.roundJackpot);
    io("round_index", m.roundIndex);
    io("win_slot_index", m.winSlotIndex);
    io("consecutive", m.consecutive);
}

template <class Io>
void members(Io& io, JackpotSeat& m) {
    io("slot_index", m.slotIndex);
    io("money", m.money);
}

template <class Io>
void members(Io& io, GiveJackpotPush& m) {
    // An optional around the vector separates two cases: an empty vector is a member with no seats
    // in it, an empty optional is no member at all.
    io("players", m.players);
}

template <class Io>
void members(Io&, RoundJackpotPush&) {}

template <class Io>
void members(Io& io, ClaimSeat& m) {
    io("slot_index", m.slotIndex);
    io("money", m.money);
    // The three level members are separate optionals, so a bot's seat is written with slot_index
    // and money alone.
    io("level", m.level);
    io("level_exp", m.levelExp);
    io("next_exp", m.nextExp);
}

template <class Io>
void members(Io& io, JackpotClaim& m) {
    io("players", m.players);
    io("round_jackpot", m.roundJackpot);
    io("round_index", m.roundIndex);
}

template <class Io>
void members(Io& io, ClaimJackpotPush& m) {
    // inlined puts the claim's players, round_jackpot and round_index straight into the push, with
    // no object around them. An empty claim adds none of the three. As they share one level with
    // the push's own members, a member added to the push must not reuse their names.
    io.inlined(m.claim);
}

template <class Io>
void members(Io& io, CheckMoneyJackpotPush& m) {
    io("result", m.result);
    io("require", m.require);
}

template <class Io>
void members(Io& io, SavedMatch& m) {
    io("city_id", m.cityId);
    io("bet", m.bet);
    io("rule", m.rule);
}

template <class Io>
void members(Io& io, SavedMatchRecord& m) {
    // The match is nested under its key here, unlike the inlined claim above, so city_id, bet and
    // rule sit one level down in the stored text.
    io("match_data", m.match);
}

// The templates above are defined in this source file only, so each type that is encoded or
// decoded by itself gets its line here. Parts such as BotEntry or JackpotClaim have none, because
// they are reached through the list of the message that holds them. A new message needs both a
// list and a line.
TL_MESSAGE_CODEC(CheatCardsRequest);
TL_MESSAGE_CODEC(StartGameRequest);
TL_MESSAGE_CODEC(ReadyGameRequest);
TL_MESSAGE_CODEC(QuitGameRequest);
TL_MESSAGE_CODEC(PlayCardRequest);
TL_MESSAGE_CODEC(CheatCardsReply);
TL_MESSAGE_CODEC(QuitGameReply);
TL_MESSAGE_CODEC(PlayCardReply);
TL_MESSAGE_CODEC(BotDataPush);
TL_MESSAGE_CODEC(MatchInfoPush);
TL_MESSAGE_CODEC(DealCardsPush);
TL_MESSAGE_CODEC(StartTurnPush);
TL_MESSAGE_CODEC(EndTurnPush);
TL_MESSAGE_CODEC(BotBeginTurnPush);
TL_MESSAGE_CODEC(BotDonePush);
TL_MESSAGE_CODEC(ResultPush);
TL_MESSAGE_CODEC(BotPlayCardPush);
TL_MESSAGE_CODEC(UserWinResultPush);
TL_MESSAGE_CODEC(ClearTablePush);
TL_MESSAGE_CODEC(BombResultPush);
TL_MESSAGE_CODEC(InBombModePush);
TL_MESSAGE_CODEC(BotHandCardPush);
TL_MESSAGE_CODEC(HistoryPush);
TL_MESSAGE_CODEC(BotBannedPush);
TL_MESSAGE_CODEC(MainUserBannedPush);
TL_MESSAGE_CODEC(JackpotPush);
TL_MESSAGE_CODEC(GiveJackpotPush);
TL_MESSAGE_CODEC(RoundJackpotPush);
TL_MESSAGE_CODEC(ClaimJackpotPush);
TL_MESSAGE_CODEC(CheckMoneyJackpotPush);
// The one type in this block without a kId: it is a stored record and not a message that is told
// apart by its number.
TL_MESSAGE_CODEC(SavedMatchRecord);
