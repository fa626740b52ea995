#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/message_handler.h"
#include "protocol/card_lists.h"
#include "protocol/codec.h"
#include "protocol/seat_id.h"

// The messages of a match: the screens' requests to the match engine (100 to 102, 104, and the
// developer's 34), its two replies (103, 105) and its pushes (2, 25, 106 to 125), and the
// force-quit record it stores for the offline server. Members are listed in written order; each
// member's default is what its reader takes when the member is missing or of another kind.
// Card lists carry the screens' numbering (GlobalCards); the match engine turns its own lists
// into them with toGlobal and back with toTienLen (card_lists.h).

// Kinds of the developer card tool's request (34).
enum CheatCardType : int {
    ADD_CARD = 1,     // force the card into the user's hand
    REMOVE_CARD = 2,  // cancel a forced card
    CLEAR_ALL = 3,    // clear every forced card (card id -1)
    FIRST_MOVE = 4,   // card id 1 or 0: the user's forced first move on or off
};

// A play or a pass: "result" of the play request (104), of the end of the user's turn (108) and
// of a bot's move (112).
enum class PlayChoice : int {
    kNone = -1,  // neither: a bot move the screens do not show
    kPass = 0,
    kPlay = 1,
};

// "result" of the play reply (105).
enum class PlayCardResult : int {
    kRefusedWithoutLowestCard = -1,  // refused on a match's first turn: the lowest card is missing
    kRefused = 0,
    kAccepted = 1,
    kPassRefusedWhileLeading = 2,  // the user leads and must play; the turn is offered again
    kPassTaken = 3,
};

// ---- Requests -------------------------------------------------------------------------------

// 34: the developer card tool's forced cards; the match engine subscribes and does nothing.
struct CheatCardsRequest {
    static constexpr MessageID kId = REQUEST_CHEAT_CARDS;
    std::optional<int> userId;  // "user_id": written only for a user other than -1
    int cardId = -1;            // "card_id"
    CheatCardType type = CLEAR_ALL;
    friend bool operator==(const CheatCardsRequest&, const CheatCardsRequest&) = default;
};

// 100, 101, 102: start a match, ready after the deal, leave the table.
struct StartGameRequest {
    static constexpr MessageID kId = REQUEST_TL_START_GAME;
    friend bool operator==(const StartGameRequest&, const StartGameRequest&) = default;
};
struct ReadyGameRequest {
    static constexpr MessageID kId = REQUEST_TL_READY_GAME;
    friend bool operator==(const ReadyGameRequest&, const ReadyGameRequest&) = default;
};
struct QuitGameRequest {
    static constexpr MessageID kId = REQUEST_TL_QUIT_GAME;
    friend bool operator==(const QuitGameRequest&, const QuitGameRequest&) = default;
};

// 104: the user's play or pass.
struct PlayCardRequest {
    static constexpr MessageID kId = REQUEST_TL_PLAY_CARD;
    PlayChoice result = PlayChoice::kPass;  // any value but a play, or none, is a pass
    // "played_card": written with a play only; the engine reads every element in its place, one
    // that is no card as -1, so that a play holding it is refused whole.
    std::optional<GlobalCards> playedCards;
    friend bool operator==(const PlayCardRequest&, const PlayCardRequest&) = default;
};

// ---- Replies --------------------------------------------------------------------------------

// 35: the answer to the card tool; nothing sends it. Cards in the rules' numbering.
struct CheatCardsReply {
    static constexpr MessageID kId = RESPONSE_CHEAT_CARDS;
    int userId = -2;  // "user_id": -2 when the reply names nobody
    TienLenCards cheatCards;
    TienLenCards remainCards;
    int firstMove = -1;
    friend bool operator==(const CheatCardsReply&, const CheatCardsReply&) = default;
};

// 103: the table is left.
struct QuitGameReply {
    static constexpr MessageID kId = RESPONSE_TL_QUIT_GAME;
    int result = 0;  // 1; no reader looks at it
    friend bool operator==(const QuitGameReply&, const QuitGameReply&) = default;
};

// 105: the answer to the user's play request.
struct PlayCardReply {
    static constexpr MessageID kId = RESPONSE_TL_PLAY_CARD;
    GlobalCards handCards;    // the user's cards after the move
    GlobalCards playedCards;  // the accepted play; empty otherwise
    PlayCardResult result = PlayCardResult::kRefused;
    int specialCombine = 0;  // the accepted play's TLHandCard
    int specialCombineCounter = 0;
    int bombFlag = 0;  // 1 when the accepted play chops
    friend bool operator==(const PlayCardReply&, const PlayCardReply&) = default;
};

// ---- Pushes ---------------------------------------------------------------------------------

// 2: the bots that joined or were replaced.
struct BotEntry {
    SeatId index;  // "index"
    std::string name;
    std::string avatar;  // "avata"
    double money = 0.0;
    friend bool operator==(const BotEntry&, const BotEntry&) = default;
};
struct BotDataPush {
    static constexpr MessageID kId = BOT_DATA;
    std::vector<BotEntry> bots;  // "list_bot"
    friend bool operator==(const BotDataPush&, const BotDataPush&) = default;
};

// 25: the money multiplier of the coming match (1, 2 or 3).
struct MatchInfoPush {
    static constexpr MessageID kId = MATCH_INFO;
    double bonusMulti = 0.0;
    friend bool operator==(const MatchInfoPush&, const MatchInfoPush&) = default;
};

// 106: the deal.
struct DealCardsPush {
    static constexpr MessageID kId = TL_DEAL_CARDS;
    GlobalCards handCards;    // the user's 13 cards
    int specialCombine = -1;  // the user's instant-win hand 7..13, or -1
    SeatId lastWinIndex;      // the last match's winner, or none
    // "play_first_index": the seat that plays first; written only on the first match since the
    // table was joined (the scene takes none when it is missing).
    std::optional<SeatId> playFirstIndex;
    friend bool operator==(const DealCardsPush&, const DealCardsPush&) = default;
};

// 107: the user's turn.
struct StartTurnPush {
    static constexpr MessageID kId = TL_START_TURN;
    int canPass = 0;        // 1 when the user may pass
    int hasCardToPlay = 1;  // 1 when the user holds an answer to the table
    friend bool operator==(const StartTurnPush&, const StartTurnPush&) = default;
};

// 108: the end of the user's turn.
struct EndTurnPush {
    static constexpr MessageID kId = TL_END_TURN;
    PlayChoice result = PlayChoice::kPass;
    friend bool operator==(const EndTurnPush&, const EndTurnPush&) = default;
};

// 109: a bot's turn.
struct BotBeginTurnPush {
    static constexpr MessageID kId = TL_BOT_BEGIN_TURN;
    SeatId botId;  // none: the push is ignored
    friend bool operator==(const BotBeginTurnPush&, const BotBeginTurnPush&) = default;
};

// 110: a bot finished.
struct BotDonePush {
    static constexpr MessageID kId = TL_BOT_DONE;
    SeatId botId = SeatId::user();  // the scene's default when "bot_id" is missing
    int winOrder = -1;              // the 0-based place; -1: the push is ignored
    friend bool operator==(const BotDonePush&, const BotDonePush&) = default;
};

// 111: the result. The user's and the bots' reward entries write their members in different
// orders, and only the user's carry the multiplier.
struct UserRewardEntry {
    int rewardType = 0;  // TienLenRewardType
    double rewardMoney = 0.0;
    GlobalCards penaltyCards;  // "penalty_card": the cards the entry is about
    double bonusMulti = 1.0;   // not read by the screens
    int instanceWinType = -1;  // the instant-win hand 7..13 of an instant win, else -1
    friend bool operator==(const UserRewardEntry&, const UserRewardEntry&) = default;
};
struct BotRewardEntry {
    int rewardType = 0;
    double rewardMoney = 0.0;
    int instanceWinType = -1;
    GlobalCards penaltyCards;
    friend bool operator==(const BotRewardEntry&, const BotRewardEntry&) = default;
};
struct UserResult {
    double money = 0.0;  // after the settlement
    int winOrder = -1;
    std::vector<UserRewardEntry> rewards;  // "user_reward"
    GlobalCards handCards;                 // the cards left
    int level = 0;
    int levelExp = 0;
    int nextExp = 0;
    friend bool operator==(const UserResult&, const UserResult&) = default;
};
struct BotResult {
    SeatId botId;
    double money = 0.0;
    int winOrder = -1;
    std::vector<BotRewardEntry> rewards;  // "bot_reward"
    GlobalCards handCards;
    friend bool operator==(const BotResult&, const BotResult&) = default;
};
struct ResultPush {
    static constexpr MessageID kId = TL_RESULT;
    UserResult user;              // "list_user_data"
    std::vector<BotResult> bots;  // "list_bot_data", in bot order
    friend bool operator==(const ResultPush&, const ResultPush&) = default;
};

// 112: a bot played or passed.
struct BotPlayCardPush {
    static constexpr MessageID kId = TL_BOT_PLAY_CARD;
    SeatId botId;  // none: the push is ignored
    // "played_card": always written; a play without it is dropped by the scene.
    std::optional<GlobalCards> playedCards;
    PlayChoice result = PlayChoice::kNone;
    int specialCombine = 0;
    int specialCombineCounter = 0;
    int bombFlag = 0;
    int remainCard = 0;  // the bot's cards left
    friend bool operator==(const BotPlayCardPush&, const BotPlayCardPush&) = default;
};

// 113: the user finished.
struct UserWinResultPush {
    static constexpr MessageID kId = TL_USER_WIN_RESULT;
    int winOrder = -1;  // the 0-based place; -1: the push is ignored
    friend bool operator==(const UserWinResultPush&, const UserWinResultPush&) = default;
};

// 114: a new round starts.
struct ClearTablePush {
    static constexpr MessageID kId = TL_CLEAR_TABLE;
    friend bool operator==(const ClearTablePush&, const ClearTablePush&) = default;
};

// 115: a chop settlement.
struct BombWinSide {
    SeatId winIndex;
    double rewardMoney = 0.0;
    double money = 0.0;  // after the settlement; not read by the screens
    friend bool operator==(const BombWinSide&, const BombWinSide&) = default;
};
struct BombLoseSide {
    SeatId loseIndex;
    double rewardMoney = 0.0;  // negative
    double money = 0.0;
    friend bool operator==(const BombLoseSide&, const BombLoseSide&) = default;
};
struct BombResultPush {
    static constexpr MessageID kId = TL_BOMB_RESULT;
    BombWinSide win;    // "win_data"
    BombLoseSide lose;  // "lose_data"
    friend bool operator==(const BombResultPush&, const BombResultPush&) = default;
};

// 116: a chop answered a chop.
struct InBombModePush {
    static constexpr MessageID kId = TL_IN_BOMB_MODE;
    SeatId winIndex;
    SeatId loseIndex;
    friend bool operator==(const InBombModePush&, const InBombModePush&) = default;
};

// 117: a bot's hand, face up; the match engine never sends it.
struct BotHandCardPush {
    static constexpr MessageID kId = TL_BOT_HAND_CARD;
    SeatId botId = SeatId::bot(0);  // the scene's default when "bot_id" is missing
    GlobalCards handCards;
    friend bool operator==(const BotHandCardPush&, const BotHandCardPush&) = default;
};

// 118: the plays on the table so far; "message_id" is written last.
struct HistoryEntry {
    SeatId tablePlayedId = SeatId::bot(0);  // "table_played_id"
    int tablePlayedCombine = 0;             // TLHandCard
    int tablePlayedCombineCounter = 0;
    GlobalCards tablePlayedCards;
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};
struct HistoryPush {
    static constexpr MessageID kId = TL_HISTORY;
    static constexpr bool kIdWrittenLast = true;
    std::vector<HistoryEntry> history;  // "list_history_data"
    friend bool operator==(const HistoryPush&, const HistoryPush&) = default;
};

// 119: a bot still held 13 cards when somebody finished.
struct BotBannedPush {
    static constexpr MessageID kId = TL_BOT_BANNED;
    SeatId botId = SeatId::user();  // the scene's default when "bot_id" is missing
    friend bool operator==(const BotBannedPush&, const BotBannedPush&) = default;
};

// 120: the user still held 13 cards when somebody finished.
struct MainUserBannedPush {
    static constexpr MessageID kId = TL_MAIN_USER_BANNED;
    friend bool operator==(const MainUserBannedPush&, const MainUserBannedPush&) = default;
};

// 121: the jackpot round's pot and streak.
struct JackpotPush {
    static constexpr MessageID kId = TL_JACKPOT;
    double roundJackpot = 0.0;  // the pot
    int roundIndex = 0;
    SeatId winSlotIndex;  // the streak holder, or none
    int consecutive = 0;  // the holder's streak
    friend bool operator==(const JackpotPush&, const JackpotPush&) = default;
};

// 122: every seat paid into the pot; "message_id" is written last.
struct JackpotSeat {
    SeatId slotIndex;
    double money = 0.0;  // after the payment
    friend bool operator==(const JackpotSeat&, const JackpotSeat&) = default;
};
struct GiveJackpotPush {
    static constexpr MessageID kId = TL_GIVE_JACKPOT;
    static constexpr bool kIdWrittenLast = true;
    // "players": the scene shows nothing when the member is missing.
    std::optional<std::vector<JackpotSeat>> players;
    friend bool operator==(const GiveJackpotPush&, const GiveJackpotPush&) = default;
};

// 123: a jackpot round begins.
struct RoundJackpotPush {
    static constexpr MessageID kId = TL_ROUND_JACKPOT;
    friend bool operator==(const RoundJackpotPush&, const RoundJackpotPush&) = default;
};

// 124: the streak holder takes the pot. Without a completed streak the push has no members.
struct ClaimSeat {
    SeatId slotIndex;
    double money = 0.0;  // after the claim
    // The level members, written for the user only.
    std::optional<int> level;
    std::optional<int> levelExp;
    std::optional<int> nextExp;
    friend bool operator==(const ClaimSeat&, const ClaimSeat&) = default;
};
struct JackpotClaim {
    std::vector<ClaimSeat> players;
    double roundJackpot = 0.0;
    int roundIndex = 0;
    friend bool operator==(const JackpotClaim&, const JackpotClaim&) = default;
};
struct ClaimJackpotPush {
    static constexpr MessageID kId = TL_CLAIM_JACKPOT;
    std::optional<JackpotClaim> claim;  // written inline; there when "players" is
    friend bool operator==(const ClaimJackpotPush&, const ClaimJackpotPush&) = default;
};

// 125: the user's money does not reach the jackpot table's payment.
struct CheckMoneyJackpotPush {
    static constexpr MessageID kId = TL_CHECK_MONEY_JACKPOT;
    int result = 0;        // -2
    double require = 0.0;  // the money needed
    friend bool operator==(const CheckMoneyJackpotPush&, const CheckMoneyJackpotPush&) = default;
};

// ---- The force-quit record ------------------------------------------------------------------

// The running match, stored at each deal under "saved_match_data" as the compact text of
// {"match_data": {...}}; the offline server charges it at the next start.
struct SavedMatch {
    int cityId = 1;  // "city_id": a record without it counts as city 1
    double bet = 0.0;
    int rule = 0;
    friend bool operator==(const SavedMatch&, const SavedMatch&) = default;
};
struct SavedMatchRecord {
    SavedMatch match;  // "match_data"
    friend bool operator==(const SavedMatchRecord&, const SavedMatchRecord&) = default;
};
