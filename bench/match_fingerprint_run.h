#pragma once

// Seeded whole matches through the message road, for the match engine's fingerprint: the real
// server tables, the real bots and the scripted client of the tests in the user's seat, the
// virtual clock jumping straight to the engine's next due action (nothing sleeps). Every message
// the screens receive is handed to the caller.

#include <functional>
#include <string>

namespace match_bench {

struct FingerprintRun {
    long matches = 0;   // results pushed
    long messages = 0;  // messages the screens received
    long problems = 0;  // broken rules the scripted client found (0 in a sound build)
    long commits = 0;   // transactions the store committed while the matches were played
    double seconds = 0.0;
};

// Plays tables of every city and rule in turn until `matches` results have been pushed. The
// same count gives the same messages on every run. The store is in memory, or the file at
// storePath when one is given (every stored value then a committed, synchronised transaction).
FingerprintRun runMatches(long matches, const std::function<void(const std::string&)>& onMessage,
                          const std::string& storePath = "");

}  // namespace match_bench
