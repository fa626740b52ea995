// A match interrupted by the end of the process: a child process joins a table, starts a match
// and ends without settling it; the next start of the program (a new server over the same store
// file) charges the abandoned match once through the saved-match request (30), and only once.
// A match left through the quit request is charged at once and not again at the next start.

#include <gtest/gtest.h>

#include <string>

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
    // the server created and the saved-match request answered.
    void restart() {
        match_test::stopServerForMatches();
        MessagingTest::tearDownAll();
        useStoreFile();
        director = eng::Director::getInstance();
        director->runWithScene(eng::Node::create());
        AdapterClientServer::getInstance();
        listen();
        match_test::startServerForMatches();
        request(REQUEST_LOAD_SAVED_MATCH);
        stepFrames(1);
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

}  // namespace
