#pragma once

#include <vector>

#include "core/json_helper.h"

// Reading the amount of one step of a bonus ladder (the hourly amounts and waits, the time-bonus
// prizes). A list that is missing or shorter than the ladder pays 0 for the steps it lacks instead
// of being read out of range.
class SvrLadder {
  public:
    SvrLadder() = delete;

    // amounts[step]; 0 when the list has no such step.
    static double amountAt(const std::vector<double>& amounts, int step);
    // The JSON number at `step` of a JSON list; 0 when the value is not an array, has no such
    // element or the element is not a number.
    static double amountAt(const PoolValue& amounts, int step);
};
