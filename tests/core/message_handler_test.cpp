/*
 * Checks the order and lifetime rules of a message bus reached through a singleton. Tests
 * subscribe callbacks under a target address and a message id, post ids, and compare what the
 * callbacks appended to a shared log with the exact expected sequence, so a missing, extra or
 * misplaced call shows up. Several callbacks change the subscriptions while a post is still
 * running. Subscribing goes through the instance, whereas removal is static and can therefore be
 * called when there is no instance.
 */
#include "core/message_handler.h"

#include <string>
#include <vector>

#include "core/support/messaging_fixture.h"

namespace {

struct MessageHandlerTest : MessagingTest {
    // Their addresses serve as the subscriber's identity: the same pointer given at registration
    // is what removal later matches on.
    Target a, b, c;
    std::vector<std::string> log;

    // The name is captured by value because the callback runs after the parameter has gone; the
    // log is reached through the fixture, which must outlive the subscription. A call for id 14
    // with the name "a" logs "a:14".
    HandleMessageCallback record(const std::string& name) {
        return [this, name](MessageID id, const MessageDocument&) {
            log.push_back(name + ":" + std::to_string(id));
        };
    }
    void post(MessageID id) { MessageHandler::getInstance()->postMessage(id, makeMessage(id)); }
};

TEST_F(MessageHandlerTest, SubscribersAreCalledInSubscriptionOrderAndDuplicatesTwice) {
    auto* bus = MessageHandler::getInstance();
    bus->registerHandleMessage(&a, RESPONSE_USER_DATA, record("a"));
    bus->registerHandleMessage(&b, RESPONSE_USER_DATA, record("b"));
    bus->registerHandleMessage(&c, RESPONSE_USER_DATA, record("c"));
    bus->registerHandleMessage(&a, RESPONSE_USER_DATA, record("a2"));
    post(RESPONSE_USER_DATA);
    post(RESPONSE_USER_DATA);
    // The second record of the first target keeps its own place after "c" instead of joining or
    // replacing the earlier one, so one post gives four entries and two posts give eight.
    const std::vector<std::string> once{"a:14", "b:14", "c:14", "a2:14"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);

    MessageHandler::unregisterHandleMessage(&a, RESPONSE_USER_DATA);  // both records of a
    log.clear();
    post(RESPONSE_USER_DATA);
    EXPECT_EQ(log, (std::vector<std::string>{"b:14", "c:14"}));
}

TEST_F(MessageHandlerTest, CallbackRemovingItsOwnTargetEverywhereDuringTheQuitPost) {
    auto* bus = MessageHandler::getInstance();
    for (MessageID id : {REQUEST_TL_START_GAME, REQUEST_TL_READY_GAME, REQUEST_TL_PLAY_CARD}) {
        bus->registerHandleMessage(&a, id, record("match"));
    }
    bus->registerHandleMessage(&a, REQUEST_TL_QUIT_GAME,
                               [this](MessageID id, const MessageDocument&) {
                                   log.push_back("match:" + std::to_string(id));
                                   // Removes the target from all four ids while one of its own
                                   // callbacks is running. It is the last statement, so nothing
                                   // captured is used once the record is gone.
                                   MessageHandler::unregisterHandleMessage(&a);
                               });
    bus->registerHandleMessage(&b, REQUEST_TL_QUIT_GAME, record("scene"));
    post(REQUEST_TL_QUIT_GAME);
    // The removal in the first callback must not make the post skip the next subscriber.
    EXPECT_EQ(log, (std::vector<std::string>{"match:102", "scene:102"}));
    log.clear();
    for (MessageID id : {REQUEST_TL_START_GAME, REQUEST_TL_READY_GAME, REQUEST_TL_PLAY_CARD,
                         REQUEST_TL_QUIT_GAME}) {
        post(id);
    }
    // Four posts leave one entry: three ids have no subscriber any more, and the quit id has only
    // the second target.
    EXPECT_EQ(log, (std::vector<std::string>{"scene:102"}));
}

TEST_F(MessageHandlerTest, RecordRemovedByAnEarlierCallbackIsNotCalledInTheSamePost) {
    auto* bus = MessageHandler::getInstance();
    bus->registerHandleMessage(&a, TL_RESULT, [this](MessageID, const MessageDocument&) {
        log.push_back("a");
        // This target comes later in the same post, so its record is still waiting to be called
        // when it is removed.
        MessageHandler::unregisterHandleMessage(&b);
    });
    bus->registerHandleMessage(&b, TL_RESULT, record("b"));
    bus->registerHandleMessage(&c, TL_RESULT, record("c"));
    post(TL_RESULT);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c:111"}));
    // The removed record is not counted either: three subscriptions less one.
    EXPECT_EQ(bus->subscriptionCount(TL_RESULT), 2u);
}

TEST_F(MessageHandlerTest, SubscriptionAddedDuringAPostIsCalledAtItsEnd) {
    auto* bus = MessageHandler::getInstance();
    bus->registerHandleMessage(&a, TL_START_TURN, [this, bus](MessageID, const MessageDocument&) {
        log.push_back("a");
        // True only on the first run of this callback, when its own entry is the only one in the
        // log, so the new subscription is made once.
        if (log.size() == 1) {
            bus->registerHandleMessage(&c, TL_START_TURN, record("c"));
        }
    });
    bus->registerHandleMessage(&b, TL_START_TURN, record("b"));
    post(TL_START_TURN);
    // The late subscriber is reached by the post that was already running, after the subscribers
    // that were there before it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b:107", "c:107"}));
}

TEST_F(MessageHandlerTest, EmptiedAndUnknownIdsCallNothing) {
    auto* bus = MessageHandler::getInstance();
    bus->registerHandleMessage(&a, RESPONSE_MAILBOX, record("a"));
    MessageHandler::unregisterHandleMessage(&a, RESPONSE_MAILBOX);
    post(RESPONSE_MAILBOX);
    post(RESPONSE_OPEN_TICKET);
    MessageHandler::unregisterHandleMessage(&b, RESPONSE_LOGIN_BONUS);          // never subscribed
    bus->registerHandleMessage(&b, RESPONSE_MAILBOX, HandleMessageCallback());  // empty callback
    // With an empty callback subscribed, the post must still return normally and log nothing.
    post(RESPONSE_MAILBOX);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageHandlerTest, RemovalByTargetKeepsOtherTargetsInOrder) {
    auto* bus = MessageHandler::getInstance();
    for (MessageID id : {RESPONSE_USER_PROFILE, RESPONSE_JOIN_GAME}) {
        bus->registerHandleMessage(&b, id, record("b"));
        // Registered between the other two, so its removal has to close a gap in the middle of
        // both lists without reordering the rest.
        bus->registerHandleMessage(&a, id, record("a"));
        bus->registerHandleMessage(&c, id, record("c"));
    }
    MessageHandler::unregisterHandleMessage(&a);
    post(RESPONSE_USER_PROFILE);
    post(RESPONSE_JOIN_GAME);
    EXPECT_EQ(log, (std::vector<std::string>{"b:4", "c:4", "b:8", "c:8"}));
}

TEST_F(MessageHandlerTest, UnregisteringAfterTheBusIsGoneDoesNotCreateIt) {
    MessageHandler::getInstance()->registerHandleMessage(&a, RESPONSE_MAILBOX, record("a"));
    MessageHandler::destroyInstance();
    MessageHandler::unregisterHandleMessage(&a);
    MessageHandler::unregisterHandleMessage(&a, RESPONSE_MAILBOX);
    // A bus made now is a new, empty one.
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(RESPONSE_MAILBOX), 0u);
    MessageHandler::destroyInstance();
    MessageHandler::destroyInstance();  // twice: nothing
}

TEST_F(MessageHandlerTest, PostInsideAPostKeepsRemovedRecordsOut) {
    auto* bus = MessageHandler::getInstance();
    bus->registerHandleMessage(&a, TL_END_TURN, [this, bus](MessageID, const MessageDocument&) {
        log.push_back("outer");
        // Takes the target out of both ids before the nested post starts. The nested post must
        // skip it, and so must the outer one when it resumes.
        MessageHandler::unregisterHandleMessage(&b);
        bus->postMessage(TL_CLEAR_TABLE, makeMessage(TL_CLEAR_TABLE));
    });
    bus->registerHandleMessage(&b, TL_END_TURN, record("b"));
    bus->registerHandleMessage(&b, TL_CLEAR_TABLE, record("b"));
    bus->registerHandleMessage(&c, TL_CLEAR_TABLE, record("c"));
    post(TL_END_TURN);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "c:114"}));
}

}  // namespace
