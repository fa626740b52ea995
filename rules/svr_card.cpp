/*
 * Wraps the card primitives for callers that work on plain int lists, adding selection, counting,
 * merging, sorting and shuffling. The rank and suit filters and counters go through isRank or
 * isSuit, which reject values that are no card before dividing, while the search, minimum, maximum
 * and sorts compare raw values. The sorts and shuffles change the caller's list in place; the
 * other list helpers leave their input alone.
 */
#include "rules/svr_card.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/base/random.h"
#include "rules/card_mask.h"

// No range check: rank 12 and suit 3 give 51, but rank 0 and suit 4 give 4, a card of the next
// rank.
int SvrCard::convertIndex(const int& rank, const int& suit) {
    return cardmask::cardOf(rank, suit);
}

int SvrCard::convertRank(const int& card) {
    return cardmask::rankOf(card);
}

int SvrCard::convertSuit(const int& card) {
    return cardmask::suitOf(card);
}

bool SvrCard::validRank(const int& rank) {
    return rank >= 0 && rank < cardmask::kRankCount;
}

bool SvrCard::validSuit(const int& suit) {
    return suit >= 0 && suit < cardmask::kSuitCount;
}

bool SvrCard::validCard(const int& card) {
    return cardmask::isCard(card);
}

// A value that is no card has no rank and no suit (-1 / 4 would otherwise read as a 3).
bool SvrCard::isRank(const int& card, int rank) {
    return cardmask::isCard(card) && cardmask::rankOf(card) == rank;
}

bool SvrCard::isSuit(const int& card, int suit) {
    return cardmask::isCard(card) && cardmask::suitOf(card) == suit;
}

bool SvrCard::findCard(const std::vector<int>& cards, int card) {
    return cardmask::listContains(cards, card);
}

std::vector<int> SvrCard::cloneCards(const std::vector<int>& cards) {
    return cards;
}

// A list that holds -1 also gives -1, so the result alone does not prove the list was empty.
int SvrCard::getMinIndex(const std::vector<int>& cards) {
    if (cards.empty()) {
        return -1;
    }
    return *std::min_element(cards.begin(), cards.end());
}

int SvrCard::getMaxIndex(const std::vector<int>& cards) {
    if (cards.empty()) {
        return -1;
    }
    return *std::max_element(cards.begin(), cards.end());
}

std::vector<int> SvrCard::mergeCards(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out = a;
    for (int card : b) {
        // Searching the growing result rather than a drops repeats inside b as well, while repeats
        // already in a stay: {5, 5} with {7, 5, 7} gives {5, 5, 7}.
        if (!findCard(out, card)) {
            out.push_back(card);
        }
    }
    return out;
}

std::vector<int> SvrCard::getCardsSameRank(const std::vector<int>& cards, int rank) {
    std::vector<int> out;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [rank](int card) { return isRank(card, rank); });
    return out;
}

std::vector<int> SvrCard::getCardsSameSuit(const std::vector<int>& cards, int suit) {
    std::vector<int> out;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [suit](int card) { return isSuit(card, suit); });
    return out;
}

int SvrCard::getNumCardsSameRank(const std::vector<int>& cards, int rank) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [rank](int card) { return isRank(card, rank); }));
}

int SvrCard::getNumCardsSameSuit(const std::vector<int>& cards, int suit) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [suit](int card) { return isSuit(card, suit); }));
}

void SvrCard::sortAsc(std::vector<int>& cards) {
    std::sort(cards.begin(), cards.end());
}

void SvrCard::sortDesc(std::vector<int>& cards) {
    std::sort(cards.begin(), cards.end(), std::greater<int>());
}

namespace {

// Orders groups by their first card; a group without cards is lower than every other group.
bool groupLess(const std::vector<int>& a, const std::vector<int>& b) {
    // Testing b first makes two empty groups compare equal, as the strict ordering of std::sort
    // requires.
    if (b.empty()) {
        return false;
    }
    if (a.empty()) {
        return true;
    }
    return a.front() < b.front();
}

}  // namespace

void SvrCard::sortAsc(std::vector<std::vector<int>>& groups) {
    std::sort(groups.begin(), groups.end(), groupLess);
}

void SvrCard::sortDesc(std::vector<std::vector<int>>& groups) {
    // Swapping the arguments keeps the ordering strict, which negating groupLess would not do for
    // equal groups; empty groups end up last.
    std::sort(groups.begin(), groups.end(),
              [](const std::vector<int>& a, const std::vector<int>& b) { return groupLess(b, a); });
}

void SvrCard::shuffleCards(std::vector<int>& cards) {
    // Each shuffle also moves on the random sequence that the engine's other users see.
    std::shuffle(cards.begin(), cards.end(), eng::sharedRandomEngine());
}

void SvrCard::shuffleCards(std::vector<std::vector<int>>& groups) {
    std::shuffle(groups.begin(), groups.end(), eng::sharedRandomEngine());
}
