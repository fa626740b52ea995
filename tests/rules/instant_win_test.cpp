// Hands that win a deal at once: the seven types in their order, their card orders and the
// first-game rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <random>
#include <set>

#include "rules/support/rules_reference.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

namespace {

// Works on a copy, so the caller's order is kept. Two hands sorted this way are equal exactly when
// they hold the same cards.
V sortedAsc(V cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

// Needs cards from 0 to 51, as card / 4 is used as an index without a check. The malformed hands
// are therefore not passed through it.
std::array<int, 13> rankCounts(const V& hand) {
    std::array<int, 13> c{};
    for (int card : hand) {
        ++c[card / 4];
    }
    return c;
}

// The instant-win conditions, stated plainly.
bool isDragon(const V& hand) {
    const auto c = rankCounts(hand);
    // The range stops before index 12, so the 2s are neither needed nor in the way: twelve ranks
    // from 3 to A must be present.
    return std::all_of(c.begin(), c.begin() + 12, [](int n) { return n > 0; });
}
bool isFourTwos(const V& hand) {
    return rankCounts(hand)[R2] == 4;
}
// Exactly five ranks must hold a pair. A sixth pair makes the hand fail here and fall to the
// six-pairs type.
bool isFivePairRun(const V& hand) {
    const auto c = rankCounts(hand);
    std::vector<int> pairRanks;
    for (int r = 0; r < 13; ++r) {
        if (c[r] >= 2) {
            pairRanks.push_back(r);
        }
    }
    // The ranks were gathered in ascending order without repeats, so five of them that span 4 must
    // be consecutive: 0, 1, 2, 3, 4 gives 4 - 0 = 4. The size is tested first, which keeps back()
    // and [0] from reading an empty list.
    return pairRanks.size() == 5 && pairRanks.back() != R2 && pairRanks.back() - pairRanks[0] == 4;
}
bool isSixPairs(const V& hand) {
    const auto c = rankCounts(hand);
    // Counts ranks, not pairs, so four cards of one rank count once.
    return std::count_if(c.begin(), c.end(), [](int n) { return n >= 2; }) >= 6;
}
// Adds up the cards of the four highest ranks that hold three or more. Four triples reach 12, and
// so do three fours (3 * 4 = 12), while two fours and a triple stop at 11.
bool isFourTriples(const V& hand) {
    const auto c = rankCounts(hand);
    int ranks = 0;
    int cards = 0;
    for (int r = 12; r >= 0 && ranks < 4; --r) {
        if (c[r] >= 3) {
            ++ranks;
            cards += c[r];
        }
    }
    return cards >= 12;
}
bool isFourThrees(const V& hand) {
    return rankCounts(hand)[R3] == 4;
}
bool isThreeSpadeRun(const V& hand) {
    const auto c = rankCounts(hand);
    // Card 0 itself is needed, besides two cards in each of the ranks 3, 4 and 5; more than two
    // are fine.
    return std::find(hand.begin(), hand.end(), 0) != hand.end() && c[R3] >= 2 && c[R4] >= 2 &&
           c[R5] >= 2;
}

// The conditions overlap, so the order of the tests decides. Four 3s with pairs of 4, 5, 6 and 7
// meet both type 11 and type 8, and type 11 wins because it is asked first.
int expectedType(const V& hand) {
    if (isDragon(hand))
        return 13;
    if (isFourTwos(hand))
        return 12;
    if (isFivePairRun(hand))
        return 11;
    if (isSixPairs(hand))
        return 10;
    if (isFourTriples(hand))
        return 9;
    if (isFourThrees(hand))
        return 8;
    if (isThreeSpadeRun(hand))
        return 7;
    return -1;
}

// Keeps the remaining cards in the order of the hand, which the expected card orders depend on for
// their tail.
V others(const V& hand, const V& taken) {
    V out;
    for (int c : hand) {
        if (std::find(taken.begin(), taken.end(), c) == taken.end()) {
            out.push_back(c);
        }
    }
    return out;
}

// The card order each type must show.
V expectedCards(int type, const V& hand) {
    // The type must be the one that fits the hand. The lead is built on that, for example by
    // reading the card of a rank without testing that there is one.
    const auto c = rankCounts(hand);
    V lead;
    switch (type) {
        // One card per rank from A down to 3, the first one met in the hand. If the 13th card
        // doubles a rank, the one met later goes to the end, even if it is stronger.
        case 13:
            for (int r = RA; r >= R3; --r) {
                lead.push_back(*std::find_if(hand.begin(), hand.end(),
                                             [r](int card) { return card / 4 == r; }));
            }
            break;
        case 11:
            for (int r = 12; r >= 0; --r) {
                if (c[r] >= 2) {
                    // The first two met in the hand, stronger first.
                    V met;
                    // With three cards of a rank the order of the hand picks the two. Met as 9, 8,
                    // 11, the pair is 9, 8, and the stronger 11 goes to the tail.
                    for (int card : hand) {
                        if (card / 4 == r && met.size() < 2) {
                            met.push_back(card);
                        }
                    }
                    lead.push_back(std::max(met[0], met[1]));
                    lead.push_back(std::min(met[0], met[1]));
                }
            }
            break;
        case 10:
            for (int r = 12; r >= 0; --r) {
                // Rounds down to whole pairs: 3 cards give 2 and 4 give 4. An odd card is left for
                // the tail.
                const int take = 2 * (c[r] / 2);
                // Suits are tried from the highest down, so here the strongest cards form the
                // pair, whatever their order in the hand.
                for (int s = 3, taken = 0; s >= 0 && taken < take; --s) {
                    if (std::find(hand.begin(), hand.end(), r * 4 + s) != hand.end()) {
                        lead.push_back(r * 4 + s);
                        ++taken;
                    }
                }
            }
            break;
        case 9:
            for (int r = 12, ranks = 0; r >= 0 && ranks < 4; --r) {
                if (c[r] >= 3) {
                    ++ranks;
                    // The limit of 12 matters when one of the ranks has four cards. With counts 4,
                    // 3, 3, 3 the last rank gives just its two strongest, and its third card
                    // becomes the tail.
                    for (int s = 3; s >= 0 && lead.size() < 12; --s) {
                        if (std::find(hand.begin(), hand.end(), r * 4 + s) != hand.end()) {
                            lead.push_back(r * 4 + s);
                        }
                    }
                }
            }
            break;
        // Types 12, 8 and 7 have no leading group; the whole hand is shown from the strongest card
        // down.
        default:
            return sortedDesc(hand);
    }
    // The lead followed by the rest gives back the 13 cards, each in one place.
    return concat({lead, others(hand, lead)});
}

// Fill a hand up to 13 cards with random cards not yet in it.
V fill(std::mt19937& rng, V hand) {
    V deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    for (int c : deck) {
        // A hand that already has 13 cards gets nothing added and is just shuffled.
        if (hand.size() >= 13) {
            break;
        }
        if (std::find(hand.begin(), hand.end(), c) == hand.end()) {
            hand.push_back(c);
        }
    }
    // The cards that were built in come first until here. Shuffling matters because the orders of
    // types 13 and 11 depend on which card is met first.
    std::shuffle(hand.begin(), hand.end(), rng);
    return hand;
}

// Both ends are included.
int pick(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Gives n different suits of one rank, so n must not go above 4. The callers ask for 2 to 4.
V twoOf(std::mt19937& rng, int rank, int n) {
    V suits = {0, 1, 2, 3};
    std::shuffle(suits.begin(), suits.end(), rng);
    V out;
    for (int i = 0; i < n; ++i) {
        out.push_back(rank * 4 + suits[i]);
    }
    return out;
}

// Hands built around one instant-win type, filled with random cards (so some turn into another
// type or none).
V seededHand(std::mt19937& rng) {
    V hand;
    // The numbers 7 and 8 have no case of their own, so two of nine hands on average are fully
    // random.
    switch (pick(rng, 0, 8)) {
        case 0:
            for (int r = R3; r <= RA; ++r) {
                hand.push_back(r * 4 + pick(rng, 0, 3));
            }
            break;
        case 1:
            hand = {48, 49, 50, 51};
            break;
        case 2: {
            // A low of 8 makes the run J, Q, K, A, 2, which must not count as five pairs in a run.
            // Near misses like this are wanted among the hands.
            const int low = pick(rng, 0, 8);
            for (int r = low; r < low + 5; ++r) {
                hand = concat({hand, twoOf(rng, r, 2)});
            }
            break;
        }
        case 3: {
            V ranks(13);
            std::iota(ranks.begin(), ranks.end(), 0);
            std::shuffle(ranks.begin(), ranks.end(), rng);
            for (int i = 0; i < 6; ++i) {
                hand = concat({hand, twoOf(rng, ranks[i], 2)});
            }
            break;
        }
        case 4: {
            V ranks(13);
            std::iota(ranks.begin(), ranks.end(), 0);
            std::shuffle(ranks.begin(), ranks.end(), rng);
            for (int i = 0; i < 4; ++i) {
                // Three or four cards for each of four ranks give 12 to 16 cards, so the hand may
                // be too long at this point.
                hand = concat({hand, twoOf(rng, ranks[i], pick(rng, 3, 4))});
            }
            // Cuts down to 13 cards but never lengthens: resize alone would fill a hand of 12 with
            // a 0, which is a real card and might be there already. The cut may take cards off the
            // last rank, and the hand can then lose its type.
            hand.resize(std::min<std::size_t>(hand.size(), 13));
            break;
        }
        case 5:
            hand = {0, 1, 2, 3};
            break;
        case 6:
            // Card 0, another 3, and pairs of 4 and 5 make six cards. The other seven come from
            // fill and can turn the hand into a higher type.
            hand = concat({{0}, {pick(rng, 1, 3)}, twoOf(rng, R4, 2), twoOf(rng, R5, 2)});
            break;
        default:
            return randomHand(rng);
    }
    return fill(rng, hand);
}

// Two expected types, since the last argument of the instant-win call tells whether this is the
// first game.
struct InstantRow {
    const char* what;
    V hand;
    int typeFirstGame;
    int typeLaterGame;
};

}  // namespace

TEST(InstantWinTest, EdgeCases) {
    // Twelve cards of suit 1 from 3 to A, and a 2 as the 13th.
    const V dragon = concat({straight(R3, RA, 1), {50}});
    V noDragon = dragon;
    noDragon[5] = card(R4, 3);  // the 8 replaced: one rank missing
    const V fiveRun = concat({pairRun(R3, R7), {card(R9, 0), card(RJ, 1), card(RK, 2)}});
    // Differs from the hand before by one card: a second 9 replaces the jack. The sixth pair rank
    // moves the hand from type 11 to type 10.
    const V fiveRunAndSixth = concat({pairRun(R3, R7), {card(R9, 0), card(R9, 1), card(RK, 2)}});
    const V topFive =
        concat({pairRun(RJ, RA), pairOf(R2), {card(R3, 0), card(R5, 1), card(R7, 2)}});
    const V sixWithTriple = concat({cardsOfRanks({R9}, {0, 1, 3}), pairOf(R3), pairOf(R5),
                                    pairOf(R7), pairOf(RJ), pairOf(RK)});
    // The four 9s are two pairs by number of cards but one pair rank, so the hand has five pair
    // ranks and they are not consecutive.
    const V fourNines = concat({cardsOfRanks({R9}, {0, 1, 2, 3}),
                                pairOf(R3),
                                pairOf(R5),
                                pairOf(RJ),
                                pairOf(RK),
                                {card(RA, 0)}});
    const V fourTriples = concat({cardsOfRanks({R4, R8, RQ, R2}, {0, 2, 3}), {card(R6, 1)}});
    // Only three ranks are involved, yet they bring 12 cards, which is what the type asks for.
    const V threeFours = concat({cardsOfRanks({R5, R9, RK}, {0, 1, 2, 3}), {card(R7, 1)}});
    const V fourThrees = concat({cardsOfRanks({R3}, {0, 1, 2, 3}),
                                 {card(R5, 0), card(R6, 1), card(R8, 2), card(R9, 3), card(RJ, 0),
                                  card(RQ, 1), card(RK, 2), card(RA, 3), card(R2, 0)}});
    const V fourThreesAndRun =
        concat({cardsOfRanks({R3}, {0, 1, 2, 3}), pairRun(R4, R7), {card(R10, 0)}});
    const V threeSpade = concat({{card(R3, 0), card(R3, 2)},
                                 pairOf(R4),
                                 pairOf(R5),
                                 {card(R7, 0), card(R8, 1), card(R9, 2), card(R10, 3), card(RJ, 0),
                                  card(RQ, 1), card(RA, 2)}});
    // Replacing card 0 by card 1 keeps the pair of 3s, so the missing card 0 is the sole reason
    // for the different result.
    V noSpade = threeSpade;
    noSpade[0] = card(R3, 1);
    // Types 8 and 7 win in the first game alone, hence their second value of -1. The higher types
    // have the same value twice.
    const std::vector<InstantRow> rows = {
        {"dragon", dragon, 13, 13},
        {"no dragon", noDragon, -1, -1},
        {"four 2s and four 3s", concat({cardsOfRanks({R2, R3}, {0, 1, 2, 3}), straight(R5, R9)}),
         12, 12},
        {"five pairs in a run", fiveRun, 11, 11},
        {"five pairs and a sixth", fiveRunAndSixth, 10, 10},
        {"five pairs J to 2", topFive, -1, -1},
        {"six pair ranks with a triple", sixWithTriple, 10, 10},
        {"four 9s count once", fourNines, -1, -1},
        {"four triples", fourTriples, 9, 9},
        {"three fours", threeFours, 9, 9},
        {"four 3s", fourThrees, 8, -1},
        {"four 3s in a run of five pairs", fourThreesAndRun, 11, 11},
        {"3 of spades and pairs of 3, 4, 5", threeSpade, 7, -1},
        {"pairs of 3, 4, 5 without the 3 of spades", noSpade, -1, -1},
    };
    for (const InstantRow& row : rows) {
        // The next two checks guard the table itself: 13 cards and none twice. A slip in a row
        // would otherwise be reported as an error of the rules.
        ASSERT_EQ(row.hand.size(), 13u) << row.what;
        ASSERT_EQ(std::set<int>(row.hand.begin(), row.hand.end()).size(), 13u) << row.what;
        EXPECT_EQ(TL::getInstanceWinTienLenCombination(row.hand, true).type, row.typeFirstGame)
            << row.what;
        EXPECT_EQ(TL::getInstanceWinTienLenCombination(row.hand, false).type, row.typeLaterGame)
            << row.what;
    }

    // Card orders of the edge hands.
    const TLCombineInfo d = TL::getSpecialTienLenCombination(dragon);
    // The dragon counts its twelve ranks; the 13th card is not part of the count.
    EXPECT_EQ(d.count, 12);
    EXPECT_EQ(d.cards, concat({sortedDesc(straight(R3, RA, 1)), {50}}));
    EXPECT_EQ(TL::getSpecialTienLenCombination(fiveRun).cards,
              concat({sortedDesc(pairRun(R3, R7)), {card(R9, 0), card(RJ, 1), card(RK, 2)}}));
    // The 9s are 24, 25 and 27. The pair takes the strongest two, 27 and 25, in its place by rank,
    // and 24 goes to the end behind the pair of 3s.
    EXPECT_EQ(TL::getSpecialTienLenCombination(sixWithTriple).cards,
              (V{43, 42, 35, 34, 27, 25, 19, 18, 11, 10, 3, 2, 24}));
    EXPECT_EQ(TL::getSpecialTienLenCombination(fourTriples).cards,
              concat({sortedDesc(cardsOfRanks({R4, R8, RQ, R2}, {0, 2, 3})), {card(R6, 1)}}));
    EXPECT_EQ(TL::getSpecialTienLenCombination(fourThrees).cards, sortedDesc(fourThrees));
}

TEST(InstantWinTest, DetectorsAndHelpers) {
    // Every detector answers NONE for a hand that is not its type.
    const V plain = {0, 5, 10, 15, 16, 21, 26, 31, 32, 37, 42, 47, 48};
    EXPECT_EQ(TL::getTLFourTwo(plain), kNone);
    EXPECT_EQ(TL::getTLFiveStraightPairs(plain), kNone);
    EXPECT_EQ(TL::getTLSixRandomPairs(plain), kNone);
    EXPECT_EQ(TL::getTLFourThreeOfKind(plain), kNone);
    EXPECT_EQ(TL::getTLFourThree(plain), kNone);
    EXPECT_EQ(TL::getTLThreeSpadeThreeStraightPair(plain), kNone);
    // The dragon detector reports what it found when it is no dragon.
    EXPECT_EQ(TL::getTLDragonStraight(plain).type, 13);
    EXPECT_EQ(TL::getTLDragonStraight({0, 4, 8, 44}).type, -1);
    // Four consecutive ranks come back as an ordinary straight of type 4. A caller must therefore
    // test for 13 and not merely for something other than NONE, as the call for special
    // combinations does in the next line.
    EXPECT_EQ(TL::getTLDragonStraight({0, 4, 8, 12}), (TLCombineInfo{4, 4, {12, 8, 4, 0}}));
    EXPECT_EQ(TL::getSpecialTienLenCombination({0, 4, 8, 12}), kNone);

    // Pairs from the highest rank down: a rank with four cards gives two pairs, a rank with three
    // one pair and a leftover.
    EXPECT_EQ(TL::getMBSixPairs({0, 1, 2, 3, 9, 10, 11}), (V{11, 10, 3, 2, 1, 0, 9}));
    // Without one pair the result is empty, not the hand in a new order.
    EXPECT_TRUE(TL::getMBSixPairs({0, 1, 5, 9}).empty());
    EXPECT_TRUE(TL::getMBSixPairs({}).empty());

    // Runs from below the lowest type to above the highest, so the values next to the range are
    // covered too. Types 6 and 11 are expected not to be special, although 5 and 7 to 10 are.
    for (int type = -2; type <= 14; ++type) {
        const bool special = type == 5 || type == 7 || type == 8 || type == 9 || type == 10 ||
                             type == 12 || type == 13;
        EXPECT_EQ(TL::isSpecialCombine(type), special) << type;
    }
    // The 7 is not in the hand, so the hand comes back unchanged. In the next case 30 and 9 are
    // both there: they move to the end in the order asked for, and 5 and 2 keep theirs.
    EXPECT_EQ(TL::resortInstanceWinListCard({5, 9, 2}, {2, 7}), (V{5, 9, 2}));
    EXPECT_EQ(TL::resortInstanceWinListCard({5, 9, 2, 30}, {30, 9}), (V{5, 2, 30, 9}));
    EXPECT_EQ(TL::resortInstanceWinListCard({5, 9}, {}), (V{5, 9}));
}

TEST(InstantWinTest, MalformedHandsWinNothing) {
    V dragon = concat({straight(R3, RA, 1), {50}});
    V repeated = dragon;
    // Card 13 was the 2, which a dragon does not need. The twelve ranks are still present, so a
    // detector that looks at ranks alone would call this a dragon.
    repeated[12] = repeated[0];
    V outOfRange = dragon;
    outOfRange[12] = 60;
    // Four real 2s and a second 51: the size is 13 and the four 2s are there, but the repeat must
    // void the hand.
    V twos = {48, 49, 50, 51, 51, 0, 4, 8, 12, 16, 20, 24, 28};
    for (const V& hand : {repeated, outOfRange, twos, V{-1, -1, -1, -1}}) {
        EXPECT_EQ(TL::getSpecialTienLenCombination(hand), kNone);
        EXPECT_EQ(TL::getInstanceWinTienLenCombination(hand, true), kNone);
        EXPECT_TRUE(TL::getMBSixPairs(hand).empty());
    }
}

TEST(InstantWinTest, SeededHandsFollowTheOrderOfTypesAndTheirCardOrders) {
    std::mt19937 rng(1313);
    // Indexed by type up to 13, hence 14 slots.
    std::array<int, 14> seen{};
    for (int i = 0; i < 30000; ++i) {
        const V hand = seededHand(rng);
        ASSERT_EQ(hand.size(), 13u);
        // The condition is worked out from the hand alone, without the helper, so the two can be
        // compared as independent answers.
        const int type = expectedType(hand);
        const TLCombineInfo s = TL::getSpecialTienLenCombination(hand);
        ASSERT_EQ(s.type, type) << ::testing::PrintToString(hand);

        // Each detector on its own agrees with its condition.
        ASSERT_EQ(TL::getTLDragonStraight(hand).type == 13, isDragon(hand));
        // A detector looks at its own condition and knows nothing of the order of types. A hand
        // with four 2s and six pair ranks must satisfy both detectors, though the combined result
        // is 12.
        ASSERT_EQ(TL::getTLFourTwo(hand).type == 12, isFourTwos(hand));
        ASSERT_EQ(TL::getTLFiveStraightPairs(hand).type == 11, isFivePairRun(hand));
        ASSERT_EQ(TL::getTLSixRandomPairs(hand).type == 10, isSixPairs(hand));
        ASSERT_EQ(TL::getTLFourThreeOfKind(hand).type == 9, isFourTriples(hand));
        ASSERT_EQ(TL::getTLFourThree(hand).type == 8, isFourThrees(hand));
        ASSERT_EQ(TL::getTLThreeSpadeThreeStraightPair(hand).type == 7, isThreeSpadeRun(hand));

        // The first-game rule.
        const TLCombineInfo first = TL::getInstanceWinTienLenCombination(hand, true);
        const TLCombineInfo later = TL::getInstanceWinTienLenCombination(hand, false);
        ASSERT_EQ(first, s);
        // Types 9 and up win in either case. Types 7 and 8 must turn into NONE after the first
        // game, and NONE stays as it is.
        ASSERT_EQ(later, type >= 9 ? s : kNone);

        // Leaves before seen is touched, since -1 is no valid index.
        if (type == -1) {
            ASSERT_EQ(s, kNone);
            continue;
        }
        ++seen[type];
        ASSERT_EQ(s.count, type == 13 ? 12 : 1);
        // Compares the cards as a set; the next check then compares their exact order.
        ASSERT_EQ(sortedAsc(s.cards), sortedAsc(hand)) << "every card placed once";
        ASSERT_EQ(s.cards, expectedCards(type, hand)) << type << ::testing::PrintToString(hand);
        // The display order keeps every card of the hand.
        ASSERT_EQ(sortedAsc(TL::resortInstanceWinListCard(hand, s.cards)), sortedAsc(hand));
    }
    for (int type = 7; type <= 13; ++type) {
        // Makes sure that the generator reached each of the seven types often enough for the
        // checks above to mean something.
        EXPECT_GT(seen[type], 50) << type;
    }
}
