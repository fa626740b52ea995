#pragma once

// One money-multiplier entry: a city's bonus list and a table's match multipliers are lists of
// these.
struct SvrMultiplyBonus {
    float ratio = 0.0f;   // the money multiplier
    float chance = 0.0f;  // its probability, 0..1
};
