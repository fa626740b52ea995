// The bots' decisions as real matches ask them: seeded whole matches (the fingerprint's tables,
// every city and rule) are played once with every decision the match engine asks of
// TienLenAiBot::getCardToPlay recorded (the linker hands the calls to recordDecision below), then
// the recorded states are replayed in their order, each timed on its own.
//
//   BM_RealMatchDecisions        every recorded decision: counters median_us, p95_us, mean_us
//   BM_RealMatchDecisions_Lead13 the decisions of a full 13-card hand (a match's first plays)
//   BM_RandomStateDecisions      the random mid-game states of ai_bot_bench, for comparison
//   BM_Decomposition_Full13      decompositions of seeded random 13-card hands, never repeated
//
// A state's time is the median of three replays of the whole sequence; the replays run in the
// recorded order, so a hand asked again finds what it would have found in the match.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "bench/match_fingerprint_run.h"
#include "tests/ai/support/ai_mid_game.h"

using aitest::DecisionState;

namespace {

std::vector<DecisionState>* s_recording = nullptr;

}  // namespace

// The match engine's calls of TienLenAiBot::getCardToPlay come here (-Wl,--wrap): the state is
// recorded, then the real decision is taken. The scripted client in the user's seat asks the same
// function with no players at all; those are not the bots' decisions and are not recorded.
extern "C" {
std::vector<int>
__real__ZN12TienLenAiBot13getCardToPlayERKSt6vectorIiSaIiEES4_RKS0_ISt4pairIiS2_ESaIS6_EEbiiSA_S4_(
    const std::vector<int>& hand, const std::vector<int>& table,
    const PlayerCardsList& playersAfter, bool mustContainMin, int players, int rule,
    const PlayerCardsList& allPlayers, const std::vector<int>& playedCards);

std::vector<int>
__wrap__ZN12TienLenAiBot13getCardToPlayERKSt6vectorIiSaIiEES4_RKS0_ISt4pairIiS2_ESaIS6_EEbiiSA_S4_(
    const std::vector<int>& hand, const std::vector<int>& table,
    const PlayerCardsList& playersAfter, bool mustContainMin, int players, int rule,
    const PlayerCardsList& allPlayers, const std::vector<int>& playedCards) {
    if (s_recording != nullptr && !allPlayers.empty()) {
        s_recording->push_back(DecisionState{hand, table, playersAfter, mustContainMin, players,
                                             rule, allPlayers, playedCards, s_countPassTurn});
    }
    return __real__ZN12TienLenAiBot13getCardToPlayERKSt6vectorIiSaIiEES4_RKS0_ISt4pairIiS2_ESaIS6_EEbiiSA_S4_(
        hand, table, playersAfter, mustContainMin, players, rule, allPlayers, playedCards);
}
}

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<DecisionState>& recordedStates() {
    static const std::vector<DecisionState> states = [] {
        std::vector<DecisionState> recorded;
        s_recording = &recorded;
        const match_bench::FingerprintRun run =
            match_bench::runMatches(400, [](const std::string&) {});
        s_recording = nullptr;
        std::fprintf(stderr, "recorded %zu bot decisions of %ld matches\n", recorded.size(),
                     run.matches);
        return recorded;
    }();
    return states;
}

std::vector<int> decide(const DecisionState& s) {
    s_countPassTurn = s.counter;
    return TienLenAiBot::getCardToPlay(s.hand, s.table, s.playersAfter, s.mustContainMin, s.players,
                                       s.rule, s.allPlayers, s.played);
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// Times every state in order, three times over; each state's time is its median.
void replay(benchmark::State& state, const std::vector<DecisionState>& states) {
    std::srand(1);
    std::vector<double> median(states.size(), 0.0);
    for (auto _ : state) {
        std::vector<std::vector<double>> runs(3, std::vector<double>(states.size()));
        for (auto& run : runs) {
            for (std::size_t i = 0; i < states.size(); ++i) {
                const auto start = Clock::now();
                std::vector<int> answer = decide(states[i]);
                benchmark::DoNotOptimize(answer);
                run[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            }
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            double t[3] = {runs[0][i], runs[1][i], runs[2][i]};
            std::sort(t, t + 3);
            median[i] = t[1];
        }
    }
    double sum = 0;
    for (double t : median) {
        sum += t;
    }
    state.counters["decisions"] = static_cast<double>(states.size());
    state.counters["median_us"] = percentile(median, 0.5);
    state.counters["p95_us"] = percentile(median, 0.95);
    state.counters["mean_us"] = states.empty() ? 0.0 : sum / static_cast<double>(states.size());
}

void BM_RealMatchDecisions(benchmark::State& state) {
    replay(state, recordedStates());
}

void BM_RealMatchDecisions_Lead13(benchmark::State& state) {
    std::vector<DecisionState> full;
    for (const DecisionState& s : recordedStates()) {
        if (s.hand.size() == 13) {
            full.push_back(s);
        }
    }
    replay(state, full);
}

void BM_RandomStateDecisions(benchmark::State& state) {
    std::mt19937 rng(13);
    std::vector<DecisionState> states;
    for (int i = 0; i < 5000; ++i) {
        states.push_back(aitest::randomDecisionState(rng));
    }
    replay(state, states);
}

void BM_Decomposition_Full13(benchmark::State& state) {
    std::mt19937 rng(1313);
    std::vector<std::vector<int>> hands;
    for (int i = 0; i < 5000; ++i) {
        hands.push_back(aitest::dealHand(rng, 13));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        CombinationMap map = TienLenAiBot::getCombinations(hands[i]);
        benchmark::DoNotOptimize(map);
        i = (i + 1) % hands.size();
    }
}

}  // namespace

BENCHMARK(BM_RealMatchDecisions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealMatchDecisions_Lead13)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomStateDecisions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decomposition_Full13)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
