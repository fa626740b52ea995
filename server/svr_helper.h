#pragma once

#include <vector>

#include "server/svr_multiply_bonus.h"

// What the server hands the match engine about a table's multipliers, and the draw of one
// multiplier per match.
class SvrHelper {
  public:
    SvrHelper() = delete;

    // The match multipliers of a table with the lucky value `lucky`, in single precision:
    // {1, 1 - lucky}, {2, lucky * 0.5}, {3, lucky * 0.5}. The city's list is not read.
    static std::vector<SvrMultiplyBonus> getMatchBonus(
        const std::vector<SvrMultiplyBonus>& cityBonus, float lucky);
    // The table's lucky value, unchanged; the city's list is not read.
    static float getCityTotalMultiplyBonus(const std::vector<SvrMultiplyBonus>& cityBonus,
                                           float lucky);
    // One weighted draw of a match multiplier: r uniform in [0, 100) from the shared random
    // engine; the entries lie one after the other as windows [total, total + chance * 100] (the
    // width in single precision, both ends included) and the first window holding r gives its
    // ratio; 1 when none does or the table is empty.
    static float randomMultiplyBonus(const std::vector<SvrMultiplyBonus>& table);
};
