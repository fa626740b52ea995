#pragma once

// Card-list helpers of the bot AI and the hand assistance, built on the shared card primitives
// (rules/card_mask.h). Every helper skips values that are not real cards (0..51), so a bad index
// never reaches a table.

#include <vector>

#include "rules/card_mask.h"

namespace aicards {

// The present cards (strongest suit first) of every rank, from the 2s down, that
// accept(counts, r) takes.
template <typename Accept>
std::vector<std::vector<int>> rankGroupsFromTop(const std::vector<int>& cards, Accept accept) {
    const cardmask::CardTally tally = cardmask::tallyOfCards(cards);
    std::vector<std::vector<int>> out;
    for (int r = cardmask::kTwoRank; r >= 0; --r) {
        if (accept(tally.counts, r)) {
            out.push_back(cardmask::rankCardsStrongestFirst(tally.mask, r));
        }
    }
    return out;
}

// visit(top, below) for every longest run of consecutive ranks, the aces down to the 3s (never the
// 2s), whose counts all reach minimum: the run holds ranks top down to below + 1.
template <typename Visit>
void forEachRankRunFromAces(const cardmask::RankCounts& counts, int minimum, Visit visit) {
    int r = cardmask::kAceRank;
    while (r >= 0) {
        if (counts[r] < minimum) {
            --r;
            continue;
        }
        int low = r;
        while (low >= 0 && counts[low] >= minimum) {
            --low;
        }
        visit(r, low);
        r = low - 1;
    }
}

// The cards of the list that are no 2, in list order (values that are no card are left out).
inline std::vector<int> withoutPigs(const std::vector<int>& cards) {
    std::vector<int> out;
    for (int c : cards) {
        if (cardmask::isCard(c) && !cardmask::isTwo(c)) {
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
        if (cardmask::isCard(c) && cardmask::rankOf(c) == cardmask::rankOf(card)) {
            c = card;
            return true;
        }
    }
    return false;
}

// One card per rank, the strongest suit the list holds, from the rank of the list's first card
// down to the first rank the list lacks (the 3s at the lowest). The list is strongest first; an
// empty list, or one holding a value that is no card, gives nothing.
inline std::vector<int> strongestRunFromTop(const std::vector<int>& cards) {
    if (cards.empty() || !cardmask::isCard(cards.front())) {
        return {};
    }
    const cardmask::CardMask set = cardmask::maskOfCards(cards);
    std::vector<int> run;
    for (int r = cardmask::rankOf(cards.front()); r >= 0; --r) {
        const int c = cardmask::strongestOfRank(set, r);
        if (c < 0) {
            break;
        }
        run.push_back(c);
    }
    return run;
}

}  // namespace aicards
