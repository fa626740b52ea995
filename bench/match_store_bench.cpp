// Whole matches with the player's record in memory (argument 0) and in a store file (1): the
// fingerprint's seeded tables (every city and rule, the real server and bots, the tests' scripted
// client in the user's seat, the virtual clock jumping to the engine's next due action), 40
// matches per iteration on a fresh record. The Time column is the time of one match, from the
// join to the result; with the file, every value the match stores is a committed, synchronised
// transaction, so the difference of the two is what the store costs a match. commits_per_match
// counts the store's transactions (the deal's, the settlement's, a chop's).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/match_fingerprint_run.h"

namespace {

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/tl_match_store_bench_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void BM_WholeMatch(benchmark::State& state) {
    const bool file = state.range(0) != 0;
    long matches = 0;
    long commits = 0;
    double seconds = 0;
    for (auto _ : state) {
        TempFolder folder;
        const match_bench::FingerprintRun run = match_bench::runMatches(
            40, [](const std::string&) {}, file ? folder.path() + "/store.sqlite" : "");
        matches += run.matches;
        commits += run.commits;
        seconds += run.seconds;
        state.SetIterationTime(run.matches > 0 ? run.seconds / static_cast<double>(run.matches)
                                               : 0.0);
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["commits_per_match"] =
        matches > 0 ? static_cast<double>(commits) / static_cast<double>(matches) : 0.0;
    state.counters["matches_per_s"] = seconds > 0 ? static_cast<double>(matches) / seconds : 0.0;
}
BENCHMARK(BM_WholeMatch)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
