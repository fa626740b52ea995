/*
 * Builds card sets, works out what they form and predicts how two plays compare, so that tests can
 * hold these answers against TienLenGameRuleHelper. A card is the int rank * 4 + suit, which is
 * why rank comes back as card / 4 and a larger number is a stronger card. classify and
 * expectedCompare reach their results without the helper, while play and randomPlays ask it what a
 * set forms. The random builders draw from the caller's engine, so one seed repeats a run only if
 * the calls keep their order.
 */
#include "rules/support/rules_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

#include "rules/tien_len_game_rule_helper.h"

namespace rulesref {

TLCombineInfo play(const std::vector<int>& cards) {
    TLCombineInfo c = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
    // EXPECT_NE does not stop the function: a set that forms nothing fails the test, and the
    // unrecognised result is still returned.
    EXPECT_NE(c.type, -1) << ::testing::PrintToString(cards);
    return c;
}

std::vector<int> pairOf(int rank, int suitA, int suitB) {
    return {card(rank, suitA), card(rank, suitB)};
}

// The suits vary fastest: ranks {0, 1} with suits {0, 1} give 0, 1, 4, 5.
std::vector<int> cardsOfRanks(const std::vector<int>& ranks, const std::vector<int>& suits) {
    std::vector<int> out;
    for (int rank : ranks) {
        for (int suit : suits) {
            out.push_back(card(rank, suit));
        }
    }
    return out;
}

// Both ends are included, and low above high gives an empty set. Ranks 0 to 2 with suits 1 and 0
// give 1, 0, 5, 4, 9, 8.
std::vector<int> pairRun(int low, int high, int suitA, int suitB) {
    std::vector<int> out;
    for (int rank = low; rank <= high; ++rank) {
        out.push_back(card(rank, suitA));
        out.push_back(card(rank, suitB));
    }
    return out;
}

std::vector<int> straight(int low, int high, int suit) {
    std::vector<int> out;
    for (int rank = low; rank <= high; ++rank) {
        out.push_back(card(rank, suit));
    }
    return out;
}

std::vector<int> sortedDesc(std::vector<int> cards) {
    std::sort(cards.begin(), cards.end(), std::greater<int>());
    return cards;
}

std::vector<int> concat(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Decides from the number of cards per rank alone, so the order of the input does not matter.
// Cards must lie in 0..51, because card / 4 indexes the 13 counters unchecked.
TLCombineInfo classify(const std::vector<int>& cards) {
    const int n = static_cast<int>(cards.size());
    if (n == 0) {
        return {};
    }
    std::array<int, 13> counts{};
    for (int c : cards) {
        ++counts[c / 4];
    }
    // Filled in ascending order without repeats; the test for consecutive ranks below depends on
    // both.
    std::vector<int> ranks;
    for (int r = 0; r < 13; ++r) {
        if (counts[r] > 0) {
            ranks.push_back(r);
        }
    }
    const std::vector<int> desc = sortedDesc(cards);
    // Distinct cards of one rank number at most four, so one of the cases returns for every valid
    // set.
    if (ranks.size() == 1) {
        switch (n) {
            case 1:
                return {1, 1, desc};
            case 2:
                return {2, 1, desc};
            case 3:
                return {3, 1, desc};
            case 4:
                return {5, 1, desc};
        }
    }
    // Distinct ranks are consecutive exactly when their span equals their number: 0, 1, 2 span 3
    // and pass, while 0, 1, 3 span 4 with three ranks and fail.
    const bool consecutive = ranks.back() - ranks.front() + 1 == static_cast<int>(ranks.size());
    const bool noTwo = counts[12] == 0;
    // As many ranks as cards means one card per rank, which keeps sets with a pair among them out
    // of the straights.
    if (n >= 3 && noTwo && consecutive && static_cast<int>(ranks.size()) == n) {
        return {4, n, desc};
    }
    const bool allPairs =
        std::all_of(ranks.begin(), ranks.end(), [&](int r) { return counts[r] == 2; });
    if (n >= 6 && noTwo && consecutive && allPairs) {
        // The count of a run is its number of pairs, not of cards: 6 cards give 3, the value
        // chopCategory looks for.
        return {6, n / 2, desc};
    }
    return {};
}

Chop chopCategory(const TLCombineInfo& c) {
    // Rank 12 begins at card 48. Looking at the front card alone is enough because the cards are
    // held strongest first.
    const bool two = !c.cards.empty() && c.cards.front() >= 48;
    if (c.type == 1 && two) {
        return Chop::SingleTwo;
    }
    if (c.type == 2 && two) {
        return Chop::PairOfTwos;
    }
    if (c.type == 5) {
        return Chop::Four;
    }
    if (c.type == 6) {
        return c.count == 3 ? Chop::RunOfThree : Chop::LongRun;
    }
    return Chop::Other;
}

namespace {

// Gives 2 when a is stronger, 0 when it is weaker and 1 when no shared position differs. The first
// difference decides: {50, 49} against {51, 48} gives 0, although 49 beats 48.
int byCards(const TLCombineInfo& a, const TLCombineInfo& b) {
    for (std::size_t i = 0; i < a.cards.size() && i < b.cards.size(); ++i) {
        if (a.cards[i] != b.cards[i]) {
            return a.cards[i] > b.cards[i] ? 2 : 0;
        }
    }
    return 1;
}

}  // namespace

int expectedCompare(const TLCombineInfo& play, const TLCombineInfo& table) {
    const Chop p = chopCategory(play);
    const Chop t = chopCategory(table);
    if (p != Chop::Other && t != Chop::Other) {
        // Rows: new play; columns: old play. 9 stands for "by cards".
        constexpr int kCards = 9;
        static const int table5[5][5] = {
            {kCards, -1, 0, 0, 0},   // single 2
            {-1, kCards, 0, -1, 0},  // pair of 2s
            {2, 2, kCards, 2, 0},    // four of a kind
            {2, -1, 0, kCards, 0},   // run of 3 pairs
            {2, 2, 2, 2, kCards},    // run of 4+ pairs
        };
        // Other is 0 in the enum, so the four bomb and two kinds start at 1 and shift down by one.
        // A run of three pairs on a single 2 reads table5[3][0], which is 2.
        const int v = table5[static_cast<int>(p) - 1][static_cast<int>(t) - 1];
        if (v != kCards) {
            return v;
        }
        // Length comes before card strength: five pairs beat four pairs whatever their ranks.
        // By-cards entries stand only on the diagonal, so table is a long run here too.
        if (p == Chop::LongRun && play.count != table.count) {
            return play.count > table.count ? 2 : 0;
        }
        return byCards(play, table);
    }
    // Also reached when just one side has a chop category. An ace on a single 2 has the same
    // shape, so the cards decide and give 0; a triple on a single 2 gives -1.
    if (play.type != table.type || play.count != table.count ||
        play.cards.size() != table.cards.size()) {
        return -1;
    }
    return byCards(play, table);
}

// Cutting a shuffled deck keeps the cards distinct. size must stay within 0..52, since a larger
// one would pad the result with zeros, which are copies of card 0.
std::vector<int> randomSet(std::mt19937& rng, int size) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(size);
    return deck;
}

namespace {

// Both ends can be drawn, and low must not exceed high.
int uniform(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// size distinct suits of one rank, in random order.
std::vector<int> suitsOf(std::mt19937& rng, int rank, int size) {
    std::vector<int> suits = {0, 1, 2, 3};
    std::shuffle(suits.begin(), suits.end(), rng);
    std::vector<int> out;
    for (int i = 0; i < size; ++i) {
        out.push_back(card(rank, suits[i]));
    }
    return out;
}

}  // namespace

std::vector<int> randomPlayLike(std::mt19937& rng) {
    std::vector<int> out;
    // Of eight equally likely draws, one gives cards of one rank, one a straight, two a run of
    // pairs, one a near miss and three a plain random set.
    switch (uniform(rng, 0, 7)) {
        case 0:
            out = suitsOf(rng, uniform(rng, 0, 12), uniform(rng, 1, 4));
            break;
        case 1: {  // straight, possibly running into the 2s
            const int length = uniform(rng, 3, 12);
            // The highest start still ends on rank 12: length 5 allows low up to 8, which covers
            // ranks 8 to 12.
            const int low = uniform(rng, 0, 13 - length);
            for (int r = low; r < low + length; ++r) {
                out.push_back(card(r, uniform(rng, 0, 3)));
            }
            break;
        }
        case 2:
        case 3: {  // run of pairs, possibly holding the 2s
            const int pairs = uniform(rng, 3, 6);
            const int low = uniform(rng, 0, 13 - pairs);
            for (int r = low; r < low + pairs; ++r) {
                const auto two = suitsOf(rng, r, 2);
                out.insert(out.end(), two.begin(), two.end());
            }
            break;
        }
        case 4: {  // a play shape with one card changed or added
            // The shape comes from a further draw of this function, which can itself be a near
            // miss; the recursion goes on with a chance of one in eight.
            out = randomPlayLike(rng);
            const auto rest = randomSet(rng, 52);
            // The shuffled deck is searched for its first card not yet in the set, so the change
            // never brings in a duplicate.
            for (int c : rest) {
                if (std::find(out.begin(), out.end(), c) == out.end()) {
                    if (uniform(rng, 0, 1) == 0 && !out.empty()) {
                        out[uniform(rng, 0, static_cast<int>(out.size()) - 1)] = c;
                    } else {
                        out.push_back(c);
                    }
                    break;
                }
            }
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            break;
        }
        default:
            out = randomSet(rng, uniform(rng, 1, 13));
            break;
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::vector<TLCombineInfo> randomPlays(std::mt19937& rng, std::size_t count) {
    std::vector<TLCombineInfo> out;
    while (out.size() < count) {
        TLCombineInfo c = TienLenGameRuleHelper::getHighestTienLenCombination(randomPlayLike(rng));
        if (c.type != -1) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::vector<int> randomHand(std::mt19937& rng, int size) {
    if (uniform(rng, 0, 2) == 0) {
        return randomSet(rng, size);
    }
    // Rich hands: groups of 1..4 cards of random ranks, then filled up with random cards.
    std::vector<int> hand;
    std::vector<int> ranks(13);
    std::iota(ranks.begin(), ranks.end(), 0);
    std::shuffle(ranks.begin(), ranks.end(), rng);
    if (uniform(rng, 0, 1) == 0) {
        // Only the first 3 to 8 ranks are put in ascending order; the later ones stay shuffled.
        std::sort(ranks.begin(), ranks.begin() + uniform(rng, 3, 8));
    }
    for (int rank : ranks) {
        const int want = uniform(rng, 1, 4);
        for (int c : suitsOf(rng, rank, want)) {
            // Each of the 13 ranks offers at least one card, so any size up to 13 is reached.
            // Cards beyond the size are dropped, which can cut a group short.
            if (static_cast<int>(hand.size()) < size) {
                hand.push_back(c);
            }
        }
    }
    std::shuffle(hand.begin(), hand.end(), rng);
    return hand;
}

std::vector<TLCombineInfo> allPlaysOf(const std::vector<int>& hand) {
    std::vector<TLCombineInfo> out;
    const int n = static_cast<int>(hand.size());
    // Each bit of mask picks one card, and starting at 1 leaves out the empty set. A 13-card hand
    // means 8191 subsets; the work doubles with every further card, and the shift needs n below
    // 32.
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        std::vector<int> subset;
        for (int i = 0; i < n; ++i) {
            if (mask & (1u << i)) {
                subset.push_back(hand[i]);
            }
        }
        TLCombineInfo c = classify(subset);
        if (c.type != -1) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

}  // namespace rulesref
