/*
 * Checks when messages cross the transport between the client side and the server side of the
 * program. ClientManager and ServerManager queue what is sent, and the queued messages reach
 * MessageHandler's subscribers during a frame update. The fixture registers small handlers for
 * both ends, which log each id with its frame number, so a test sends, steps the director and
 * compares the log. A request and the reply its handler sends share one update, while a message
 * sent from a reply handler, or from a timer, waits for the next frame.
 */
#include "core/adapter_client_server.h"

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/support/messaging_fixture.h"
#include "engine/action.h"
#include "engine/scheduler.h"
#include "protocol/message_sender.h"

namespace {

// A tiny server and screen on the two ends of the transport, logging each handled message with
// the frame it was handled in.
struct TransportTest : MessagingTest {
    Target server, screen;
    std::vector<std::string> log;
    eng::Director* director = nullptr;

    // The base class first tears the old singletons down, so the director fetched here is a new
    // one. Asking for the transport now creates it before the first frame, ahead of any timer a
    // test adds.
    void SetUp() override {
        MessagingTest::SetUp();
        director = eng::Director::getInstance();
        director->runWithScene(eng::Node::create());
        AdapterClientServer::getInstance();
    }

    std::string at(const std::string& what) const {
        return what + "@" + std::to_string(director->getTotalFrames());
    }

    // The server answers request N with N + 1.
    void serve(MessageID request) {
        MessageHandler::getInstance()->registerHandleMessage(
            &server, request, [this](MessageID id, const MessageDocument&) {
                log.push_back(at("server:" + std::to_string(id)));
                // Replying from inside the handler is what puts the reply in the same update:
                // request 13 is answered with 14 in the frame that handled it.
                ServerManager::getInstance()->sendMessage(makeMessage(id + 1));
            });
    }
    void watch(MessageID reply, std::function<void()> then = {}) {
        MessageHandler::getInstance()->registerHandleMessage(
            &screen, reply, [this, then](MessageID id, const MessageDocument&) {
                log.push_back(at("screen:" + std::to_string(id)));
                // The default for then is an empty std::function, and calling one throws.
                if (then) {
                    then();
                }
            });
    }
};

TEST_F(TransportTest, RequestIsHandledNextFrameAndItsReplyInTheSameUpdate) {
    serve(REQUEST_USER_DATA);
    watch(RESPONSE_USER_DATA);
    director->stepFrames(1);
    MessageSender::requestUserData();  // a button handler between frames 1 and 2
    EXPECT_TRUE(log.empty());
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"server:13@2", "screen:14@2"}));
}

TEST_F(TransportTest, FollowUpSentFromAReplyHandlerWaitsAFrame) {
    serve(REQUEST_USER_PROFILE);
    serve(REQUEST_LOGIN_BONUS);
    // The reply to the profile request sends a new request while the transport is still delivering
    // replies, so 28 is handled in frame 2 and not in frame 1.
    watch(RESPONSE_USER_PROFILE, [] { MessageSender::requestLogInBonus(); });
    watch(RESPONSE_LOGIN_BONUS);
    MessageSender::requestUserProfile("lobby", 17);
    director->stepFrames(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"server:3@1", "screen:4@1", "server:28@2", "screen:29@2"}));
}

TEST_F(TransportTest, RequestsOfOneFrameAreAllHandledBeforeAnyReply) {
    serve(REQUEST_MAILBOX);
    serve(REQUEST_HOURLY_BONUS);
    watch(RESPONSE_MAILBOX);
    watch(RESPONSE_HOURLY_BONUS);
    MessageSender::requestMailbox();
    MessageSender::requestHourlyBonus();
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"server:42@1", "server:32@1", "screen:43@1",
                                             "screen:33@1"}));
}

TEST_F(TransportTest, MessageSentFromATimedActionIsDeliveredInTheSameFrame) {
    watch(TL_BOT_PLAY_CARD);
    // At 60 frames a second the delay of 0.5 s ends in frame 30. Actions run before the
    // transport's update, so the message is delivered in that same frame.
    auto* turn = eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([] {
                                            ServerManager::getInstance()->sendMessage(
                                                makeMessage(TL_BOT_PLAY_CARD));
                                        })});
    turn->setTag(9999);
    director->getRunningScene()->runAction(turn);
    director->stepFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"screen:112@30"}));
}

TEST_F(TransportTest, MessageSentFromAnotherUpdateOrTimerWaitsForTheNextFrame) {
    watch(TL_START_TURN);
    int key = 0;
    // With no delay the timer fires in frame 1, but after the transport has had its turn, so the
    // message stays queued until frame 2. The address of key identifies the timer's owner.
    director->getScheduler()->scheduleOnce(
        [](float) { ServerManager::getInstance()->sendMessage(makeMessage(TL_START_TURN)); }, &key,
        0.0f, "once");
    director->stepFrames(1);
    EXPECT_TRUE(log.empty());
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"screen:107@2"}));
}

TEST_F(TransportTest, DocumentsWithoutAnIdOrThatDoNotParseReachNoSubscriber) {
    // Subscribers of the default ids would see them; nobody in the program subscribes to them.
    std::vector<int> seen;
    MessageHandler::getInstance()->registerHandleMessage(
        &server, static_cast<MessageID>(-1),
        [&](MessageID id, const MessageDocument&) { seen.push_back(id); });
    MessageHandler::getInstance()->registerHandleMessage(
        &screen, static_cast<MessageID>(0),
        [&](MessageID id, const MessageDocument&) { seen.push_back(id); });
    serve(REQUEST_USER_DATA);
    MessageDocument noId;
    noId.SetObject();
    noId.AddMember("result", 1, noId.GetAllocator());
    ClientManager::getInstance()->sendMessage(noId);
    ServerManager::getInstance()->sendMessage(noId);
    MessageDocument stringId;
    stringId.SetObject();
    stringId.AddMember("message_id", "13", stringId.GetAllocator());
    ClientManager::getInstance()->sendMessage(stringId);
    director->stepFrames(1);
    // A missing id is read as -1, on either side of the transport, and the text "13" as 0, so the
    // handler for request 13 is not called.
    EXPECT_EQ(seen, (std::vector<int>{-1, -1, 0}));
    EXPECT_TRUE(log.empty());
}

TEST_F(TransportTest, NumbersFromOutsideCrossTheTransportExactly) {
    // A screen that puts numbers read from a remote text into a request: a zero with a large
    // exponent stays zero, a long run of fraction digits neither crashes nor loses its value, and
    // every double arrives bit for bit.
    std::vector<double> seen;
    MessageHandler::getInstance()->registerHandleMessage(
        &server, REQUEST_FLIGHT_NOW, [&](MessageID, const MessageDocument& document) {
            for (const char* key : {"a", "b", "c", "d", "e"}) {
                seen.push_back(JsonHelper::getDouble(document, key, -1));
            }
        });
    // In "c" the 400 zeros put the 1 at 10^-401, and the exponent 300 brings it to 1e-101. "d" is
    // the float 0.15f widened to a double, and "e" is the smallest positive double.
    const MessageDocument request = JsonHelper::parseStringToJson(
        R"({"message_id":7,"a":0e-117,"b":0.0e300,"c":0.)" + std::string(400, '0') +
        R"(1e300,"d":0.15000000596046448,"e":4.9406564584124654e-324})");
    ClientManager::getInstance()->sendMessage(request);
    director->stepFrames(1);
    EXPECT_EQ(seen, (std::vector<double>{0.0, 0.0, 1e-101, 0.15f, 5e-324}));
}

TEST_F(TransportTest, NothingIsDeliveredWhileTheFrameLoopIsStopped) {
    serve(REQUEST_USER_DATA);
    watch(RESPONSE_USER_DATA);
    director->stopAnimation();
    MessageSender::requestUserData();
    director->stepFrames(5);
    EXPECT_TRUE(log.empty());
    // The request stays queued while five steps pass without an update; one step after the restart
    // handles it and its reply, hence two log entries.
    EXPECT_EQ(AdapterClientServer::getInstance()->pendingClientMessages().size(), 1u);
    director->startAnimation();
    director->stepFrames(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TransportTest, SenderMayChangeItsDocumentRightAfterSending) {
    std::vector<int> results;
    MessageHandler::getInstance()->registerHandleMessage(
        &server, REQUEST_TL_PLAY_CARD, [&](MessageID, const MessageDocument& document) {
            results.push_back(JsonHelper::getInt(document, "result", -1));
        });
    MessageDocument document = makeMessage(REQUEST_TL_PLAY_CARD);
    document.AddMember("result", 1, document.GetAllocator());
    ClientManager::getInstance()->sendMessage(document);
    // Each send must take the document as it stands then; a queued reference would give 0 twice.
    document["result"] = 0;
    ClientManager::getInstance()->sendMessage(document);
    director->stepFrames(1);
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
}

TEST_F(TransportTest, TransportRunsWithoutAnySceneAndStopsWhenDestroyed) {
    serve(REQUEST_USER_DATA);
    watch(RESPONSE_USER_DATA);
    // The handlers belong to MessageHandler, so they survive the loss of the transport and serve
    // the new one.
    AdapterClientServer::destroyInstance();
    MessageSender::requestUserData();  // creates a new transport
    director->stepFrames(1);
    EXPECT_EQ(log.size(), 2u);
    MessageSender::requestUserData();
    AdapterClientServer::destroyInstance();  // queued texts go with it
    director->stepFrames(2);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
