// The table multipliers the server hands the match engine, and the ladder amount reader.

#include <gtest/gtest.h>

#include <vector>

#include "core/game_utils.h"
#include "core/json_helper.h"
#include "engine/base/random.h"
#include "server/svr_helper.h"
#include "server/svr_ladder.h"

namespace {

TEST(MatchBonusTest, ThreeMultipliersFromTheLuckyValueInSinglePrecision) {
    const std::vector<SvrMultiplyBonus> city = {{5.0f, 1.0f}};  // never read
    const struct {
        float lucky;
        float one;
        float half;
    } cases[] = {
        {0.0f, 1.0f, 0.0f}, {0.25f, 0.75f, 0.125f}, {0.5f, 0.5f, 0.25f},
        {1.0f, 0.0f, 0.5f}, {0.1f, 0.9f, 0.05f},  // 1 - 0.1f and 0.1f / 2 rounded to float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lucky);
        for (const std::vector<SvrMultiplyBonus>& list : {city, std::vector<SvrMultiplyBonus>{}}) {
            const std::vector<SvrMultiplyBonus> bonus = SvrHelper::getMatchBonus(list, c.lucky);
            ASSERT_EQ(bonus.size(), 3u);
            EXPECT_EQ(bonus[0].ratio, 1.0f);
            EXPECT_EQ(bonus[1].ratio, 2.0f);
            EXPECT_EQ(bonus[2].ratio, 3.0f);
            EXPECT_EQ(bonus[0].chance, c.one);
            EXPECT_EQ(bonus[1].chance, c.half);
            EXPECT_EQ(bonus[2].chance, c.half);
            EXPECT_EQ(SvrHelper::getCityTotalMultiplyBonus(list, c.lucky), c.lucky);
        }
    }
    // The single-precision figure, not the double one.
    EXPECT_EQ(static_cast<double>(SvrHelper::getMatchBonus({}, 0.1f)[0].chance),
              static_cast<double>(1.0f - 0.1f));
    EXPECT_NE(static_cast<double>(SvrHelper::getMatchBonus({}, 0.1f)[0].chance), 0.9);
}

// The draw of one match multiplier: r in [0, 100) from the shared engine falls in one of the
// windows [total, total + chance * 100] laid one after the other.
TEST(MatchBonusTest, TheDrawTakesTheWindowHoldingItsNumber) {
    const std::vector<SvrMultiplyBonus> table = SvrHelper::getMatchBonus({}, 0.3f);
    int seen[4] = {0, 0, 0, 0};
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        eng::seedSharedRandomEngine(seed);
        const eng::RandomEngine saved = eng::sharedRandomEngine();
        const double r = GameUtils::randomDoubleInRange(0.0, 100.0);
        eng::sharedRandomEngine() = saved;
        const float ratio = SvrHelper::randomMultiplyBonus(table);
        // Windows [0, 70], [70, 85], [85, 100], in single-precision widths.
        const double first = static_cast<double>(0.7f * 100.0f);
        const double second = first + static_cast<double>(0.15f * 100.0f);
        const float expected = r <= first ? 1.0f : (r <= second ? 2.0f : 3.0f);
        ASSERT_EQ(ratio, expected) << "r " << r;
        ++seen[static_cast<int>(ratio)];
    }
    // Each window is reached, about as often as its chance says.
    EXPECT_NEAR(seen[1], 2100, 120);
    EXPECT_NEAR(seen[2], 450, 80);
    EXPECT_NEAR(seen[3], 450, 80);
}

TEST(MatchBonusTest, ADrawOutsideEveryWindowIsOne) {
    eng::seedSharedRandomEngine(11);
    EXPECT_EQ(SvrHelper::randomMultiplyBonus({}), 1.0f);
    // Windows covering nothing but [0, 0]: every draw above 0 misses them.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(SvrHelper::randomMultiplyBonus({{3.0f, 0.0f}, {2.0f, 0.0f}}), 1.0f);
    }
    // A table that covers [0, 100] always answers from its entries.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(SvrHelper::randomMultiplyBonus({{2.0f, 0.5f}, {2.0f, 0.5f}}), 2.0f);
    }
}

TEST(LadderTest, AShortOrMissingListPaysZero) {
    const std::vector<double> amounts = {50000, 60000, 70000};
    const struct {
        int step;
        double amount;
    } steps[] = {{0, 50000}, {2, 70000}, {3, 0}, {-1, 0}, {2147483647, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(SvrLadder::amountAt(amounts, s.step), s.amount) << s.step;
    }
    EXPECT_EQ(SvrLadder::amountAt(std::vector<double>{}, 0), 0);

    const struct {
        const char* text;
        int step;
        double amount;
    } json[] = {
        {R"({"reward_moneys":[1000,2000.5,5000]})", 1, 2000.5},
        {R"({"reward_moneys":[1000,2000,5000]})", 3, 0},
        {R"({"reward_moneys":[1000,2000,5000]})", -1, 0},
        {R"({"reward_moneys":[1000,"2000",null]})", 1, 0},
        {R"({"reward_moneys":[]})", 0, 0},
        {R"({"reward_moneys":7})", 0, 0},
        {R"({"other":[1]})", 0, 0},
    };
    for (const auto& j : json) {
        SCOPED_TRACE(j.text);
        const PoolDocument document = JsonHelper::parseStringToJson(j.text);
        EXPECT_EQ(SvrLadder::amountAt(JsonHelper::getValue(document, "reward_moneys"), j.step),
                  j.amount);
    }
}

}  // namespace
