/*
 * Recognises the shape of a card list, compares two combinations, tells whether a hand can beat
 * the one on the table, and finds instant wins and bombs. The rule code reads lists into a
 * CardTally and builds on two searches: pickRankGroups for cards of equal rank and findRun for
 * consecutive ranks. Both return cards from the top rank down, an order that the card-by-card
 * comparison and several can-beat tests rely on when they take the first card as the strongest.
 * Shape recognition needs every given card used, while the can-beat and bomb searches look for a
 * shape inside a larger hand.
 */
#include "rules/tien_len_game_rule_helper.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "rules/card_index_converter.h"
#include "rules/card_mask.h"
#include "rules/game_rule_helper.h"
#include "rules/list_combinations.h"
#include "rules/svr_card.h"

using namespace cardmask;

namespace {

// The list without values that are no card and without repeats (first occurrence kept).
std::vector<int> realCards(const std::vector<int>& cards) {
    // Order is kept in both branches, so a hand sorted beforehand stays sorted: {9, -1, 9, 4}
    // becomes {9, 4}.
    if (isExactCardList(cards)) {
        return cards;
    }
    std::vector<int> out;
    CardMask seen = 0;
    for (int card : cards) {
        if (addNewCard(seen, card)) {
            out.push_back(card);
        }
    }
    return out;
}

// How many ranks (the 2s included) hold at least minimum cards of the set.
int ranksHolding(const CardTally& set, int minimum) {
    // A rank with four cards still counts once, so a four of a kind is one rank here, not two
    // pairs.
    return static_cast<int>(std::count_if(set.counts.begin(), set.counts.end(),
                                          [minimum](int count) { return count >= minimum; }));
}

bool holdsTwo(const std::vector<int>& cards) {
    for (int card : cards) {
        if (isTwo(card)) {
            return true;
        }
    }
    return false;
}

TLCombineInfo none() {
    return TLCombineInfo{};
}

// Rank-group picker: ranks from the 2s down whose count equals (exact) or reaches size; their
// present cards from suit 3 down, no further suit once size * groups cards are held; at most
// groups qualifying ranks.
std::vector<int> pickRankGroups(const CardTally& set, int size, int groups, bool exact) {
    std::vector<int> out;
    if (groups <= 0) {
        return out;
    }
    // The cap is on the whole pick, not on each rank: with size 2 and groups 1, a rank holding 46,
    // 45 and 44 gives 46 and 45. A size of 0 or less caps the pick at nothing.
    const std::size_t limit = size > 0 ? static_cast<std::size_t>(size) * groups : 0;
    int qualified = 0;
    for (int rank = kTwoRank; rank >= 0; --rank) {
        const int count = set.counts[rank];
        // An exact pick keeps a rank of three or four from passing as a pair, which recognition
        // needs because every card must belong to the shape.
        const bool qualifies = exact ? count == size : count >= size;
        if (!qualifies) {
            continue;
        }
        for (int suit = 3; suit >= 0; --suit) {
            if (out.size() >= limit) {
                break;
            }
            if (set.has(cardOf(rank, suit))) {
                out.push_back(cardOf(rank, suit));
            }
        }
        if (++qualified >= groups) {
            break;
        }
    }
    return out;
}

// The highest run of exactly length consecutive ranks (never the 2s), strongest card per rank,
// from the top rank down. cardCount is the size of the list the set was built from.
std::vector<int> findRun(const CardTally& set, std::size_t cardCount, int length, bool wrap) {
    std::vector<int> out;
    // The card count is only a quick way out; repeats or 2s in the list can raise it, and the rank
    // counts below still decide.
    if (length <= 0 || cardCount < static_cast<std::size_t>(length)) {
        return out;
    }
    std::array<int, kRankCount> ranks{};
    // The lowest useful top is length - 2, where the run's last rank would be -1, the slot only
    // wrap can fill. The same bound keeps ranks from being overrun: a length of 14 would need a
    // top of 12, so the loop never starts.
    for (int top = kAceRank; top >= length - 2 && top >= 0; --top) {
        if (set.counts[top] == 0) {
            continue;
        }
        bool complete = true;
        for (int k = 0; k < length; ++k) {
            int rank = top - k;
            if (rank < 0) {
                // With wrap the ace stands in below the 3s, at rank -1 only. Cards 4, 0 and 44
                // with length 3 and top 1 read ranks 1, 0 and 11 and give 4, 0, 44.
                if (!wrap || rank < -1) {
                    complete = false;
                    break;
                }
                rank = kAceRank;
            }
            if (set.counts[rank] == 0) {
                complete = false;
                break;
            }
            ranks[k] = rank;
        }
        // Tops are tried downwards, so the first complete run is the highest one and the search
        // can end.
        if (complete) {
            out.reserve(length);
            for (int k = 0; k < length; ++k) {
                out.push_back(strongestOfRank(set.mask, ranks[k]));
            }
            return out;
        }
    }
    return out;
}

// With exact groups, n / 2 ranks must each hold two cards to reach n, so a triple, a four of a
// kind or a stray card gives NONE. Two different pairs give one PAIR record with count 2.
TLCombineInfo recognisePairs(const CardTally& set, std::size_t n) {
    if (n == 0 || n % 2 != 0) {
        return none();
    }
    const int pairs = static_cast<int>(n / 2);
    std::vector<int> g = pickRankGroups(set, 2, pairs, true);
    if (g.empty() || g.size() != n) {
        return none();
    }
    return TLCombineInfo{TLHandCard::PAIR, pairs, std::move(g)};
}

// Starts from a list already shown to be all pairs, reduces it to one card per rank and asks for a
// single run over every rank left. Cards 9, 8, 5, 4, 1, 0 leave heads 9, 5, 1, a run of three, so
// the count is 3.
TLCombineInfo recogniseStraightPairs(const CardTally& set, std::size_t n) {
    TLCombineInfo p = recognisePairs(set, n);
    if (p.type != TLHandCard::PAIR || p.count < 3) {
        return none();
    }
    // One card per rank, the 2s left out.
    CardTally heads;
    std::size_t kept = 0;
    for (int card : p.cards) {
        // Pairs come strongest first, so the head kept for a rank is its stronger card. Skipping a
        // pair of 2s makes kept smaller than p.count, and the size test below then refuses the
        // list.
        if (card > kHighestNonTwo || heads.counts[rankOf(card)] != 0) {
            continue;
        }
        heads.mask |= cardBit(card);
        ++heads.counts[rankOf(card)];
        ++kept;
    }
    const std::vector<int> s = findRun(heads, kept, static_cast<int>(kept), false);
    if (s.size() != static_cast<std::size_t>(p.count)) {
        return none();
    }
    return TLCombineInfo{TLHandCard::STRAIGHT_PAIRS, p.count, std::move(p.cards)};
}

// The size check keeps extra cards out, and the exact pick fails when the cards are spread over
// several ranks.
TLCombineInfo recogniseSameRank(const CardTally& set, std::size_t n, int size, int type) {
    if (n != static_cast<std::size_t>(size)) {
        return none();
    }
    std::vector<int> g = pickRankGroups(set, size, 1, true);
    if (g.size() != static_cast<std::size_t>(size)) {
        return none();
    }
    return TLCombineInfo{type, 1, std::move(g)};
}

TLCombineInfo recogniseStraight(const CardTally& set, std::size_t n) {
    if (n < 3) {
        return none();
    }
    // Asking for as many ranks as there are cards leaves no room for a doubled rank: 8, 5, 0 is a
    // straight of 3, while 8, 5, 4, 0 would need four ranks and fails.
    std::vector<int> s = findRun(set, n, static_cast<int>(n), false);
    if (s.empty()) {
        return none();
    }
    const int length = static_cast<int>(s.size());
    return TLCombineInfo{TLHandCard::STRAIGHT, length, std::move(s)};
}

// recognise(set, size) over the cards when they are real and distinct; NONE otherwise.
template <typename Recognise>
TLCombineInfo onExactSet(const std::vector<int>& cards, Recognise recognise) {
    CardTally set;
    if (!exactTallyOfCards(cards, set)) {
        return none();
    }
    return recognise(set, cards.size());
}

// Takes the highest rank holding two or more cards and its two strongest cards, again and again;
// the taken pairs are appended to pairs and removed from rest (first occurrence of each card).
void takePairsFromTop(std::vector<int>& rest, std::vector<std::vector<int>>& pairs) {
    while (true) {
        // The tally is rebuilt each round because the erased cards change it. A rank with four
        // cards is thus picked twice, 11 and 10 first, then 9 and 8. Each round removes two cards,
        // so the loop ends.
        const CardTally set = tallyOfCards(rest);
        std::vector<int> pair = pickRankGroups(set, 2, 1, false);
        if (pair.size() != 2) {
            return;
        }
        for (int card : pair) {
            // The pair came from a tally of rest, so the search finds each card and erase gets a
            // valid position.
            rest.erase(std::find(rest.begin(), rest.end(), card));
        }
        pairs.push_back(std::move(pair));
    }
}

// The cards of hand that are not in taken, in hand order, appended to out.
void appendOthers(const std::vector<int>& hand, const std::vector<int>& taken,
                  std::vector<int>& out) {
    // Mode 0 keeps hand order; the sorted modes would reorder the leftover cards.
    const std::vector<int> others = GameRuleHelper::getDifferenceTwoVector(hand, taken, 0);
    out.insert(out.end(), others.begin(), others.end());
}

std::vector<int> sortedStrongestFirst(const std::vector<int>& cards) {
    std::vector<int> out = cards;
    std::sort(out.begin(), out.end(), std::greater<int>());
    return out;
}

bool hasRankAbove(const CardTally& hand, int rank, int minimum) {
    for (int q = rank + 1; q < kRankCount; ++q) {
        if (q >= 0 && hand.counts[q] >= minimum) {
            return true;
        }
    }
    return false;
}

// The run search tries a width of four before three, so four consecutive paired ranks below the 2s
// show up as a run with count 4, even when the hand has five or more in a row.
bool hasRunOfFourPairs(const std::vector<int>& hand) {
    for (const TLCombineInfo& run : TienLenGameRuleHelper::getAllTLStraightPairs(hand)) {
        if (run.count == 4) {
            return true;
        }
    }
    return false;
}

// A table record that the can-beat tests can read: real, distinct cards and at least one.
bool isReadableTable(const TLCombineInfo& table) {
    return !table.cards.empty() && isExactCardList(table.cards);
}

// ---- Can-beat tests over a hand of real, distinct cards ---------------------------------------

bool catchHighCard(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    const int t = table.cards.front();
    // The hand's strongest card: its first one once sorted, which the entry point does; the
    // per-type test may be handed a hand in any order.
    if (*std::max_element(hand.begin(), hand.end()) > t) {
        return true;
    }
    // A single 2 also falls to a run of three or four pairs and to a four of a kind; other single
    // cards fall only to a stronger card.
    if (isTwo(t)) {
        return !TienLenGameRuleHelper::getAllTLStraightPairs(hand).empty() ||
               !TienLenGameRuleHelper::getAllTLFourOfAKind(hand).empty();
    }
    return false;
}

bool catchPair(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    // Takes the first card as the stronger one of the table's pair, so the record must be sorted
    // strongest first.
    const int t = table.cards.front();
    const int r = rankOf(t);
    const CardTally set = tallyOfCards(hand);
    for (int q = r; q < kRankCount; ++q) {
        if (set.counts[q] < 2) {
            continue;
        }
        // A higher rank wins with any two cards. At the same rank the stronger card decides, so
        // the hand needs one above t: against 9 and 8, the loop looks for 10 or 11.
        if (q > r) {
            return true;
        }
        for (int card = t + 1; card < cardOf(r + 1, 0); ++card) {
            if (set.has(card)) {
                return true;
            }
        }
    }
    // Against a pair of 2s a run of three pairs is not enough; it takes a four of a kind or a run
    // of four pairs.
    if (holdsTwo(table.cards)) {
        return !TienLenGameRuleHelper::getAllTLFourOfAKind(hand).empty() || hasRunOfFourPairs(hand);
    }
    return false;
}

bool catchThreeOfAKind(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    // Ranks alone decide, because four suits cannot supply two triples of the same rank.
    return hasRankAbove(tallyOfCards(hand), rankOf(table.cards.front()), 3);
}

// Looks for a run as long as the table's, trying tops from the table's own rank up to the ace. At
// its own rank the hand must hold a card at or above t; at higher ranks any suit does. Against 18,
// 12, 8 a hand of 19, 13, 9 wins at rank 4, while 17, 13, 9 fails there and would need a run
// topped at rank 5 or higher.
bool catchStraight(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    const int t = table.cards.front();
    if (isTwo(t)) {
        return false;
    }
    const int r = rankOf(t);
    const int length = static_cast<int>(table.cards.size());
    const CardTally set = tallyOfCards(hand);
    for (int top = r; top <= kAceRank; ++top) {
        if (top == r) {
            bool atOrAbove = false;
            for (int card = t; card < cardOf(r + 1, 0); ++card) {
                atOrAbove = atOrAbove || set.has(card);
            }
            if (!atOrAbove) {
                continue;
            }
        }
        // Keeps the counts from being read below rank 0 when the table's length is greater than
        // the ranks available under this top.
        if (top - length + 1 < 0) {
            continue;
        }
        bool complete = true;
        for (int rank = top; rank > top - length; --rank) {
            if (set.counts[rank] == 0) {
                complete = false;
                break;
            }
        }
        if (complete) {
            return true;
        }
    }
    return false;
}

bool catchFourOfAKind(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    // A higher four of a kind is tried first; failing that, a run of four pairs wins whatever its
    // ranks.
    if (hasRankAbove(tallyOfCards(hand), rankOf(table.cards.front()), 4)) {
        return true;
    }
    return hasRunOfFourPairs(hand);
}

// Walks down from the aces, so the 2s never take part, and judges the first window of width paired
// ranks it completes. That window has the highest top rank, so if its strongest top card does not
// beat the table, no lower window can, and the answer is final.
bool pairRunBeats(const TLCombineInfo& table, const std::vector<int>& hand, int width) {
    if (!isReadableTable(table)) {
        return false;
    }
    // Searching for the maximum lets the table's cards be in any order here.
    const int strongest = *std::max_element(table.cards.begin(), table.cards.end());
    const CardTally set = tallyOfCards(hand);
    int run = 0;
    for (int rank = kAceRank; rank >= 0; --rank) {
        if (set.counts[rank] < 2) {
            run = 0;
            continue;
        }
        // The run completes at its lowest rank: with width 3 ending at rank 4, the top is rank 6,
        // and that rank's strongest card is compared.
        if (++run == width) {
            const int top = rank + width - 1;
            return strongestOfRank(set.mask, top) > strongest;
        }
    }
    return false;
}

// The 2s count here, unlike in the runs of pairs.
bool fourOfKindAnywhere(const std::vector<int>& hand) {
    const CardTally set = tallyOfCards(hand);
    for (int rank = 0; rank < kRankCount; ++rank) {
        if (set.counts[rank] == 4) {
            return true;
        }
    }
    return false;
}

bool catchStraightPair(const TLCombineInfo& table, const std::vector<int>& hand) {
    if (hand.empty() || !isReadableTable(table)) {
        return false;
    }
    if (table.count == 4) {
        return pairRunBeats(table, hand, 4);
    }
    if (table.count == 3) {
        return fourOfKindAnywhere(hand) || pairRunBeats(table, hand, 4) ||
               pairRunBeats(table, hand, 3);
    }
    return false;
}

}  // namespace

// ---- Card lists -------------------------------------------------------------------------------

std::vector<int> TienLenGameRuleHelper::convertGlobalCardIndexToTienLenCardIndex(
    const std::vector<int>& globalCards) {
    return CardIndexConverter::convertClientIndexesToServerIndexes(globalCards);
}

void TienLenGameRuleHelper::sortCardsByIndexASC(std::vector<int>* globalCards) {
    if (globalCards == nullptr) {
        return;
    }
    // Client numbering puts the 2s lowest, so sorting by strength needs the server numbering: {0,
    // 4} becomes {48, 0}, sorts to {0, 48} and returns as {4, 0}. Values outside 0..51 become -1
    // on the way, sort to the front and stay -1.
    std::vector<int> cards = CardIndexConverter::convertClientIndexesToServerIndexes(*globalCards);
    std::sort(cards.begin(), cards.end());
    *globalCards = CardIndexConverter::convertServerIndexesToClientIndexes(cards);
}

std::vector<int> TienLenGameRuleHelper::sortCardsByIndexASC(const std::vector<int>& globalCards) {
    std::vector<int> out = globalCards;
    sortCardsByIndexASC(&out);
    return out;
}

void TienLenGameRuleHelper::sortCardsByValueASC(std::vector<int>* cards) {
    if (cards != nullptr) {
        std::sort(cards->begin(), cards->end());
    }
}

std::vector<int> TienLenGameRuleHelper::sortCardsByValueASC(const std::vector<int>& cards) {
    std::vector<int> out = cards;
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> TienLenGameRuleHelper::sortCardsByValueDESC(const std::vector<int>& cards) {
    return sortedStrongestFirst(cards);
}

int TienLenGameRuleHelper::getCardRank(const int& card) {
    return SvrCard::convertRank(card);
}

int TienLenGameRuleHelper::getCardSuit(const int& card) {
    return SvrCard::convertSuit(card);
}

bool TienLenGameRuleHelper::isListCardContain(const std::vector<int>& cards, const int& card) {
    return SvrCard::findCard(cards, card);
}

// Tests each value of subset on its own, so a value listed twice needs only one match in cards,
// and an empty subset is contained in any list.
bool TienLenGameRuleHelper::isListCardContain(const std::vector<int>& cards,
                                              const std::vector<int>& subset) {
    for (int card : subset) {
        if (!SvrCard::findCard(cards, card)) {
            return false;
        }
    }
    return true;
}

// Counts entries of selected, so a card selected twice counts twice when cards holds it.
int TienLenGameRuleHelper::countSelectedCardListInList(const std::vector<int>& selected,
                                                       const std::vector<int>& cards) {
    int count = 0;
    for (int card : selected) {
        if (SvrCard::findCard(cards, card)) {
            ++count;
        }
    }
    return count;
}

// True as soon as one 2 is present; it does not ask for all four.
bool TienLenGameRuleHelper::isContainAllTwo(const std::vector<int>& cards) {
    return holdsTwo(cards);
}

// ---- Recognition ------------------------------------------------------------------------------

TLCombineInfo TienLenGameRuleHelper::getHighestTienLenCombination(const std::vector<int>& cards) {
    CardTally set;
    if (cards.empty() || !exactTallyOfCards(cards, set)) {
        return none();
    }
    // Each test needs every card, so only the tests whose size fits can answer; they are tried
    // in the order runs of pairs, four, three, straight, pair, single.
    const std::size_t n = cards.size();
    // The shapes exclude each other: a list of pairs can never be a straight, which needs every
    // rank different. Three or more cards refused by the tests for their size still reach the
    // straight test.
    if (n >= 6 && n % 2 == 0) {
        TLCombineInfo r = recogniseStraightPairs(set, n);
        if (r.type == TLHandCard::STRAIGHT_PAIRS) {
            return r;
        }
    }
    if (n == 4) {
        TLCombineInfo r = recogniseSameRank(set, n, 4, TLHandCard::FOUR_OF_A_KIND);
        if (r.type == TLHandCard::FOUR_OF_A_KIND) {
            return r;
        }
    }
    if (n == 3) {
        TLCombineInfo r = recogniseSameRank(set, n, 3, TLHandCard::THREE_OF_A_KIND);
        if (r.type == TLHandCard::THREE_OF_A_KIND) {
            return r;
        }
    }
    if (n >= 3) {
        TLCombineInfo r = recogniseStraight(set, n);
        if (r.type == TLHandCard::STRAIGHT) {
            return r;
        }
    }
    if (n == 2) {
        TLCombineInfo r = recognisePairs(set, n);
        if (r.type == TLHandCard::PAIR && r.count == 1) {
            return r;
        }
    }
    if (n == 1) {
        return TLCombineInfo{TLHandCard::HIGH_CARD, 1, cards};
    }
    return none();
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLStraightPairs(
    const std::vector<int>& cards) {
    return onExactSet(cards, recogniseStraightPairs);
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLFourOfAKind(
    const std::vector<int>& cards) {
    return onExactSet(cards, [](const CardTally& set, std::size_t n) {
        return recogniseSameRank(set, n, 4, TLHandCard::FOUR_OF_A_KIND);
    });
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLThreeOfAKind(
    const std::vector<int>& cards) {
    return onExactSet(cards, [](const CardTally& set, std::size_t n) {
        return recogniseSameRank(set, n, 3, TLHandCard::THREE_OF_A_KIND);
    });
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLStraight(const std::vector<int>& cards) {
    return onExactSet(cards, recogniseStraight);
}

// Accepts several pairs at once: 9, 8, 5, 4 gives PAIR with count 2. The one-pair function below
// filters on that count.
TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLPairs(const std::vector<int>& cards) {
    return onExactSet(cards, recognisePairs);
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLOnePair(const std::vector<int>& cards) {
    TLCombineInfo p = getHighestPossibleTLPairs(cards);
    if (p.type == TLHandCard::PAIR && p.count == 1) {
        return p;
    }
    return none();
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleTLHighCard(const std::vector<int>& cards) {
    if (cards.size() == 1 && isCard(cards.front())) {
        return TLCombineInfo{TLHandCard::HIGH_CARD, 1, cards};
    }
    return none();
}

// Picks cards of equal rank, not of equal suit: rankCounts decides which ranks qualify and
// cardFlags which cards come out. The two tables are not checked against each other, so both must
// describe the same cards.
std::vector<int> TienLenGameRuleHelper::getHighestSameSuitCards(const std::vector<int>& cardFlags,
                                                                const std::vector<int>& rankCounts,
                                                                int size, int groups, bool exact) {
    CardTally set;
    // Entries past 52 flags or 13 ranks are ignored and missing ones read as 0, which keeps both
    // loops inside the tally.
    const std::size_t flagCount = std::min<std::size_t>(cardFlags.size(), kCardCount);
    for (std::size_t card = 0; card < flagCount; ++card) {
        if (cardFlags[card] != 0) {
            set.mask |= cardBit(static_cast<int>(card));
        }
    }
    const std::size_t rankCount = std::min<std::size_t>(rankCounts.size(), kRankCount);
    for (std::size_t rank = 0; rank < rankCount; ++rank) {
        set.counts[rank] = rankCounts[rank];
    }
    return pickRankGroups(set, size, groups, exact);
}

std::vector<int> TienLenGameRuleHelper::getHighestPossibleStraight(const std::vector<int>& cards,
                                                                   int length, bool wrap) {
    return findRun(tallyOfCards(cards), cards.size(), length, wrap);
}

// Checks only that the hand holds the selected cards, not whether they form a combination or beat
// the table.
bool TienLenGameRuleHelper::isPlayCardLegal(const std::vector<int>& hand,
                                            const std::vector<int>& selected) {
    return isListCardContain(hand, selected);
}

TLCombineInfo TienLenGameRuleHelper::getHighestPossibleCombinationInRoom(
    int type, const std::vector<int>& pool) {
    const CardTally set = tallyOfCards(pool);
    if (type == TLHandCard::HIGH_CARD) {
        if (set.mask == 0) {
            return none();
        }
        int strongest = kCardCount - 1;
        // The mask is not empty and holds only bits 0..51, so this walk is sure to stop at a card.
        while (!set.has(strongest)) {
            --strongest;
        }
        return TLCombineInfo{TLHandCard::HIGH_CARD, 1, {strongest}};
    }
    if (type == TLHandCard::PAIR || type == TLHandCard::THREE_OF_A_KIND) {
        const int size = type == TLHandCard::PAIR ? 2 : 3;
        // The exact pick passes over a rank with three cards when a pair is asked for and goes on
        // to lower ranks.
        std::vector<int> g = pickRankGroups(set, size, 1, true);
        if (g.empty()) {
            return none();
        }
        return TLCombineInfo{type, 1, std::move(g)};
    }
    return none();
}

// Scans from the 3s up to the aces for the longest run and returns its strongest cards from the
// lowest rank up, the reverse of findRun's order.
std::vector<int> TienLenGameRuleHelper::getLongestPossibleStraight(const std::vector<int>& cards) {
    const CardTally set = tallyOfCards(cards);
    int bestStart = 0;
    int bestLength = 0;
    int start = 0;
    while (start <= kAceRank) {
        // A run starts at the start rank, present or not, and extends over the following present
        // ranks when the start rank itself is present.
        int length = 1;
        if (set.counts[start] > 0) {
            while (start + length <= kAceRank && set.counts[start + length] > 0) {
                ++length;
            }
        }
        // The >= lets a later run win a tie: ranks 0..2 and 5..7 give 5..7.
        if (length >= bestLength) {
            bestStart = start;
            bestLength = length;
        }
        const int end = start + length - 1;
        // After a run the scan jumps past its end. When the run reaches the ace it moves on one
        // rank instead, and the tails it then sees are shorter than the length already recorded,
        // so they cannot replace it.
        start = (end >= kAceRank || set.counts[start] == 0) ? start + 1 : end + 1;
    }
    std::vector<int> out;
    for (int rank = bestStart; rank < bestStart + bestLength; ++rank) {
        const int card = strongestOfRank(set.mask, rank);
        // An absent rank counts as length 1 and can be the recorded start; strongestOfRank then
        // gives -1 and nothing is added.
        if (card >= 0) {
            out.push_back(card);
        }
    }
    return out;
}

// ---- Comparison and chops ---------------------------------------------------------------------

int TienLenGameRuleHelper::compareSpecialHandCombine(const TLCombineInfo& newCombine,
                                                     const TLCombineInfo& oldCombine) {
    // Settles only the cases where one type beats another, or where two runs of pairs differ in
    // length. The rest is CANNOT_COMPARE, which compareHandCombine takes as leave to go on to its
    // own tests. Results are read from the new combination's side.
    const TLCombineInfo& n = newCombine;
    const TLCombineInfo& o = oldCombine;
    const bool newFour = n.type == TLHandCard::FOUR_OF_A_KIND;
    const bool newRun = n.type == TLHandCard::STRAIGHT_PAIRS;
    const bool oldFour = o.type == TLHandCard::FOUR_OF_A_KIND;
    const bool oldRun = o.type == TLHandCard::STRAIGHT_PAIRS;

    // A run of three pairs loses to a four of a kind and a longer one beats it; the branch for a
    // new run below holds the same rule from the other side.
    if (newFour && oldRun) {
        if (o.count == 3) {
            return CompareResult::HIGHER;
        }
        if (o.count > 3) {
            return CompareResult::LOWER;
        }
    }
    // A single 2 laid on a bomb is answered with LOWER rather than CANNOT_COMPARE, so the general
    // tests never see it.
    if (n.type == TLHandCard::HIGH_CARD && holdsTwo(n.cards) && (oldFour || oldRun)) {
        return CompareResult::LOWER;
    }
    // Two runs of equal length get no answer here. No later test matches them either, so they end
    // as CANNOT_COMPARE and are decided by their cards in compareHandCombine.
    if (newRun) {
        if (oldRun) {
            if (n.count > o.count) {
                return CompareResult::HIGHER;
            }
            if (n.count < o.count) {
                return CompareResult::LOWER;
            }
        } else if (oldFour) {
            if (n.count == 3) {
                return CompareResult::LOWER;
            }
            if (n.count > 3) {
                return CompareResult::HIGHER;
            }
        }
    }
    if (o.type == TLHandCard::HIGH_CARD && holdsTwo(o.cards) && (newFour || newRun)) {
        return CompareResult::HIGHER;
    }
    // With a pair on both sides this block is passed over and the function ends in CANNOT_COMPARE,
    // so two pairs are always compared card by card.
    if (n.type == TLHandCard::PAIR && holdsTwo(n.cards)) {
        if (o.type != TLHandCard::PAIR) {
            if (oldFour || (oldRun && o.count > 3)) {
                return CompareResult::LOWER;
            }
            return CompareResult::CANNOT_COMPARE;
        }
    }
    if (o.type != TLHandCard::PAIR) {
        return CompareResult::CANNOT_COMPARE;
    }
    if (!holdsTwo(o.cards)) {
        return CompareResult::CANNOT_COMPARE;
    }
    // A pair of 2s needs a run of more than three pairs, whereas a single 2 falls above to a run
    // of any length.
    if (newFour || (newRun && n.count > 3)) {
        return CompareResult::HIGHER;
    }
    return CompareResult::CANNOT_COMPARE;
}

int TienLenGameRuleHelper::compareHandCombine(const TLCombineInfo& newCombine,
                                              const TLCombineInfo& oldCombine) {
    // A record whose cards are not real, distinct cards cannot be laid on, nor beat, anything.
    if (!isExactCardList(newCombine.cards) || !isExactCardList(oldCombine.cards)) {
        return CompareResult::CANNOT_COMPARE;
    }
    // The bomb rules come first because they allow different types and sizes, which the tests
    // below would refuse.
    const int special = compareSpecialHandCombine(newCombine, oldCombine);
    if (special != CompareResult::CANNOT_COMPARE) {
        return special;
    }
    if (newCombine.type != oldCombine.type || newCombine.count != oldCombine.count) {
        return CompareResult::CANNOT_COMPARE;
    }
    if (newCombine.cards.size() != oldCombine.cards.size()) {
        return CompareResult::CANNOT_COMPARE;
    }
    // The first position that differs decides, which gives the stronger combination only when both
    // lists are strongest first: 11, 8 against 10, 9 is HIGHER because 11 beats 10. EQUAL means
    // the same cards in the same places, or two empty lists.
    for (std::size_t i = 0; i < newCombine.cards.size(); ++i) {
        if (newCombine.cards[i] != oldCombine.cards[i]) {
            return newCombine.cards[i] > oldCombine.cards[i] ? CompareResult::HIGHER
                                                             : CompareResult::LOWER;
        }
    }
    return CompareResult::EQUAL;
}

// ---- Can-beat tests ---------------------------------------------------------------------------

bool TienLenGameRuleHelper::hasCombineToCatch(TLCombineInfo& table, std::vector<int>& hand) {
    if (hand.empty()) {
        return false;
    }
    const int type = table.type;
    const bool playable = type >= TLHandCard::HIGH_CARD && type <= TLHandCard::STRAIGHT_PAIRS;
    if (playable) {
        // Both sorts act on the caller's own hand and table record. Several tests below read the
        // table's first card as its strongest, so without the second sort an unsorted record would
        // be judged by the wrong card.
        std::sort(hand.begin(), hand.end(), std::greater<int>());
        std::sort(table.cards.begin(), table.cards.end(), std::greater<int>());
    }
    // Filtering keeps the sorted order. A hand with nothing but invalid values returns false, even
    // for a type that the default case would accept.
    const std::vector<int> real = realCards(hand);
    if (real.empty()) {
        return false;
    }
    switch (type) {
        case TLHandCard::HIGH_CARD:
            return catchHighCard(table, real);
        case TLHandCard::PAIR:
            return catchPair(table, real);
        case TLHandCard::THREE_OF_A_KIND:
            return catchThreeOfAKind(table, real);
        case TLHandCard::STRAIGHT:
            return catchStraight(table, real);
        case TLHandCard::FOUR_OF_A_KIND:
            return catchFourOfAKind(table, real);
        case TLHandCard::STRAIGHT_PAIRS:
            return catchStraightPair(table, real);
        // Any other type is taken as nothing to beat, so one real card in the hand is enough.
        default:
            return true;
    }
}

// The per-type tests filter the hand into a copy and sort nothing. The caller's lists stay
// unchanged, but the table record must already have its strongest card first wherever a test reads
// only that card.
bool TienLenGameRuleHelper::hasCombineToCatchHighCard(TLCombineInfo& table,
                                                      std::vector<int>& hand) {
    return catchHighCard(table, realCards(hand));
}

bool TienLenGameRuleHelper::hasCombineToCatchPair(TLCombineInfo& table, std::vector<int>& hand) {
    return catchPair(table, realCards(hand));
}

bool TienLenGameRuleHelper::hasCombineToCatchThreeOfAKind(TLCombineInfo& table,
                                                          std::vector<int>& hand) {
    return catchThreeOfAKind(table, realCards(hand));
}

bool TienLenGameRuleHelper::hasCombineToCatchStraight(TLCombineInfo& table,
                                                      std::vector<int>& hand) {
    return catchStraight(table, realCards(hand));
}

bool TienLenGameRuleHelper::hasCombineToCatchFourOfAKind(TLCombineInfo& table,
                                                         std::vector<int>& hand) {
    return catchFourOfAKind(table, realCards(hand));
}

bool TienLenGameRuleHelper::hasCombineToCatchStraightPair(TLCombineInfo& table,
                                                          std::vector<int>& hand) {
    return catchStraightPair(table, realCards(hand));
}

// Tests the run of pairs alone, including that it beats the table's strongest card. A table record
// that is empty or holds a repeated or invalid card gives false.
bool TienLenGameRuleHelper::hasFourStraightPairCombine(const TLCombineInfo& table,
                                                       const std::vector<int>& hand) {
    return pairRunBeats(table, hand, 4);
}

bool TienLenGameRuleHelper::hasThreeStraightPairCombine(const TLCombineInfo& table,
                                                        const std::vector<int>& hand) {
    return pairRunBeats(table, hand, 3);
}

// The table is ignored: a four of a kind of any rank answers true.
bool TienLenGameRuleHelper::hasFourOfKindCombine(const TLCombineInfo& /*table*/,
                                                 const std::vector<int>& hand) {
    return fourOfKindAnywhere(hand);
}

// ---- Instant wins -----------------------------------------------------------------------------

TLCombineInfo TienLenGameRuleHelper::getInstanceWinTienLenCombination(const std::vector<int>& hand,
                                                                      bool firstGame) {
    // Only the first matching detector is reported. The two types tied to the first game are tried
    // last, so a hand that also fits another special type comes back under that other type.
    TLCombineInfo s = getSpecialTienLenCombination(hand);
    // This range test depends on the numeric order of the TLHandCard values, so moving or
    // inserting a value there can change which hands win.
    if (s.type >= TLHandCard::FOUR_THREE_OF_KIND && s.type <= TLHandCard::DRAGON_STRAIGHT) {
        return s;
    }
    if (firstGame && (s.type == TLHandCard::THREE_SPADE_THREE_STRAIGHT_PAIR ||
                      s.type == TLHandCard::FOUR_THREE)) {
        return s;
    }
    return none();
}

TLCombineInfo TienLenGameRuleHelper::getSpecialTienLenCombination(const std::vector<int>& hand) {
    using Detector = TLCombineInfo (*)(const std::vector<int>&);
    // The order is a priority: a hand that fits several detectors gets the type of the first one.
    static const std::array<std::pair<int, Detector>, 7> detectors = {{
        {TLHandCard::DRAGON_STRAIGHT, &TienLenGameRuleHelper::getTLDragonStraight},
        {TLHandCard::FOUR_TWO, &TienLenGameRuleHelper::getTLFourTwo},
        {TLHandCard::FIVE_STRAIGHT_PAIRS, &TienLenGameRuleHelper::getTLFiveStraightPairs},
        {TLHandCard::SIX_RANDOM_PAIRS, &TienLenGameRuleHelper::getTLSixRandomPairs},
        {TLHandCard::FOUR_THREE_OF_KIND, &TienLenGameRuleHelper::getTLFourThreeOfKind},
        {TLHandCard::FOUR_THREE, &TienLenGameRuleHelper::getTLFourThree},
        {TLHandCard::THREE_SPADE_THREE_STRAIGHT_PAIR,
         &TienLenGameRuleHelper::getTLThreeSpadeThreeStraightPair},
    }};
    if (!isExactCardList(hand)) {
        return none();
    }
    for (const auto& [type, detect] : detectors) {
        TLCombineInfo r = detect(hand);
        // Testing for the exact type matters because getTLDragonStraight can hand back a plain
        // STRAIGHT, which must not count as a special hand.
        if (r.type == type) {
            return r;
        }
    }
    return none();
}

TLCombineInfo TienLenGameRuleHelper::getTLDragonStraight(const std::vector<int>& hand) {
    if (!isExactCardList(hand)) {
        return none();
    }
    // Keeps the first card of each rank below the 2s, in hand order. All kept cards have to form
    // one run, so 12 of them means every rank from the 3s to the aces.
    std::vector<int> kept;
    std::array<bool, kRankCount> seen{};
    for (int card : hand) {
        const int rank = rankOf(card);
        if (rank != kTwoRank && !seen[rank]) {
            seen[rank] = true;
            kept.push_back(card);
        }
    }
    TLCombineInfo r = getHighestPossibleTLStraight(kept);
    if (r.type != TLHandCard::STRAIGHT || r.cards.size() != 12) {
        // The straight test's own result is returned here, so a caller must check for
        // DRAGON_STRAIGHT and not merely for something other than NONE.
        return r;
    }
    r.type = TLHandCard::DRAGON_STRAIGHT;
    // Doubled ranks and 2s follow the run, so the record carries the whole hand.
    appendOthers(hand, kept, r.cards);
    return r;
}

TLCombineInfo TienLenGameRuleHelper::getTLFourTwo(const std::vector<int>& hand) {
    CardTally set;
    if (!exactTallyOfCards(hand, set) || set.counts[kTwoRank] != 4) {
        return none();
    }
    // The record holds the whole hand, not only the four 2s.
    return TLCombineInfo{TLHandCard::FOUR_TWO, 1, sortedStrongestFirst(hand)};
}

TLCombineInfo TienLenGameRuleHelper::getTLFiveStraightPairs(const std::vector<int>& hand) {
    CardTally set;
    if (!exactTallyOfCards(hand, set)) {
        return none();
    }
    // A quick way out that also counts the 2s, so the run test below still decides.
    if (ranksHolding(set, 2) < 5) {
        return none();
    }
    std::vector<int> taken;
    std::array<int, kRankCount> takenOfRank{};
    for (int card : hand) {
        const int rank = rankOf(card);
        // Takes the first two cards of every rank with at least two and leaves third and fourth
        // cards out, since the pair test accepts only ranks holding exactly two.
        if (set.counts[rank] >= 2 && takenOfRank[rank] < 2) {
            ++takenOfRank[rank];
            taken.push_back(card);
        }
    }
    TLCombineInfo r = getHighestPossibleTLStraightPairs(taken);
    // Every paired rank is in taken, so count 5 means exactly five paired ranks, all in a row and
    // none of them the 2s. A sixth paired rank gives NONE here.
    if (r.type != TLHandCard::STRAIGHT_PAIRS || r.count != 5) {
        return none();
    }
    std::vector<int> cards = r.cards;
    appendOthers(hand, r.cards, cards);
    return TLCombineInfo{TLHandCard::FIVE_STRAIGHT_PAIRS, 1, std::move(cards)};
}

TLCombineInfo TienLenGameRuleHelper::getTLSixRandomPairs(const std::vector<int>& hand) {
    CardTally set;
    if (!exactTallyOfCards(hand, set)) {
        return none();
    }
    // Counts different ranks, so a four of a kind is only one of the six, although getMBSixPairs
    // splits it into two pairs.
    if (ranksHolding(set, 2) < 6) {
        return none();
    }
    std::vector<int> m = getMBSixPairs(hand);
    if (m.empty()) {
        return none();
    }
    return TLCombineInfo{TLHandCard::SIX_RANDOM_PAIRS, 1, std::move(m)};
}

// Orders the hand as pairs from the top rank down, followed by the cards left over in hand order.
std::vector<int> TienLenGameRuleHelper::getMBSixPairs(const std::vector<int>& hand) {
    if (!isExactCardList(hand)) {
        return {};
    }
    std::vector<int> rest = hand;
    std::vector<std::vector<int>> pairs;
    takePairsFromTop(rest, pairs);
    // Integer division lets an odd hand keep one unpaired card: 13 cards need 6 pairs.
    if (pairs.size() < hand.size() / 2) {
        return {};
    }
    std::vector<int> out;
    out.reserve(hand.size());
    for (const std::vector<int>& pair : pairs) {
        out.insert(out.end(), pair.begin(), pair.end());
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TLCombineInfo TienLenGameRuleHelper::getTLFourThreeOfKind(const std::vector<int>& hand) {
    CardTally set;
    if (!exactTallyOfCards(hand, set)) {
        return none();
    }
    // The pick is capped at 3 * 4 = 12 cards; the rest of the hand follows it in hand order.
    std::vector<int> g = pickRankGroups(set, 3, 4, false);
    if (g.size() != 12) {
        return none();
    }
    std::vector<int> cards = g;
    appendOthers(hand, g, cards);
    return TLCombineInfo{TLHandCard::FOUR_THREE_OF_KIND, 1, std::move(cards)};
}

TLCombineInfo TienLenGameRuleHelper::getTLFourThree(const std::vector<int>& hand) {
    CardTally set;
    // Rank 0 is the 3s. The exact tally has already ruled out a repeated card making up the four.
    if (!exactTallyOfCards(hand, set) || set.counts[0] != 4) {
        return none();
    }
    return TLCombineInfo{TLHandCard::FOUR_THREE, 1, sortedStrongestFirst(hand)};
}

TLCombineInfo TienLenGameRuleHelper::getTLThreeSpadeThreeStraightPair(
    const std::vector<int>& hand) {
    CardTally set;
    if (!exactTallyOfCards(hand, set)) {
        return none();
    }
    // Card 0 is the 3 of spades. The three lowest ranks need at least two cards each, so a triple
    // of 4s still qualifies.
    if (!set.has(0) || set.counts[0] < 2 || set.counts[1] < 2 || set.counts[2] < 2) {
        return none();
    }
    return TLCombineInfo{TLHandCard::THREE_SPADE_THREE_STRAIGHT_PAIR, 1,
                         sortedStrongestFirst(hand)};
}

bool TienLenGameRuleHelper::isSpecialCombine(int type) {
    switch (type) {
        case TLHandCard::FOUR_OF_A_KIND:
        case TLHandCard::THREE_SPADE_THREE_STRAIGHT_PAIR:
        case TLHandCard::FOUR_THREE:
        case TLHandCard::FOUR_THREE_OF_KIND:
        case TLHandCard::SIX_RANDOM_PAIRS:
        case TLHandCard::FOUR_TWO:
        case TLHandCard::DRAGON_STRAIGHT:
            return true;
        default:
            return false;
    }
}

std::vector<int> TienLenGameRuleHelper::resortInstanceWinListCard(const std::vector<int>& hand,
                                                                  const std::vector<int>& winning) {
    // Cards outside the winning set come first in hand order, then the winning ones in the order
    // of winning; winning values the hand lacks are dropped. Hand {0, 5, 9} with winning {9, 0}
    // gives {5, 9, 0}.
    std::vector<int> out = GameRuleHelper::getDifferenceTwoVector(hand, winning, 0);
    const std::vector<int> won = GameRuleHelper::getSameTwoVector(winning, hand, 0);
    out.insert(out.end(), won.begin(), won.end());
    return out;
}

// ---- Bombs and penalties ----------------------------------------------------------------------

std::vector<TLCombineInfo> TienLenGameRuleHelper::getAllTLStraightPairs(
    const std::vector<int>& hand) {
    std::vector<TLCombineInfo> out;
    // Repeats must go first: takePairsFromTop removes one entry per card and could pick the same
    // card again from a leftover copy.
    std::vector<int> rest = realCards(hand);
    std::vector<std::vector<int>> pairs;
    takePairsFromTop(rest, pairs);

    std::vector<int> heads;
    for (const std::vector<int>& pair : pairs) {
        // A pair's first card is its stronger one and stands for the pair in the run search. Pairs
        // of 2s get no head and so join no run.
        if (pair.front() <= kHighestNonTwo) {
            heads.push_back(pair.front());
        }
    }
    while (true) {
        // Four is tried before three in every round. Paired ranks 0 to 6 give a run of ranks 6 to
        // 3, then one of 2 to 0; ranks 0 to 4 give 4 to 1 and leave rank 0 over.
        int width = 4;
        std::vector<int> s = getHighestPossibleStraight(heads, 4, false);
        if (s.size() != 4) {
            width = 3;
            s = getHighestPossibleStraight(heads, 3, false);
            if (s.size() != 3) {
                break;
            }
        }
        TLCombineInfo run{TLHandCard::STRAIGHT_PAIRS, width, {}};
        for (const std::vector<int>& pair : pairs) {
            // Pairs are walked from the top rank down, so the run's cards come out strongest
            // first.
            if (SvrCard::findCard(s, pair.front())) {
                run.cards.insert(run.cards.end(), pair.begin(), pair.end());
            }
        }
        // Used heads are removed, so no pair serves two runs, and the shrinking list ends the
        // loop. A four of a kind below the 2s has two heads, so its second pair can still join
        // another run.
        for (int head : s) {
            heads.erase(std::find(heads.begin(), heads.end(), head));
        }
        out.push_back(std::move(run));
    }
    return out;
}

std::vector<TLCombineInfo> TienLenGameRuleHelper::getAllTLFourOfAKind(
    const std::vector<int>& hand) {
    std::vector<TLCombineInfo> out;
    const CardTally set = tallyOfCards(hand);
    for (int rank = kTwoRank; rank >= 0; --rank) {
        if (set.counts[rank] == 4) {
            out.push_back(TLCombineInfo{TLHandCard::FOUR_OF_A_KIND, 1,
                                        rankCardsStrongestFirst(set.mask, rank)});
        }
    }
    return out;
}

void TienLenGameRuleHelper::sortTLCombineInfoASC(std::vector<TLCombineInfo>* combines) {
    if (combines == nullptr) {
        return;
    }
    std::sort(combines->begin(), combines->end(),
              [](const TLCombineInfo& a, const TLCombineInfo& b) {
                  if (a.type != b.type) {
                      return a.type < b.type;
                  }
                  // Within a type, records without cards go last. Two of them compare equal, which
                  // keeps the ordering strict and avoids calling front() on an empty list.
                  if (a.cards.empty() || b.cards.empty()) {
                      return !a.cards.empty() && b.cards.empty();
                  }
                  return a.cards.front() < b.cards.front();
              });
}

void TienLenGameRuleHelper::sortTLCombineInfoDESC(std::vector<TLCombineInfo>* combines) {
    if (combines == nullptr) {
        return;
    }
    // Within one type: records without cards first, then the larger count, then the stronger
    // first card (a consistent order, so the sort is well defined for any input).
    std::sort(combines->begin(), combines->end(),
              [](const TLCombineInfo& a, const TLCombineInfo& b) {
                  if (a.type != b.type) {
                      return a.type > b.type;
                  }
                  if (a.cards.empty() || b.cards.empty()) {
                      return a.cards.empty() && !b.cards.empty();
                  }
                  if (a.count != b.count) {
                      return a.count > b.count;
                  }
                  return a.cards.front() > b.cards.front();
              });
}

void TienLenGameRuleHelper::combinations(const std::vector<int>& list, int k, int start,
                                         std::vector<int> combo, int length,
                                         std::vector<std::vector<int>>& out) {
    ListCombinations::choose(list, k, start, std::move(combo), length, out);
}

// The last list is walked from its back, the one before it from its front, and so on: each level
// walks the products of the levels below it from the back.
std::vector<std::vector<int>> TienLenGameRuleHelper::combinations(
    const std::vector<std::vector<int>>& lists, int n) {
    // The argument n is the index of the last list, not a number of lists. With {1, 2}, {3, 4} and
    // n 1, list 1 runs backwards and list 0 forwards: {1, 4}, {2, 4}, {1, 3}, {2, 3}.
    return ListCombinations::product(lists, n, [n](int i) { return (n - i) % 2 == 0; });
}
