#pragma once

#include <vector>

#include "server/svr_multiply_bonus.h"

// The parameters of the joined table: filled by the offline server's join handler and copied by
// value into the match engine.
struct GameMatchBundle {
    int cityId = 0;                                 // the table's CityType
    double bet = 0.0;                               // the table's bet, a whole number
    int humanCount = 0;                             // always 1 once joined
    int botCount = 0;                               // the city's number of bots
    std::vector<SvrMultiplyBonus> multiplyBonuses;  // the table's match multipliers
    int joined = 0;                                 // set once the table is joined
    int rule = 0;                                   // TLRule 0..2
    bool jackpot = false;                           // the jackpot table (city 4)
    double jackpotGiveMoney = 0.0;  // each seat's jackpot payment per match; 0 off city 4
};
