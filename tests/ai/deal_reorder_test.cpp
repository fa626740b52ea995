// The re-ordering of the bots' dealt hands over scripted draws (without a host the threshold is
// its default 80), the percent draw, and the hold-back rules read from a rule text and from the
// shipped asset file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "core/json_helper.h"
#include "engine/base/file_utils.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::desc;
using Bot = TienLenAiBot;
using Hands = std::vector<std::vector<int>>;

// The first draw decides whether anything happens: at or below the threshold of 80, each hand is
// sorted descending and the hands are put in rising order of their top card, while 81 returns them
// as given, cards unsorted. Three hands take a second draw, and 20 or less swaps the last two.
// With 2s, Tc and Kd on top, the rising order is Tc, Kd, 2s, which a second draw of 20 turns into
// Tc, 2s, Kd.
TEST(DealReorder, EdgeCases) {
    const std::vector<int> ace = cards("4s As 3c");  // topped by the ace of spades
    const std::vector<int> pig = cards("5d 2c 9h");  // topped by the 2 of clubs
    const std::vector<int> ten = cards("Tc 3d 6h");
    const std::vector<int> king = cards("4c Kd 8s");
    const std::vector<int> two = cards("2s 7c Jd");
    struct Case {
        const char* name;
        int count;
        Hands hands;
        std::vector<int> draws;
        Hands expected;
        // Part of the contract: a hand list that needs no decision must not consume a draw, or
        // every later scripted or random choice would shift by one.
        int drawsUsed;
    };
    const std::vector<Case> table = {
        {"two bots, draw at the threshold", 2, {pig, ace}, {80}, {desc(ace), desc(pig)}, 1},
        {"two bots, draw at 0", 2, {pig, ace}, {0}, {desc(ace), desc(pig)}, 1},
        {"two bots, draw above the threshold", 2, {pig, ace}, {81}, {pig, ace}, 1},
        {"three bots, second draw 20",
         3,
         {two, ten, king},
         {5, 20},
         {desc(ten), desc(two), desc(king)},
         2},
        {"three bots, second draw 21",
         3,
         {two, ten, king},
         {5, 21},
         {desc(ten), desc(king), desc(two)},
         2},
        {"three bots, not re-ordered", 3, {two, ten, king}, {99}, {two, ten, king}, 1},
        {"one bot", 1, {pig}, {}, {pig}, 0},
        {"no bot", 0, {}, {}, {}, 0},
        // The hands given are worked on, whatever the count says.
        {"count above the hands", 3, {pig, ace}, {0}, {desc(ace), desc(pig)}, 1},
        {"count below the hands",
         1,
         {two, ten, king},
         {0, 50},
         {desc(ten), desc(king), desc(two)},
         2},
        {"an empty hand comes first", 2, {pig, {}}, {0}, {{}, desc(pig)}, 1},
        {"two empty hands", 2, {{}, {}}, {0}, {{}, {}}, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        aitest::ScriptedDraws draws(c.draws);
        EXPECT_EQ(Bot::sortDealCardForBot(c.count, c.hands), c.expected);
        EXPECT_EQ(draws.used(), c.drawsUsed);
    }
}

// The comparison is draw <= percent, so a draw of 0 passes even at 0 percent and only a negative
// percent rules the event out. A draw is consumed each time, also when the percent is -1.
TEST(DealReorder, PercentDraw) {
    aitest::ScriptedDraws draws({30, 31, 0, 0});
    EXPECT_TRUE(Bot::randomByPercent(30));
    EXPECT_FALSE(Bot::randomByPercent(30));
    EXPECT_TRUE(Bot::randomByPercent(0));
    EXPECT_FALSE(Bot::randomByPercent(-1));
    EXPECT_EQ(draws.used(), 4);
}

namespace {

// Loading appends to the rule list, so the list is emptied first; otherwise the rules of the
// previous case would be returned together with those of this text. The text is set after the
// reset, ready for the load to parse.
std::vector<BotRandomPlayPigRule> rulesOf(const std::string& text) {
    aitest::setHoldRules({});
    Bot::_jsonDataBotRandomPlayPig = text;
    Bot::getDataJsonRandomPlayPig();
    return Bot::_listBotRandomPlayPig;
}

}  // namespace

// A member that is absent or is not a JSON integer reads as -1, and 2.0 and 1e1 count as no
// integers although their values are whole. An array element that is no object still yields a
// rule, with -1 in all five fields. A top level that is not an array, or text that does not parse,
// yields no rule.
TEST(HoldRules, RuleTextEdgeCases) {
    using Rules = std::vector<BotRandomPlayPigRule>;
    struct Case {
        const char* name;
        std::string text;
        Rules expected;
    };
    const std::vector<Case> table = {
        {"one rule", R"([{"mode":2,"num":2,"play":2,"percent":0,"limit":5}])", {{2, 2, 2, 0, 5}}},
        {"rules in text order, other members ignored",
         R"([{"mode":3,"num":1,"play":1,"percent":40,"limit":6,"note":"x"},
             {"limit":4,"percent":10,"play":2,"num":2,"mode":4}])",
         {{3, 1, 1, 40, 6}, {4, 2, 2, 10, 4}}},
        {"a missing limit", R"([{"mode":2,"num":2,"play":2,"percent":0}])", {{2, 2, 2, 0, -1}}},
        {"members that are no integer",
         R"([{"mode":"2","num":2.0,"play":true,"percent":1e1,"limit":null}])",
         {{-1, -1, -1, -1, -1}}},
        {"an element that is no object", R"([7])", {{-1, -1, -1, -1, -1}}},
        {"a single object", R"({"mode":2,"num":2,"play":2,"percent":0,"limit":5})", {}},
        {"malformed text", R"([{"mode":2,)", {}},
        {"an empty array", "[]", {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rulesOf(c.text), c.expected);
    }
    // Each call appends.
    rulesOf(R"([{"mode":2,"num":1,"play":1,"percent":5,"limit":3}])");
    // This load parses the text that rulesOf left behind, so its single rule ends up in the list
    // twice.
    Bot::getDataJsonRandomPlayPig();
    EXPECT_EQ(Bot::_listBotRandomPlayPig.size(), 2u);
    aitest::setHoldRules({});
}

TEST(HoldRules, ShippedAssetFile) {
    aitest::useRepositoryAssets();
    Bot::getDataJsonRandomPlayPig();
    const std::vector<BotRandomPlayPigRule> rules = Bot::_listBotRandomPlayPig;
    // The load keeps the raw file text as well as the parsed rules, and the integer check below
    // parses that kept text again.
    EXPECT_EQ(Bot::_jsonDataBotRandomPlayPig,
              eng::FileUtils::getInstance()->getStringFromFile("bot_random_play_pig.json"));
    ASSERT_FALSE(rules.empty());
    for (const BotRandomPlayPigRule& rule : rules) {
        EXPECT_GE(rule.mode, 2);
        EXPECT_LE(rule.mode, 4);
        EXPECT_GE(rule.num, 1);
        EXPECT_GE(rule.play, 1);
        // A rule cannot ask for more cards to be played than the number it applies to.
        EXPECT_LE(rule.play, rule.num);
        EXPECT_GE(rule.percent, 0);
        EXPECT_LE(rule.percent, 100);
        EXPECT_GE(rule.limit, 1);
        EXPECT_LE(rule.limit, 13);
    }
    // Integers only: every member of every element is a JSON integer.
    const PoolDocument document = JsonHelper::parseStringToJson(Bot::_jsonDataBotRandomPlayPig);
    // This has to stop the test on failure, because GetArray below may only be called on an array.
    ASSERT_TRUE(document.IsArray());
    for (const auto& element : document.GetArray()) {
        for (const auto& member : element.GetObject()) {
            EXPECT_TRUE(member.value.IsInt()) << member.name.GetString();
        }
    }
    aitest::setHoldRules({});
}

// With neither a kept text nor a file to read, the load must end with both the list and the text
// empty.
TEST(HoldRules, NoAssetFileGivesNoRules) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot("/nonexistent-asset-root");
    files->setSearchPaths({});
    aitest::setHoldRules({});
    Bot::getDataJsonRandomPlayPig();
    EXPECT_TRUE(Bot::_listBotRandomPlayPig.empty());
    EXPECT_TRUE(Bot::_jsonDataBotRandomPlayPig.empty());
    // The file utility is a shared instance that still holds the unusable root, so it is dropped
    // here to keep that root from later tests.
    eng::FileUtils::destroyInstance();
}
