// Card lists that come from outside (play messages, stored hands) may hold values that are no card
// or repeated cards. Over seeded lists of such values: nothing reads outside a table (the
// sanitizer build checks that), nothing recognises them as a play, and the tests over a hand
// answer as for the hand's real cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

#include "rules/card_index_converter.h"
#include "rules/game_rule_helper.h"
#include "rules/support/rules_reference.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

namespace {

int pick(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A value as a message may carry it: mostly cards, sometimes anything.
int anyValue(std::mt19937& rng) {
    switch (pick(rng, 0, 9)) {
        case 0:
            return pick(rng, -60, 120);
        case 1:
            return pick(rng, 0, 1) == 0 ? std::numeric_limits<int>::min()
                                        : std::numeric_limits<int>::max();
        default:
            return pick(rng, 0, 51);
    }
}

// A list with at least one value that is no card or one repeated card.
V badList(std::mt19937& rng) {
    V cards = randomHand(rng, pick(rng, 1, 13));
    if (pick(rng, 0, 1) == 0) {
        cards.push_back(cards[pick(rng, 0, static_cast<int>(cards.size()) - 1)]);
    } else {
        const int bad = pick(rng, 0, 2) == 0 ? -1 : (pick(rng, 0, 1) == 0 ? pick(rng, 52, 99) : -5);
        cards.push_back(bad);
    }
    for (int k = pick(rng, 0, 2); k > 0; --k) {
        cards.push_back(anyValue(rng));
    }
    std::shuffle(cards.begin(), cards.end(), rng);
    return cards;
}

// The real cards of a list, each once, in list order.
V realOnce(const V& cards) {
    V out;
    for (int c : cards) {
        if (c >= 0 && c < 52 && std::find(out.begin(), out.end(), c) == out.end()) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

TEST(BadCardListsTest, NeverAPlayNorAnInstantWin) {
    std::mt19937 rng(5150);
    std::vector<TLCombineInfo> tables = randomPlays(rng, 60);
    tables.push_back(kNone);
    for (int i = 0; i < 20000; ++i) {
        const V cards = badList(rng);
        const TLCombineInfo c = TL::getHighestTienLenCombination(cards);
        ASSERT_EQ(c, kNone) << ::testing::PrintToString(cards);
        for (const TLCombineInfo& t : tables) {
            ASSERT_NE(TL::compareHandCombine(c, t), 2);
        }
        // A record claiming a type over such cards beats nothing and nothing beats it.
        const TLCombineInfo claimed{pick(rng, 1, 6), pick(rng, 1, 4), cards};
        for (const TLCombineInfo& t : tables) {
            ASSERT_EQ(TL::compareHandCombine(claimed, t), -1);
            ASSERT_EQ(TL::compareHandCombine(t, claimed), -1);
        }
        ASSERT_EQ(TL::getInstanceWinTienLenCombination(cards, true), kNone);
        ASSERT_TRUE(TL::getMBSixPairs(cards).empty());
    }
}

TEST(BadCardListsTest, HandTestsReadOnlyTheRealCards) {
    std::mt19937 rng(8086);
    for (int i = 0; i < 6000; ++i) {
        const V hand = badList(rng);
        const V real = realOnce(hand);
        EXPECT_EQ(TL::getAllTLStraightPairs(hand), TL::getAllTLStraightPairs(real));
        EXPECT_EQ(TL::getAllTLFourOfAKind(hand), TL::getAllTLFourOfAKind(real));
        EXPECT_EQ(TL::getLongestPossibleStraight(hand), TL::getLongestPossibleStraight(real));
        for (int type = 1; type <= 3; ++type) {
            EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(type, hand),
                      TL::getHighestPossibleCombinationInRoom(type, real));
        }

        TLCombineInfo table = TL::getHighestTienLenCombination(randomPlayLike(rng));
        TLCombineInfo tableCopy = table;
        V handCopy = hand;
        V realCopy = real;
        const bool got = TL::hasCombineToCatch(tableCopy, handCopy);
        ASSERT_EQ(got, !real.empty() && TL::hasCombineToCatch(table, realCopy))
            << ::testing::PrintToString(hand) << " on " << ::testing::PrintToString(table.cards);

        const V flags = GameRuleHelper::initListCardFlagAndCount(hand);
        const V ranks = GameRuleHelper::initListCardRankAndCount(hand);
        const V suits = GameRuleHelper::initListCardSuitAndCount(hand);
        ASSERT_EQ(flags.size(), 52u);
        ASSERT_EQ(ranks.size(), 13u);
        ASSERT_EQ(suits.size(), 4u);
        ASSERT_EQ(std::accumulate(flags.begin(), flags.end(), 0), static_cast<int>(real.size()));
    }
}

TEST(BadCardListsTest, ConversionsKeepNoCardAsNoCard) {
    std::mt19937 rng(31337);
    for (int i = 0; i < 3000; ++i) {
        const V cards = badList(rng);
        const V clients = CardIndexConverter::convertServerIndexesToClientIndexes(cards);
        const V servers = CardIndexConverter::convertClientIndexesToServerIndexes(cards);
        const V global = TL::convertGlobalCardIndexToTienLenCardIndex(cards);
        ASSERT_EQ(clients.size(), cards.size());
        ASSERT_EQ(servers.size(), cards.size());
        ASSERT_EQ(global, servers);
        for (std::size_t k = 0; k < cards.size(); ++k) {
            const bool isCard = SvrCard::validCard(cards[k]);
            ASSERT_EQ(clients[k] == -1, !isCard) << cards[k];
            ASSERT_EQ(servers[k] == -1, !isCard) << cards[k];
            if (isCard) {
                ASSERT_EQ(CardIndexConverter::convertClientIndexToServerIndex(clients[k]),
                          cards[k]);
            }
        }
        // A sort by strength keeps the real cards and turns the rest into -1 at the weak end.
        const V sorted = TL::sortCardsByIndexASC(cards);
        ASSERT_EQ(sorted.size(), cards.size());
        const auto invalid =
            std::count_if(cards.begin(), cards.end(), [](int c) { return !SvrCard::validCard(c); });
        ASSERT_TRUE(
            std::all_of(sorted.begin(), sorted.begin() + invalid, [](int c) { return c == -1; }));
        ASSERT_TRUE(std::all_of(sorted.begin() + invalid, sorted.end(),
                                [](int c) { return SvrCard::validCard(c); }));
    }
}
