#pragma once

// The offline server the matches are played against, without a test framework (the fingerprint
// program in bench/ uses it too): the real server started as the program starts it, with the
// match engine installed and every table owned, and the join of a table through request 7.

#include "match/support/scripted_table.h"

namespace match_test {

// Creates the offline server, prepares the stored record as at a first start, installs the
// match engine and makes every table of the catalogue owned.
void startServerForMatches();
// Drops the server and the engine; the installed engine goes with them.
void stopServerForMatches();

// Sends the join request (7) for the configured table and steps frames until its reply (8)
// has reached the screens; true when the table was joined.
bool joinThroughServer(const TableRunConfig& config);

}  // namespace match_test
