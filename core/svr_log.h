#pragma once

#include <map>
#include <string>

// The money-change book: the player's money changes between two analytics flushes, summed per
// reason, so that analytics gets one spend event and one earn event per reason. Callers book the
// signed change that really happened to the stored money (after clamping): a gain with
// addEarnMoney, a loss with addSpendMoney. Nothing is saved; engine thread only.
class SvrLog {
  public:
    // The earn total of the reason grows by the change.
    static void addEarnMoney(const std::string& reason, double change);
    // The spend total of the reason is decreased by the (negative) change, so it holds the
    // amount spent as a positive number.
    static void addSpendMoney(const std::string& reason, double change);
    // Sends Firebase::logSpendMoney for every spend total, then Firebase::logEarnMoney for every
    // earn total, each in reason order and only for a non-empty reason with a total other than
    // 0; then empties both books.
    static void logEarnSpendMoney();
    static void clearEarnMoney();
    static void clearSpendMoney();

    // Totals per reason since the last flush, ordered by the reason's bytes.
    static std::map<std::string, double> _mapEarnMoney;
    static std::map<std::string, double> _mapSpendMoney;
};
