/*
 * Reads one step of an amounts list, held either as a vector or as a JSON array, checking the
 * index first so that a negative or too large step yields 0.
 */
#include "server/svr_ladder.h"

// The test for a negative step comes first, because the cast would turn -1 into a huge unsigned
// index.
double SvrLadder::amountAt(const std::vector<double>& amounts, int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= amounts.size()) {
        return 0.0;
    }
    return amounts[static_cast<std::size_t>(step)];
}

double SvrLadder::amountAt(const PoolValue& amounts, int step) {
    if (!amounts.IsArray() || step < 0 ||
        static_cast<rapidjson::SizeType>(step) >= amounts.Size()) {
        return 0.0;
    }
    const PoolValue& amount = amounts[static_cast<rapidjson::SizeType>(step)];
    return amount.IsNumber() ? amount.GetDouble() : 0.0;
}
