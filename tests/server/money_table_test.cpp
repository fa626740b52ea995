// The shared reader of the bet and jackpot data files, the bet table and the money classes.

#include <gtest/gtest.h>

#include <string>

#include "server/svr_money_table.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"

namespace {

using server_test::ServerTest;

// The parser turns the text into nested maps: rule, then city, then a money threshold with its
// list of amounts. The first row of each "bet" list is dropped whatever it holds, so city 4 loses
// a well-formed row and city 2 keeps only its rows for 7. The tests that follow cover absent keys,
// repeated rules and bad rows, and the last two load the installed files into the shared tables.
TEST(MoneyTableTest, ReadsRulesCitiesAndRowsSkippingTheCaptionRow) {
    const RuleCityMoneyTable table = SvrMoneyTable::parse(R"([
        {"rule": 0, "cities": [
            {"city": 1, "bet": ["anything", [0, [100, 500]], [100000, [1000, 5000.5]]]},
            {"city": 4, "bet": [[1, [1]]]},
            {"city": 2, "bet": [null, [7, [1]], [7, [2, 3]]]}
        ]},
        {"rule": 2}
    ])");
    // The size is asserted first because at() throws for an absent key.
    ASSERT_EQ(table.size(), 2u);
    const CityMoneyTable& rule0 = table.at(0);
    EXPECT_EQ(rule0.at(1), (MoneyClassTable{{0, {100, 500}}, {100000, {1000, 5000.5}}}));
    EXPECT_TRUE(rule0.at(4).empty());                        // a single row is only the caption
    EXPECT_EQ(rule0.at(2), (MoneyClassTable{{7, {2, 3}}}));  // a later row replaces
    EXPECT_TRUE(table.at(2).empty());                        // no cities: an empty rule
}

// The entry names neither rule nor city, and both become key 0. The threshold 0.5 stays a
// fraction, since thresholds are not cut to whole numbers.
TEST(MoneyTableTest, AMissingRuleOrCityReadsAsZero) {
    const RuleCityMoneyTable table =
        SvrMoneyTable::parse(R"([{"cities": [{"bet": [0, [0.5, [9]]]}]}])");
    EXPECT_EQ(table, (RuleCityMoneyTable{{0, {{0, {{0.5, {9}}}}}}}));
}

// The replacement covers the whole rule: city 1 is gone, not merged with city 3.
TEST(MoneyTableTest, ALaterRuleEntryReplacesTheEarlierOne) {
    const RuleCityMoneyTable table = SvrMoneyTable::parse(
        R"([{"rule": 1, "cities": [{"city": 1, "bet": [0, [0, [1]]]}]},
            {"rule": 1, "cities": [{"city": 3, "bet": [0, [5, [2]]]}]}])");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(1), (CityMoneyTable{{3, {{5, {2}}}}}));
}

TEST(MoneyTableTest, BadTextsAndRowsAreLeftOut) {
    // Broken JSON, valid JSON of the wrong shape and an array without objects all end as an empty
    // table.
    for (const char* text : {"", "{", "{}", "[]", "42", "\"text\"", "[1, 2]", "null"}) {
        SCOPED_TRACE(text);
        const RuleCityMoneyTable table = SvrMoneyTable::parse(text);
        EXPECT_TRUE(table.empty());
    }
    const RuleCityMoneyTable table = SvrMoneyTable::parse(R"([{"rule": 0, "cities": [
        7,
        {"city": 1, "bet": [0, [1, 2], ["x", [1]], [3, [1, "two"]], [4, 5], [], [6], [8, [9], 10]]}
    ]}])");
    ASSERT_EQ(table.size(), 1u);
    // Only the row for 8 survives, its extra third element ignored. One text among the amounts, as
    // in the row for 3, drops the whole row rather than that amount.
    EXPECT_EQ(table.at(0), (CityMoneyTable{{1, {{8, {9}}}}}));
}

// These tests fill shared tables and change the file search paths, so they use the server fixture;
// the parser tests above need only their text.
class BetTableTest : public ServerTest {};

// Expects rules 0 to 2 with four cities each, so a change to the installed data file can break
// this test without any code change.
TEST_F(BetTableTest, LoadsTheInstalledBetTableWhenNoRemoteTextIsGiven) {
    SvrUserProfile::getBetData();
    ASSERT_EQ(s_betRange.size(), 3u);
    for (int rule = 0; rule <= 2; ++rule) {
        SCOPED_TRACE(rule);
        ASSERT_EQ(s_betRange.at(rule).size(), 4u);
        EXPECT_EQ(s_betRange.at(rule).at(1).at(100000),
                  (std::vector<double>{1000, 2000, 5000, 10000}));
    }
    // A reload replaces the table rather than adding to it.
    s_betRange[9][9][9] = {9};
    SvrUserProfile::getBetData();
    EXPECT_EQ(s_betRange.count(9), 0u);
}

TEST_F(BetTableTest, MoneyClassesKeepFileOrderAndDefaults) {
    SvrUserProfile::initMoneyRangeName();
    ASSERT_FALSE(s_moneyRangeName.empty());
    EXPECT_EQ(s_moneyRangeName.front().name, "0-10K");
    EXPECT_EQ(s_moneyRangeName.front().min, 0);
    EXPECT_EQ(s_moneyRangeName.front().max, 10000);
    EXPECT_EQ(s_moneyRangeName.back().max, -1);  // open above
    // Without an installed file the table is empty.
    eng::FileUtils::getInstance()->setSearchPaths({});
    // The list was filled just above, so finding it empty afterwards shows that a load without a
    // file also clears the old entries.
    SvrUserProfile::initMoneyRangeName();
    EXPECT_TRUE(s_moneyRangeName.empty());
    SvrUserProfile::getBetData();
    EXPECT_TRUE(s_betRange.empty());
}

}  // namespace
