#pragma once

#include <vector>

// The records in which the gameplay scene hands per-seat results (a match result, a chop
// settlement, a jackpot claim) to the table layer. Plain values: lists of them are copied, never
// shared, and they hold nothing of the screen.
//
// The defaults are the values of what a message does not give: no hand type (-1) and no level
// data (-1), so a chop item needs only its type and money.

// One result item of a seat.
struct TLResultInfo {
    int type = 0;              // TienLenRewardType: 0 place money ... 6 instant win, 8 jackpot
    double money = 0.0;        // signed change; for a jackpot claim the winner's new money
    std::vector<int> cards;    // the cards the item is about (GlobalCardIndex), weakest first
    int handCard = -1;         // TLHandCard of an instant win, -1 otherwise
    int level = -1;            // the player's level after the match or claim; -1 not given
    int levelCurrentExp = -1;  // experience within that level; -1 not given
    int levelTotalExp = -1;    // experience the level needs; -1 not given
    bool operator==(const TLResultInfo&) const = default;
};

// One seat's results.
struct TLUserResultInfo {
    int slotIdx = -1;                   // 0 the player, bot_id + 1 a bot, -1 none
    int seat = 0;                       // screen position (SlotManager::getSlotOrderIdx)
    std::vector<TLResultInfo> results;  // in message order
    std::vector<int> cards;             // the remaining hand in display order; empty for chops
    bool operator==(const TLUserResultInfo&) const = default;
};
