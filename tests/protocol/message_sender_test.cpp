/*
 * Calls each request builder and compares the JSON text it leaves in the client queue of the
 * AdapterClientServer singleton, then follows one request on to a registered handler. The builders
 * return nothing, so the queue is where their work can be seen. That queue is shared between
 * cases, and each case counts on finding it empty. In the last test a handler is registered first,
 * the request is queued next, and one Director frame delivers it as a parsed document.
 */
#include "protocol/message_sender.h"

#include <functional>
#include <string>

#include "core/support/messaging_fixture.h"

namespace {

// One builder call together with the text it must queue.
struct SenderCase {
    // Becomes part of the generated test's name, so it must be unique in the list and made of
    // characters GoogleTest allows there.
    const char* name;
    // The call is stored and not made while the list is built, because GoogleTest creates
    // parameters before any fixture is set up. It runs inside the test body, where the messaging
    // objects are ready.
    std::function<void()> send;
    const char* text;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in
// failures; without it the struct would be shown as raw bytes.
void PrintTo(const SenderCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the messaging fixture's set-up with a parameter, so each case runs as a separate test.
class MessageSenderText : public MessagingTest, public ::testing::WithParamInterface<SenderCase> {};

// Every builder queues exactly one text, with its members in their order and JSON types.
TEST_P(MessageSenderText, QueuesTheExactCompactText) {
    // No frame is stepped after the call, so the text is still waiting in the queue when it is
    // read below.
    GetParam().send();
    const auto& queued = AdapterClientServer::getInstance()->pendingClientMessages();
    // ASSERT, because front() on an empty queue is undefined behaviour. A size of two would mean
    // that a builder sent twice or that an earlier case left its text behind.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front(), GetParam().text);
    // Requests belong in the client's queue; one placed among the server's messages would travel
    // the wrong way.
    EXPECT_TRUE(AdapterClientServer::getInstance()->pendingServerMessages().empty());
}

// Several cases pin down an edge rather than a plain call. A whole bet is passed as 5000 but
// written 5000.0. A name with an embedded NUL, five characters long, is cut to "ab". A cheat
// request for user -1 leaves user_id out, while user 0 is written, so 0 counts as a real user.
// Quotes inside a name are escaped, and Vietnamese letters pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    AllBuilders, MessageSenderText,
    ::testing::Values(
        SenderCase{"UserProfile", [] { MessageSender::requestUserProfile("lobby", 17); },
                   R"({"message_id":3,"version_code":17,"where":"lobby"})"},
        SenderCase{"OpenTicket", [] { MessageSender::requestOpenTicket(3, 2); },
                   R"({"message_id":5,"city_id":3,"table_id":2})"},
        SenderCase{"FlightNow", [] { MessageSender::requestFlightNow(2, 5, 5000, 1); },
                   R"({"message_id":7,"city_id":2,"table_id":5,"bet":5000.0,"rule":1})"},
        SenderCase{"FlightNowFraction", [] { MessageSender::requestFlightNow(1, 1, 2500.5, 0); },
                   R"({"message_id":7,"city_id":1,"table_id":1,"bet":2500.5,"rule":0})"},
        SenderCase{"UnlockCity", [] { MessageSender::requestUnlockCity(4); },
                   R"({"message_id":9,"city_id":4})"},
        SenderCase{"UnlockTable", [] { MessageSender::requestUnlockTable(9); },
                   R"({"message_id":11,"table_id":9})"},
        SenderCase{"UserData", [] { MessageSender::requestUserData(); }, R"({"message_id":13})"},
        SenderCase{"ChangeName", [] { MessageSender::requestChangeName("Bà \"Tư\""); },
                   R"({"message_id":15,"name":"Bà \"Tư\""})"},
        SenderCase{"ChangeNameStopsAtNul",
                   [] { MessageSender::requestChangeName(std::string("ab\0cd", 5)); },
                   R"({"message_id":15,"name":"ab"})"},
        SenderCase{"ChangeAvatar",
                   [] { MessageSender::requestChangeProfilePicture("BotAvatar/a3.png"); },
                   R"({"message_id":17,"img_path":"BotAvatar/a3.png"})"},
        SenderCase{"BonusMoneyWatchVideo", [] { MessageSender::requestBonusMoneyWatchVideo(); },
                   R"({"message_id":19})"},
        SenderCase{"GoldBonus", [] { MessageSender::requestGoldBonus(); }, R"({"message_id":21})"},
        SenderCase{"GoldBonusPopup", [] { MessageSender::requestShowGoldBonusPopup(); },
                   R"({"message_id":23})"},
        SenderCase{"VideoAdsMoney", [] { MessageSender::requestVideoAdsMoney(); },
                   R"({"message_id":26})"},
        SenderCase{"LogInBonus", [] { MessageSender::requestLogInBonus(); },
                   R"({"message_id":28})"},
        SenderCase{"LoadSavedMatch", [] { MessageSender::requestLoadSavedMatch(); },
                   R"({"message_id":30})"},
        SenderCase{"HourlyBonus", [] { MessageSender::requestHourlyBonus(); },
                   R"({"message_id":32})"},
        SenderCase{"CheatCardsNoUser", [] { MessageSender::requestCheatCards(-1, CLEAR_ALL, -1); },
                   R"({"message_id":34,"card_id":-1,"type":3})"},
        SenderCase{"CheatCardsUser0", [] { MessageSender::requestCheatCards(0, ADD_CARD, 47); },
                   R"({"message_id":34,"user_id":0,"card_id":47,"type":1})"},
        SenderCase{"CheckRatingPopup", [] { MessageSender::requestCheckShowRatingPopup(2); },
                   R"({"message_id":36,"rating_open_at":2})"},
        SenderCase{"RatingSubmit", [] { MessageSender::requestRatingSubmit(5); },
                   R"({"message_id":38,"rating_star":5})"},
        SenderCase{"CheckSuggestUpdate", [] { MessageSender::requestCheckSuggestUpdate(); },
                   R"({"message_id":40})"},
        SenderCase{"Mailbox", [] { MessageSender::requestMailbox(); }, R"({"message_id":42})"},
        SenderCase{"ClaimMailboxReward",
                   [] { MessageSender::requestClaimMailboxReward("system", "m12"); },
                   R"({"message_id":44,"mailbox_type":"system","mailbox_id":"m12"})"},
        SenderCase{"VideoRewardEnable", [] { MessageSender::requestVideoRewardEnable(); },
                   R"({"message_id":46})"},
        SenderCase{"VideoRewardInfo", [] { MessageSender::requestVideoRewardInfo(); },
                   R"({"message_id":48})"},
        SenderCase{"VideoRewardClaimFalse", [] { MessageSender::requestVideoRewardClaim(false); },
                   R"({"message_id":50,"is_skip_waiting_phase":false})"},
        SenderCase{"VideoRewardClaimTrue", [] { MessageSender::requestVideoRewardClaim(true); },
                   R"({"message_id":50,"is_skip_waiting_phase":true})"},
        SenderCase{"VideoRewardSkip", [] { MessageSender::requestVideoRewardSkip(); },
                   R"({"message_id":52})"},
        SenderCase{"LocalNotificationData", [] { MessageSender::requestLocalNotificationData(); },
                   R"({"message_id":54})"},
        SenderCase{"StartGame", [] { MessageSender::requestTienLenStartGame(); },
                   R"({"message_id":100})"},
        SenderCase{"ReadyGame", [] { MessageSender::requestTienLenReadyGame(); },
                   R"({"message_id":101})"},
        SenderCase{"QuitGame", [] { MessageSender::requestQuitInGame(); }, R"({"message_id":102})"},
        SenderCase{"PlayCards",
                   [] {
                       // The first argument decides whether cards are written. With 1 the
                       // played_card member appears even for an empty list; with 0, a pass, it is
                       // left out although the call hands over card 12.
                       MessageSender::requestTienLenSendMainUserPlayCard(1, {12, 13});
                   },
                   R"({"message_id":104,"result":1,"played_card":[12,13]})"},
        SenderCase{"PlayNoCards", [] { MessageSender::requestTienLenSendMainUserPlayCard(1, {}); },
                   R"({"message_id":104,"result":1,"played_card":[]})"},
        SenderCase{"Pass", [] { MessageSender::requestTienLenSendMainUserPlayCard(0, {12}); },
                   R"({"message_id":104,"result":0})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagingTest, RequestReachesTheServerAsAFreshDocumentWithTheSameMembers) {
    Target server;
    std::string seen;
    // The handler captures local variables by reference, so they have to outlive the delivery. It
    // must also be registered before the frame is stepped, or the message would find no listener.
    MessageHandler::getInstance()->registerHandleMessage(
        &server, REQUEST_FLIGHT_NOW, [&](MessageID, const MessageDocument& document) {
            seen = JsonHelper::convertDocumentToString(document);
            // The bet is a JSON double, and getInt does not convert it: it returns the fallback
            // -1. A receiver has to read the member with getDouble, as the next check does.
            EXPECT_EQ(JsonHelper::getInt(document, "bet", -1), -1);
            EXPECT_EQ(JsonHelper::getDouble(document, "bet", -1), 5000.0);
        });
    MessageSender::requestFlightNow(2, 5, 5000, 1);
    // One frame is enough to carry the request from the queue to its handler.
    eng::Director::getInstance()->stepFrames(1);
    // seen stays empty if the handler never runs, so this check also proves that delivery took
    // place; the checks inside the handler would simply be skipped.
    EXPECT_EQ(seen, R"({"message_id":7,"city_id":2,"table_id":5,"bet":5000.0,"rule":1})");
}

}  // namespace
