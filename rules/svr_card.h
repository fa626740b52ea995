#pragma once

#include <vector>

// Static helpers over single cards and card lists (TienLenCardIndex values: rank * 4 + suit).
// Rank and suit use truncating integer division and remainder.
class SvrCard {
  public:
    static int convertIndex(const int& rank, const int& suit);
    static int convertRank(const int& card);
    static int convertSuit(const int& card);

    static bool validRank(const int& rank);  // 0..12
    static bool validSuit(const int& suit);  // 0..3
    static bool validCard(const int& card);  // 0..51

    // False for a value that is no card (outside 0..51).
    static bool isRank(const int& card, int rank);
    static bool isSuit(const int& card, int suit);

    // Linear search.
    static bool findCard(const std::vector<int>& cards, int card);
    static std::vector<int> cloneCards(const std::vector<int>& cards);

    // The smallest / largest value (the first of equal values); -1 for an empty list.
    static int getMinIndex(const std::vector<int>& cards);
    static int getMaxIndex(const std::vector<int>& cards);

    // A copy of a, then each element of b (in b's order) that is not yet in the result.
    static std::vector<int> mergeCards(const std::vector<int>& a, const std::vector<int>& b);

    // Cards of one rank / suit, in list order; values that are no card are never counted.
    static std::vector<int> getCardsSameRank(const std::vector<int>& cards, int rank);
    static std::vector<int> getCardsSameSuit(const std::vector<int>& cards, int suit);
    static int getNumCardsSameRank(const std::vector<int>& cards, int rank);
    static int getNumCardsSameSuit(const std::vector<int>& cards, int suit);

    // In-place sorts: a card list by value, a list of groups by each group's first element (an
    // empty group sorts as lower than any group with cards).
    static void sortAsc(std::vector<int>& cards);
    static void sortDesc(std::vector<int>& cards);
    static void sortAsc(std::vector<std::vector<int>>& groups);
    static void sortDesc(std::vector<std::vector<int>>& groups);

    // Random order, drawn with std::shuffle from the engine's shared random engine.
    static void shuffleCards(std::vector<int>& cards);
    static void shuffleCards(std::vector<std::vector<int>>& groups);
};
