#pragma once

#include <vector>

#include "server/svr_money_table.h"

// The requirements of the jackpot table (city 4).
struct JackpotRequire {
    bool enable = true;                     // the jackpot table is offered
    int consecutive = 2;                    // first places in a row that take the pot
    double requireMoneyMinimum = 10000000;  // money needed to sit at the jackpot table
    double giveMoney = 0;                   // per-seat contribution of the table last joined
    // Contributions by rule, city and money class, indexed like the bet levels of s_betRange.
    RuleCityMoneyTable giveMoneyTable;
};

// The one record of the jackpot requirements, for the process.
extern JackpotRequire s_jackpotRequire;

// Loads the jackpot requirements and computes a seat's contribution into the pot. Every lookup
// takes the rule's city 4 map, or its city 1 map when it has no city 4; a rule with neither has no
// map. Engine thread only.
class SvrJackpot {
  public:
    SvrJackpot() = delete;

    // Reads "function_jackpot_enable", "function_jackpot_require_money_minimum" and
    // "function_jackpot_consecutive" over the current values (an answer that is not a number
    // keeps the current minimum), then getJackpotData.
    static void initJackpot();
    // Reloads the contribution table ("function_jackpot_require_data" over
    // "jackpot_require_data.json"); bad data leaves it empty.
    static void getJackpotData();
    static JackpotRequire* getJackpotRequire();
    // The contribution values of the highest money class not above the money; a shared empty
    // list when there is none.
    static const std::vector<double>& getMoneyRange(int rule, double money);
    // The index of the highest bet level not above the bet in the highest money class of
    // s_betRange not above the money that has one; -1 when none does.
    static int getBetIndex(int rule, double money, double bet);
    // The value of getMoneyRange at getBetIndex; the bet itself when there is no such value.
    static double getGiveJackpotMoney(int rule, double money, double bet);
};
