#pragma once

#include <vector>

// The kind of one money entry of a settlement.
struct TienLenRewardType {
    enum Type : int {
        DEFAULT_REWARD = 0,              // place money
        JAILED_TWO = 1,                  // 2s left in the hand
        BOMBING = 2,                     // a chop
        JAILED_FOUR_STRAIGHT_PAIR = 3,   // a run of four pairs left in the hand
        JAILED_FOUR_OF_KIND = 4,         // a four of a kind left in the hand
        JAILED_THREE_STRAIGHT_PAIR = 5,  // a run of three pairs left in the hand
        INSTANCE_WIN = 6,                // an instant win
    };
};

// One money entry of a settlement: positive money is received, negative paid. The cards
// (TienLenCardIndex values) are those a penalty is about; instanceWinType is the instant-win hand
// (7..13) of an instant winner's entry and -1 in every other entry.
struct TienLenReward {
    int type = TienLenRewardType::DEFAULT_REWARD;
    double money = 0.0;
    std::vector<int> cards;
    int instanceWinType = -1;
};
