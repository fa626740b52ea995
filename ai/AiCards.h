#pragma once

// Small card-table helpers shared by the files of the bot AI and the hand assistance. Every
// helper skips values that are not real cards (0..51), so a bad index never reaches a table.

#include <array>
#include <cstdint>
#include <vector>

namespace aicards {

constexpr int kRankCount = 13;
constexpr int kPigRank = 12;  // the 2s
constexpr int kAceRank = 11;

inline bool isCard(int card) {
    return card >= 0 && card < 52;
}
inline int rankOf(int card) {
    return card / 4;
}
inline int suitOf(int card) {
    return card % 4;
}
inline int cardOf(int rank, int suit) {
    return rank * 4 + suit;
}
inline bool isPigCard(int card) {
    return isCard(card) && rankOf(card) == kPigRank;
}

using RankCounts = std::array<int, kRankCount>;
using CardSet = std::uint64_t;  // bit c set when card c is present

// The bit of a card; 0 for a value that is no card.
inline CardSet bit(int card) {
    return isCard(card) ? CardSet{1} << card : CardSet{0};
}

inline RankCounts rankCounts(const std::vector<int>& cards) {
    RankCounts counts{};
    for (int c : cards) {
        if (isCard(c)) {
            ++counts[rankOf(c)];
        }
    }
    return counts;
}

inline CardSet cardSet(const std::vector<int>& cards) {
    CardSet set = 0;
    for (int c : cards) {
        if (isCard(c)) {
            set |= bit(c);
        }
    }
    return set;
}

inline bool contains(CardSet set, int card) {
    return isCard(card) && (set & bit(card)) != 0;
}

inline bool contains(const std::vector<int>& cards, int card) {
    for (int c : cards) {
        if (c == card) {
            return true;
        }
    }
    return false;
}

// True when every value is a real card and no card is listed twice.
inline bool isValidCardList(const std::vector<int>& cards) {
    CardSet seen = 0;
    for (int c : cards) {
        if (!isCard(c) || (seen & bit(c)) != 0) {
            return false;
        }
        seen |= bit(c);
    }
    return true;
}

// The present cards of one rank, suit 3 down to 0.
inline std::vector<int> rankCardsHighFirst(CardSet set, int rank) {
    std::vector<int> out;
    for (int s = 3; s >= 0; --s) {
        const int c = cardOf(rank, s);
        if (set & bit(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// The present card of a rank with the highest suit, or -1.
inline int highestOfRank(CardSet set, int rank) {
    for (int s = 3; s >= 0; --s) {
        const int c = cardOf(rank, s);
        if (set & bit(c)) {
            return c;
        }
    }
    return -1;
}

// The present card of a rank with the lowest suit, or -1.
inline int lowestOfRank(CardSet set, int rank) {
    for (int s = 0; s < 4; ++s) {
        const int c = cardOf(rank, s);
        if (set & bit(c)) {
            return c;
        }
    }
    return -1;
}

// Removes from cards every value found in any of the lists; the rest keep their order.
inline void removeCards(std::vector<int>& cards, CardSet removed) {
    std::vector<int> kept;
    kept.reserve(cards.size());
    for (int c : cards) {
        if (!contains(removed, c)) {
            kept.push_back(c);
        }
    }
    cards.swap(kept);
}

}  // namespace aicards
