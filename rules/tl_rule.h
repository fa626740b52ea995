#pragma once

// The settlement rule of a table, chosen on the bet board. Values are carried as plain ints in
// messages and match parameters, so the enumerators convert implicitly.
struct TLRule {
    enum Type : int {
        CLASSIC = 0,             // places paid by a table of bets; the match runs until one is left
        FIRST_OUT_FLAT = 1,      // the first out takes a fixed number of bets from each loser
        FIRST_OUT_PER_CARD = 2,  // the first out takes one bet per card left in the losers' hands
    };
};
