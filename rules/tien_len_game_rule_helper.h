#pragma once

#include <vector>

#include "rules/tl_combine_info.h"
#include "rules/tl_hand_card.h"

// The answer of compareHandCombine: how a new play stands against the play it is laid on. The
// values are the plain ints the comparison has always returned.
struct CompareResult {
    enum Type : int {
        CANNOT_COMPARE = -1,  // the new play may not be laid on the old
        LOWER = 0,
        EQUAL = 1,
        HIGHER = 2,  // the new play beats the old: the one answer a play is accepted on
    };
};

// The rules of tien len over TienLenCardIndex lists (rank * 4 + suit, 0 = the 3 of spades,
// 48..51 the 2s): recognition of combinations, comparison with the chop rules, can-beat tests,
// instant-win hands and the bomb decompositions used for penalties.
//
// Nothing here fails: a test answers NONE ({-1, 0, {}}), an empty list, false or -1. A card list
// holding a value outside 0..51 or a repeated card is never a combination (NONE), and a record
// holding such cards cannot be compared with anything (-1).
class TienLenGameRuleHelper {
  public:
    // ---- Card lists ---------------------------------------------------------------------------

    // GlobalCardIndex list to TienLenCardIndex list, order kept; -1 and values outside 0..51
    // become -1.
    static std::vector<int> convertGlobalCardIndexToTienLenCardIndex(
        const std::vector<int>& globalCards);

    // GlobalCardIndex lists ordered by card strength, weakest first (values that are no card
    // come first, as -1).
    static void sortCardsByIndexASC(std::vector<int>* globalCards);
    static std::vector<int> sortCardsByIndexASC(const std::vector<int>& globalCards);

    // Sorts by the stored int values, no conversion.
    static void sortCardsByValueASC(std::vector<int>* cards);
    static std::vector<int> sortCardsByValueASC(const std::vector<int>& cards);
    static std::vector<int> sortCardsByValueDESC(const std::vector<int>& cards);

    static int getCardRank(const int& card);
    static int getCardSuit(const int& card);

    static bool isListCardContain(const std::vector<int>& cards, const int& card);
    // True when every element of subset is in cards (an empty subset gives true).
    static bool isListCardContain(const std::vector<int>& cards, const std::vector<int>& subset);
    // How many elements of selected are found in cards.
    static int countSelectedCardListInList(const std::vector<int>& selected,
                                           const std::vector<int>& cards);
    // True when the list holds at least one 2 (48..51).
    static bool isContainAllTwo(const std::vector<int>& cards);

    // ---- Recognition --------------------------------------------------------------------------

    // The combination formed by all the given cards, tried in the order: run of pairs, four of a
    // kind, three of a kind, straight, one pair, single; otherwise NONE.
    static TLCombineInfo getHighestTienLenCombination(const std::vector<int>& cards);

    static TLCombineInfo getHighestPossibleTLStraightPairs(const std::vector<int>& cards);
    static TLCombineInfo getHighestPossibleTLFourOfAKind(const std::vector<int>& cards);
    static TLCombineInfo getHighestPossibleTLThreeOfAKind(const std::vector<int>& cards);
    static TLCombineInfo getHighestPossibleTLStraight(const std::vector<int>& cards);
    // {2, number of pairs, cards}: every card in a rank holding exactly two of them.
    static TLCombineInfo getHighestPossibleTLPairs(const std::vector<int>& cards);
    static TLCombineInfo getHighestPossibleTLOnePair(const std::vector<int>& cards);
    static TLCombineInfo getHighestPossibleTLHighCard(const std::vector<int>& cards);

    // Rank-group picker over a card-flag table (52) and a rank-count table (13): walks the ranks
    // from the 2s down, takes the cards (suit 3 first) of the ranks whose count equals size
    // (exact) or is at least size (not exact), stopping after groups qualifying ranks and taking
    // no further suit once size * groups cards are held.
    static std::vector<int> getHighestSameSuitCards(const std::vector<int>& cardFlags,
                                                    const std::vector<int>& rankCounts, int size,
                                                    int groups, bool exact);
    // The highest run of exactly length consecutive ranks (no 2), one card per rank with the
    // strongest suit, from the top rank down; empty when there is none.
    static std::vector<int> getHighestPossibleStraight(const std::vector<int>& cards, int length,
                                                       bool wrap);

    // True when every selected card is in the hand; an empty selection is legal.
    static bool isPlayCardLegal(const std::vector<int>& hand, const std::vector<int>& selected);

    // The highest single (type 1), pair (type 2, a rank holding exactly two cards) or three of a
    // kind (type 3, a rank holding exactly three cards) of the pool; NONE otherwise.
    static TLCombineInfo getHighestPossibleCombinationInRoom(int type,
                                                             const std::vector<int>& pool);

    // The longest run of consecutive ranks 3..A (the later one among equally long runs), one card
    // per rank with the strongest suit, ascending.
    static std::vector<int> getLongestPossibleStraight(const std::vector<int>& cards);

    // ---- Comparison and chops -----------------------------------------------------------------

    // A CompareResult: HIGHER (2) when newCombine beats oldCombine, LOWER (0), EQUAL (1), or
    // CANNOT_COMPARE (-1) when it may not be laid on it.
    static int compareHandCombine(const TLCombineInfo& newCombine, const TLCombineInfo& oldCombine);
    // The chop rules of the 2s and the bombs: HIGHER or LOWER when one decides, CANNOT_COMPARE
    // otherwise.
    static int compareSpecialHandCombine(const TLCombineInfo& newCombine,
                                         const TLCombineInfo& oldCombine);

    // ---- Can-beat tests -----------------------------------------------------------------------

    // True when the hand holds a play that beats the table. For a table of type 1 to 6 the hand
    // and the table's cards are sorted in place, strongest first. Against a run of 3 pairs a run
    // of 4 pairs counts only when its top card is above the table's; against a run of 5 or more
    // pairs nothing counts. Values in the hand that are no card, or repeats, are not counted.
    static bool hasCombineToCatch(TLCombineInfo& table, std::vector<int>& hand);
    // Per table type (t is the table's first card); the hand may come in any order, and neither
    // list is changed.
    static bool hasCombineToCatchHighCard(TLCombineInfo& table, std::vector<int>& hand);
    static bool hasCombineToCatchPair(TLCombineInfo& table, std::vector<int>& hand);
    static bool hasCombineToCatchThreeOfAKind(TLCombineInfo& table, std::vector<int>& hand);
    static bool hasCombineToCatchStraight(TLCombineInfo& table, std::vector<int>& hand);
    static bool hasCombineToCatchFourOfAKind(TLCombineInfo& table, std::vector<int>& hand);
    static bool hasCombineToCatchStraightPair(TLCombineInfo& table, std::vector<int>& hand);
    // The hand's highest run of 4 (3) pairs is topped by a card above the table's strongest card.
    static bool hasFourStraightPairCombine(const TLCombineInfo& table,
                                           const std::vector<int>& hand);
    static bool hasThreeStraightPairCombine(const TLCombineInfo& table,
                                            const std::vector<int>& hand);
    // The hand holds a four of a kind (the table is not read).
    static bool hasFourOfKindCombine(const TLCombineInfo& table, const std::vector<int>& hand);

    // ---- Instant wins -------------------------------------------------------------------------

    // The instant win that counts for this deal: types 9 to 13 always, 7 and 8 only in a first
    // game; otherwise NONE.
    static TLCombineInfo getInstanceWinTienLenCombination(const std::vector<int>& hand,
                                                          bool firstGame);
    // The highest instant win of the hand (detectors 13, 12, 11, 10, 9, 8, 7), or NONE.
    static TLCombineInfo getSpecialTienLenCombination(const std::vector<int>& hand);
    // Type 13 when it holds; otherwise the longest-straight record it found (or NONE).
    static TLCombineInfo getTLDragonStraight(const std::vector<int>& hand);
    static TLCombineInfo getTLFourTwo(const std::vector<int>& hand);
    static TLCombineInfo getTLFiveStraightPairs(const std::vector<int>& hand);
    static TLCombineInfo getTLSixRandomPairs(const std::vector<int>& hand);
    // The hand laid out as pairs (highest rank first) and leftovers, or empty when it holds fewer
    // than size / 2 pairs.
    static std::vector<int> getMBSixPairs(const std::vector<int>& hand);
    static TLCombineInfo getTLFourThreeOfKind(const std::vector<int>& hand);
    static TLCombineInfo getTLFourThree(const std::vector<int>& hand);
    static TLCombineInfo getTLThreeSpadeThreeStraightPair(const std::vector<int>& hand);
    // True for the types 5, 7, 8, 9, 10, 12 and 13.
    static bool isSpecialCombine(int type);
    // The hand's cards not in winning (hand order), then winning's cards that are in the hand.
    static std::vector<int> resortInstanceWinListCard(const std::vector<int>& hand,
                                                      const std::vector<int>& winning);

    // ---- Bombs and penalties ------------------------------------------------------------------

    // Runs of pairs cut greedily from the top: {6, 4, cards} whenever four consecutive pair ranks
    // are left, else {6, 3, cards}.
    static std::vector<TLCombineInfo> getAllTLStraightPairs(const std::vector<int>& hand);
    // Every four of a kind (the 2s included), highest rank first, each {5, 1, cards}.
    static std::vector<TLCombineInfo> getAllTLFourOfAKind(const std::vector<int>& hand);

    static void sortTLCombineInfoASC(std::vector<TLCombineInfo>* combines);
    static void sortTLCombineInfoDESC(std::vector<TLCombineInfo>* combines);

    // Appends to out every choice of k elements of list (positions from start on), written into
    // combo from position length - k; nothing for a k, a start or a length - k below 0.
    static void combinations(const std::vector<int>& list, int k, int start, std::vector<int> combo,
                             int length, std::vector<std::vector<int>>& out);
    // Every way to take one element from each of lists[0..n]: for each element of lists[n] from
    // the last to the first, the products of lists[0..n - 1] from the last to the first, each
    // followed by that element. An n below 0 gives one empty product, an n past the end none.
    static std::vector<std::vector<int>> combinations(const std::vector<std::vector<int>>& lists,
                                                      int n);
};
