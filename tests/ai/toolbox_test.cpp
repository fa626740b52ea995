// The bot toolbox: the fast skip, legality, getters, predicates and the percent-draw seam.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "ai/ai_chance.h"
#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "engine/base/random.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::combo;
using aitest::mapOf;
using Groups = std::vector<std::vector<int>>;
using Bot = TienLenAiBot;

namespace {

// One card of each rank from 3 to 2, so the hand has no pair, and its ace is the diamond, which
// beats As but not Ah.
const std::vector<int> kThirteen = cards("3s 4s 5c 6d 7h 8s 9c Td Jh Qs Kc Ad 2h");

}  // namespace

// The skip is a quick test for a hopeless table, not a full search for an answer: a false result
// does not promise that the hand can beat the table.
TEST(FastSkip, Rules) {
    const std::vector<int> four = cards("3s 4s 5c 6d");
    // Four cards cannot match a run of six, yet this table does not trigger the skip, while the
    // five-card straight below does.
    EXPECT_FALSE(Bot::shouldFastSkipTurn(four, combo("9s 9c Ts Tc Js Jc")));
    EXPECT_TRUE(Bot::shouldFastSkipTurn(four, combo("5s 6s 7s 8s 9s")));
    // A 2 cannot stand in a straight, so one topped by Ah has no higher straight above it, however
    // many cards the hand holds.
    EXPECT_TRUE(Bot::shouldFastSkipTurn(kThirteen, combo("Ts Js Qs Ks Ah")));
    EXPECT_TRUE(Bot::shouldFastSkipTurn(kThirteen, combo("2s 2c 2d")));
    EXPECT_FALSE(Bot::shouldFastSkipTurn(kThirteen, TLCombineInfo{}));
    // The hand holds no pair at all, and still the answer is false.
    EXPECT_FALSE(Bot::shouldFastSkipTurn(kThirteen, combo("9s 9c")));
    // Td Jh Qs Kc Ad would beat this straight, since Ad (46) is above As (44); skipping here would
    // throw away a real answer.
    EXPECT_FALSE(Bot::shouldFastSkipTurn(kThirteen, combo("Ts Js Qs Ks As")));
}

TEST(PassCounter, ResetClearsIt) {
    // The counter is a global, so the test sets a value other than 0 first; otherwise it would
    // pass even if resetData did nothing.
    s_countPassTurn = 3;
    Bot::resetData();
    EXPECT_EQ(s_countPassTurn, 0);
}

TEST(Legality, NeedsCardsOfTheHandThatFormACombination) {
    const std::vector<int> hand = cards("5s 5c 6d 7h 9s");
    EXPECT_FALSE(Bot::isLegal(hand, {}));
    EXPECT_TRUE(Bot::isLegal(hand, cards("5s 5c")));
    EXPECT_TRUE(Bot::isLegal(hand, cards("5s 6d 7h")));
    // Both cards are in the hand but form no combination; in the next pair of checks 5s 5d is a
    // pair, but 5d is not held.
    EXPECT_FALSE(Bot::isLegal(hand, cards("5s 9s")));
    EXPECT_FALSE(Bot::isLegal(hand, cards("5s 5d")));
    EXPECT_TRUE(Bot::isGreaterThan(hand, cards("5s 5c"), cards("4s 4h")));
    // Equal ranks are decided by the top suit: 5c (9) loses to 5h (11).
    EXPECT_FALSE(Bot::isGreaterThan(hand, cards("5s 5c"), cards("5d 5h")));
    EXPECT_FALSE(Bot::isGreaterThan(hand, cards("9s"), cards("5d 5h")));
    // The table may also be passed as an already recognised combination instead of a card list.
    EXPECT_TRUE(Bot::isGreaterThan(hand, cards("9s"), combo("8h")));
}

TEST(Getters, PickOrderAndBadFlags) {
    // As cards these are 5c 4s and Td Ts. The first is no pair, so the getter is shown to choose
    // among groups without checking that they are valid plays.
    const Groups list{{9, 4}, {30, 28}};
    EXPECT_EQ(Bot::getCombination(Bot::LOWEST_FIRST, list), (std::vector<int>{9, 4}));
    EXPECT_EQ(Bot::getCombination(Bot::HIGHEST_FIRST, list), (std::vector<int>{30, 28}));
    // Values outside the enum are cast on purpose: an unknown flag gives an empty result rather
    // than a default pick.
    EXPECT_TRUE(Bot::getCombination(static_cast<Bot::AIFlag>(3), list).empty());
    EXPECT_TRUE(Bot::getCombination(static_cast<Bot::AIFlag>(-1), list).empty());
    EXPECT_TRUE(Bot::getCombination(Bot::LOWEST_FIRST, {}).empty());
    // An empty group is passed over, even though it stands first in the list.
    EXPECT_EQ(Bot::getCombination(Bot::LOWEST_FIRST, {{}, {30, 28}}), (std::vector<int>{30, 28}));

    // The fixed seed makes the 64 picks repeatable. With even odds, missing one of the two groups
    // would have a chance of 2 in 2^64.
    eng::seedSharedRandomEngine(11);
    bool sawFirst = false;
    bool sawSecond = false;
    for (int i = 0; i < 64; ++i) {
        const std::vector<int> pick = Bot::getCombination(Bot::RANDOM, list);
        ASSERT_TRUE(pick == list[0] || pick == list[1]);
        sawFirst = sawFirst || pick == list[0];
        sawSecond = sawSecond || pick == list[1];
    }
    EXPECT_TRUE(sawFirst && sawSecond);
}

TEST(Getters, ByIdAndSize) {
    const CombinationMap map = mapOf({{6, {"Jc Js Tc Ts 9c 9s 8c 8s", "6c 6s 5c 5s 4c 4s"}},
                                      {5, {"Kh Kd Kc Ks", "7h 7d 7c 7s"}},
                                      {1, {"2h", "Qd"}}});
    // For key 6 the last argument is a number of cards, not of pairs: 6 selects runs of three
    // pairs, 8 runs of four, and 0 takes both.
    EXPECT_EQ(Bot::getAllCombinationsByID(map, 6, 6), (Groups{cards("6c 6s 5c 5s 4c 4s")}));
    EXPECT_EQ(Bot::getAllCombinationsByID(map, 6, 8), (Groups{cards("Jc Js Tc Ts 9c 9s 8c 8s")}));
    EXPECT_EQ(Bot::getAllCombinationsByID(map, 6, 0).size(), 2u);
    // The size filter does not apply to fours: asking for 8 cards still returns both four-card
    // groups.
    EXPECT_EQ(Bot::getAllCombinationsByID(map, 5, 8).size(), 2u);
    EXPECT_TRUE(Bot::getAllCombinationsByID(CombinationMap{}, 5, 0).empty());

    // The longer run is stored first and the kings stand before the sevens, so these checks also
    // show that the lowest pick does not simply follow list order.
    EXPECT_EQ(Bot::getCombinationThreeStraightPair(Bot::LOWEST_FIRST, map),
              cards("6c 6s 5c 5s 4c 4s"));
    EXPECT_EQ(Bot::getCombinationFourStraightPair(Bot::LOWEST_FIRST, map),
              cards("Jc Js Tc Ts 9c 9s 8c 8s"));
    EXPECT_EQ(Bot::getCombinationFourOfAKind(Bot::LOWEST_FIRST, map), cards("7h 7d 7c 7s"));
    EXPECT_EQ(Bot::getCombinationFourOfAKind(Bot::HIGHEST_FIRST, map), cards("Kh Kd Kc Ks"));

    // The hand is built from the map so that each candidate is made of held cards. It has 24
    // cards, more than a dealt hand, which these getters accept.
    const std::vector<int> hand = aitest::flatten(map);
    // LOWEST_FIRST alone would give the sevens; the table's nines rule them out, leaving the kings
    // as the lowest four that still wins.
    EXPECT_EQ(Bot::getCombinationFourOfAKindGreaterThan(Bot::LOWEST_FIRST, hand, map,
                                                        combo("9h 9d 9c 9s")),
              cards("Kh Kd Kc Ks"));
    EXPECT_TRUE(Bot::getCombinationFourOfAKindGreaterThan(Bot::LOWEST_FIRST, hand, map,
                                                          combo("Ah Ad Ac As"))
                    .empty());
    EXPECT_EQ(Bot::getCombinationThreeStraightPairGreaterThan(Bot::LOWEST_FIRST, hand, map,
                                                              combo("5h 5d 4h 4d 3c 3s")),
              cards("6c 6s 5c 5s 4c 4s"));
    // The table need not be of the same type: a run of four pairs answers a single 2.
    EXPECT_EQ(
        Bot::getCombinationFourStraightPairGreaterThan(Bot::LOWEST_FIRST, hand, map, combo("2s")),
        cards("Jc Js Tc Ts 9c 9s 8c 8s"));
}

TEST(Getters, PigFilters) {
    const CombinationMap map = mapOf({{1, {"2h", "Qd", "4c"}},
                                      {2, {"2d 2s", "9h 9c"}},
                                      {3, {"7h 7d 7c"}},
                                      {4, {"Ah Kd Qs"}},
                                      {5, {"2h 2d 2c 2s"}}});
    EXPECT_EQ(Bot::getAllCombinationsContainPigByID(map, 1), (Groups{cards("2h")}));
    EXPECT_EQ(Bot::getAllCombinationsContainPigByID(map, 2), (Groups{cards("2d 2s")}));
    // Key 5 does hold four 2s, yet nothing is returned: a four of 2s counts as a bomb here, not as
    // a holding of 2s. The check on key 5 below shows the other side, where the same four passes
    // the filter without 2s.
    for (int type : {4, 5, 6}) {
        EXPECT_TRUE(Bot::getAllCombinationsContainPigByID(map, type).empty()) << type;
    }
    EXPECT_EQ(Bot::getAllCombinationsWithoutPigByID(map, 1), (Groups{cards("Qd"), cards("4c")}));
    EXPECT_EQ(Bot::getAllCombinationsWithoutPigByID(map, 5), (Groups{cards("2h 2d 2c 2s")}));
    EXPECT_EQ(Bot::getCombinationContainPigByID(Bot::LOWEST_FIRST, map, 2), cards("2d 2s"));
    EXPECT_EQ(Bot::getCombinationWithoutPigByID(Bot::LOWEST_FIRST, map, 1), cards("4c"));
    // 2h is the strongest single in the map, but the filter removes it before the pick, so Qd
    // wins.
    EXPECT_EQ(Bot::getCombinationWithoutPigByID(Bot::HIGHEST_FIRST, map, 1), cards("Qd"));

    // The lowest of each type, then the lowest of those.
    EXPECT_EQ(Bot::getCombinationWithoutPigByListID(Bot::LOWEST_FIRST, map, {1, 2, 3, 4}),
              cards("4c"));
    // Candidates of different types are compared by their cards: even the lowest card of the
    // straight, Qs (36), is above 8h (23), so the straight is the highest.
    const CombinationMap triples = mapOf({{3, {"8h 8d 8c"}}, {4, {"Ac Kd Qs"}}});
    EXPECT_EQ(Bot::getCombinationWithoutPigByListID(Bot::HIGHEST_FIRST, triples, {3, 4}),
              cards("Ac Kd Qs"));
    EXPECT_TRUE(
        Bot::getCombinationWithoutPigByListID(static_cast<Bot::AIFlag>(5), triples, {3}).empty());
}

TEST(Predicates, TypesAndCards) {
    EXPECT_TRUE(Bot::isHighCard(TLHandCard::HIGH_CARD));
    EXPECT_TRUE(Bot::isPair(2));
    EXPECT_TRUE(Bot::isThreeOfAKind(3));
    EXPECT_TRUE(Bot::isStraight(4));
    EXPECT_TRUE(Bot::isFourOfAKind(5));
    // Type 6 covers runs of any length, so the second argument, the card count, tells three pairs
    // (6) from four pairs (8).
    EXPECT_TRUE(Bot::isThreeStraightPair(6, 6));
    EXPECT_FALSE(Bot::isThreeStraightPair(6, 8));
    EXPECT_TRUE(Bot::isFourStraightPair(6, 8));
    // The four 2s are 48 to 51, and 47 is Ah, the card just below them.
    EXPECT_TRUE(Bot::isPig(48));
    EXPECT_FALSE(Bot::isPig(47));
    EXPECT_TRUE(Bot::isRuleClassic(0));
    EXPECT_FALSE(Bot::isRuleClassic(1));

    EXPECT_TRUE(Bot::isThreeStraightPair(combo("5h 5d 4h 4d 3c 3s")));
    EXPECT_TRUE(Bot::isFourStraightPair(combo("6h 6d 5h 5d 4h 4d 3c 3s")));
    EXPECT_TRUE(Bot::isCombine(combo("9s 9c"), TLHandCard::PAIR));
    EXPECT_TRUE(Bot::isPigHighCard(combo("2d")));
    EXPECT_FALSE(Bot::isPigHighCard(combo("Ad")));
    EXPECT_TRUE(Bot::isPigPair(combo("2d 2s")));
    EXPECT_TRUE(Bot::isPigThreeOfAKind(combo("2d 2s 2h")));
    EXPECT_FALSE(Bot::isPigThreeOfAKind(combo("As Ad Ah")));

    EXPECT_TRUE(Bot::isOnePig(cards("2s")));
    // These predicates describe the whole list: one 2 beside another card is not "one pig",
    // whereas containPig below accepts a 2 among other cards.
    EXPECT_FALSE(Bot::isOnePig(cards("2s 3s")));
    EXPECT_TRUE(Bot::isTwoPig(cards("2s 2h")));
    EXPECT_FALSE(Bot::isTwoPig(cards("2s Ah")));
    EXPECT_TRUE(Bot::isThreePig(cards("2s 2h 2c")));
    EXPECT_TRUE(Bot::containPig(cards("3s 2h")));
    EXPECT_FALSE(Bot::containPig(cards("3s Ah")));
    EXPECT_EQ(Bot::countPig(cards("2s 5d 2h")), 2);
    EXPECT_TRUE(Bot::containAceHearts(cards("3s Ah")));
    EXPECT_FALSE(Bot::containAceHearts(cards("3s Ad")));
    // The 2s of both lists are added: 1 + 3 accounts for all four, so no one else can hold one.
    // With 1 + 2 one is still out, and the result is false.
    EXPECT_TRUE(Bot::zeroPig(cards("2s 5d"), cards("2h 2d 2c")));
    EXPECT_FALSE(Bot::zeroPig(cards("2s 5d"), cards("2h 2d")));
}

TEST(Predicates, MapShapes) {
    const CombinationMap map = mapOf(
        {{1, {"2h", "5d"}}, {2, {"2d 2s"}}, {6, {"6c 6s 5c 5s 4c 4s", "Jc Js Tc Ts 9c 9s 8c 8s"}}});
    EXPECT_FALSE(Bot::onePigHighCard(map));  // a 2 and another single
    EXPECT_TRUE(Bot::onePigHighCard(mapOf({{1, {"2h"}}})));
    EXPECT_TRUE(Bot::onePigPair(map));
    EXPECT_TRUE(Bot::onePair(map));
    EXPECT_FALSE(Bot::oneThreeOfAKind(map));
    // The "one" predicates want a single combination under the key, so the 8-card run beside the
    // 6-card one makes this false, although hasThreeStraightPair counts just one run of three
    // pairs.
    EXPECT_FALSE(Bot::oneThreeStraightPair(map));
    EXPECT_TRUE(Bot::oneThreeStraightPair(mapOf({{6, {"6c 6s 5c 5s 4c 4s"}}})));
    EXPECT_TRUE(Bot::oneFourStraightPair(mapOf({{6, {"Jc Js Tc Ts 9c 9s 8c 8s"}}})));
    EXPECT_TRUE(Bot::hasHighCard(map, 2));
    EXPECT_TRUE(Bot::hasCombine(map, TLHandCard::STRAIGHT_PAIRS, 2));
    EXPECT_TRUE(Bot::hasThreeStraightPair(map, 1));  // the 8-card run is not counted
    // mapOf creates key 4 with an empty list, so asking for zero straights holds.
    EXPECT_TRUE(Bot::hasStraight(map, 0));
    EXPECT_FALSE(Bot::oneCombine(CombinationMap{}, 1));
    // A bare map lacks the key altogether, and then even a count of 0 is answered false, unlike
    // the empty key above.
    EXPECT_FALSE(Bot::hasCombine(CombinationMap{}, 1, 0));
    EXPECT_FALSE(Bot::hasThreeStraightPair(CombinationMap{}, 0));
}

// One row of the table below: the comparison, the threshold, then the expected results for all
// players and for any player.
struct CountCase {
    int comparison;
    int a;
    bool all;  // every player of {3 cards, 5 cards}
    bool any;
};

// The comparison and the threshold stand for the case in test names.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << "comparison " << c.comparison << ", threshold " << c.a;
}

class OpponentCounts : public ::testing::TestWithParam<CountCase> {};

// Each row is checked against hands of 3 and 5 cards. The comparison is kept as an int so that
// rows can carry values outside the enum.
TEST_P(OpponentCounts, ComparedAsUnsigned) {
    const CountCase& c = GetParam();
    const PlayerCardsList players{{0, cards("3s 4s 5s")}, {-1, cards("6s 7s 8s 9s Ts")}};
    const auto comparison = static_cast<Bot::AIComparison>(c.comparison);
    EXPECT_EQ(Bot::onlyCardLeftInAllTurns(players, c.a, comparison), c.all);
    EXPECT_EQ(Bot::onlyCardLeftInAnyTurn(players, c.a, comparison), c.any);
    // With no players both questions are false; "all" is not taken as true for an empty list.
    EXPECT_FALSE(Bot::onlyCardLeftInAllTurns({}, c.a, comparison));
    EXPECT_FALSE(Bot::onlyCardLeftInAnyTurn({}, c.a, comparison));
}

// LESS with 5 shows the split: 3 < 5 holds but 5 < 5 does not, so all is false and any is true. A
// threshold of -1 becomes a huge unsigned number, which puts both hands below it and neither at or
// above it. Comparisons 6 and -1 are no enum values and match nothing.
INSTANTIATE_TEST_SUITE_P(Cases, OpponentCounts,
                         ::testing::Values(CountCase{Bot::EQUAL, 3, false, true},
                                           CountCase{Bot::NOT_EQUAL, 3, false, true},
                                           CountCase{Bot::NOT_EQUAL, 4, true, true},
                                           CountCase{Bot::LESS, 5, false, true},
                                           CountCase{Bot::LESS_EQUAL, 5, true, true},
                                           CountCase{Bot::GREATER, 3, false, true},
                                           CountCase{Bot::GREATER_EQUAL, 3, true, true},
                                           CountCase{Bot::LESS, -1, true, true},
                                           CountCase{Bot::GREATER_EQUAL, -1, false, false},
                                           CountCase{6, 3, false, false},
                                           CountCase{-1, 3, false, false}));

TEST(Opponents, HighestSizeAndHighestInRoom) {
    const PlayerCardsList players{{0, cards("3s 4s 5s")}, {1, cards("6s 8d 9s Tc")}};
    // The size must be strictly greater than that of each player: 5 cards beat hands of 3 and 4,
    // while 4 cards only tie with the second hand. Without players the result is false.
    EXPECT_TRUE(Bot::isHighestSizeCardAllNextTurns(cards("3h 4h 5h 6h 7h"), players));
    EXPECT_FALSE(Bot::isHighestSizeCardAllNextTurns(cards("3h 4h 5h 6h"), players));
    EXPECT_FALSE(Bot::isHighestSizeCardAllNextTurns(cards("3h"), {}));

    // No player after the bot holds a pair: any pair is the highest.
    EXPECT_TRUE(Bot::isHighestCombinationInRoom(2, cards("4c 4d"), players));
    const PlayerCardsList withPair{{0, cards("9c 9d 3s")}};
    EXPECT_FALSE(Bot::isHighestCombinationInRoom(2, cards("4c 4d"), withPair));
    EXPECT_TRUE(Bot::isHighestCombinationInRoom(2, cards("Jc Jd"), withPair));
    EXPECT_FALSE(Bot::isHighestCombinationInRoom(2, {}, withPair));
    // Singles are also sought inside an opponent's pairs: Tc (29) is above 9d (26), while 8c (21)
    // is not.
    EXPECT_TRUE(Bot::isHighestCombinationInRoom(1, cards("Tc"), withPair));
    EXPECT_FALSE(Bot::isHighestCombinationInRoom(1, cards("8c"), withPair));
    // An opponent entry without cards is no trouble.
    EXPECT_TRUE(Bot::isHighestCombinationInRoom(1, cards("8c"), {{0, {}}, {1, {}}}));

    // Without cards of its own the bot gets the default, empty combination, even though the
    // opponent holds a pair.
    EXPECT_EQ(Bot::getHighestCombinationInRoom(1, {}, withPair), TLCombineInfo{});
    // The opponent's nines beat the threes passed in, and the result lists them strongest first.
    EXPECT_EQ(Bot::getHighestCombinationInRoom(2, cards("3c 3d"), withPair).cards, cards("9d 9c"));
}

TEST(PercentDraw, ScriptedDrawsAndTheRandSource) {
    std::vector<int> script{0, 30, 31, 99};
    std::size_t next = 0;
    // The function refers to the local script and next, so it has to be reset before the test ends
    // or later draws would read dead variables.
    AiChance::setDrawFunction([&] { return script[next++]; });
    EXPECT_TRUE(AiChance::accept(0));
    // The limit is inclusive: a draw of 30 passes at 30 percent and 31 fails, so a percent p
    // accepts the p + 1 draws from 0 to p.
    EXPECT_TRUE(AiChance::accept(30));
    EXPECT_FALSE(AiChance::accept(30));
    EXPECT_FALSE(AiChance::accept(98));
    AiChance::resetDrawFunction();

    // Seeding twice with the same value replays the sequence. The match shows that the reset
    // brought back the default source, and that each draw uses exactly one rand call, taken modulo
    // 100.
    std::srand(77);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(std::rand() % 100);
    }
    std::srand(77);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(AiChance::draw(), expected[static_cast<std::size_t>(i)]);
    }
}
