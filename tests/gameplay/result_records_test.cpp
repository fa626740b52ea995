// The result records the scene hands to the table layer: their defaults are what a message does
// not give, and lists of them are values.

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/tl_result_info.h"

namespace {

TLResultInfo item(int type, double money) {
    TLResultInfo info;
    info.type = type;
    info.money = money;
    return info;
}

TEST(ResultRecordsTest, AChopItemNeedsOnlyItsTypeAndMoneyTheRestReadsNotGiven) {
    const TLResultInfo chop = item(2, -4000.0);
    EXPECT_TRUE(chop.cards.empty());
    EXPECT_EQ(chop.handCard, -1);
    EXPECT_EQ(chop.level, -1);
    EXPECT_EQ(chop.levelCurrentExp, -1);
    EXPECT_EQ(chop.levelTotalExp, -1);

    TLUserResultInfo seat;
    EXPECT_EQ(seat.slotIdx, -1);
    EXPECT_EQ(seat.seat, 0);
    EXPECT_TRUE(seat.results.empty());
    EXPECT_TRUE(seat.cards.empty());
}

TEST(ResultRecordsTest, ListsOfRecordsAreCopiedNotShared) {
    std::vector<TLUserResultInfo> scene(2);
    scene[0].slotIdx = 0;
    scene[0].results = {item(0, 3000)};
    scene[0].cards = {5};
    scene[1].slotIdx = 1;
    scene[1].seat = 2;
    scene[1].results = {item(1, -500)};
    scene[1].results[0].cards = {0, 1};
    const std::vector<TLUserResultInfo> table = scene;  // what the table layer keeps
    scene[0].results[0].money = 0;
    scene[1].cards.push_back(9);
    EXPECT_EQ(table[0].results[0].money, 3000);
    EXPECT_TRUE(table[1].cards.empty());
    EXPECT_EQ(table[1].results[0].cards, (std::vector<int>{0, 1}));
    EXPECT_NE(table, scene);
}

}  // namespace
