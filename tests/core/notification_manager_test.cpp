/*
 * Checks a notification bus whose observers come in three kinds: plain ones taking an object, ones
 * taking a value, and ones taking a document. The form of the post decides which kinds are called,
 * and the tests compare a shared log of names, ids and payloads with the exact expected sequence.
 * They also cover observers added or removed while a post is running. Unlike a message
 * subscription, an observer added during a post is first called by the next one.
 */
#include "core/notification_manager.h"

#include <string>
#include <vector>

#include "core/support/messaging_fixture.h"

namespace {

struct NotificationTest : MessagingTest {
    // Plain integers are enough, since just their addresses are used, as observer identity or, in
    // one test, as the sender of a post.
    int a = 0, b = 0, c = 0;  // targets
    std::vector<std::string> log;

    // Logs name, id and the value as text, then ":sender" if the post carried one: 1500.0 posted
    // under id 101 without a sender gives "lobby:101:1500".
    NotificationDataCallback data(const std::string& name) {
        return [this, name](void* sender, int id, const eng::Value& value) {
            log.push_back(name + ":" + std::to_string(id) + ":" + value.asString() +
                          (sender ? ":sender" : ""));
        };
    }
    // Logs whether an object came with the post rather than its content, so a post without one is
    // told apart by ":null".
    NotificationCallback plain(const std::string& name) {
        return [this, name](void* sender, int id, eng::Ref* object) {
            log.push_back(name + ":" + std::to_string(id) + (object ? ":object" : ":null") +
                          (sender ? ":sender" : ""));
        };
    }
};

TEST_F(NotificationTest, PlainPostReachesPlainAndDocumentObserversOnly) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotification(&a, SHOP_TABLE_BOARD_EXIT, plain("board"));
    bus->registerNotificationWithData(&b, SHOP_TABLE_BOARD_EXIT, data("value"));
    bus->registerNotificationWithJsonData(
        &c, SHOP_TABLE_BOARD_EXIT, [this](void* sender, int id, const PoolDocument& doc) {
            log.push_back("json:" + std::to_string(id) + (doc.IsNull() ? ":null" : ":other") +
                          (sender ? ":sender" : ""));
        });
    bus->postNotification(SHOP_TABLE_BOARD_EXIT);
    // A post with no payload hands the plain observer a null object and the document observer a
    // null document; the value observer is not called at all.
    EXPECT_EQ(log, (std::vector<std::string>{"board:110:null", "json:110:null"}));
}

TEST_F(NotificationTest, ValuePostReachesValueObserversOfThatIdInRegistrationOrder) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotificationWithData(&a, MONEY_CHANGED, data("lobby"));
    bus->registerNotificationWithData(&b, CHANGE_LANGUAGE, data("other-id"));
    bus->registerNotification(&c, MONEY_CHANGED, plain("plain"));
    // The same target now has a plain and a value registration for one id. The value post has to
    // pick by kind, not by target, so only this one is called.
    bus->registerNotificationWithData(&c, MONEY_CHANGED, data("second"));
    bus->postNotification(MONEY_CHANGED, eng::Value(1500.0));
    EXPECT_EQ(log, (std::vector<std::string>{"lobby:101:1500", "second:101:1500"}));
}

TEST_F(NotificationTest, ObserverRemovedByAnEarlierCallbackIsSkippedAndNothingRunsTwice) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotificationWithData(&a, CHANGE_LANGUAGE, [this](void*, int, const eng::Value&) {
        log.push_back("closer");
        NotificationManager::unregisterNotification(&b);  // the popup's destructor
    });
    bus->registerNotificationWithData(&b, CHANGE_LANGUAGE, data("popup"));
    bus->registerNotificationWithData(&c, CHANGE_LANGUAGE, data("scene"));
    bus->postNotification(CHANGE_LANGUAGE, eng::Value(1));
    EXPECT_EQ(log, (std::vector<std::string>{"closer", "scene:107:1"}));
    // Two of three registrations are left, so the one removed during the post is really gone and
    // not merely skipped.
    EXPECT_EQ(bus->observerCount(), 2u);
}

TEST_F(NotificationTest, ObserverRegisteredDuringAPostWaitsForTheNextPost) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotificationWithData(
        &a, PLAY_GAME_SERVICE_SIGNED_IN, [this, bus](void*, int, const eng::Value&) {
            log.push_back("a");
            // Holds in the first post only; in the second the log already has two entries here, so
            // the extra observer is not registered again.
            if (log.size() == 1) {
                bus->registerNotificationWithData(&b, PLAY_GAME_SERVICE_SIGNED_IN, data("b"));
            }
        });
    bus->postNotification(PLAY_GAME_SERVICE_SIGNED_IN, eng::Value("signin"));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    bus->postNotification(PLAY_GAME_SERVICE_SIGNED_IN, eng::Value("signin"));
    // The second post adds "a" and then the observer registered during the first.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b:111:signin"}));
}

TEST_F(NotificationTest, RemovalByTargetRemovesEveryRegistrationOfIt) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotificationWithData(&a, PLAY_GAME_SERVICE_SIGNED_IN, data("a1"));
    bus->registerNotificationWithData(&a, PLAY_GAME_SERVICE_SIGNED_IN, data("a2"));
    bus->registerNotificationWithData(&a, PLAY_GAME_SERVICE_SIGNED_OUT, data("a3"));
    bus->registerNotificationWithData(&b, PLAY_GAME_SERVICE_SIGNED_IN, data("b"));
    bus->postNotification(PLAY_GAME_SERVICE_SIGNED_IN, eng::Value("signin"));
    // Both registrations of the first target for this id run, plus the one of the second target;
    // the signed-out registration does not.
    EXPECT_EQ(log.size(), 3u);
    // Given an id, removal takes both registrations for that id but leaves the target's third one,
    // which the signed-out post below still reaches.
    NotificationManager::unregisterNotification(&a, PLAY_GAME_SERVICE_SIGNED_IN);
    log.clear();
    bus->postNotification(PLAY_GAME_SERVICE_SIGNED_IN, eng::Value("signin"));
    bus->postNotification(PLAY_GAME_SERVICE_SIGNED_OUT, eng::Value("signout"));
    EXPECT_EQ(log, (std::vector<std::string>{"b:111:signin", "a3:112:signout"}));
    NotificationManager::unregisterNotification(&a);
    // Without an id, removal also takes that third registration, leaving the second target's.
    EXPECT_EQ(bus->observerCount(), 1u);
}

TEST_F(NotificationTest, TargetedAndObjectPostsReachOnlyTheirCallbackKind) {
    auto* bus = NotificationManager::getInstance();
    bus->registerNotification(&a, COMPLETED_APP_REVIEW, plain("plain"));
    bus->registerNotificationWithData(&b, COMPLETED_APP_REVIEW, data("value"));
    // This one is passed as an eng::Ref pointer, which the integer targets of the fixture could
    // not be.
    Target object;
    bus->postNotification(COMPLETED_APP_REVIEW, &object);
    bus->postNotification(COMPLETED_APP_REVIEW, &c, eng::Value("x"));
    // The cast selects the object form of the post. A null object still counts as an object post,
    // so the plain observer runs and the value observer does not.
    bus->postNotification(COMPLETED_APP_REVIEW, &c, static_cast<eng::Ref*>(nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"plain:116:object", "value:116:x:sender",
                                             "plain:116:null:sender"}));
}

TEST_F(NotificationTest, UnregisteringAfterTheBusIsGoneDoesNotCreateIt) {
    NotificationManager::getInstance()->registerNotificationWithData(&a, MONEY_CHANGED, data("a"));
    NotificationManager::destroyInstance();
    NotificationManager::unregisterNotification(&a);
    NotificationManager::unregisterNotification(&a, MONEY_CHANGED);
    // The instance made here starts with no observers; the registration made before the
    // destruction is not carried over.
    EXPECT_EQ(NotificationManager::getInstance()->observerCount(), 0u);
}

}  // namespace
