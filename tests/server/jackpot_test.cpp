// The jackpot requirements: the contribution lookups with the bet table, the city each rule's
// lookups take, and the tables loaded from the installed file.

#include <gtest/gtest.h>

#include <cmath>

#include "server/svr_jackpot.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"

namespace {

using server_test::ServerTest;

class JackpotTest : public ServerTest {
  protected:
    // The contribution table {0: [7, 8, 9], 100: [17, 18, 19]} and the bet table
    // {0: [1, 2, 5], 100: [10, 20, 50]}, both for rule 0 and the given city.
    static void useFixture(int city) {
        s_jackpotRequire.giveMoneyTable = {{0, {{city, {{0, {7, 8, 9}}, {100, {17, 18, 19}}}}}}};
        s_betRange = {{0, {{city, {{0, {1, 2, 5}}, {100, {10, 20, 50}}}}}}};
    }
};

struct ContributionCase {
    const char* what;
    int rule;
    double money;
    double bet;
    int index;
    double contribution;
};

TEST_F(JackpotTest, ContributionByMoneyClassAndBetLevel) {
    const ContributionCase cases[] = {
        {"class 100, level 1", 0, 250, 20, 1, 18},
        {"values of class 100, index from class 0", 0, 250, 5, 2, 19},
        {"class 0, level 1", 0, 50, 3, 1, 8},
        {"a bet between levels takes the lower", 0, 100, 49, 1, 18},
        {"a bet above every level takes the top", 0, 1e9, 1e9, 2, 19},
        {"a bet below every level is its own contribution", 0, 250, 0.5, -1, 0.5},
        {"money below every class", 0, -1, 5, -1, 5},
        {"no such rule", 1, 250, 20, -1, 20},
        {"money that is no number", 0, std::nan(""), 20, -1, 20},
    };
    for (int city : {4, 1}) {
        useFixture(city);
        for (const ContributionCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "city " << city << ": " << c.what);
            EXPECT_EQ(SvrJackpot::getBetIndex(c.rule, c.money, c.bet), c.index);
            EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(c.rule, c.money, c.bet), c.contribution);
        }
    }
    EXPECT_EQ(SvrJackpot::getMoneyRange(0, 99), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(SvrJackpot::getMoneyRange(0, 100), (std::vector<double>{17, 18, 19}));
    EXPECT_TRUE(SvrJackpot::getMoneyRange(0, -0.5).empty());
    EXPECT_TRUE(SvrJackpot::getMoneyRange(2, 100).empty());
}

TEST_F(JackpotTest, CityFourIsPreferredAndARuleWithoutCityFourOrOneHasNoMap) {
    useFixture(4);
    s_jackpotRequire.giveMoneyTable[0][1] = {{0, {70, 80, 90}}};  // city 1 is not read
    s_betRange[0][1] = {{0, {1000}}};
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 250, 20), 18);

    // Only cities 2 and 3: no map, so the index is -1 and the contribution is the bet.
    s_jackpotRequire.giveMoneyTable = {{0, {{2, {{0, {7, 8, 9}}}}, {3, {{0, {7}}}}}}};
    s_betRange = {{0, {{2, {{0, {1, 2, 5}}}}}}};
    EXPECT_TRUE(SvrJackpot::getMoneyRange(0, 250).empty());
    EXPECT_EQ(SvrJackpot::getBetIndex(0, 250, 5), -1);
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 250, 5), 5);
    // A rule entry with no cities at all.
    s_jackpotRequire.giveMoneyTable = {{0, {}}};
    s_betRange = {{0, {}}};
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 250, 5), 5);
}

TEST_F(JackpotTest, AnIndexBeyondTheValuesIsTheBet) {
    useFixture(4);
    s_betRange[0][4][100] = {10, 20, 50, 100};
    EXPECT_EQ(SvrJackpot::getBetIndex(0, 250, 100), 3);
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 250, 100), 100);
}

TEST_F(JackpotTest, InitialisationWithoutAHostKeepsTheStartValues) {
    EXPECT_TRUE(s_jackpotRequire.enable);
    EXPECT_EQ(s_jackpotRequire.consecutive, 2);
    EXPECT_EQ(s_jackpotRequire.requireMoneyMinimum, 10000000);
    EXPECT_EQ(s_jackpotRequire.giveMoney, 0);
    s_jackpotRequire.consecutive = 3;  // the current value is the default
    SvrJackpot::initJackpot();
    EXPECT_EQ(s_jackpotRequire.consecutive, 3);
    EXPECT_EQ(SvrJackpot::getJackpotRequire(), &s_jackpotRequire);
    EXPECT_EQ(s_jackpotRequire.giveMoneyTable.size(), 3u);

    // With the installed bet table too, a contribution is the file's value of the bet's level.
    SvrUserProfile::getBetData();
    for (int rule = 0; rule <= 2; ++rule) {
        EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(rule, 25000000, 500000), 50000);
        EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(rule, 2e9, 100000000), 10000000);
    }
}

TEST_F(JackpotTest, WithoutADataFileEveryContributionIsTheBet) {
    eng::FileUtils::getInstance()->setSearchPaths({});
    SvrJackpot::getJackpotData();
    EXPECT_TRUE(s_jackpotRequire.giveMoneyTable.empty());
    SvrUserProfile::getBetData();
    EXPECT_EQ(SvrJackpot::getGiveJackpotMoney(0, 25000000, 500000), 500000);
    EXPECT_EQ(s_jackpotRequire.requireMoneyMinimum, 10000000);
}

}  // namespace
