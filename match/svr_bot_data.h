#pragma once

#include <string>
#include <vector>

// One bot seat at the table. The money is carried from match to match while the user stays at
// the table and is kept within 0..999,999,999,999,999; the hand (TienLenCardIndex values) is
// empty between matches until the deal.
struct SvrBotData {
    int id = -2;  // the bot's ServerSlotId: its position in the bot list
    std::string name;
    std::string avatar;
    double money = 0.0;
    std::vector<int> hand;
};
