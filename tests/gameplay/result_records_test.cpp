// The result records the scene builds for the table layer from a chop settlement, as the match
// engine sends it at a running two-seat table: the winner's record first, each with one chop item
// that carries no cards and no level data, placed at the seats' screen positions; the seats' money
// moves by the amount and the player's level stays as it was.

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/gptl_card_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "gameplay/tl_result_info.h"
#include "match/tien_len_game_match_manager.h"

namespace gameplay_test {
namespace {

using ResultRecordsTest = SceneTest;

TEST_F(ResultRecordsTest, AChopSettlementBecomesTheWinnersThenTheLosersChopRecord) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runUntil([this] { return hasRequest(REQUEST_TL_READY_GAME); }, 10.0));
    SlotManager* seats = SlotManager::getInstance();
    ASSERT_NE(seats->getSlotInfo(0), nullptr);
    ASSERT_NE(seats->getSlotInfo(1), nullptr);
    seats->getSlotInfo(0)->setLevel(7);
    seats->getSlotInfo(0)->setLevelCurrentExp(40);
    seats->getSlotInfo(0)->setLevelTotalExp(90);
    const double playerMoney = seats->getSlotInfo(0)->getMoney();
    const double botMoney = seats->getSlotInfo(1)->getMoney();

    // The bot (engine slot 0) chopped the player (engine slot -1) for 4,000.
    TienLenGameMatchManager::getInstance()->sendBombCalculateResult(0, -1, 4000.0);
    ASSERT_TRUE(runUntil([this] { return hasReply(TL_BOMB_RESULT); }, 1.0));

    const std::vector<TLUserResultInfo>& records = scene->getCardLayer()->getBombResultInfo();
    ASSERT_EQ(records.size(), 2u);
    struct Expected {
        int slot;
        int seat;
        double money;
    };
    // At a two-seat table the bot sits at the top (position 2), the player at the bottom.
    const Expected expected[] = {{1, 2, 4000.0}, {0, 0, -4000.0}};
    for (std::size_t i = 0; i < 2; ++i) {
        const TLUserResultInfo& record = records[i];
        EXPECT_EQ(record.slotIdx, expected[i].slot) << i;
        EXPECT_EQ(record.seat, expected[i].seat) << i;
        EXPECT_TRUE(record.cards.empty()) << i;
        ASSERT_EQ(record.results.size(), 1u) << i;
        const TLResultInfo& item = record.results[0];
        EXPECT_EQ(item.type, 2) << i;
        EXPECT_DOUBLE_EQ(item.money, expected[i].money) << i;
        EXPECT_TRUE(item.cards.empty()) << i;
        EXPECT_EQ(item.handCard, -1) << i;
        EXPECT_EQ(item.level, -1) << i;
        EXPECT_EQ(item.levelCurrentExp, -1) << i;
        EXPECT_EQ(item.levelTotalExp, -1) << i;
    }

    // The seats take the amounts; the chop carries no level, so the player's stays.
    EXPECT_DOUBLE_EQ(seats->getSlotInfo(0)->getMoney(), playerMoney - 4000.0);
    EXPECT_DOUBLE_EQ(seats->getSlotInfo(1)->getMoney(), botMoney + 4000.0);
    EXPECT_EQ(seats->getSlotInfo(0)->getLevel(), 7);
    EXPECT_EQ(seats->getSlotInfo(0)->getLevelCurrentExp(), 40);
    EXPECT_EQ(seats->getSlotInfo(0)->getLevelTotalExp(), 90);

    // The settlement is fresh for about a second, then the list is emptied.
    runFor(1.5);
    EXPECT_TRUE(scene->getCardLayer()->getBombResultInfo().empty());
}

}  // namespace
}  // namespace gameplay_test
