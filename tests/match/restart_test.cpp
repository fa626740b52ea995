// A match interrupted by the end of the process: a child process joins a table, starts a match
// and ends without settling it; the next start of the program (a new server over the same store
// file) charges the abandoned match once through the saved-match request (30), and only once.
// A match left through the quit request is charged at once and not again at the next start.
// A process killed right after the first commit of a settlement finds the settlement whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "engine/base/kv_store.h"
#include "match/support/match_fixture.h"
#include "match/support/match_world.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using match_test::MatchTest;

class RestartTest : public MatchTest {
  protected:
    void SetUp() override {
        useStoreFile();
        MatchTest::SetUp();
    }
    void useStoreFile() {
        eng::KeyValueStore::destroyInstance();
        eng::KeyValueStore::setInstance(eng::KeyValueStore::open(folder_.string() + "/store"));
    }
    // The next start of the program: everything of the process dropped, the store opened again,
    // the server created and the saved-match request answered (`beforeRequest` runs just before
    // it is sent).
    void restart(const std::function<void()>& beforeRequest = {}) {
        match_test::stopServerForMatches();
        MessagingTest::tearDownAll();
        useStoreFile();
        director = eng::Director::getInstance();
        director->runWithScene(eng::Node::create());
        AdapterClientServer::getInstance();
        listen();
        match_test::startServerForMatches();
        if (beforeRequest) {
            beforeRequest();
        }
        request(REQUEST_LOAD_SAVED_MATCH);
        stepFrames(1);
    }
    // From now on the process ends (as a kill would, nothing more written) right after the
    // store's next commit. Run in a child.
    static void endAtTheNextCommit() {
        eng::KeyValueStore::getInstance()->setCommitObserver(
            [](const std::vector<std::string>&) { ::_exit(0); });
    }
    static bool hasRecord() {
        return eng::KeyValueStore::getInstance()->getBoolForKey("has_saved_match", false);
    }
    // In a child process: joins the table, starts a match, steps until it is dealt and a few
    // turns on, then ends the process without a word. Exit status 0 when the match was dealt.
    int abandonInChild(int city, double bet, bool quitFirst) {
        // No store connection crosses the fork: the child opens its own, and so does the parent
        // after the child has ended.
        eng::KeyValueStore::destroyInstance();
        const int status = test_support::runInChild([&] {
            useStoreFile();
            joinTable(city, 1, bet, 0);
            request(REQUEST_TL_START_GAME);
            if (!stepUntilMessage(TL_DEAL_CARDS, 8.0)) {
                return 1;
            }
            request(REQUEST_TL_READY_GAME);
            stepFrames(120);
            if (quitFirst) {
                request(REQUEST_TL_QUIT_GAME);
                stepFrames(1);
            }
            return hasRecord() == !quitFirst ? 0 : 2;
        });
        useStoreFile();
        return status;
    }

    // In a child process: joins a two-player table at bet 2,000, starts a match and steps until
    // it is dealt, then ends at the first commit `settle` makes. Exit status 0 when it ended
    // there.
    int settleInChild(const std::function<void(TienLenGameMatchManager&)>& settle) {
        eng::KeyValueStore::destroyInstance();
        const int status = test_support::runInChild([&] {
            useStoreFile();
            joinTable(1, 1, kBet, 0);
            request(REQUEST_TL_START_GAME);
            if (!stepUntilMessage(TL_DEAL_CARDS, 8.0) || !hasRecord()) {
                return 1;
            }
            endAtTheNextCommit();
            settle(engine());
            return 2;  // nothing was committed
        });
        useStoreFile();
        return status;
    }

    static constexpr double kBet = 2000;
    test_support::TempFolder folder_{"tl_match_restart"};
};

TEST_F(RestartTest, AnAbandonedMatchIsChargedOnceAtTheNextStart) {
    const struct {
        int city;
        double bet;
        double charge;
    } cases[] = {{2, 2000, 6000}, {4, 20000, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        setMoney(30000000);
        ASSERT_EQ(abandonInChild(c.city, c.bet, false), 0);
        // The child's changes are in the store: the record, and the money before the match
        // less what the table took (the jackpot's pay-in).
        ASSERT_TRUE(hasRecord());
        const double before = SvrUserProfile::getMoney();
        SvrLog::clearSpendMoney();
        restart();
        EXPECT_EQ(SvrUserProfile::getMoney(), before - c.charge);
        EXPECT_EQ(spent("ForceQuitMatch"), c.charge);
        EXPECT_FALSE(hasRecord());
        // A second start charges nothing more.
        restart();
        EXPECT_EQ(SvrUserProfile::getMoney(), before - c.charge);
        EXPECT_EQ(spent("ForceQuitMatch"), c.charge);
    }
}

TEST_F(RestartTest, AMatchLeftThroughTheQuitRequestIsNotChargedAgain) {
    setMoney(1000000);
    ASSERT_EQ(abandonInChild(3, 1000, true), 0);
    EXPECT_FALSE(hasRecord());
    const double before = SvrUserProfile::getMoney();
    EXPECT_EQ(before, 1000000 - 1000);  // the bet, charged by the quit
    restart();
    EXPECT_EQ(SvrUserProfile::getMoney(), before);
    EXPECT_EQ(spent("ForceQuitMatch"), 0);
}

// Every settlement commits its changes together: a process killed right after the first commit
// of one holds all of it (the money, the count of won matches, no force-quit record), so the
// next start does not charge the settled match as abandoned. So does the next start's own
// charge of an abandoned match.
TEST_F(RestartTest, AProcessKilledRightAfterASettlementsFirstCommitFindsItWhole) {
    using Engine = TienLenGameMatchManager;
    const struct {
        const char* name;
        std::function<void(Engine&)> settle;
        double change;  // of the user's money
        int wins;       // more won matches
    } cases[] = {
        {"the result of a match the user wins",
         [](Engine& e) {
             Access::userHand(e).clear();
             Access::bots(e).at(0).hand = aitest::cards("9h");
             Access::winOrder(e) = {-1};
             e.onResult();
         },
         kBet, 1},
        {"an instant win of the user",
         [](Engine& e) {
             Access::userHand(e) = aitest::cards("2s 2c 2d 2h 3s 5c 7d 9h Js Kc 4d 6h 8s");
             Access::bots(e).at(0).hand = aitest::cards("4h 6d 8h Th Qs Ah 5s 7s 9d Jh Kh 6c 8d");
             e.onInstanceWin();
         },
         2 * kBet, 1},
        {"a quit during the match", [](Engine& e) { e.endGame(); }, -kBet, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMoney(1000000);
        const int wins = SvrUserProfile::getCountWinMatchUser();
        ASSERT_EQ(settleInChild(c.settle), 0);
        EXPECT_EQ(SvrUserProfile::getMoney(), 1000000 + c.change);
        EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), wins + c.wins);
        EXPECT_FALSE(hasRecord());
        SvrLog::clearSpendMoney();
        restart();
        EXPECT_EQ(SvrUserProfile::getMoney(), 1000000 + c.change);
        EXPECT_EQ(spent("ForceQuitMatch"), 0);
    }

    // The next start charges an abandoned match and deletes its record in one commit.
    setMoney(1000000);
    ASSERT_EQ(abandonInChild(2, kBet, false), 0);
    const double before = SvrUserProfile::getMoney();
    eng::KeyValueStore::destroyInstance();
    const int status = test_support::runInChild([&] {
        restart([] { endAtTheNextCommit(); });
        return 2;  // nothing was committed
    });
    ASSERT_EQ(status, 0);
    useStoreFile();
    EXPECT_EQ(SvrUserProfile::getMoney(), before - 3 * kBet);
    EXPECT_FALSE(hasRecord());
    SvrLog::clearSpendMoney();
    restart();
    EXPECT_EQ(SvrUserProfile::getMoney(), before - 3 * kBet);
    EXPECT_EQ(spent("ForceQuitMatch"), 0);
}

}  // namespace
