#include "core/message_sender.h"

#include "core/adapter_client_server.h"
#include "core/message_handler.h"

namespace {

// A message under construction: "message_id" first, then members in the order they are added.
class Request {
  public:
    explicit Request(MessageID id) {
        document_.SetObject();
        addInt("message_id", id);
    }

    Request& addInt(const char* name, int value) {
        document_.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), allocator());
        return *this;
    }
    Request& addDouble(const char* name, double value) {
        document_.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), allocator());
        return *this;
    }
    Request& addBool(const char* name, bool value) {
        document_.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), allocator());
        return *this;
    }
    Request& addString(const char* name, const std::string& value) {
        // Copied up to its first NUL byte, as a C text.
        rapidjson::Value text(value.c_str(), allocator());
        document_.AddMember(rapidjson::StringRef(name), text, allocator());
        return *this;
    }
    Request& addIntArray(const char* name, const std::vector<int>& values) {
        rapidjson::Value array(rapidjson::kArrayType);
        for (int value : values) {
            array.PushBack(value, allocator());
        }
        document_.AddMember(rapidjson::StringRef(name), array, allocator());
        return *this;
    }

    void send() { ClientManager::getInstance()->sendMessage(document_); }

  private:
    MessageDocument::AllocatorType& allocator() { return document_.GetAllocator(); }
    MessageDocument document_;
};

void sendBare(MessageID id) {
    Request(id).send();
}

}  // namespace

void MessageSender::requestUserProfile(const std::string& where, int versionCode) {
    Request(REQUEST_USER_PROFILE)
        .addInt("version_code", versionCode)
        .addString("where", where)
        .send();
}

void MessageSender::requestOpenTicket(int cityId, int tableId) {
    Request(REQUEST_OPEN_TICKET).addInt("city_id", cityId).addInt("table_id", tableId).send();
}

void MessageSender::requestFlightNow(int cityId, int tableId, double bet, int rule) {
    Request(REQUEST_FLIGHT_NOW)
        .addInt("city_id", cityId)
        .addInt("table_id", tableId)
        .addDouble("bet", bet)
        .addInt("rule", rule)
        .send();
}

void MessageSender::requestUnlockCity(int cityId) {
    Request(REQUEST_UNLOCK_CITY).addInt("city_id", cityId).send();
}

void MessageSender::requestUnlockTable(int tableId) {
    Request(REQUEST_UNLOCK_TABLE).addInt("table_id", tableId).send();
}

void MessageSender::requestUserData() {
    sendBare(REQUEST_USER_DATA);
}

void MessageSender::requestChangeName(const std::string& name) {
    Request(REQUEST_CHANGE_NAME).addString("name", name).send();
}

void MessageSender::requestChangeProfilePicture(const std::string& imagePath) {
    Request(REQUEST_CHANGE_AVATAR).addString("img_path", imagePath).send();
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
    if (userId != -1) {
        request.addInt("user_id", userId);
    }
    request.addInt("card_id", cardId).addInt("type", type).send();
}

void MessageSender::requestCheckShowRatingPopup(int openAt) {
    Request(REQUEST_CHECK_RATING_POPUP).addInt("rating_open_at", openAt).send();
}

void MessageSender::requestRatingSubmit(int stars) {
    Request(REQUEST_RATING_SUBMIT).addInt("rating_star", stars).send();
}

void MessageSender::requestCheckSuggestUpdate() {
    sendBare(REQUEST_CHECK_SUGGEST_UPDATE);
}
void MessageSender::requestMailbox() {
    sendBare(REQUEST_MAILBOX);
}

void MessageSender::requestClaimMailboxReward(const std::string& mailboxType,
                                              const std::string& mailboxId) {
    Request(REQUEST_CLAIM_MAILBOX_REWARD)
        .addString("mailbox_type", mailboxType)
        .addString("mailbox_id", mailboxId)
        .send();
}

void MessageSender::requestVideoRewardEnable() {
    sendBare(REQUEST_VIDEO_REWARD_ENABLE);
}
void MessageSender::requestVideoRewardInfo() {
    sendBare(REQUEST_VIDEO_REWARD_INFO);
}

void MessageSender::requestVideoRewardClaim(bool skipWaiting) {
    Request(REQUEST_VIDEO_REWARD_CLAIM).addBool("is_skip_waiting_phase", skipWaiting).send();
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
    if (result == 1) {
        request.addIntArray("played_card", cards);
    }
    request.send();
}
