// The money-change book, observed through the analytics events that reach a stand-in host.
#include <gtest/gtest.h>

#include <string>

#include "core/svr_log.h"
#include "engine/jni_embedded_jvm.h"

namespace {

// The two books are static, so entries left by one test would be sent in the next; both are
// cleared before each test.
class SvrLogTest : public jvm_test::EmbeddedJvmTest {
  protected:
    void SetUp() override {
        jvm_test::EmbeddedJvmTest::SetUp();
        SvrLog::clearEarnMoney();
        SvrLog::clearSpendMoney();
    }
};

// Spends are passed as negative amounts but kept and sent as positive totals: -1000 and -2000
// become one event of 3000.0. The same reason in the earn book stays a separate event.
TEST_F(SvrLogTest, ChangesAreSummedPerReasonAndSentSpendFirst) {
    SvrLog::addSpendMoney("EndMatch", -1000);
    SvrLog::addSpendMoney("EndMatch", -2000);
    SvrLog::addEarnMoney("EndMatch", 3000);
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseAnalyticsController.logSpendMoney(\"EndMatch\", 3000.0)\n"
              "FirebaseAnalyticsController.logEarnMoney(\"EndMatch\", 3000.0)");
}

// Order comes from the reason's bytes and not from the booking order: "BuyCity" precedes
// "BuyTable" because 'C' is less than 'T'. The sorting holds within each book; the spend book
// still goes out first.
TEST_F(SvrLogTest, ReasonsAreSentInByteOrder) {
    SvrLog::addSpendMoney("BuyTable", -500);
    SvrLog::addSpendMoney("BuyCity", -20000);
    SvrLog::addEarnMoney("WelcomeBackBonus", 100);
    SvrLog::addEarnMoney("ClaimHourlyReward", 250.5);
    SvrLog::addEarnMoney("ForceQuitMatch", 7);
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseAnalyticsController.logSpendMoney(\"BuyCity\", 20000.0)\n"
              "FirebaseAnalyticsController.logSpendMoney(\"BuyTable\", 500.0)\n"
              "FirebaseAnalyticsController.logEarnMoney(\"ClaimHourlyReward\", 250.5)\n"
              "FirebaseAnalyticsController.logEarnMoney(\"ForceQuitMatch\", 7.0)\n"
              "FirebaseAnalyticsController.logEarnMoney(\"WelcomeBackBonus\", 100.0)");
}

TEST_F(SvrLogTest, AFlushEmptiesTheBooks) {
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(), "");  // nothing booked, nothing sent
    SvrLog::addEarnMoney("EndMatch", 10);
    SvrLog::logEarnSpendMoney();
    // Reading the host log also empties it, so the next check sees only what the second flush
    // sends.
    jvm_test::takeHostLog();
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(), "");
    EXPECT_TRUE(SvrLog::_mapEarnMoney.empty());
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
}

// Sending depends on the total at the flush, not on the single amounts: 200 and -200 under "Even"
// add up to 0, so no event goes out.
TEST_F(SvrLogTest, ZeroTotalsAndTheEmptyReasonAreNeverSent) {
    SvrLog::addEarnMoney("Zero", 0);
    SvrLog::addEarnMoney("", 500);
    SvrLog::addSpendMoney("", -500);
    SvrLog::addEarnMoney("Even", 200);
    SvrLog::addEarnMoney("Even", -200);
    EXPECT_EQ(SvrLog::_mapEarnMoney.at(""), 500.0);  // summed all the same
    EXPECT_EQ(SvrLog::_mapEarnMoney.at("Zero"), 0.0);
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(), "");
    EXPECT_TRUE(SvrLog::_mapEarnMoney.empty());  // dropped at the flush
}

TEST_F(SvrLogTest, ClearEmptiesOneBookOnly) {
    SvrLog::addEarnMoney("A", 1);
    SvrLog::addSpendMoney("B", -2);
    SvrLog::clearEarnMoney();
    SvrLog::logEarnSpendMoney();
    EXPECT_EQ(jvm_test::takeHostLog(), "FirebaseAnalyticsController.logSpendMoney(\"B\", 2.0)");
}

}  // namespace
