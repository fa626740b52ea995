// The bots' identities: names joined from the data's two lists, starting money in proportion to
// the table's stakes, avatars nobody else at the table shows, and the fallbacks when the data has
// nothing to offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "match/support/match_fixture.h"

namespace {

using match_test::MatchTest;

// Most tests load a JSON text as the bot data, draw bots through SvrBotHelper and check the fields
// of what comes back. The text is static state that outlives a test, so useData clears the match
// statics before setting it; tests that skip useData run on the shipped data. Loops that draw at
// random seed the shared engine with a known number first, which makes a failing draw repeatable.
class BotIdentityTest : public MatchTest {
  protected:
    // The reset comes before the assignment, so nothing it clears can take the new text with it.
    static void useData(const std::string& text) {
        match_test::resetMatchStatics();
        SvrBotHelper::listBotJson = text;
    }
    // Only the bet is set here; the jackpot fields keep their defaults until a test fills them in.
    static GameMatchBundle table(double bet) {
        GameMatchBundle bundle;
        bundle.bet = bet;
        return bundle;
    }
};

// Two names and two nicknames allow exactly four joined forms, so a missing or doubled blank falls
// outside the set. The hand must be empty because an identity comes without cards.
TEST_F(BotIdentityTest, NamesJoinANameAndANickNameWithOneBlank) {
    useData(R"({"random_bot_data":{"list_name":["Lan","Minh"],"list_nick_name":["Tí","Bo"],)"
            R"("list_avata":["BotAvatar/1.png","BotAvatar/2.png","BotAvatar/3.png"]}})");
    const std::set<std::string> allowed = {"Lan Tí", "Lan Bo", "Minh Tí", "Minh Bo"};
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        eng::seedSharedRandomEngine(seed);
        for (const SvrBotData& bot : SvrBotHelper::getRandomBotInfo(3, table(1000), {})) {
            EXPECT_TRUE(allowed.count(bot.name)) << bot.name;
            EXPECT_TRUE(bot.hand.empty());
        }
    }
}

// At bet 1000 the bounds are 30 and 100 bets, in whole thousands. The jackpot table is measured by
// jackpotGiveMoney instead: 300 and 1000 times 50000 give 15000000 and 50000000. Since 50000 is no
// multiple of the bet of 20000, the last check tells the two units apart.
TEST_F(BotIdentityTest, StartingMoneyFollowsTheStakes) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        eng::seedSharedRandomEngine(seed);
        const auto bots = SvrBotHelper::getRandomBotInfo(3, table(1000), {});
        ASSERT_EQ(bots.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bots[static_cast<std::size_t>(i)].id, i);
            const double money = bots[static_cast<std::size_t>(i)].money;
            EXPECT_GE(money, 30000);
            EXPECT_LE(money, 100000);
            EXPECT_EQ(std::fmod(money, 1000), 0);
        }
        GameMatchBundle jackpot = table(20000);
        jackpot.jackpot = true;
        jackpot.jackpotGiveMoney = 50000;
        for (const SvrBotData& bot : SvrBotHelper::getRandomBotInfo(3, jackpot, {})) {
            EXPECT_GE(bot.money, 15000000);
            EXPECT_LE(bot.money, 50000000);
            EXPECT_EQ(std::fmod(bot.money, 50000), 0);
        }
    }
}

TEST_F(BotIdentityTest, AvatarsAvoidThoseInUseWhileTheDataHasEnough) {
    std::string list;
    for (int i = 1; i <= 20; ++i) {
        // The comma goes before every entry but the first, giving "p1","p2" and so on up to "p20".
        list += (i > 1 ? ",\"p" : "\"p") + std::to_string(i) + "\"";
    }
    useData(R"({"random_bot_data":{"list_name":["A"],"list_nick_name":["B"],"list_avata":[)" +
            list + "]}}");
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        eng::seedSharedRandomEngine(seed);
        const auto bots = SvrBotHelper::getRandomBotInfo(3, table(100), {"p4"});
        // The set starts with the avatar already in use, so one failed insert reveals either a
        // clash with p4 or two bots sharing a picture.
        std::set<std::string> shown = {"p4"};
        for (const SvrBotData& bot : bots) {
            // Five candidates are drawn at most, so a free avatar is missed only rarely; the
            // seeds here all find one.
            EXPECT_TRUE(shown.insert(bot.avatar).second) << "seed " << seed << " " << bot.avatar;
        }
    }
    // Fewer avatars than bots: after five candidates in use the fifth is taken anyway.
    useData(R"({"random_bot_data":{"list_name":["A"],"list_nick_name":["B"],)"
            R"("list_avata":["only"]}})");
    // Every candidate collides here, so the draw must give up and return rather than search on.
    const auto bots = SvrBotHelper::getRandomBotInfo(3, table(100), {"only"});
    for (const SvrBotData& bot : bots) {
        EXPECT_EQ(bot.avatar, "only");
    }
}

// No case offers a usable avatar: the 7 in the fifth is a number, not a string. The last two give
// just one of the two name lists, and the result must be that word alone, without a joining blank.
TEST_F(BotIdentityTest, EmptyOrMissingListsGiveTheFallbacks) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"", SvrBotHelper::kFallbackName},
        {"not json", SvrBotHelper::kFallbackName},
        {R"({"random_bot_data":{}})", SvrBotHelper::kFallbackName},
        {R"({"random_bot_data":{"list_name":[],"list_nick_name":[],"list_avata":[]}})",
         SvrBotHelper::kFallbackName},
        {R"({"random_bot_data":{"list_name":["Lan"],"list_avata":[7]}})", "Lan"},
        {R"({"random_bot_data":{"list_nick_name":["Bo"]}})", "Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        useData(c.text);
        if (std::string(c.text).empty()) {
            // An empty text is fetched again: here the shipped file would answer, so it stands
            // for a missing file by pointing the assets elsewhere.
            eng::FileUtils::getInstance()->setSearchPaths({"nowhere"});
        }
        const auto bots = SvrBotHelper::getRandomBotInfo(2, table(100), {});
        ASSERT_EQ(bots.size(), 2u);
        for (const SvrBotData& bot : bots) {
            EXPECT_EQ(bot.name, c.name);
            EXPECT_EQ(bot.avatar, SvrBotHelper::kFallbackAvatar);
        }
    }
}

// The first text is valid JSON without the expected section. The second is assigned directly, not
// through useData, whose reset would hide a remembered empty result.
TEST_F(BotIdentityTest, ABadTextIsParsedAgainAtTheNextCall) {
    useData(R"({"other":1})");
    EXPECT_TRUE(SvrBotHelper::getListRandomName().empty());
    SvrBotHelper::listBotJson = R"({"random_bot_data":{"list_name":["Hà"]}})";
    EXPECT_EQ(SvrBotHelper::getListRandomName(), std::vector<std::string>{"Hà"});
}

// The count is of entries, not the highest picture number, which is at least 54; changing the
// shipped avatar list means changing it too.
TEST_F(BotIdentityTest, TheShippedDataOffersEveryBuiltInPicture) {
    const std::vector<std::string> avatars = SvrBotHelper::getListRandomImagePath();
    EXPECT_EQ(avatars.size(), 49u);
    EXPECT_TRUE(std::count(avatars.begin(), avatars.end(), "BotAvatar/54.png"));
    EXPECT_FALSE(SvrBotHelper::getListRandomName().empty());
    EXPECT_FALSE(SvrBotHelper::getListRandomNickName().empty());
}

// The lower bound is again 30 bets, 30 times 500, so the old balance of 0 cannot carry over.
// randomHelper must give 0 for both 0 and 1, the edge cases of its range.
TEST_F(BotIdentityTest, AReplacementKeepsTheSeat) {
    SvrBotData bot;
    bot.id = 2;
    bot.name = "old";
    bot.money = 0;
    const SvrBotData fresh = SvrBotHelper::changeBot(bot, table(500), {});
    EXPECT_EQ(fresh.id, 2);
    EXPECT_GE(fresh.money, 15000);
    EXPECT_EQ(SvrBotHelper::randomHelper(0), 0);
    EXPECT_EQ(SvrBotHelper::randomHelper(1), 0);
}

}  // namespace
