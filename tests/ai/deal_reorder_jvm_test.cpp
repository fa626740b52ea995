// The deal re-ordering and the hold-back rules against remote configuration, through an
// embedded Java VM: the remote threshold "bot_sort_deal_card" is read before the draw, and a
// remote rule text replaces the asset file.

#include <gtest/gtest.h>

#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "engine/jni_embedded_jvm.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::desc;
using Bot = TienLenAiBot;
using Hands = std::vector<std::vector<int>>;

namespace {

class RemoteBotConfig : public jvm_test::EmbeddedJvmTest {
  protected:
    void SetUp() override {
        jvm_test::EmbeddedJvmTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        aitest::useRepositoryAssets();
    }
    void TearDown() override { aitest::setHoldRules({}); }
};

}  // namespace

TEST_F(RemoteBotConfig, ThresholdOfTheDealReordering) {
    const Hands hands{cards("5d 2c 9h"), cards("4s As 3c")};
    const Hands reordered{desc(hands[1]), desc(hands[0])};
    struct Case {
        const char* remote;
        int draw;
        bool reorders;
    };
    const std::vector<Case> table = {
        {"0", 0, true},   {"0", 1, false},  {"100", 99, true}, {"99", 99, true},
        {"-1", 0, false}, {"65", 65, true}, {"65", 66, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.remote) + " draw " + std::to_string(c.draw));
        jvm_test::setRemote("bot_sort_deal_card", c.remote);
        aitest::ScriptedDraws draws({c.draw});
        EXPECT_EQ(Bot::sortDealCardForBot(2, hands), c.reorders ? reordered : hands);
        EXPECT_EQ(draws.used(), 1);
        EXPECT_EQ(jvm_test::takeHostLog(), "FirebaseRC.getInteger(\"bot_sort_deal_card\", 80)");
    }
    // One bot: neither the host nor the draw is asked.
    aitest::ScriptedDraws draws({});
    EXPECT_EQ(Bot::sortDealCardForBot(1, {hands[0]}), Hands{hands[0]});
    EXPECT_EQ(draws.used(), 0);
    EXPECT_EQ(jvm_test::takeHostLog(), "");
}

TEST_F(RemoteBotConfig, RemoteRuleTextReplacesTheAssetFileAndIsFetchedOnce) {
    jvm_test::setRemote("function_bot_random_play_pig",
                        R"([{"mode":3,"num":2,"play":1,"percent":45,"limit":9}])");
    Bot::getDataJsonRandomPlayPig();
    EXPECT_EQ(Bot::_listBotRandomPlayPig, (std::vector<BotRandomPlayPigRule>{{3, 2, 1, 45, 9}}));
    EXPECT_EQ(jvm_test::takeHostLog(),
              "FirebaseRC.getString(\"function_bot_random_play_pig\", \"\")");
    // The text is kept: a second load parses it again without asking the host.
    Bot::getDataJsonRandomPlayPig();
    EXPECT_EQ(Bot::_listBotRandomPlayPig.size(), 2u);
    EXPECT_EQ(jvm_test::takeHostLog(), "");

    // An empty remote text: the shipped file.
    aitest::setHoldRules({});
    jvm_test::setRemote("function_bot_random_play_pig", "");
    Bot::getDataJsonRandomPlayPig();
    EXPECT_GT(Bot::_listBotRandomPlayPig.size(), 1u);
}
