// The match engine's fingerprint: N seeded whole matches through the message road (every city
// and rule, the real bots, the tests' scripted client in the user's seat), every message the
// screens receive folded into one FNV-1a 64 hash, with the matches per second.
//
//   match_fingerprint [N]     N matches (default 5000)
//
// The clock is virtual: it jumps straight to the engine's next due action, and the wall clock
// the deal seeds the library generator from moves with it. The same N prints the same hash on
// every run and build type of this toolchain.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/match_fingerprint_run.h"

int main(int argc, char** argv) {
    const long matches = argc > 1 ? std::max(1L, std::atol(argv[1])) : 5000;
    std::uint64_t hash = 14695981039346656037ULL;
    const match_bench::FingerprintRun run =
        match_bench::runMatches(matches, [&hash](const std::string& text) {
            for (unsigned char byte : text) {
                hash = (hash ^ byte) * 1099511628211ULL;
            }
            hash = (hash ^ '\n') * 1099511628211ULL;
        });
    std::printf("match_engine %016llx  %ld matches  %ld messages  %.3f s  %.0f matches/s\n",
                static_cast<unsigned long long>(hash), run.matches, run.messages, run.seconds,
                run.seconds > 0 ? run.matches / run.seconds : 0.0);
    if (run.problems > 0) {
        std::printf("%ld broken rules found (see above)\n", run.problems);
        return 1;
    }
    return 0;
}
