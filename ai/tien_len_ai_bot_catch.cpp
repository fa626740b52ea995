// Catching plays: the weakest or strongest answer of the table's shape, the chop ladder of the
// 2s and the bombs, and whether an opponent could beat a lead.

#include <algorithm>

#include "ai/tien_len_ai_bot.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

// The straight search of findCardsToCatch: L cards topped by rank top, one per rank, the top
// card above the table's top card; suits lowest first (weakest) or highest first (strongest).
std::vector<int> straightForTop(CardMask set, int top, int length, int tableTop, bool highest) {
    std::vector<int> answer;
    // Ranks are walked from the top down, so the answer comes out highest card first, the order in
    // which callers read its front as the top card.
    for (int r = top; r > top - length; --r) {
        if (r < 0) {
            return {};
        }
        int picked = -1;
        for (int i = 0; i < 4; ++i) {
            const int suit = highest ? 3 - i : i;
            const int c = cardOf(r, suit);
            if (!hasCard(set, c)) {
                continue;
            }
            // Only the top card has to beat the table; the lower ranks take any suit. With a table
            // top of rank 7 and suit 1, a straight topped by rank 7 needs suit 2 or 3 there, while
            // its rank 6 card may be of suit 0.
            if (r == top && c <= tableTop) {
                continue;
            }
            picked = c;
            break;
        }
        // One rank without a usable card spoils the whole straight, so a partial answer is never
        // handed back.
        if (picked < 0) {
            return {};
        }
        answer.push_back(picked);
    }
    return answer;
}

// The highest rank of the window of length ranks topped by top that holds no card (a rank below
// the 3 counts as missing), or kRankCount when every rank of the window holds a card.
int missingRank(const RankCounts& counts, int top, int length) {
    for (int r = top; r > top - length; --r) {
        // The test for a negative rank must come first, as it keeps counts from being indexed
        // below 0. The result can therefore be -1.
        if (r < 0 || counts[r] == 0) {
            return r;
        }
    }
    return kRankCount;  // none missing
}

}  // namespace

// Answers with the same shape as the table only; a run of pairs gets an empty result here and is
// handled by catchSpecialCombination. Both card lists must be ordered highest first: the front is
// read as the top card, and the single-card search walks from the back.
std::vector<int> TienLenAiBot::findCardsToCatch(const TLCombineInfo& table,
                                                const std::vector<int>& cards, bool highest) {
    // A list holding a value that is no card, or a card twice, is no hand: nothing to play.
    if (cards.empty() || !isExactCardList(cards) || table.cards.empty() ||
        !isCard(table.cards.front())) {
        return {};
    }
    const int tableTop = table.cards.front();
    if (cards.front() < tableTop) {
        return {};
    }
    switch (table.type) {
        case 1: {
            if (highest) {
                return {cards.front()};
            }
            // Walks up from the weakest card and stops at the first that beats the table. With
            // cards 45, 30, 22, 9 against 20, it skips 9 and returns 22.
            for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
                if (*it > tableTop) {
                    return {*it};
                }
            }
            return {};
        }
        case 2:
            return findSameRankCardsToCatch(table, cards, highest, 2);
        case 3:
            return findSameRankCardsToCatch(table, cards, highest, 3);
        // Type 5 is the four of a kind, so the number of cards asked for is 4, not the type
        // number.
        case 5:
            return findSameRankCardsToCatch(table, cards, highest, 4);
        case 4: {
            const int length = table.count;
            const int topRank = rankOf(tableTop);
            // A straight holds no 2, so a top rank above the ace cannot be matched.
            if (length <= 0 || topRank > kAceRank) {
                return {};
            }
            const RankCounts counts = rankCounts(cards);
            const CardMask set = maskOfCards(cards);
            if (!highest) {
                // Starts at the table's own top rank, since a higher suit there is enough to win.
                // If the hand has that rank only in a lower suit, the attempt comes back empty and
                // the next top rank is tried.
                for (int t = topRank; t <= kAceRank; ++t) {
                    if (missingRank(counts, t, length) != kRankCount) {
                        continue;
                    }
                    std::vector<int> answer = straightForTop(set, t, length, tableTop, false);
                    if (static_cast<int>(answer.size()) == length) {
                        return answer;
                    }
                }
                return {};
            }
            int t = kAceRank;
            while (t >= topRank) {
                const int missing = missingRank(counts, t, length);
                if (missing != kRankCount) {
                    // Every window that still covers the empty rank would fail too, so the top
                    // jumps below it. With t at 11, length 5 and rank 9 empty, tops 11, 10 and 9
                    // are all ruled out and t becomes 8.
                    t = missing - 1;
                    continue;
                }
                std::vector<int> answer = straightForTop(set, t, length, tableTop, true);
                if (static_cast<int>(answer.size()) == length) {
                    return answer;
                }
                --t;
            }
            return {};
        }
        default:
            return {};
    }
}

// Finds n cards of one rank whose highest suit beats the table's top card. The highest flag
// chooses only the rank: within a rank the strongest suits are always taken, so a weakest pair
// from suits 3, 2 and 0 is still 3 and 2.
std::vector<int> TienLenAiBot::findSameRankCardsToCatch(const TLCombineInfo& table,
                                                        const std::vector<int>& cards, bool highest,
                                                        int n) {
    if (table.cards.empty() || !isCard(table.cards.front()) || n <= 0 || !isExactCardList(cards)) {
        return {};
    }
    const int tableTop = table.cards.front();
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    auto tryRank = [&](int r) -> std::vector<int> {
        if (counts[r] < n) {
            return {};
        }
        std::vector<int> answer;
        for (int s = 3; s >= 0; --s) {
            const int c = cardOf(r, s);
            if (!hasCard(set, c)) {
                continue;
            }
            // Only the first card taken must beat the table; the others just complete the set.
            // Against a pair topped by suit 2 of the same rank, suits 3 and 0 win together, while
            // suits 1 and 0 give nothing.
            if (!answer.empty() || c > tableTop) {
                answer.push_back(c);
            }
            if (static_cast<int>(answer.size()) == n) {
                return answer;
            }
        }
        return {};
    };
    if (highest) {
        for (int r = kTwoRank; r >= 0; --r) {
            std::vector<int> answer = tryRank(r);
            if (!answer.empty()) {
                return answer;
            }
        }
    } else {
        // Ranks below the table's top card cannot beat it, so the search begins at its rank, where
        // a higher suit may still win.
        for (int r = rankOf(tableTop); r <= kTwoRank; ++r) {
            std::vector<int> answer = tryRank(r);
            if (!answer.empty()) {
                return answer;
            }
        }
    }
    return {};
}

// Each kind is a pair of type and card count: 6 with 6 is a run of three pairs, 6 with 8 a run of
// four pairs, 5 with 0 a four of a kind. The order of a list is the order of preference, as the
// first kind that beats the table is returned.
std::vector<int> TienLenAiBot::catchSpecialCombination(const TLCombineInfo& table,
                                                       const std::vector<int>& hand,
                                                       const CombinationMap& map) {
    const AIFlag lowest = LOWEST_FIRST;
    auto firstThatBeats = [&](std::initializer_list<std::pair<int, int>> kinds) {
        // The weakest of each kind, in order; a weakest that does not beat moves on to the
        // next kind.
        for (const auto& [type, size] : kinds) {
            std::vector<int> candidate = getCombinationByID(lowest, map, type, size);
            if (!candidate.empty() && isGreaterThan(hand, candidate, table)) {
                return candidate;
            }
        }
        return std::vector<int>{};
    };
    // Unlike firstThatBeats, this asks for a combination that beats the table within each kind.
    // That matters when the table holds a bomb itself: the lowest four may lose to it while a
    // higher one wins.
    auto weakestThatBeats = [&](std::initializer_list<std::pair<int, int>> kinds) {
        for (const auto& [type, size] : kinds) {
            std::vector<int> candidate =
                getCombinationByIDGreaterThan(lowest, hand, map, type, table, size);
            if (!candidate.empty()) {
                return candidate;
            }
        }
        return std::vector<int>{};
    };

    const std::size_t n = table.cards.size();
    if (table.type == 1 && n == 1 && isPig(table.cards[0])) {
        return firstThatBeats({{6, 6}, {5, 0}, {6, 8}});
    }
    // A run of three pairs is left out here, although it is tried against a single 2.
    if (table.type == 2 && isTwoPig(table.cards)) {
        return firstThatBeats({{5, 0}, {6, 8}});
    }
    if (table.type == 5) {
        return weakestThatBeats({{5, 0}, {6, 8}});
    }
    if (table.type == 6 && n == 6) {
        return weakestThatBeats({{6, 6}, {5, 0}, {6, 8}});
    }
    if (table.type == 6 && n == 8) {
        return weakestThatBeats({{6, 8}});
    }
    return {};
}

// Takes the lead in cards, highest first, and one opponent's combinations. It tries the opponent's
// ready-made combinations first and pools the cards last, because a winning play may be spread
// over several combinations.
bool TienLenAiBot::hasCardToCatch(int type, const std::vector<int>& cards,
                                  const CombinationMap& opponent) {
    if (cards.empty()) {
        return false;
    }
    // Stands in for a key the map lacks, so the lambda can return a reference in both cases. It
    // must outlive every use of key.
    const std::vector<std::vector<int>> none;
    auto key = [&](int k) -> const std::vector<std::vector<int>>& {
        auto it = opponent.find(k);
        return it == opponent.end() ? none : it->second;
    };
    const int size = static_cast<int>(cards.size());
    const int top = cards.front();

    // Same shape, higher top card.
    for (const auto& combo : key(type)) {
        if (combo.empty()) {
            continue;
        }
        const int s = static_cast<int>(combo.size());
        // A longer straight counts because its top cards alone form one of the needed length. For
        // a lead of 3 cards, lengths 3, 4 and 6 or more fit; a length of 5 is passed over here,
        // but the pooled search below can still find its upper part.
        const bool fits = type == 4 ? (s == size || s == size + 1 || s >= size + 3) : s == size;
        if (fits && combo.front() > top) {
            return true;
        }
    }

    // A 2 or a pair of 2s: the bombs and the higher 2s.
    if (isPig(top) && (type == 1 || type == 2)) {
        for (const auto& run : key(6)) {
            if ((type == 1 && run.size() >= 6) || (type == 2 && run.size() == 8)) {
                return true;
            }
        }
        if (!key(5).empty()) {
            return true;
        }
        for (const auto& three : key(3)) {
            if (!three.empty() && isPig(three.front()) && three.front() > top) {
                return true;
            }
        }
        // Higher pairs of 2s are checked only against a single 2; for a pair, the same-shape loop
        // above has already compared them.
        if (type == 1) {
            for (const auto& pair : key(2)) {
                if (!pair.empty() && isPig(pair.front()) && pair.front() > top) {
                    return true;
                }
            }
        }
    }

    // A four or a run of three pairs: a run of four pairs.
    if (type == 5 || (type == 6 && size == 6)) {
        for (const auto& run : key(6)) {
            if (run.size() == 8) {
                return true;
            }
        }
    }

    // The opponent's cards pooled.
    const TLCombineInfo info = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
    // The lead is classified afresh, and the pooled search is skipped when its highest reading
    // differs from the given type.
    if (info.type == type) {
        std::vector<int> pool;
        for (const auto& [k, combos] : opponent) {
            for (const auto& combo : combos) {
                for (int c : combo) {
                    // Combinations may share cards, and findCardsToCatch rejects a list with a
                    // repeated card or a value that is no card, so both are filtered out.
                    if (isCard(c) && !listContains(pool, c)) {
                        pool.push_back(c);
                    }
                }
            }
        }
        // findCardsToCatch reads the front as the highest card, so the pool must be in descending
        // order.
        std::sort(pool.begin(), pool.end(), std::greater<int>());
        if (!findCardsToCatch(info, pool, true).empty()) {
            return true;
        }
    }
    return false;
}
