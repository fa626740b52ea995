// Dealing: the favour switch for new and losing players, the redeal rules, the bots' re-ordering,
// the first player and the play order, push 106 and the force-quit record.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "engine/base/kv_store.h"
#include "match/support/match_fixture.h"
#include "match/svr_tien_len_helper.h"
#include "rules/tien_len_game_rule_helper.h"
#include "server/svr_user_profile.h"

namespace {

using match_test::MatchTest;
using Rules = TienLenGameRuleHelper;

class DealTest : public MatchTest {
  protected:
    // The engine at a table of the city, as at the start of a match: bots seated, hands empty.
    TienLenGameMatchManager& seated(int city, int userMatches, int tableMatch = 1) {
        TienLenGameMatchManager::destroyInstance();
        joinTable(city, 1, 1000, 0);
        TienLenGameMatchManager& e = engine();
        SvrUserProfile::addMatchCount(city, userMatches - SvrUserProfile::getMatchCount(city));
        e.startNewMatch();
        Access::tableMatchCount(e) = tableMatch;
        return e;
    }
    static bool strong(const std::vector<int>& hand, bool firstMatch) {
        return Rules::getInstanceWinTienLenCombination(hand, firstMatch).type != -1 ||
               !Rules::getAllTLStraightPairs(hand).empty() ||
               !Rules::getAllTLFourOfAKind(hand).empty() ||
               Rules::getLongestPossibleStraight(hand).size() >= 8;
    }
};

TEST_F(DealTest, ANewPlayerGetsTheHandWithTheHighestCard) {
    // At count 0 the switch always happens: the user's hand (the last) holds the 2 of hearts.
    TienLenGameMatchManager& e = seated(3, 0);
    for (int deal = 0; deal < 100; ++deal) {
        const auto hands = e.simpleTienLenDealCard();
        ASSERT_EQ(hands.size(), 4u);
        EXPECT_TRUE(std::count(hands.back().begin(), hands.back().end(), 51)) << deal;
    }
}

TEST_F(DealTest, AfterSeventyMatchesNobodyIsFavouredButALosingStreakIsBelow) {
    int userHolds = 0;
    TienLenGameMatchManager& e = seated(3, 71, 2);
    for (int deal = 0; deal < 400; ++deal) {
        const auto hands = e.simpleTienLenDealCard();
        userHolds += std::count(hands.back().begin(), hands.back().end(), 51) ? 1 : 0;
    }
    EXPECT_GT(userHolds, 60);
    EXPECT_LT(userHolds, 140);  // a quarter of the deals, not all
    ServerOffline::_consecutiveLose = 3;
    TienLenGameMatchManager& losing = seated(3, 70, 2);
    for (int deal = 0; deal < 100; ++deal) {
        const auto hands = losing.simpleTienLenDealCard();
        EXPECT_TRUE(std::count(hands.back().begin(), hands.back().end(), 51)) << deal;
    }
}

TEST_F(DealTest, TheFirstMatchAtATableDealsNoStrongHand) {
    TienLenGameMatchManager& e = seated(3, 40, 1);
    for (int deal = 0; deal < 200; ++deal) {
        for (const auto& hand : e.simpleTienLenDealCard()) {
            EXPECT_FALSE(strong(hand, true)) << aitest::describe(hand);
        }
    }
}

TEST_F(DealTest, NoBotIsDealtAnInstantWinAfterABotsInstantWin) {
    // Count above 15 and a later match at the table: only the bots' instant wins are dealt again.
    TienLenGameMatchManager& e = seated(3, 40, 3);
    int userInstant = 0;
    std::vector<std::vector<int>> hands;
    for (int deal = 0; deal < 3000; ++deal) {
        hands = SvrTienLenHelper::simpleTienLenDealCardFree(4, 3);
        const bool botInstant = std::any_of(hands.begin(), hands.end() - 1, [](const auto& hand) {
            return Rules::getInstanceWinTienLenCombination(hand, true).type != -1;
        });
        EXPECT_EQ(e.isDealCardsAgain(3, hands, 40, true, 1), botInstant);
        EXPECT_FALSE(e.isDealCardsAgain(3, hands, 40, true, -2));
        userInstant += Rules::getInstanceWinTienLenCombination(hands.back(), true).type != -1;
    }
    EXPECT_GT(userInstant, 0);  // the user's instant wins stay
}

TEST_F(DealTest, AJackpotStreakHoldersInstantWinIsDealtAgainOnlyForABot) {
    TienLenGameMatchManager::destroyInstance();
    setMoney(20000000);
    joinTable(4, 1, 20000, 0);
    TienLenGameMatchManager& e = engine();
    Access::roundIndex(e) = 6;
    const std::vector<int> dragon = aitest::cards("3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 5d");
    const std::vector<int> plain = aitest::cards("3s 5s 7d 9h Js Kh 4d 6h 8c Ts Qc Ad 2s");
    const std::vector<std::vector<int>> botHolds = {plain, dragon, plain, plain};
    const std::vector<std::vector<int>> userHolds = {plain, plain, plain, dragon};
    Access::winConsecutive(e) = {1, 1};
    EXPECT_TRUE(e.isDealCardsAgain(2, botHolds, 40, false, -2));
    // The user holding the streak (-1) is no bot index: nothing is dealt again for it.
    Access::winConsecutive(e) = {-1};
    EXPECT_FALSE(e.isDealCardsAgain(2, userHolds, 40, false, -2));
    EXPECT_FALSE(e.isDealCardsAgain(2, botHolds, 40, false, -2));
    Access::roundIndex(e) = 5;
    Access::winConsecutive(e) = {1};
    EXPECT_FALSE(e.isDealCardsAgain(2, botHolds, 40, false, -2));
}

TEST_F(DealTest, ThePlayOrderGoesDownTheBotsAndFromBotZeroToTheUser) {
    TienLenGameMatchManager& e = seated(3, 40);
    const std::vector<std::vector<int>> hands = {aitest::cards("9h"), aitest::cards("5s"),
                                                 aitest::cards("7d"), aitest::cards("3c")};
    e.initPlayOrder(hands);
    EXPECT_EQ(e.getPlayOrder(), (std::vector<int>{-1, 2, 1, 0}));
    Access::lastWinIndex(e) = 1;
    e.initPlayOrder(hands);
    EXPECT_EQ(e.getPlayOrder(), (std::vector<int>{1, 0, -1, 2}));
    // Two players: whoever holds the lowest dealt card starts.
    TienLenGameMatchManager& two = seated(1, 40);
    two.initPlayOrder({aitest::cards("4d Ks"), aitest::cards("5c 6h")});
    EXPECT_EQ(two.getPlayOrder(), (std::vector<int>{0, -1}));
}

TEST_F(DealTest, TheDealPushesTheHandWritesTheRecordAndCountsTheMatch) {
    ServerOffline::_getBonusGold = true;
    TienLenGameMatchManager& e = seated(2, 7);
    e.onDealCard();
    EXPECT_EQ(SvrUserProfile::getMatchCount(2), 8);
    EXPECT_FALSE(ServerOffline::_getBonusGold);
    EXPECT_TRUE(eng::KeyValueStore::getInstance()->getBoolForKey("has_saved_match", false));
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("saved_match_data"),
              R"({"match_data":{"city_id":2,"bet":1000.0,"rule":0}})");
    EXPECT_TRUE(e.isWaitingForReady());
    std::set<int> dealt(e.getUserHand().begin(), e.getUserHand().end());
    for (const SvrBotData& bot : e.getBots()) {
        EXPECT_EQ(bot.hand.size(), 13u);
        dealt.insert(bot.hand.begin(), bot.hand.end());
    }
    EXPECT_EQ(dealt.size(), 39u);
    stepFrames(1);
    const std::vector<std::string> deals = messagesOf(TL_DEAL_CARDS);
    ASSERT_EQ(deals.size(), 1u);
    // The first player is named while there is no previous winner.
    EXPECT_NE(deals[0].find("\"last_win_index\":-2,\"play_first_index\":"), std::string::npos);
}

}  // namespace
