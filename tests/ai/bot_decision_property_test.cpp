// The bots' decisions over seeded random states and seeded self-play: every lead is a play of
// the hand (with the lowest card when asked), every answer a pass or a play of the hand that
// beats the table, the inputs stay as they were and the pass counter moves only as it should;
// whole matches of 2 to 4 bots end within a bound of turns with every card played once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

#include "ai/tien_len_ai_bot.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_mid_game.h"
#include "support/ai_test_support.h"

using aitest::describe;
using Bot = TienLenAiBot;

namespace {

// The number of seeded cases: the environment variable when set, else the full count in an
// optimised build and a smaller one in a debug (sanitizer) build.
int caseCount(const char* variable, int optimised, int debug) {
    if (const char* text = std::getenv(variable); text != nullptr && *text != '\0') {
        return std::max(1, std::atoi(text));
    }
#ifdef NDEBUG
    (void)debug;
    return optimised;
#else
    (void)optimised;
    return debug;
#endif
}

std::string describeState(const aitest::DecisionState& s) {
    std::string out = "hand " + describe(s.hand) + " table " + describe(s.table) + " after";
    for (const auto& [id, cards] : s.playersAfter) {
        out += " " + std::to_string(id) + ":" + describe(cards);
    }
    out += " min " + std::to_string(s.mustContainMin) + " players " + std::to_string(s.players) +
           " rule " + std::to_string(s.rule) + " counter " + std::to_string(s.counter) +
           " played " + describe(s.played);
    return out;
}

class BotDecisions : public aitest::BotDecisionTest {};

}  // namespace

TEST_F(BotDecisions, EverySeededDecisionIsLegal) {
    const int count = caseCount("TL_AI_PROPERTY_DECISIONS", 100000, 8000);
    std::mt19937 rng(20240611);
    std::srand(4711);
    int faults = 0;
    int leads = 0;
    int passes = 0;
    int plays = 0;
    int minLeads = 0;
    std::set<int> tableTypes;
    std::set<std::size_t> straightLengths;
    std::set<std::size_t> runLengths;
    int pigTables = 0;
    for (int i = 0; i < count; ++i) {
        const aitest::DecisionState state = aitest::randomDecisionState(rng);
        std::vector<int> answer;
        const std::string fault = aitest::runDecision(state, &answer);
        if (!fault.empty()) {
            if (++faults <= 5) {
                ADD_FAILURE() << fault << ": " << describeState(state) << " -> "
                              << describe(answer);
            }
            continue;
        }
        if (state.table.empty()) {
            ++leads;
            minLeads += state.mustContainMin ? 1 : 0;
            continue;
        }
        const TLCombineInfo table =
            TienLenGameRuleHelper::getHighestTienLenCombination(state.table);
        tableTypes.insert(table.type);
        if (table.type == 4) {
            straightLengths.insert(table.cards.size());
        }
        if (table.type == 6) {
            runLengths.insert(table.cards.size());
        }
        pigTables += Bot::countPig(table.cards) == static_cast<int>(table.cards.size()) ? 1 : 0;
        (answer.empty() ? passes : plays) += 1;
    }
    EXPECT_EQ(faults, 0) << "of " << count << " decisions";
    // The states reach every kind of table and every path.
    EXPECT_EQ(tableTypes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(straightLengths.size(), 10u);  // 3 to 12 cards
    EXPECT_EQ(runLengths, (std::set<std::size_t>{6, 8, 10, 12}));
    EXPECT_GT(pigTables, count / 50);
    EXPECT_GT(minLeads, count / 8);
    EXPECT_GT(passes, count / 20);
    EXPECT_GT(plays, count / 20);
}

TEST_F(BotDecisions, BrokenInputsAreAnsweredWithAPass) {
    const std::vector<int> hand = aitest::cards("3s 5d 9h Kc 2s");
    const PlayerCardsList after = aitest::players({"4s 6s", "7c"});
    for (int counter : {0, 3}) {
        s_countPassTurn = counter;
        // No cards at all, even when leading with mustContainMin.
        EXPECT_TRUE(Bot::getCardToPlay({}, {}, after, true, 3, 0, {}, {}).empty());
        EXPECT_TRUE(
            Bot::getCardToPlay({}, aitest::cards("4h"), after, false, 3, 0, {}, {}).empty());
        // Table cards that form no play: a 3 and a 9; a card twice; a value that is no card.
        for (const std::vector<int>& table :
             {aitest::cards("4h 9c"), std::vector<int>{20, 20}, std::vector<int>{-1}}) {
            EXPECT_TRUE(Bot::getCardToPlay(hand, table, after, false, 3, 0, {}, {}).empty())
                << describe(table);
        }
        EXPECT_EQ(s_countPassTurn, counter);
    }
}

TEST_F(BotDecisions, HandsAndListsWithValuesThatAreNoCardNeverCrash) {
    // Values outside 0..51 and repeated cards anywhere: the answer is still taken from the hand.
    std::mt19937 rng(515);
    std::srand(5);
    auto junk = [&](int size) {
        std::vector<int> out;
        for (int i = 0; i < size; ++i) {
            out.push_back(std::uniform_int_distribution<int>(-3, 55)(rng));
        }
        return out;
    };
    for (int i = 0; i < 3000; ++i) {
        aitest::DecisionState s = aitest::randomDecisionState(rng);
        switch (i % 4) {
            case 0:
                s.hand = junk(std::uniform_int_distribution<int>(1, 13)(rng));
                break;
            case 1:
                s.hand.push_back(s.hand.front());
                break;
            case 2:
                for (auto& player : s.playersAfter) {
                    player.second = junk(static_cast<int>(player.second.size()));
                }
                break;
            default:
                s.played = junk(8);
                break;
        }
        s_countPassTurn = s.counter;
        const std::vector<int> answer = Bot::getCardToPlay(
            s.hand, s.table, s.playersAfter, s.mustContainMin, s.players, s.rule, {}, s.played);
        EXPECT_TRUE(aitest::isSubset(answer, s.hand)) << describeState(s);
    }
}

TEST_F(BotDecisions, ModeAndPlayerListThatDisagreeReadOnlyTheListedPlayers) {
    // Three or four players in the round by count while the list is empty or short: the mode
    // branches read only the opponents the list holds.
    const std::vector<int> hand = aitest::desc(aitest::cards("4s 4c 8d 9h Jc Qd Ks"));
    const TLCombineInfo pair = aitest::combo("3d 3h");
    for (int mode : {2, 3, 4}) {
        for (const PlayerCardsList& after :
             {PlayerCardsList{}, aitest::players({"5s 6s"}), aitest::players({"5s", "7s 8s"})}) {
            s_countPassTurn = 0;
            const std::vector<int> answer =
                Bot::nextTurn(0, static_cast<Bot::AIMode>(mode), hand, pair, after);
            EXPECT_EQ(answer, aitest::cards("4c 4s")) << mode << " " << after.size();
        }
    }
}

namespace {

struct MatchResult {
    std::string fault;
    int decisions = 0;
};

// One match of n bots to the end by the turn loop's rules: a pass sits the player out until
// the next round; a round ends when the turn comes back to the last player who played, or to a
// finished player whose play is last, and then the next player leads. The match ends when one
// player holds cards. Every decision is checked as it is made.
MatchResult playMatch(unsigned seed, int n, int rule) {
    MatchResult result;
    std::mt19937 rng(seed);
    std::srand(seed);
    Bot::resetData();
    const std::vector<int> deck = aitest::dealHand(rng, 52);
    std::vector<std::vector<int>> hands(static_cast<std::size_t>(n));
    std::vector<int> dealt;
    for (int i = 0; i < 13 * n; ++i) {
        hands[static_cast<std::size_t>(i % n)].push_back(deck[static_cast<std::size_t>(i)]);
        dealt.push_back(deck[static_cast<std::size_t>(i)]);
    }
    const int lowest = *std::min_element(dealt.begin(), dealt.end());
    int current = 0;
    for (int p = 0; p < n; ++p) {
        const auto& h = hands[static_cast<std::size_t>(p)];
        if (std::find(h.begin(), h.end(), lowest) != h.end()) {
            current = p;
        }
    }
    std::vector<bool> inRound(static_cast<std::size_t>(n), true);
    std::vector<int> finished;
    std::vector<int> played;
    std::vector<int> table;
    int tableOwner = -1;
    bool leadAfterFinish = false;
    bool firstPlay = true;
    auto isFinished = [&](int p) {
        return std::find(finished.begin(), finished.end(), p) != finished.end();
    };
    const int bound = 13 * n * n + n;
    int steps = 0;
    while (static_cast<int>(finished.size()) < n - 1) {
        if (++steps > 4 * bound) {
            result.fault = "match did not end";
            return result;
        }
        const int p = current;
        current = (current + 1) % n;
        if (isFinished(p)) {
            if (tableOwner == p) {
                leadAfterFinish = true;
                std::fill(inRound.begin(), inRound.end(), true);
            }
            continue;
        }
        if (!inRound[static_cast<std::size_t>(p)]) {
            continue;
        }
        if (++result.decisions > bound) {
            result.fault = "more decisions than the bound";
            return result;
        }
        const bool lead = tableOwner < 0 || tableOwner == p || leadAfterFinish;
        if (lead) {
            std::fill(inRound.begin(), inRound.end(), true);
            table.clear();
        }
        PlayerCardsList after;
        PlayerCardsList all;
        for (int k = 1; k < n; ++k) {
            const int q = (p + k) % n;
            if (inRound[static_cast<std::size_t>(q)] && !isFinished(q)) {
                after.emplace_back(q, hands[static_cast<std::size_t>(q)]);
            }
        }
        for (int q = 0; q < n; ++q) {
            all.emplace_back(q, hands[static_cast<std::size_t>(q)]);
        }
        aitest::DecisionState state;
        state.hand = hands[static_cast<std::size_t>(p)];
        state.table = table;
        state.playersAfter = after;
        state.mustContainMin = firstPlay;
        state.players = n;
        state.rule = rule;
        state.allPlayers = all;
        state.played = played;
        state.counter = s_countPassTurn;
        std::vector<int> answer;
        const std::string fault = aitest::runDecision(state, &answer);
        if (!fault.empty()) {
            result.fault = fault + ": " + describeState(state) + " -> " + describe(answer);
            return result;
        }
        firstPlay = false;
        if (answer.empty()) {
            inRound[static_cast<std::size_t>(p)] = false;
            continue;
        }
        auto& hand = hands[static_cast<std::size_t>(p)];
        for (int c : answer) {
            hand.erase(std::find(hand.begin(), hand.end(), c));
        }
        table = answer;
        tableOwner = p;
        leadAfterFinish = false;
        played.insert(played.end(), answer.begin(), answer.end());
        if (hand.empty()) {
            finished.push_back(p);
        }
    }
    // Every card played at most once, and what was played and what is left are the deal.
    std::vector<int> seen = played;
    for (const auto& hand : hands) {
        seen.insert(seen.end(), hand.begin(), hand.end());
    }
    std::sort(seen.begin(), seen.end());
    std::sort(dealt.begin(), dealt.end());
    if (seen != dealt) {
        result.fault = "cards lost or played twice";
    }
    return result;
}

}  // namespace

TEST_F(BotDecisions, SeededSelfPlayMatchesEndWithEveryCardPlayedOnce) {
    const int matches = caseCount("TL_AI_SELF_PLAY_MATCHES", 3000, 600);
    int faults = 0;
    long decisions = 0;
    std::map<int, int> perSize;
    for (int m = 0; m < matches; ++m) {
        const int n = 2 + m % 3;
        const int rule = (m / 3) % 3;
        const MatchResult result = playMatch(static_cast<unsigned>(9000 + m), n, rule);
        decisions += result.decisions;
        ++perSize[n];
        if (!result.fault.empty() && ++faults <= 5) {
            ADD_FAILURE() << "match " << m << " (" << n << " bots, rule " << rule
                          << "): " << result.fault;
        }
    }
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(perSize.size(), 3u);
    EXPECT_GT(decisions, matches * 10L);
}
