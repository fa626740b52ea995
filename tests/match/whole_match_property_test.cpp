// Whole matches through the message road: a scripted client in the user's seat plays seeded
// tables of every city and rule against the real bots, with requests out of turn and malformed
// ones mixed in, and checks every message against what it has seen: every card dealt once, every
// bot play legal, one result per dealt match, money tracked through every entry (clamps included)
// equal to the stored money and to the money book, the force-quit record present exactly from the
// deal to the settlement, and no refused request changing the match state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "match/support/match_fixture.h"
#include "match/support/match_world.h"
#include "match/support/scripted_table.h"

namespace {

using match_test::MatchTest;
using match_test::ScriptedTable;
using match_test::TableRunConfig;

// Matches per city and rule: the environment variable when set, else the full count in an
// optimised build and a smaller one in a debug (sanitizer) build.
int matchCount() {
    if (const char* text = std::getenv("TL_MATCH_PROPERTY_MATCHES"); text && *text) {
        return std::max(1, std::atoi(text));
    }
#ifdef NDEBUG
    return 840;
#else
    return 120;
#endif
}

struct Table {
    int city;
    int rule;
};

void PrintTo(const Table& table, std::ostream* out) {
    *out << "city " << table.city << " rule " << table.rule;
}

class WholeMatches : public MatchTest, public ::testing::WithParamInterface<Table> {};

TEST_P(WholeMatches, EveryInvariantHoldsOverSeededTables) {
    const Table table = GetParam();
    const int total = matchCount();
    const bool jackpot = table.city == 4;
    setMoney(jackpot ? 30000000 : 2000000);
    int played = 0;
    match_test::TableRunStats sum;
    for (int run = 0; played < total; ++run) {
        TableRunConfig config;
        config.city = table.city;
        config.rule = table.rule;
        config.table = 1 + run % 9;
        config.bet = jackpot ? 10000.0 * (1 + run % 3) : 1000.0 * (1 + run % 5);
        config.matches = std::min(total - played, 30 + run % 20);
        config.quitMidMatch = run % 4 == 3;
        const std::uint32_t seed =
            static_cast<std::uint32_t>(1000 * table.city + 100 * table.rule + run);
        eng::seedSharedRandomEngine(seed);
        ScriptedTable scripted(seed, config, match_test::joinThroughServer);
        const bool finished = scripted.run();
        for (const std::string& problem : scripted.problems) {
            ADD_FAILURE() << "seed " << seed << " " << problem;
        }
        ASSERT_TRUE(finished) << "seed " << seed;
        played += scripted.stats.results + (config.quitMidMatch ? 1 : 0);
        sum.results += scripted.stats.results;
        sum.deals += scripted.stats.deals;
        sum.instantWins += scripted.stats.instantWins;
        sum.chops += scripted.stats.chops;
        sum.refused += scripted.stats.refused;
        sum.outOfTurn += scripted.stats.outOfTurn;
        sum.jackpotClaims += scripted.stats.jackpotClaims;
        sum.quitsDuringMatch += scripted.stats.quitsDuringMatch;
        sum.banned += scripted.stats.banned;
    }
    // The runs reached the paths they are meant to cover.
    EXPECT_GT(sum.results, 0);
    EXPECT_GT(sum.refused, 0);
    EXPECT_GT(sum.outOfTurn, 0);
    std::printf(
        "results %d deals %d instant %d chops %d refused %d out-of-turn %d claims %d quits %d "
        "banned %d\n",
        sum.results, sum.deals, sum.instantWins, sum.chops, sum.refused, sum.outOfTurn,
        sum.jackpotClaims, sum.quitsDuringMatch, sum.banned);
}

std::string tableName(const ::testing::TestParamInfo<Table>& info) {
    return "City" + std::to_string(info.param.city) + "Rule" + std::to_string(info.param.rule);
}

INSTANTIATE_TEST_SUITE_P(AllCitiesAndRules, WholeMatches,
                         ::testing::Values(Table{1, 0}, Table{1, 1}, Table{1, 2}, Table{2, 0},
                                           Table{2, 1}, Table{2, 2}, Table{3, 0}, Table{3, 1},
                                           Table{3, 2}, Table{4, 0}, Table{4, 1}, Table{4, 2}),
                         tableName);

}  // namespace
