// Cost of the card rules on the paths every turn takes: recognising a play, comparing it with
// the table and asking whether a hand can beat the table. Inputs are dealt from a fixed seed so
// runs compare.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "rules/tien_len_game_rule_helper.h"

namespace {

using Cards = std::vector<int>;

Cards deal(std::mt19937& rng, int size) {
    Cards deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(size);
    return deck;
}

// Plays as they reach the rules: mostly real plays (single, pair, triple, four, straights and
// runs of pairs), some selections that form nothing.
std::vector<Cards> makePlays(std::size_t count) {
    std::mt19937 rng(2024);
    std::vector<Cards> plays;
    while (plays.size() < count) {
        const Cards hand = deal(rng, 13);
        for (int size = 1; size <= 8 && plays.size() < count; ++size) {
            Cards selection(hand.begin(), hand.begin() + size);
            plays.push_back(selection);
        }
        // A straight and a run of pairs from random positions.
        const int low = std::uniform_int_distribution<int>(0, 6)(rng);
        Cards straight;
        Cards run;
        for (int r = low; r < low + 5; ++r) {
            straight.push_back(r * 4 + std::uniform_int_distribution<int>(0, 3)(rng));
        }
        for (int r = low; r < low + 3; ++r) {
            run.push_back(r * 4);
            run.push_back(r * 4 + 3);
        }
        plays.push_back(straight);
        plays.push_back(run);
        plays.push_back({low * 4, low * 4 + 1});
        plays.push_back({low * 4, low * 4 + 1, low * 4 + 2, low * 4 + 3});
    }
    return plays;
}

std::vector<TLCombineInfo> makeRecognisedPlays(std::size_t count) {
    std::vector<TLCombineInfo> out;
    for (const Cards& p : makePlays(count * 4)) {
        TLCombineInfo c = TienLenGameRuleHelper::getHighestTienLenCombination(p);
        if (c.type != TLHandCard::NONE && out.size() < count) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

void BM_Recognition(benchmark::State& state) {
    const std::vector<Cards> plays = makePlays(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        TLCombineInfo c = TienLenGameRuleHelper::getHighestTienLenCombination(plays[i]);
        benchmark::DoNotOptimize(c);
        i = (i + 1) % plays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Recognition);

void BM_Comparison(benchmark::State& state) {
    const std::vector<TLCombineInfo> plays = makeRecognisedPlays(1024);
    std::size_t i = 0;
    std::size_t j = 17;
    for (auto _ : state) {
        int r = TienLenGameRuleHelper::compareHandCombine(plays[i], plays[j]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % plays.size();
        j = (j + 7) % plays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Comparison);

// Recognise the selection, then compare it with the table: what the match engine does with a
// player's play.
void BM_RecogniseAndCompare(benchmark::State& state) {
    const std::vector<Cards> plays = makePlays(4096);
    const std::vector<TLCombineInfo> tables = makeRecognisedPlays(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        const TLCombineInfo c = TienLenGameRuleHelper::getHighestTienLenCombination(plays[i]);
        int r = TienLenGameRuleHelper::compareHandCombine(c, tables[i % tables.size()]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % plays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecogniseAndCompare);

// The can-beat test on a hand of the given size against recognised tables. The hand and table
// copies are part of the call as the caller's lists are sorted in place.
void BM_CanBeat(benchmark::State& state) {
    const int handSize = static_cast<int>(state.range(0));
    std::mt19937 rng(77);
    std::vector<Cards> hands;
    for (int k = 0; k < 1024; ++k) {
        hands.push_back(deal(rng, handSize));
    }
    const std::vector<TLCombineInfo> tables = makeRecognisedPlays(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        Cards hand = hands[i];
        TLCombineInfo table = tables[(i * 31) % tables.size()];
        bool r = TienLenGameRuleHelper::hasCombineToCatch(table, hand);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanBeat)->Arg(13)->Arg(6);

void BM_InstantWin(benchmark::State& state) {
    std::mt19937 rng(13);
    std::vector<Cards> hands;
    for (int k = 0; k < 1024; ++k) {
        hands.push_back(deal(rng, 13));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        TLCombineInfo c = TienLenGameRuleHelper::getInstanceWinTienLenCombination(hands[i], true);
        benchmark::DoNotOptimize(c);
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantWin);

}  // namespace

BENCHMARK_MAIN();
