#pragma once

#include <map>
#include <string>
#include <vector>

// Values by money class: from a money threshold to its list of values (bet levels or jackpot
// contributions), in file order.
using MoneyClassTable = std::map<double, std::vector<double>>;
// By city (`CityType`), then by money class.
using CityMoneyTable = std::map<int, MoneyClassTable>;
// By rule (`TLRule`), then by city, then by money class.
using RuleCityMoneyTable = std::map<int, CityMoneyTable>;

// The data files of bets and of jackpot contributions share one shape:
//   [{"rule": int, "cities": [{"city": int, "bet": [first row, [money, [value, ...]], ...]}]}]
// The first row of "bet" is a caption and is not read; every later row maps a money threshold (any
// JSON number) to its values (any JSON numbers). A later entry with the same key replaces the
// earlier one; a missing "rule" or "city" reads as 0.
class SvrMoneyTable {
  public:
    SvrMoneyTable() = delete;

    // The table of a data text. A text that is empty, not JSON or not a non-empty array gives an
    // empty table. Rule and city entries that are not objects and rows that are not a number and
    // an array of numbers are passed over; a rule entry without cities still gets its (empty)
    // entry, as does a city entry with fewer than two rows.
    static RuleCityMoneyTable parse(const std::string& text);
};
