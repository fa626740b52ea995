// Cost of the hand decomposition and of tap-to-select.
//
// The Time column is the time per hand or per tap.
//
//   BM_GetCombinations_Random     mean time per random hand of 1 to 13 cards
//   BM_GetCombinations_Random13   mean time per random hand of 13 cards
//   BM_GetCombinations_Scan       every hand of a large seeded sample timed on its own
//                                 (best of 3): counters mean_us and worst_us
//   BM_GetCombinations_Worst/N    the slowest hands found (constructed ones and a hill climb
//                                 from the slowest sampled hands), one hand per benchmark
//   BM_TapToSelect_EmptyTable     mean time per tap on an empty table
//   BM_TapToSelect_AgainstTable   mean time per tap against a table

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ai/auto_pick_up_cards.h"
#include "ai/auto_sorting_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "rules/tien_len_game_rule_helper.h"
#include "tests/ai/support/ai_deal.h"

namespace {

using Hand = std::vector<int>;
using Clock = std::chrono::steady_clock;

std::vector<Hand> randomHands(unsigned seed, int count, bool full) {
    std::mt19937 rng(seed);
    std::vector<Hand> hands;
    for (int i = 0; i < count; ++i) {
        const int size = full ? 13 : std::uniform_int_distribution<int>(1, 13)(rng);
        hands.push_back(aitest::dealHand(rng, size));
    }
    return hands;
}

// Time of one decomposition, best of a few runs, in microseconds.
double timeHand(const Hand& hand, int runs = 3) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        CombinationMap map = TienLenAiBot::getCombinations(hand);
        benchmark::DoNotOptimize(map);
        const auto end = Clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    }
    return best;
}

// Hands built to give the cluster search the most work: long rank clusters of threes, pairs
// and singles without a run of three pairs or a four, which the bomb pass would take out.
Hand fromCounts(const std::vector<int>& counts, int bottom) {
    Hand hand;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (int s = 0; s < counts[i]; ++s) {
            hand.push_back((bottom + static_cast<int>(i)) * 4 + s);
        }
    }
    return hand;
}

std::vector<Hand> constructedHands() {
    return {
        fromCounts({3, 1, 3, 1, 3, 1, 1}, 0),       fromCounts({3, 1, 1, 3, 1, 1, 3}, 2),
        fromCounts({2, 1, 2, 1, 2, 1, 2, 1, 1}, 0), fromCounts({2, 2, 1, 2, 2, 1, 2, 1}, 1),
        fromCounts({3, 2, 1, 3, 2, 1, 1}, 3),       fromCounts({1, 3, 1, 3, 1, 3, 1}, 0),
        fromCounts({2, 1, 3, 1, 2, 1, 3}, 0),       fromCounts({1, 2, 1, 2, 1, 2, 1, 2, 1}, 2),
    };
}

// The slowest hands: the constructed ones, and a hill climb (one card swapped at a time) from
// the slowest hands of a random sample.
std::vector<Hand>& worstHands() {
    static std::vector<Hand> worst = [] {
        std::vector<std::pair<double, Hand>> timed;
        for (const Hand& h : constructedHands()) {
            timed.emplace_back(timeHand(h, 5), h);
        }
        std::vector<std::pair<double, Hand>> sample;
        for (const Hand& h : randomHands(4242, 20000, true)) {
            sample.emplace_back(timeHand(h, 1), h);
        }
        std::sort(sample.begin(), sample.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::mt19937 rng(777);
        for (std::size_t k = 0; k < 8 && k < sample.size(); ++k) {
            Hand hand = sample[k].second;
            double cost = timeHand(hand, 5);
            for (int step = 0; step < 400; ++step) {
                Hand next = hand;
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, 12)(rng);
                int c = std::uniform_int_distribution<int>(0, 51)(rng);
                while (std::find(next.begin(), next.end(), c) != next.end()) {
                    c = std::uniform_int_distribution<int>(0, 51)(rng);
                }
                next[at] = c;
                const double t = timeHand(next, 5);
                if (t > cost) {
                    cost = t;
                    hand = next;
                }
            }
            timed.emplace_back(timeHand(hand, 9), hand);
        }
        std::sort(timed.begin(), timed.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Hand> out;
        for (std::size_t i = 0; i < timed.size() && i < 5; ++i) {
            out.push_back(timed[i].second);
        }
        return out;
    }();
    return worst;
}

std::string describe(const Hand& hand) {
    static const char* ranks = "3456789TJQKA2";
    static const char* suits = "scdh";
    Hand sorted = hand;
    std::sort(sorted.begin(), sorted.end());
    std::string out;
    for (int c : sorted) {
        out += ranks[c / 4];
        out += suits[c % 4];
        out += ' ';
    }
    return out;
}

void BM_GetCombinations(benchmark::State& state, bool full) {
    const std::vector<Hand> hands = randomHands(full ? 13 : 1, 10000, full);
    std::size_t i = 0;
    for (auto _ : state) {
        CombinationMap map = TienLenAiBot::getCombinations(hands[i]);
        benchmark::DoNotOptimize(map);
        i = (i + 1) % hands.size();
    }
}

void BM_GetCombinations_Random(benchmark::State& state) {
    BM_GetCombinations(state, false);
}
void BM_GetCombinations_Random13(benchmark::State& state) {
    BM_GetCombinations(state, true);
}

void BM_GetCombinations_Scan(benchmark::State& state) {
    const std::vector<Hand> hands = randomHands(99, 50000, state.range(0) == 13);
    double sum = 0;
    double worst = 0;
    for (auto _ : state) {
        sum = 0;
        worst = 0;
        for (const Hand& h : hands) {
            const double t = timeHand(h);
            sum += t;
            worst = std::max(worst, t);
        }
    }
    state.counters["mean_us"] = sum / static_cast<double>(hands.size());
    state.counters["worst_us"] = worst;
}

void BM_GetCombinations_Worst(benchmark::State& state) {
    const Hand& hand = worstHands()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(describe(hand));
    for (auto _ : state) {
        CombinationMap map = TienLenAiBot::getCombinations(hand);
        benchmark::DoNotOptimize(map);
    }
}

struct Tap {
    int sortMode;
    int tapped;
    Hand hand;
    Hand table;
    Hand selected;
};

std::vector<Tap> randomTaps(bool withTable) {
    std::mt19937 rng(withTable ? 31 : 17);
    std::vector<Tap> taps;
    while (taps.size() < 5000) {
        Tap tap;
        tap.sortMode = static_cast<int>(taps.size() % 2);
        tap.hand = aitest::dealHand(rng, std::uniform_int_distribution<int>(1, 13)(rng));
        if (tap.sortMode == 1) {
            tap.hand = AutoSortingCards::run(tap.hand, 1, 1);
        }
        tap.tapped =
            tap.hand[std::uniform_int_distribution<std::size_t>(0, tap.hand.size() - 1)(rng)];
        tap.selected = {tap.tapped};
        const int extra = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int k = 0; k < extra; ++k) {
            const int c =
                tap.hand[std::uniform_int_distribution<std::size_t>(0, tap.hand.size() - 1)(rng)];
            if (std::find(tap.selected.begin(), tap.selected.end(), c) == tap.selected.end()) {
                tap.selected.push_back(c);
            }
        }
        if (withTable) {
            // A play of the cards outside the hand: a single, a pair or a straight of three.
            Hand rest;
            for (int c = 0; c < 52; ++c) {
                if (std::find(tap.hand.begin(), tap.hand.end(), c) == tap.hand.end()) {
                    rest.push_back(c);
                }
            }
            std::shuffle(rest.begin(), rest.end(), rng);
            for (std::size_t n : {std::size_t{3}, std::size_t{2}, std::size_t{1}}) {
                for (std::size_t a = 0; a + n <= rest.size() && tap.table.empty(); ++a) {
                    Hand pick(rest.begin() + static_cast<std::ptrdiff_t>(a),
                              rest.begin() + static_cast<std::ptrdiff_t>(a + n));
                    if (TienLenGameRuleHelper::getHighestTienLenCombination(pick).type > 0) {
                        tap.table = pick;
                    }
                }
                if (!tap.table.empty() && std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
                    break;
                }
            }
        }
        taps.push_back(std::move(tap));
    }
    return taps;
}

void BM_TapToSelect(benchmark::State& state, bool withTable) {
    const std::vector<Tap> taps = randomTaps(withTable);
    std::size_t i = 0;
    for (auto _ : state) {
        const Tap& t = taps[i];
        std::vector<int> proposal =
            AutoPickUpCards::run(t.sortMode, t.tapped, t.hand, t.table, t.selected);
        benchmark::DoNotOptimize(proposal);
        i = (i + 1) % taps.size();
    }
}

void BM_TapToSelect_EmptyTable(benchmark::State& state) {
    BM_TapToSelect(state, false);
}
void BM_TapToSelect_AgainstTable(benchmark::State& state) {
    BM_TapToSelect(state, true);
}

}  // namespace

BENCHMARK(BM_GetCombinations_Random)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCombinations_Random13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCombinations_Scan)->Arg(0)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCombinations_Worst)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapToSelect_EmptyTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapToSelect_AgainstTable)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
