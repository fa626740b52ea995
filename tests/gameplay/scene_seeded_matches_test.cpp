// Seeded whole matches played through the gameplay screen against the real match engine, two in a
// row at each table size: every card of the deal is shown exactly once (in the player's hand and
// then on the table, on the table for the bots, or among the remaining cards of the result), the
// screen reaches the result show and the after-match panel each time, and the seats' money on
// screen ends where the server booked it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "gameplay/card.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "server/svr_user_profile.h"

namespace gameplay_test {
namespace {

struct SeededTable {
    int city;
    unsigned seed;
};

void PrintTo(const SeededTable& table, std::ostream* out) {
    *out << "city " << table.city << " seed " << table.seed;
}

std::string tableName(const ::testing::TestParamInfo<SeededTable>& info) {
    return "City" + std::to_string(info.param.city) + "Seed" + std::to_string(info.param.seed);
}

class SceneSeededMatchTest : public SceneTest, public ::testing::WithParamInterface<SeededTable> {
  protected:
    static std::vector<int> intsOf(const PoolValue& list) {
        std::vector<int> values;
        if (list.IsArray()) {
            for (const PoolValue& v : list.GetArray()) {
                values.push_back(v.GetInt());
            }
        }
        return values;
    }
};

TEST_P(SceneSeededMatchTest, EveryCardIsShownOnceAndEveryMatchReachesThePanel) {
    eng::seedSharedRandomEngine(GetParam().seed);
    std::srand(GetParam().seed);
    const bool jackpot = GetParam().city == 4;
    setMoney(jackpot ? 20000000 : 500000);
    GPTienLenScene* scene = join(GetParam().city, 1, jackpot ? 10000 : 1000, 0);
    ASSERT_NE(scene, nullptr);
    const int players = GetParam().city == 1 ? 2 : GetParam().city == 2 ? 3 : 4;
    if (jackpot) {
        runFor(1.1);
        ASSERT_TRUE(acceptNotice());  // the explanation before the first start
    }

    for (int match = 0; match < 2; ++match) {
        std::map<int, int> shownCount;  // card -> times it reached the table
        BusTarget checker;
        MessageHandler::getInstance()->registerHandleMessage(
            &checker, TL_BOT_PLAY_CARD, [&](MessageID, const MessageDocument& document) {
                if (JsonHelper::getInt(document, "result", -1) == 1) {
                    for (const Card* card : scene->getCardLayer()->getLastPlayedCards()) {
                        ++shownCount[card->getCardIndex()];
                    }
                }
            });
        MessageHandler::getInstance()->registerHandleMessage(
            &checker, RESPONSE_TL_PLAY_CARD, [&](MessageID, const MessageDocument& document) {
                if (JsonHelper::getInt(document, "result", -1) == 1) {
                    for (const Card* card : scene->getCardLayer()->getLastPlayedCards()) {
                        ++shownCount[card->getCardIndex()];
                    }
                }
            });
        std::vector<int> remaining;
        std::map<int, double> botMoney;  // slot index -> money after the settlement
        MessageHandler::getInstance()->registerHandleMessage(
            &checker, TL_RESULT, [&](MessageID, const MessageDocument& document) {
                const PoolValue& user = document["list_user_data"];
                for (int card : intsOf(JsonHelper::getValue(user, "hand_cards"))) {
                    remaining.push_back(card);
                }
                for (const PoolValue& bot : document["list_bot_data"].GetArray()) {
                    botMoney[JsonHelper::getInt(bot, "bot_id", -2) + 1] =
                        JsonHelper::getDouble(bot, "money", 0.0f);
                    for (int card : intsOf(JsonHelper::getValue(bot, "hand_cards"))) {
                        remaining.push_back(card);
                    }
                }
            });

        // A jackpot claim after the result gives the holder its share.
        MessageHandler::getInstance()->registerHandleMessage(
            &checker, TL_CLAIM_JACKPOT, [&](MessageID, const MessageDocument& document) {
                const PoolValue& players = JsonHelper::getValue(document, "players");
                if (players.IsArray()) {
                    for (const PoolValue& player : players.GetArray()) {
                        const int slot = JsonHelper::getInt(player, "slot_index", -2) + 1;
                        if (slot > 0) {
                            botMoney[slot] = JsonHelper::getDouble(player, "money", 0.0f);
                        }
                    }
                }
            });

        ASSERT_TRUE(runUntil([this] { return hasReply(TL_DEAL_CARDS); }, 10.0)) << match;
        ASSERT_TRUE(playMatch(400.0)) << "match " << match << " never reached its result";

        // Each card of the deal once: on the table or left in a hand.
        for (int card : remaining) {
            ++shownCount[card];
        }
        EXPECT_EQ(static_cast<int>(shownCount.size()), 13 * players) << match;
        for (const auto& [card, count] : shownCount) {
            EXPECT_EQ(count, 1) << "card " << card << " in match " << match;
        }

        // The remaining cards shown by the result show are those of the records.
        ASSERT_TRUE(runUntil(
            [&] { return hasRequest(REQUEST_VIDEO_REWARD_ENABLE) && scene->isBetweenMatches(); },
            60.0))
            << match;
        MessageHandler::unregisterHandleMessage(&checker);
        // The seats' money on screen ends where the settlement put it.
        EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), SvrUserProfile::getMoney());
        for (const auto& [slot, money] : botMoney) {
            const SlotInfo* seat = SlotManager::getInstance()->getSlotInfo(slot);
            ASSERT_NE(seat, nullptr) << slot;
            EXPECT_DOUBLE_EQ(seat->getMoney(), money) << "slot " << slot << " match " << match;
        }
        EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(),
                         SvrUserProfile::getMoney());

        takeRequests();
        takeReplies();
        scene->onContinue();
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SceneSeededMatchTest,
                         ::testing::Values(SeededTable{1, 11}, SeededTable{2, 22},
                                           SeededTable{3, 33}, SeededTable{3, 44},
                                           SeededTable{3, 55}, SeededTable{2, 66},
                                           SeededTable{4, 77}, SeededTable{4, 88}),
                         tableName);

}  // namespace
}  // namespace gameplay_test
