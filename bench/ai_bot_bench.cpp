// Cost and legality of the bots' decisions (TienLenAiBot::getCardToPlay) on seeded random
// mid-game states: 2 to 4 players, any rule, a lead or a table drawn from the plays of the cards
// outside the bot's hand, mustContainMin on or off, any pass-counter value.
//
//   BM_GetCardToPlay_Random      mean time per decision over 20000 states
//   BM_GetCardToPlay_Scan        every state of a sample of 200000 timed on its own (best of 3):
//                                counters mean_us and worst_us
//   BM_GetCardToPlay_Worst/N     the slowest states found (the slowest sampled states, then a hill
//                                climb that changes one card of the bot or of an opponent at a
//                                time), one state per benchmark
//   BM_GetCardToPlay_Legality    10^6 seeded decisions checked as the tests check them: counters
//                                decisions and faults (also printed)
//
// The hold-back rules are read from the repository's asset file, as the app reads them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "engine/base/file_utils.h"
#include "tests/ai/support/ai_mid_game.h"

namespace {

using Clock = std::chrono::steady_clock;
using aitest::DecisionState;

void useAssets() {
    static const bool done = [] {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setAssetRoot(std::string(TL_SOURCE_DIR) + "/assets");
        files->setSearchPaths({});
        files->addSearchPath("cstd");
        files->addSearchPath("data");
        return true;
    }();
    (void)done;
}

std::vector<int> decide(const DecisionState& s) {
    s_countPassTurn = s.counter;
    return TienLenAiBot::getCardToPlay(s.hand, s.table, s.playersAfter, s.mustContainMin, s.players,
                                       s.rule, s.allPlayers, s.played);
}

std::vector<DecisionState> randomStates(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::vector<DecisionState> states;
    states.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        states.push_back(aitest::randomDecisionState(rng));
    }
    return states;
}

// Time of one decision, best of a few runs, in microseconds.
double timeState(const DecisionState& s, int runs = 3) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        std::vector<int> answer = decide(s);
        benchmark::DoNotOptimize(answer);
        const auto end = Clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    }
    return best;
}

// Replaces one card of the bot's hand or of an opponent's hand by a card that nobody holds and
// that is not on the table.
DecisionState mutate(const DecisionState& s, std::mt19937& rng) {
    DecisionState next = s;
    std::vector<int> used = s.table;
    used.insert(used.end(), s.hand.begin(), s.hand.end());
    for (const auto& [id, cards] : s.playersAfter) {
        used.insert(used.end(), cards.begin(), cards.end());
    }
    std::vector<int> freeCards;
    for (int c = 0; c < 52; ++c) {
        if (std::find(used.begin(), used.end(), c) == used.end()) {
            freeCards.push_back(c);
        }
    }
    if (freeCards.empty()) {
        return next;
    }
    const int card =
        freeCards[std::uniform_int_distribution<std::size_t>(0, freeCards.size() - 1)(rng)];
    const std::size_t who =
        std::uniform_int_distribution<std::size_t>(0, next.playersAfter.size())(rng);
    std::vector<int>& target = who == 0 ? next.hand : next.playersAfter[who - 1].second;
    if (target.empty()) {
        return next;
    }
    target[std::uniform_int_distribution<std::size_t>(0, target.size() - 1)(rng)] = card;
    next.played = aitest::without(next.played, {card});
    return next;
}

std::vector<DecisionState>& worstStates() {
    static std::vector<DecisionState> worst = [] {
        useAssets();
        std::vector<std::pair<double, DecisionState>> sample;
        for (const DecisionState& s : randomStates(4242, 50000)) {
            sample.emplace_back(timeState(s, 1), s);
        }
        std::sort(sample.begin(), sample.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::pair<double, DecisionState>> timed;
        std::mt19937 rng(777);
        for (std::size_t k = 0; k < 12 && k < sample.size(); ++k) {
            DecisionState state = sample[k].second;
            double cost = timeState(state, 5);
            for (int step = 0; step < 300; ++step) {
                DecisionState next = mutate(state, rng);
                const double t = timeState(next, 5);
                if (t > cost) {
                    cost = t;
                    state = next;
                }
            }
            timed.emplace_back(timeState(state, 9), state);
        }
        std::sort(timed.begin(), timed.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<DecisionState> out;
        for (std::size_t i = 0; i < timed.size() && i < 5; ++i) {
            out.push_back(timed[i].second);
        }
        return out;
    }();
    return worst;
}

std::string label(const DecisionState& s) {
    std::string out = std::to_string(s.players) + "p hand " + aitest::describe(s.hand);
    out += " table " + aitest::describe(s.table) + " after";
    for (const auto& [id, cards] : s.playersAfter) {
        out += " " + aitest::describe(cards);
    }
    return out;
}

void BM_GetCardToPlay_Random(benchmark::State& state) {
    useAssets();
    const std::vector<DecisionState> states = randomStates(13, 20000);
    std::srand(1);
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<int> answer = decide(states[i]);
        benchmark::DoNotOptimize(answer);
        i = (i + 1) % states.size();
    }
}

void BM_GetCardToPlay_Scan(benchmark::State& state) {
    useAssets();
    const std::vector<DecisionState> states = randomStates(99, 200000);
    std::srand(2);
    double sum = 0;
    double worst = 0;
    for (auto _ : state) {
        sum = 0;
        worst = 0;
        for (const DecisionState& s : states) {
            const double t = timeState(s);
            sum += t;
            worst = std::max(worst, t);
        }
    }
    state.counters["mean_us"] = sum / static_cast<double>(states.size());
    state.counters["worst_us"] = worst;
}

void BM_GetCardToPlay_Worst(benchmark::State& state) {
    const DecisionState& s = worstStates()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(label(s));
    for (auto _ : state) {
        std::vector<int> answer = decide(s);
        benchmark::DoNotOptimize(answer);
    }
}

void BM_GetCardToPlay_Legality(benchmark::State& state) {
    useAssets();
    const long count = 1000000;
    long faults = 0;
    for (auto _ : state) {
        std::mt19937 rng(20240611);
        std::srand(4711);
        faults = 0;
        for (long i = 0; i < count; ++i) {
            const DecisionState s = aitest::randomDecisionState(rng);
            const std::string fault = aitest::runDecision(s);
            if (!fault.empty()) {
                if (++faults <= 5) {
                    std::fprintf(stderr, "fault: %s: %s\n", fault.c_str(), label(s).c_str());
                }
            }
        }
    }
    std::printf("legality: %ld decisions, %ld faults\n", count, faults);
    state.counters["decisions"] = static_cast<double>(count);
    state.counters["faults"] = static_cast<double>(faults);
}

}  // namespace

BENCHMARK(BM_GetCardToPlay_Random)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCardToPlay_Scan)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCardToPlay_Worst)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCardToPlay_Legality)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
