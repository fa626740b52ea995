// The money-change book with no host attached: the events are dropped, the books still empty.
#include <gtest/gtest.h>

#include "core/svr_log.h"

namespace {

TEST(SvrLogWithoutHostTest, BookingSumsAndFlushingEmptiesEvenWhenEventsAreDropped) {
    SvrLog::addSpendMoney("EndMatch", -1000);
    SvrLog::addSpendMoney("EndMatch", -2000);
    SvrLog::addEarnMoney("EndMatch", 3000);
    SvrLog::addEarnMoney("EndMatch", 0.5);
    EXPECT_EQ(SvrLog::_mapSpendMoney.at("EndMatch"), 3000.0);
    EXPECT_EQ(SvrLog::_mapEarnMoney.at("EndMatch"), 3000.5);
    SvrLog::logEarnSpendMoney();
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
    EXPECT_TRUE(SvrLog::_mapEarnMoney.empty());
}

}  // namespace
