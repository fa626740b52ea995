#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/json_helper.h"
#include "engine/ref.h"

// Message ids of the protocol between the screens and the offline server. A request N is
// answered, when it is answered, by N + 1; the match engine pushes 2, 25 and 106 to 125.
enum MessageID : int {
    BOT_DATA = 2,
    REQUEST_USER_PROFILE = 3,
    RESPONSE_USER_PROFILE = 4,
    REQUEST_OPEN_TICKET = 5,
    RESPONSE_OPEN_TICKET = 6,
    REQUEST_FLIGHT_NOW = 7,
    RESPONSE_JOIN_GAME = 8,
    REQUEST_UNLOCK_CITY = 9,
    RESPONSE_UNLOCK_CITY = 10,
    REQUEST_UNLOCK_TABLE = 11,
    RESPONSE_UNLOCK_TABLE = 12,
    REQUEST_USER_DATA = 13,
    RESPONSE_USER_DATA = 14,
    REQUEST_CHANGE_NAME = 15,
    RESPONSE_CHANGE_NAME = 16,
    REQUEST_CHANGE_AVATAR = 17,
    RESPONSE_CHANGE_AVATAR = 18,
    REQUEST_BONUS_MONEY_WATCH_VIDEO = 19,
    RESPONSE_BONUS_MONEY_WATCH_VIDEO = 20,
    REQUEST_GOLD_BONUS = 21,
    RESPONSE_GOLD_BONUS = 22,
    REQUEST_GOLD_BONUS_POPUP = 23,
    RESPONSE_GOLD_BONUS_POPUP = 24,
    MATCH_INFO = 25,
    REQUEST_VIDEO_ADS_MONEY = 26,
    RESPONSE_VIDEO_ADS_MONEY = 27,
    REQUEST_LOGIN_BONUS = 28,
    RESPONSE_LOGIN_BONUS = 29,
    REQUEST_LOAD_SAVED_MATCH = 30,
    RESPONSE_LOAD_SAVED_MATCH = 31,
    REQUEST_HOURLY_BONUS = 32,
    RESPONSE_HOURLY_BONUS = 33,
    REQUEST_CHEAT_CARDS = 34,
    RESPONSE_CHEAT_CARDS = 35,
    REQUEST_CHECK_RATING_POPUP = 36,
    RESPONSE_CHECK_RATING_POPUP = 37,
    REQUEST_RATING_SUBMIT = 38,
    RESPONSE_RATING_SUBMIT = 39,
    REQUEST_CHECK_SUGGEST_UPDATE = 40,
    RESPONSE_CHECK_SUGGEST_UPDATE = 41,
    REQUEST_MAILBOX = 42,
    RESPONSE_MAILBOX = 43,
    REQUEST_CLAIM_MAILBOX_REWARD = 44,
    RESPONSE_CLAIM_MAILBOX_REWARD = 45,
    REQUEST_VIDEO_REWARD_ENABLE = 46,
    RESPONSE_VIDEO_REWARD_ENABLE = 47,
    REQUEST_VIDEO_REWARD_INFO = 48,
    RESPONSE_VIDEO_REWARD_INFO = 49,
    REQUEST_VIDEO_REWARD_CLAIM = 50,
    RESPONSE_VIDEO_REWARD_CLAIM = 51,
    REQUEST_VIDEO_REWARD_SKIP = 52,
    RESPONSE_VIDEO_REWARD_SKIP = 53,
    REQUEST_LOCAL_NOTIFICATION_DATA = 54,
    RESPONSE_LOCAL_NOTIFICATION_DATA = 55,
    REQUEST_TL_START_GAME = 100,
    REQUEST_TL_READY_GAME = 101,
    REQUEST_TL_QUIT_GAME = 102,
    RESPONSE_TL_QUIT_GAME = 103,
    REQUEST_TL_PLAY_CARD = 104,
    RESPONSE_TL_PLAY_CARD = 105,
    TL_DEAL_CARDS = 106,
    TL_START_TURN = 107,
    TL_END_TURN = 108,
    TL_BOT_BEGIN_TURN = 109,
    TL_BOT_DONE = 110,
    TL_RESULT = 111,
    TL_BOT_PLAY_CARD = 112,
    TL_USER_WIN_RESULT = 113,
    TL_CLEAR_TABLE = 114,
    TL_BOMB_RESULT = 115,
    TL_IN_BOMB_MODE = 116,
    TL_BOT_HAND_CARD = 117,
    TL_HISTORY = 118,
    TL_BOT_BANNED = 119,
    TL_MAIN_USER_BANNED = 120,
    TL_JACKPOT = 121,
    TL_GIVE_JACKPOT = 122,
    TL_ROUND_JACKPOT = 123,
    TL_CLAIM_JACKPOT = 124,
    TL_CHECK_MONEY_JACKPOT = 125,
};

// One message: a JSON object with the int member "message_id" beside the message's own members.
using MessageDocument = PoolDocument;

using HandleMessageCallback = std::function<void(MessageID, const MessageDocument&)>;

// One subscription of a target to a message id.
class HandlerObject : public eng::Ref {
  public:
    HandlerObject(MessageID id, eng::Ref* target, HandleMessageCallback callback);
    ~HandlerObject() override;

    MessageID getMessageId() const { return messageId_; }
    void setMessageId(MessageID id) { messageId_ = id; }
    eng::Ref* getTarget() const { return target_; }
    void setTarget(eng::Ref* target) { target_ = target; }
    void setCallback(const HandleMessageCallback& callback) { callback_ = callback; }

    // Calls the callback with (this record's id, document); nothing when it is empty.
    void postMessage(const MessageDocument& document) const;

    bool isRemoved() const { return removed_; }
    void markRemoved() { removed_ = true; }

  private:
    MessageID messageId_;
    eng::Ref* target_;  // the removal key; not owned, never called
    HandleMessageCallback callback_;
    bool removed_ = false;
};

// The dispatcher shared by the screens and the offline server: every document that reaches an end
// of the transport is posted here and given to every subscriber of its id, in subscription order.
// Callbacks may subscribe and unsubscribe while a post runs: a removed subscription is never
// called again, and one added to the posted id is called at the end of the same post.
class MessageHandler {
  public:
    static MessageHandler* getInstance();
    static void destroyInstance();

    void registerHandleMessage(eng::Ref* target, MessageID id,
                               const HandleMessageCallback& callback);

    // Removals act on the bus if it exists and never create it, so objects torn down after the
    // bus can still call them.
    static void unregisterHandleMessage(eng::Ref* target, MessageID id);
    static void unregisterHandleMessage(eng::Ref* target);

    void postMessage(MessageID id, const MessageDocument& document);

    // Number of live subscriptions of an id (0 when it has none).
    std::size_t subscriptionCount(MessageID id) const;

  private:
    MessageHandler() = default;
    ~MessageHandler();
    void removeWhere(MessageID id, eng::Ref* target);
    void compact();

    std::map<MessageID, std::vector<HandlerObject*>> handlers_;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};
