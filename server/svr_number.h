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

    // Store the value as GameUtils::setDoubleForKeyUserDefault ("%.0lf") and
    // setIntegerForKeyUserDefault ("%i") do, unless the key already reads back as exactly that
    // text: much of the record is written again unchanged (the experience after a lost match,
    // the version code of every profile request), and every write is a synchronous commit.
    // True when the value was written.
    static bool storeIfChanged(const std::string& key, double value);
    static bool storeIntegerIfChanged(const std::string& key, int value);
};
