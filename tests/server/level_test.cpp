// The experience curve (single-precision reference figures), gaining experience, the level
// derived for a record without one, and the bounds that keep damaged stored levels harmless.

#include <gtest/gtest.h>

#include <climits>

#include "server/svr_level.h"
#include "support/server_fixture.h"

namespace {

using server_test::ServerTest;

class LevelTest : public ServerTest {};

TEST_F(LevelTest, CurveMatchesItsReferenceFigures) {
    const struct {
        int level;
        int total;
        int need;
    } points[] = {
        {-5, 0, 0},
        {0, 0, 0},
        {1, 0, 0},
        {2, 36, 36},
        {3, 75, 39},
        {4, 117, 42},
        {5, 162, 45},
        {10, 432, 60},
        {100, 18117, 330},
        {3334, 16778322, 10032},
        {3335, 16788356, 10034},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.level);
        const LevelExpEntry entry = SvrLevel::getLevelExp(p.level);
        EXPECT_EQ(entry.totalExp, p.total);
        EXPECT_EQ(entry.needExp, p.need);
    }
    // Up to level 3334 the curve is exactly needExp = 3L + 30; from 3335 single precision loses
    // units.
    for (int level = 2; level <= 3334; ++level) {
        ASSERT_EQ(SvrLevel::getLevelExp(level).needExp, 3 * level + 30) << level;
    }
    EXPECT_NE(SvrLevel::getLevelExp(3335).needExp, 3 * 3335 + 30);
}

TEST_F(LevelTest, CurveStopsAtTheLastLevelWhoseTotalFitsAnInt) {
    const int top = SvrLevel::kMaxLevel + 1;
    const LevelExpEntry last = SvrLevel::getLevelExp(top);
    EXPECT_EQ(last.totalExp, 2147442048);
    // The level after it would need about 3L + 30 more: past the int range.
    EXPECT_GT(static_cast<long long>(last.totalExp) + 3LL * (top + 1), INT_MAX);
    const LevelExpEntry beyond = SvrLevel::getLevelExp(INT_MAX);
    EXPECT_EQ(beyond.totalExp, last.totalExp);
    EXPECT_EQ(beyond.needExp, last.needExp);
    EXPECT_EQ(SvrLevel::_levelExp.rbegin()->first, top);
}

TEST_F(LevelTest, ANewRecordStartsAtLevelOneAndGainsCarryOver) {
    EXPECT_EQ(SvrLevel::getLevel(), 1);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("user_level"), "1");
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("user_levelexp"), "0");
    const struct {
        int gain;
        int level;
        int exp;
    } steps[] = {
        {35, 1, 35},                           // level 2 needs 36
        {1, 2, 0},     {38, 2, 38},            // level 3 needs 39
        {1, 3, 0},     {42 + 45 + 10, 5, 10},  // two levels in one gain, the rest kept
        {-30, 5, -20},                         // a loss lowers the experience, never the level
        {0, 5, -20},
    };
    for (const auto& s : steps) {
        SvrLevel::addLevelExp(s.gain);
        EXPECT_EQ(SvrLevel::getLevel(), s.level) << "after " << s.gain;
        EXPECT_EQ(SvrLevel::getLevelExp(), s.exp) << "after " << s.gain;
    }
    SvrLevel::setLevel(1);
    SvrLevel::setLevelExp(0);
    SvrLevel::addLevelExp(75);  // 36 + 39
    EXPECT_EQ(SvrLevel::getLevel(), 3);
    EXPECT_EQ(SvrLevel::getLevelExp(), 0);
}

TEST_F(LevelTest, AMissingLevelIsDerivedOnceFromTheClientCounts) {
    const struct {
        int wins;
        int losses;
        int level;
        int exp;
    } cases[] = {
        {0, 0, 1, 0},
        {3, 3, 2, 0},    // 36 experience: exactly level 2
        {10, 1, 3, 27},  // 102 = 36 + 39 + 27
        {-4, 0, 1, 0},   // counts below 0 give no experience
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << "/" << c.losses);
        freshStore();
        s_winNumber = c.wins;
        s_loseNumber = c.losses;
        EXPECT_EQ(SvrLevel::getLevel(), c.level);
        EXPECT_EQ(SvrLevel::getLevelExp(), c.exp);
        // Once stored, the level is only read.
        s_winNumber = 1000;
        EXPECT_EQ(SvrLevel::getLevel(), c.level);
    }
}

TEST_F(LevelTest, DamagedStoredLevelsStayWithinTheCurve) {
    const struct {
        const char* stored;
        int level;
    } cases[] = {
        {"abc", 0},
        {"nan", 0},
        {"-7", 0},
        {"-1e18", 0},
        {"1e18", SvrLevel::kMaxLevel},
        {"inf", SvrLevel::kMaxLevel},
        {"12.9", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        GameUtils::setStringForKeyUserDefault("user_level", c.stored);
        GameUtils::setStringForKeyUserDefault("user_levelexp", "0");
        EXPECT_EQ(SvrLevel::getLevel(), c.level);
        SvrLevel::initLevelExp();
        SvrLevel::addLevelExp(10);  // terminates and keeps a level of the curve
        EXPECT_GE(SvrLevel::getLevel(), 1);
        EXPECT_LE(SvrLevel::getLevel(), SvrLevel::kMaxLevel);
    }
    GameUtils::setStringForKeyUserDefault("user_levelexp", "garbage");
    EXPECT_EQ(SvrLevel::getLevelExp(), 0);
}

TEST_F(LevelTest, TheTopLevelTakesNoFurtherLevel) {
    SvrLevel::setLevel(1);
    SvrLevel::setLevelExp(INT_MAX);
    SvrLevel::addLevelExp(INT_MAX);
    EXPECT_EQ(SvrLevel::getLevel(), SvrLevel::kMaxLevel);
    const int need = SvrLevel::getLevelExp(SvrLevel::kMaxLevel + 1).needExp;
    EXPECT_EQ(SvrLevel::getLevelExp(), need - 1);
    SvrLevel::addLevelExp(1000);
    EXPECT_EQ(SvrLevel::getLevel(), SvrLevel::kMaxLevel);
    EXPECT_EQ(SvrLevel::getLevelExp(), need - 1);
}

TEST_F(LevelTest, SetLevelUpAndInitFillTheCurve) {
    SvrLevel::setLevel(40);
    SvrLevel::setLevelUp();
    EXPECT_EQ(SvrLevel::getLevel(), 41);
    SvrLevel::initLevelExp();
    EXPECT_TRUE(SvrLevel::_levelExp.count(141));
    for (int level = 1; level <= 141; ++level) {
        ASSERT_TRUE(SvrLevel::_levelExp.count(level)) << level;  // every lower level too
    }
}

}  // namespace
