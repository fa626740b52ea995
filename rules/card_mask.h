#pragma once

// Card primitives shared by the card rules and the hand assistance, over TienLenCardIndex values
// (rank * 4 + suit; 0 = the 3 of spades, 48..51 the 2s). A value outside 0..51 is no card: it has
// no bit, belongs to no mask and is never counted.
//
// Two ways to read a list, used where each fits:
//   loose (maskOfCards, tallyOfCards, rankCounts): skip values that are no card and count a
//     repeated card once;
//   strict (isExactCardList, exactTallyOfCards): refuse a list holding a value that is no card or
//     a card twice.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cardmask {

constexpr int kCardCount = 52;
constexpr int kSuitCount = 4;
constexpr int kRankCount = 13;
constexpr int kAceRank = 11;
constexpr int kTwoRank = 12;        // the 2s
constexpr int kHighestNonTwo = 47;  // the ace of hearts

constexpr bool isCard(int card) {
    return card >= 0 && card < kCardCount;
}

// Rank and suit by truncating division and remainder, as every caller has always read them; only
// meaningful for a real card.
constexpr int rankOf(int card) {
    return card / kSuitCount;
}
constexpr int suitOf(int card) {
    return card % kSuitCount;
}
constexpr int cardOf(int rank, int suit) {
    return rank * kSuitCount + suit;
}

// True for the four 2s only (48..51), the cards of rank kTwoRank.
constexpr bool isTwo(int card) {
    return card >= cardOf(kTwoRank, 0) && card < kCardCount;
}

using CardMask = std::uint64_t;  // bit c set when card c is present
using RankCounts = std::array<int, kRankCount>;

// The bit of a card; 0 for a value that is no card.
constexpr CardMask cardBit(int card) {
    return isCard(card) ? CardMask{1} << card : CardMask{0};
}

constexpr bool hasCard(CardMask mask, int card) {
    return (mask & cardBit(card)) != 0;
}

// Loose: the mask of the real cards of the list.
inline CardMask maskOfCards(const std::vector<int>& cards) {
    CardMask mask = 0;
    for (int card : cards) {
        mask |= cardBit(card);
    }
    return mask;
}

// Adds a real card the mask does not hold yet; false, mask unchanged, for a value that is no card
// or a card already present.
constexpr bool addNewCard(CardMask& mask, int card) {
    if (!isCard(card)) {
        return false;
    }
    const CardMask b = CardMask{1} << card;
    if ((mask & b) != 0) {
        return false;
    }
    mask |= b;
    return true;
}

// True when every value is a real card and no card is listed twice.
inline bool isExactCardList(const std::vector<int>& cards) {
    CardMask mask = 0;
    for (int card : cards) {
        if (!addNewCard(mask, card)) {
            return false;
        }
    }
    return true;
}

// A card list read as its presence mask and the number of present cards of each rank.
struct CardTally {
    CardMask mask = 0;
    RankCounts counts{};

    constexpr bool has(int card) const { return hasCard(mask, card); }
};

// Loose: the tally of the real cards of the list, a repeated card counted once.
inline CardTally tallyOfCards(const std::vector<int>& cards) {
    CardTally tally;
    for (int card : cards) {
        if (addNewCard(tally.mask, card)) {
            ++tally.counts[static_cast<std::size_t>(rankOf(card))];
        }
    }
    return tally;
}

// Strict: the tally of a list of real, distinct cards; false (tally left partial) when a value is
// no card or a card is listed twice.
inline bool exactTallyOfCards(const std::vector<int>& cards, CardTally& tally) {
    tally = CardTally{};
    for (int card : cards) {
        if (!addNewCard(tally.mask, card)) {
            return false;
        }
        ++tally.counts[static_cast<std::size_t>(rankOf(card))];
    }
    return true;
}

// The number of set bits of each 4-bit value: the present cards of one rank's four suits.
inline constexpr std::array<int, 16> kNibbleCount{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The number of present cards of one rank.
constexpr int countOfRank(CardMask mask, int rank) {
    return kNibbleCount[static_cast<std::size_t>((mask >> (rank * kSuitCount)) & 0xFu)];
}

// Loose: the number of distinct real cards of each rank in the list.
inline RankCounts rankCounts(const std::vector<int>& cards) {
    return tallyOfCards(cards).counts;
}

// The present card of a rank with the strongest suit, or -1.
constexpr int strongestOfRank(CardMask mask, int rank) {
    for (int suit = kSuitCount - 1; suit >= 0; --suit) {
        if (hasCard(mask, cardOf(rank, suit))) {
            return cardOf(rank, suit);
        }
    }
    return -1;
}

// The present card of a rank with the weakest suit, or -1.
constexpr int weakestOfRank(CardMask mask, int rank) {
    for (int suit = 0; suit < kSuitCount; ++suit) {
        if (hasCard(mask, cardOf(rank, suit))) {
            return cardOf(rank, suit);
        }
    }
    return -1;
}

// The present cards of one rank, strongest suit first.
inline std::vector<int> rankCardsStrongestFirst(CardMask mask, int rank) {
    std::vector<int> out;
    for (int suit = kSuitCount - 1; suit >= 0; --suit) {
        if (hasCard(mask, cardOf(rank, suit))) {
            out.push_back(cardOf(rank, suit));
        }
    }
    return out;
}

// Linear search of a list for a value (any value, card or not).
inline bool listContains(const std::vector<int>& cards, int value) {
    return std::find(cards.begin(), cards.end(), value) != cards.end();
}

}  // namespace cardmask
