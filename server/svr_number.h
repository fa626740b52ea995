#pragma once

#include <string>

// Numbers of the player's record: stored as whole-number texts (the encoded form of the core's
// stored values) and used by most of the record as ints.
class SvrNumber {
  public:
    SvrNumber() = delete;

    // The stored double of the key; the default when it is absent. A stored text that is not a
    // number reads as 0, "nan" included.
    static double readStored(const std::string& key, double defaultValue);
    // The value truncated toward zero to an int, saturating at the int range; not-a-number
    // gives 0.
    static int toInt(double value);
    // The value narrowed to an int, saturating at the int range.
    static int toInt(long long value);
};
