// The match engine's seam with the offline server: creation, the join that subscribes it to the
// match requests, and leaving the table, which answers, unsubscribes and lets the engine go only
// after the dispatch that asked for it has returned.

#include "match/tien_len_game_match_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ref.h"
#include "protocol/message_sender.h"
#include "server/server_offline.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::ServerRoadTest;

// The requests whose subscriptions show whether the engine is at a table: the tests expect one
// subscription for each after an accepted join, and none after a refused join, a leave or a
// teardown.
constexpr MessageID kMatchRequests[] = {REQUEST_CHEAT_CARDS, REQUEST_TL_START_GAME,
                                        REQUEST_TL_READY_GAME, REQUEST_TL_PLAY_CARD,
                                        REQUEST_TL_QUIT_GAME};

// Every test starts with a running server, the match engine installed and 100000 in the user's
// account, which covers the default bet of 500. The engine is a singleton, so TearDown destroys it
// to keep one test's table from reaching the next; a test may already have destroyed it itself.
class MatchEngineTest : public ServerRoadTest {
  protected:
    void SetUp() override {
        startServer();
        installMatchEngine();
        GameUtils::setDoubleForKeyUserDefault("user_money", 100000);
    }
    void TearDown() override { TienLenGameMatchManager::destroyInstance(); }

    static std::size_t subscriptions(MessageID id) {
        return MessageHandler::getInstance()->subscriptionCount(id);
    }
    // Returns the texts sent in answer, so an empty vector means the join was ignored, while a
    // refused join still yields one text with result 0.
    std::vector<std::string> join(int city = 2, double bet = 500) {
        return ask(R"({"message_id":7,"city_id":)" + std::to_string(city) +
                   R"(,"table_id":1,"bet":)" + std::to_string(bet) + R"(,"rule":1})");
    }
};

TEST_F(MatchEngineTest, ANewEngineHasNoTableAndStartsTheTableCountersAtZero) {
    // Both counters get values other than zero first, so that the zeros expected below can only
    // come from creating the engine.
    ServerOffline::_matchCountPerOneTimeEnterRoom = 5;
    ServerOffline::_winJackpotRound = 3;
    TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
    EXPECT_EQ(engine->getBundle()->joined, 0);
    EXPECT_EQ(engine->getState(), TienLenGameMatchManager::CREATED);
    EXPECT_EQ(ServerOffline::_matchCountPerOneTimeEnterRoom, 0);
    EXPECT_EQ(ServerOffline::_winJackpotRound, 0);
    // Set again after creation: the second getInstance() must hand back the same engine and leave
    // this 3 alone.
    ServerOffline::_winJackpotRound = 3;
    EXPECT_EQ(TienLenGameMatchManager::getInstance(), engine);
    EXPECT_EQ(ServerOffline::_winJackpotRound, 3);  // only a new engine resets them
    TienLenGameMatchManager::destroyInstance();
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());
    // A second destroy with no instance left must do nothing; TearDown relies on this too.
    TienLenGameMatchManager::destroyInstance();
}

TEST_F(MatchEngineTest, AJoinCopiesTheTableAndSubscribesTheMatchRequests) {
    // The whole text is compared, so the order of the keys and the form of the numbers (500.0, not
    // 500) are part of what is checked.
    EXPECT_EQ(join(), (std::vector<std::string>{R"({"message_id":8,"city_id":2,"table_id":1,)"
                                                R"("bet":500.0,"rule":1,"bonus":1.0,)"
                                                R"("jackpot":false,"result":1})"}));
    ASSERT_TRUE(TienLenGameMatchManager::hasInstance());
    const GameMatchBundle* table = TienLenGameMatchManager::getInstance()->getBundle();
    EXPECT_EQ(table->cityId, 2);
    EXPECT_EQ(table->bet, 500);
    EXPECT_EQ(table->botCount, 2);
    EXPECT_EQ(table->joined, 1);
    EXPECT_EQ(table->multiplyBonuses.size(), 3u);
    for (MessageID id : kMatchRequests) {
        EXPECT_EQ(subscriptions(id), 1u) << id;
    }
    EXPECT_TRUE(join().empty());  // no answer while the table is joined
    EXPECT_TRUE(ask(R"({"message_id":34,"card_id":1,"type":1})").empty());
    // Still one: the ignored second join must not subscribe again, or a single quit request would
    // be handled twice.
    EXPECT_EQ(subscriptions(REQUEST_TL_QUIT_GAME), 1u);
}

TEST_F(MatchEngineTest, ARefusedJoinLeavesAnEngineWithNoTable) {
    // One more than the 100000 the user owns, so the bet alone causes the refusal.
    EXPECT_EQ(join(2, 100001), (std::vector<std::string>{R"({"message_id":8,"result":0})"}));
    ASSERT_TRUE(TienLenGameMatchManager::hasInstance());
    EXPECT_EQ(TienLenGameMatchManager::getInstance()->getBundle()->joined, 0);
    for (MessageID id : kMatchRequests) {
        EXPECT_EQ(subscriptions(id), 0u) << id;
    }
    EXPECT_EQ(join().size(), 1u);  // the same engine takes the next join
}

TEST_F(MatchEngineTest, LeavingTheTableAnswersAndLetsTheEngineGoAfterItsDispatch) {
    join();
    TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
    // Handed straight to the server without stepping a frame, so the reply is still pending and
    // the pool not yet drained when the checks below look at them.
    ServerManager::getInstance()->onMessage(JsonHelper::parseStringToJson(R"({"message_id":102})"));
    EXPECT_EQ(AdapterClientServer::getInstance()->pendingServerMessages(),
              (std::vector<std::string>{R"({"message_id":103,"result":1})"}));
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());
    for (MessageID id : kMatchRequests) {
        EXPECT_EQ(subscriptions(id), 0u) << id;
    }
    // Still alive after its own call-back; released when the frame's pool is drained.
    EXPECT_TRUE(eng::AutoreleasePool::contains(engine));
    director_->stepFrames(1);
    // The pointer serves only as a key for the lookup here; the engine behind it is gone after the
    // frame and must not be dereferenced.
    EXPECT_FALSE(eng::AutoreleasePool::contains(engine));
    EXPECT_EQ(SvrUserProfile::getMoney(), 100000);  // no match was running: nothing charged

    EXPECT_EQ(join(1, 20).size(), 1u);  // a fresh engine takes the next table
    EXPECT_EQ(TienLenGameMatchManager::getInstance()->getBundle()->cityId, 1);
}

TEST_F(MatchEngineTest, TheScreensJoinAndLeaveOverTheTransport) {
    struct Screen : eng::Node {};
    Screen screen;
    std::vector<std::string> seen;
    for (MessageID id : {RESPONSE_JOIN_GAME, RESPONSE_TL_QUIT_GAME}) {
        MessageHandler::getInstance()->registerHandleMessage(
            &screen, id, [&seen, this](MessageID replyId, const MessageDocument& reply) {
                // Each entry reads id:result@frame; a reply without a result would show as -9.
                seen.push_back(std::to_string(replyId) + ":" +
                               std::to_string(JsonHelper::getInt(reply, "result", -9)) + "@" +
                               std::to_string(director_->getTotalFrames()));
                if (replyId == RESPONSE_JOIN_GAME) {
                    // Sent from inside the join reply's own call-back, so it also proves that the
                    // engine subscribed before its answer arrived.
                    MessageSender::requestQuitInGame();  // the match requests find it subscribed
                }
            });
    }
    MessageSender::requestFlightNow(3, 1, 1000, 0);
    director_->stepFrames(3);
    // The join is answered in frame 1; the quit sent during that delivery is answered in frame 2,
    // and the third frame would expose a surplus reply.
    EXPECT_EQ(seen, (std::vector<std::string>{"8:1@1", "103:1@2"}));
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());
}

// No quit request is sent here, so destroying the engine has to remove the subscriptions by
// itself; otherwise the handler would keep entries for an engine that no longer exists.
TEST_F(MatchEngineTest, TeardownWhileJoinedRemovesTheSubscriptions) {
    join();
    TienLenGameMatchManager::destroyInstance();
    for (MessageID id : kMatchRequests) {
        EXPECT_EQ(subscriptions(id), 0u) << id;
    }
}

}  // namespace
