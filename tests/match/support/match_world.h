#pragma once

// What a match needs of the server outside the match engine, without a test framework (the
// fingerprint program in bench/ uses it too): the server's tables and the record of a first
// start, and a join of a table as the server's join handler makes it.

#include "match/support/scripted_table.h"

namespace match_test {

// Loads the server's tables (levels, bets, catalogues, jackpot requirements) and writes the
// record of a first start into the current store.
void prepareServer();

// Seats the user at the table as the join handler does: the city's bots, the table's
// multipliers, the rule and, on the jackpot city, the pay-in. True when it did.
bool joinTableDirectly(const TableRunConfig& config);

}  // namespace match_test
