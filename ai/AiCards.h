#pragma once

// Small card-table helpers shared by the files of the bot AI and the hand assistance. Every
// helper skips values that are not real cards (0..51), so a bad index never reaches a table.

#include <array>
#include <cstddef>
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

inline CardSet cardSet(const std::vector<int>& cards) {
    CardSet set = 0;
    for (int c : cards) {
        if (isCard(c)) {
            set |= bit(c);
        }
    }
    return set;
}

// The number of cards of each rank in the set.
inline RankCounts rankCounts(CardSet set) {
    RankCounts counts{};
    for (int r = 0; r < kRankCount; ++r) {
        for (int s = 0; s < 4; ++s) {
            if (set & bit(cardOf(r, s))) {
                ++counts[static_cast<std::size_t>(r)];
            }
        }
    }
    return counts;
}

// The number of distinct cards of each rank in the list: a card listed twice counts once, so
// the counts always agree with the cards the list really holds.
inline RankCounts rankCounts(const std::vector<int>& cards) {
    return rankCounts(cardSet(cards));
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

// The present cards (suit 3 down to 0) of every rank, from the 2s down, that accept(counts, r)
// takes.
template <typename Accept>
std::vector<std::vector<int>> rankGroupsFromTop(const std::vector<int>& cards, Accept accept) {
    const CardSet set = cardSet(cards);
    const RankCounts counts = rankCounts(set);
    std::vector<std::vector<int>> out;
    for (int r = kPigRank; r >= 0; --r) {
        if (accept(counts, r)) {
            out.push_back(rankCardsHighFirst(set, r));
        }
    }
    return out;
}

// The cards of the list that are no 2, in list order (values that are no card are left out).
inline std::vector<int> withoutPigs(const std::vector<int>& cards) {
    std::vector<int> out;
    for (int c : cards) {
        if (isCard(c) && rankOf(c) != kPigRank) {
            out.push_back(c);
        }
    }
    return out;
}

// The list without every occurrence of card, order kept.
inline std::vector<int> withoutCard(const std::vector<int>& cards, int card) {
    std::vector<int> out;
    for (int c : cards) {
        if (c != card) {
            out.push_back(c);
        }
    }
    return out;
}

// Puts card in the place of the first card of its rank; false when the list holds none.
inline bool replaceFirstOfRank(std::vector<int>& cards, int card) {
    for (int& c : cards) {
        if (isCard(c) && rankOf(c) == rankOf(card)) {
            c = card;
            return true;
        }
    }
    return false;
}

}  // namespace aicards
