// The match engine's stateless helpers: the place-money table, the deck and the plain deal, the
// favour draw, the first player, the penalty finders, the chop values and the force-quit text.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "core/game_utils.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "match/svr_tien_len_helper.h"

namespace {

using aitest::cards;
using aitest::combo;
using Helper = SvrTienLenHelper;

// Ratios are in bets, by finishing place. Under rules 0 and 1 each non-empty row sums to zero, so
// the winners take exactly what the losers pay. Rule 2 fills only the winner's place with 1 + 3
// per banned player, e.g. 10 for three. With three or four players, as many banned as players
// gives an empty table, while two-player tables accept any higher banned count as one.
TEST(MoneyRatioTest, EveryRuleByPlayerCountByBannedCount) {
    const struct {
        int players;
        int rule;
        int banned;
        std::vector<int> ratios;
    } cases[] = {
        {4, 0, 0, {3, 2, -2, -3}},
        {4, 0, 1, {4, 2, -2, -4}},
        {4, 0, 2, {8, 0, -4, -4}},
        {4, 0, 3, {12, -4, -4, -4}},
        {4, 0, 4, {}},
        {3, 0, 0, {2, 0, -2}},
        {3, 0, 1, {3, 0, -3}},
        {3, 0, 2, {6, -3, -3}},
        {3, 0, 3, {}},
        {2, 0, 0, {1, -1}},
        {2, 0, 1, {2, -2}},
        {2, 0, 5, {2, -2}},
        {4, 1, 0, {3, -1, -1, -1}},
        {4, 1, 1, {5, -1, -1, -3}},
        {4, 1, 2, {7, -1, -3, -3}},
        {4, 1, 3, {9, -3, -3, -3}},
        {4, 1, 4, {}},
        {3, 1, 0, {2, -1, -1}},
        {3, 1, 1, {4, -1, -3}},
        {3, 1, 2, {6, -3, -3}},
        {3, 1, 3, {}},
        {2, 1, 0, {1, -1}},
        {2, 1, 1, {3, -3}},
        {2, 1, 3, {3, -3}},
        {4, 2, 0, {1, 0, 0, 0}},
        {4, 2, 3, {10, 0, 0, 0}},
        {3, 2, 2, {7, 0, 0}},
        {2, 2, 1, {4, 0}},
        {1, 0, 0, {}},
        {5, 1, 0, {}},
        {4, 3, 0, {}},
        {4, -1, 0, {}},
        {4, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, rule " + std::to_string(c.rule) + ", " +
                     std::to_string(c.banned) + " banned");
        // The last rows of the table cover bad input: an unsupported player count, an unknown rule
        // or a negative banned count gives an empty result instead of a default.
        EXPECT_EQ(Helper::getDefaultMoneyRatio(c.players, c.rule, c.banned), c.ratios);
        std::vector<double> money;
        for (int ratio : c.ratios) {
            money.push_back(ratio * 250.0);
        }
        // The money table must be the ratio table times the bet: {5, -1, -1, -3} at 250 becomes
        // {1250, -250, -250, -750}. An empty ratio row must give an empty money row.
        EXPECT_EQ(Helper::getDefaultRewardMoney(c.players, 250.0, c.rule, c.banned), money);
    }
}

TEST(DealTest, EveryHandHoldsThirteenDistinctCardsSortedAscending) {
    // The clock is pinned because the deal takes a seed from it.
    eng::ScopedClock clock(1700000000LL * 1000000);
    for (int players = 2; players <= 4; ++players) {
        eng::seedSharedRandomEngine(static_cast<std::uint32_t>(players));
        const auto hands = Helper::simpleTienLenDealCardFree(players, 1);
        ASSERT_EQ(hands.size(), static_cast<std::size_t>(players));
        std::set<int> seen;
        for (const auto& hand : hands) {
            ASSERT_EQ(hand.size(), 13u);
            EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));
            seen.insert(hand.begin(), hand.end());
        }
        // The set drops duplicates, so 13 * players entries prove that no card occurs twice,
        // within a hand or across hands.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(13 * players));
        EXPECT_GE(*seen.begin(), 0);
        EXPECT_LE(*seen.rbegin(), 51);
    }
    // No players means no hands, and a count above four is cut to four, since 52 cards make just
    // four hands of 13.
    EXPECT_TRUE(Helper::simpleTienLenDealCardFree(0, 1).empty());
    EXPECT_EQ(Helper::simpleTienLenDealCardFree(9, 1).size(), 4u);
}

TEST(DealTest, TheShuffleReseedsTheLibraryGeneratorFromTheClock) {
    // The bots' rand() draws after a deal follow the sequence of the deal's clock second.
    eng::ScopedClock clock(1700000123LL * 1000000);
    // Starts the generator from another seed, so the equality below can come only from a reseed
    // inside initAllCardIndexes.
    std::srand(1);
    Helper::initAllCardIndexes();
    const int afterDeal = std::rand();
    std::srand(1700000123u);
    // The first draws match, so nothing may call rand() between the reseed and the return; one
    // extra draw would shift the bots' sequence.
    EXPECT_EQ(afterDeal, std::rand());
}

TEST(DealTest, TheFavourDrawAtItsEnds) {
    // The fixed seed keeps the second count repeatable, as a draw of exactly 0 would pass even at
    // p = 0.
    eng::seedSharedRandomEngine(7);
    int atZero = 0;
    int atLimit = 0;
    for (int i = 0; i < 2000; ++i) {
        atZero += Helper::shouldSwitchHandCards(0, 1.0f, 70.0f) ? 1 : 0;
        atLimit += Helper::shouldSwitchHandCards(70, 0.5f, 70.0f) ? 1 : 0;
    }
    EXPECT_EQ(atZero, 2000);  // p = 1 is at least every draw in [0, 1)
    EXPECT_EQ(atLimit, 0);    // p = 0 is below every draw but an exact 0
}

TEST(DealTest, TheFirstPlayerHoldsTheLowestDealtCard) {
    // Rank decides first, then suit: 3d is below 3h, so slot 2 starts.
    EXPECT_EQ(Helper::getFirstToPlaySlotIndex({cards("4s 9h"), cards("3h Kd"), cards("3d 2h")}), 2);
    EXPECT_EQ(Helper::getFirstToPlaySlotIndex({cards("5s"), cards("4c")}), 1);
    // An empty hand is skipped rather than treated as lowest; when every hand is empty there is no
    // starter and the result is -1.
    EXPECT_EQ(Helper::getFirstToPlaySlotIndex({{}, cards("Ac")}), 1);
    EXPECT_EQ(Helper::getFirstToPlaySlotIndex({{}, {}}), -1);
    EXPECT_TRUE(Helper::isPlayCardsContainMinCard(cards("4c 4d"), cards("9h 4c 4d 7s")));
    EXPECT_FALSE(Helper::isPlayCardsContainMinCard(cards("7s"), cards("9h 4c 4d 7s")));
    // An empty hand has no lowest card, so no play can contain it.
    EXPECT_FALSE(Helper::isPlayCardsContainMinCard(cards("7s"), {}));
}

TEST(PenaltyTest, FindersChargeTwosRunsAndFours) {
    // A black 2 and a red 2: one entry listing both, three bets.
    const auto twos = Helper::getJailedTwoPenalty(cards("2s 9h 2d"), 100);
    ASSERT_EQ(twos.size(), 1u);
    EXPECT_EQ(twos[0].first, -300);
    EXPECT_EQ(twos[0].second, cards("2s 2d"));
    EXPECT_TRUE(Helper::getJailedTwoPenalty(cards("As Ah"), 100).empty());
    // Each black 2 costs one bet and each red 2 costs two: 1 + 1 + 2 + 2 = 6 bets of 10. The
    // amounts are negative because the holder pays them.
    EXPECT_EQ(Helper::getJailedTwoPenalty(cards("2h 2c 2s 2d"), 10)[0].first, -60);

    const auto runOfFour =
        Helper::getJailedFourStraightPairPenalty(cards("5s 5c 6s 6c 7s 7c 8s 8c 3d"), 100);
    // The spare 3d does not disturb the run. Four consecutive pairs cost five bets, three cost
    // three, and the four-pair finder ignores the shorter run.
    ASSERT_EQ(runOfFour.size(), 1u);
    EXPECT_EQ(runOfFour[0].first, -500);
    EXPECT_TRUE(Helper::getJailedFourStraightPairPenalty(cards("5s 5c 6s 6c 7s 7c"), 100).empty());
    const auto runOfThree =
        Helper::getJailedThreeStraightPairPenalty(cards("5s 5c 6s 6c 7s 7c"), 100);
    ASSERT_EQ(runOfThree.size(), 1u);
    EXPECT_EQ(runOfThree[0].first, -300);
    const auto four = Helper::getJailedFourOfAKindPenalty(cards("9s 9c 9d 9h Ks Kc Kd Kh"), 50);
    // Unlike the twos, each four of a kind gets its own entry, at four bets apiece.
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].first, -200);
    EXPECT_EQ(four[0].second, combo("Ks Kc Kd Kh").cards);  // highest rank first
    EXPECT_EQ(Helper::getInstanceWinRewardMoney(1000), 2000);
}

TEST(ChopTest, ChopRelevantPlaysAndTheirValues) {
    // Twos are relevant because they can be chopped, but only fours of a kind and runs of three or
    // more pairs are bombable. These values are separate from the jailed penalties: a run of four
    // pairs is worth four bets here but costs five when jailed. Three 2s count for nothing.
    const struct {
        const char* play;
        bool relevant;
        bool bombable;
        double value;  // at bet 100
    } cases[] = {
        {"2s", true, false, 100},
        {"2h", true, false, 200},
        {"2c 2d", true, false, 300},
        {"2d 2h", true, false, 400},
        {"9s 9c 9d 9h", true, true, 400},
        {"5s 5c 6s 6c 7s 7c", true, true, 200},
        {"5s 5c 6s 6c 7s 7c 8s 8c", true, true, 400},
        {"5s 5c 6s 6c 7s 7c 8s 8c 9s 9c", true, true, 400},
        {"As", false, false, 0},
        {"As Ah", false, false, 0},
        {"2s 2c 2d", false, false, 0},
        {"3s 4s 5s", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play);
        const TLCombineInfo play = combo(c.play);
        EXPECT_EQ(Helper::shouldAddToBombingList(play), c.relevant);
        EXPECT_EQ(Helper::isBombableCombine(play), c.bombable);
        EXPECT_EQ(Helper::getBombingMoney(play, 100), c.value);
    }
    // The chain's value leaves out its first play, the winner's own.
    const std::vector<PlayedTurn> chain = {{3, combo("5s 5c 6s 6c 7s 7c 8s 8c")},
                                           {2, combo("9s 9c 9d 9h")},
                                           {1, combo("2h")},
                                           {0, combo("2s")}};
    // The newest play stands first. Skipping it leaves the four nines, 2h and 2s: 400 + 200 + 100
    // = 700. A chain with one play is therefore worth 0.
    EXPECT_EQ(Helper::getTotalBombingMoney(chain, 100), 700);
    EXPECT_EQ(Helper::getTotalBombingMoney({chain[0]}, 100), 0);
}

TEST(ForceQuitRecordTest, MatchDataTextIsCompactWithMembersInOrder) {
    // The whole text is compared, so member order, spacing and the ".0" on the bet are all part of
    // the saved format.
    EXPECT_EQ(Helper::getSaveMatchJson(2, 2000, 1),
              R"({"match_data":{"city_id":2,"bet":2000.0,"rule":1}})");
}

TEST(BotTurnTest, TheAiSeesEachPlayedCardOnceInOrderOfAppearance) {
    const std::vector<PlayedTurn> history = {
        {0, combo("3s 3c")}, {1, combo("9h 9d")}, {0, combo("2s")}};
    // Plays are flattened in history order whatever the slot. The expected cards are read from
    // combo() so that their order within a pair is the one the combination stores.
    EXPECT_EQ(
        Helper::getPlayedCards(history),
        (std::vector<int>{combo("3s 3c").cards[0], combo("3s 3c").cards[1], combo("9h 9d").cards[0],
                          combo("9h 9d").cards[1], aitest::card("2s")}));
}

}  // namespace
