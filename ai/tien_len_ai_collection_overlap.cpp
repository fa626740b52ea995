#include "ai/tien_len_ai_collection_overlap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "ai/ai_cards.h"
#include "ai/tien_len_ai_collection_non_overlapping.h"
#include "rules/game_rule_helper.h"
#include "rules/list_combinations.h"

using namespace cardmask;
using namespace aicards;

namespace {

CombinationMap makeTemplate() {
    CombinationMap map;
    TienLenAiCollectionOverlap::createArrayTemplate(map);
    return map;
}

// Branching of the exhaustive search on each combination of one key.
std::vector<CombinationMap> branchOn(const std::vector<int>& cards,
                                     const std::vector<std::vector<int>>& combos, int key) {
    std::vector<CombinationMap> out;
    for (const auto& x : combos) {
        const std::vector<int> rest = GameRuleHelper::getDifferenceTwoVector(cards, x, 0);
        const std::vector<CombinationMap> subs =
            TienLenAiCollectionOverlap::findCollections(rest, 6);
        for (const auto& d : subs) {
            CombinationMap m = makeTemplate();
            m[key].push_back(x);
            for (int k = 1; k <= 6; ++k) {
                auto it = d.find(k);
                if (it == d.end()) {
                    continue;
                }
                for (const auto& combo : it->second) {
                    m[k].push_back(combo);
                }
            }
            out.push_back(std::move(m));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The cluster search of find(): the same search as findCollections, but it keeps, for every set
// of remaining cards, only the first decomposition of the best rank. Because a branch adds the
// same combination to every decomposition below it, the first best decomposition of a branch is
// its combination followed by the first best decomposition of the rest, so the answer is the one
// the full enumeration followed by a stable sort by rank would put first.

// Rank of a cluster decomposition: leftover single (0/1), then the number of singles, pairs,
// threes of a kind and straights (keys 5 and 6 are always empty in a cluster).
using Rank = std::array<int, 5>;

struct Combo {
    CardMask cards;
    int key;
};

int sizeOf(CardMask set) {
    return std::popcount(set);
}

// Threes (n = 3) or pairs (n = 2) of every rank, in the order of getAllSameSuitCards.
void sameRankCombos(CardMask set, int n, std::vector<Combo>& out) {
    for (int r = kTwoRank; r >= 0; --r) {
        if (countOfRank(set, r) < n) {
            continue;
        }
        int cards[4];
        int m = 0;
        for (int s = 3; s >= 0; --s) {
            if (hasCard(set, cardOf(r, s))) {
                cards[m++] = cardOf(r, s);
            }
        }
        if (n == 2) {
            for (int i = 0; i < m; ++i) {
                for (int j = i + 1; j < m; ++j) {
                    out.push_back({cardBit(cards[i]) | cardBit(cards[j]), 2});
                }
            }
        } else {
            for (int i = 0; i < m; ++i) {
                for (int j = i + 1; j < m; ++j) {
                    for (int k = j + 1; k < m; ++k) {
                        out.push_back(
                            {cardBit(cards[i]) | cardBit(cards[j]) | cardBit(cards[k]), 3});
                    }
                }
            }
        }
    }
}

// Straights in the order of getAllStraight: every window of three or more present ranks, the
// longest first and, among windows of one length, the highest first (the order a stable sort by
// length gives the windows listed by start rank).
void straightCombos(CardMask set, std::vector<Combo>& out) {
    // down[s]: the number of present ranks from s downwards without a gap.
    std::array<int, kRankCount> down{};
    int longest = 0;
    for (int r = 0; r <= kAceRank; ++r) {
        down[static_cast<std::size_t>(r)] =
            countOfRank(set, r) > 0 ? (r > 0 ? down[static_cast<std::size_t>(r - 1)] : 0) + 1 : 0;
        longest = std::max(longest, down[static_cast<std::size_t>(r)]);
    }
    for (int length = longest; length >= 3; --length) {
        for (int s = kAceRank; s >= 2; --s) {
            if (down[static_cast<std::size_t>(s)] < length) {
                continue;
            }
            CardMask straight = cardBit(strongestOfRank(set, s));
            for (int r = s - 1; r > s - length; --r) {
                straight |= cardBit(weakestOfRank(set, r));
            }
            out.push_back({straight, 4});
        }
    }
}

bool rankLess(const Rank& a, const Rank& b) {
    return a < b;
}

Rank add(Rank r, int key) {
    ++r[static_cast<std::size_t>(key)];
    return r;
}

// The memo of the cluster search: an open-addressing table from card sets to nodes. Emptied in
// one step (a slot of an older generation is free), so one table serves search after search.
template <typename Node>
class NodeTable {
  public:
    NodeTable() : slots_(64) {}

    void clear() {
        used_ = 0;
        if (++generation_ == 0) {
            // After 2^32 clears: mark every slot free the slow way once.
            for (Slot& slot : slots_) {
                slot.generation = 0;
            }
            generation_ = 1;
        }
    }

    const Node* find(CardMask key) const {
        for (std::size_t i = hash(key) & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.node;
            }
        }
    }

    void insert(CardMask key, const Node& node) {
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
        }
        place(key, node);
    }

  private:
    struct Slot {
        CardMask key = 0;
        std::uint32_t generation = 0;  // the slot is used when it equals the table's
        Node node{};
    };

    static std::size_t hash(CardMask key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    std::size_t mask() const { return slots_.size() - 1; }

    void place(CardMask key, const Node& node) {
        for (std::size_t i = hash(key) & mask();; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (slot.generation != generation_) {
                slot = Slot{key, generation_, node};
                ++used_;
                return;
            }
            if (slot.key == key) {
                slot.node = node;
                return;
            }
        }
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::uint32_t live = generation_;
        generation_ = 1;
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.generation == live) {
                place(slot.key, slot.node);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 1;
};

class ClusterSearch {
    struct Node {
        Rank rank;
        Combo choice;  // key 0: no combination here, every card is a single
    };

  public:
    // What one search leaves behind for the next of the same thread: the memo's table and the
    // candidate lists keep their memory.
    struct Workspace {
        NodeTable<Node> memo;
        std::vector<std::vector<Combo>> scratch;  // candidate lists, one per search depth
        std::vector<Combo> first;
    };

    ClusterSearch(const std::vector<int>& cluster, Workspace& workspace)
        : cluster_(cluster),
          memo_(workspace.memo),
          scratch_(workspace.scratch),
          first_(workspace.first) {
        memo_.clear();
    }

    CombinationMap best() {
        const CardMask all = maskOfCards(cluster_);
        // Limits 6 to 3: the unrestricted search (its first best is found once).
        Rank bestRank = solve(all);
        Combo bestFirst = memo_.find(all)->choice;
        bool bestFromTop = true;
        // Limits 2 and 1 restrict only the first level.
        std::vector<Combo>& first = first_;
        for (int limit = 2; limit >= 1; --limit) {
            first.clear();
            const int size = sizeOf(all);
            if (limit >= 2 && size >= 2) {
                sameRankCombos(all, 2, first);
            }
            if (first.empty() && size >= 3) {
                straightCombos(all, first);
            }
            if (first.empty()) {
                const Rank leaf = leafRank(all);
                if (rankLess(leaf, bestRank)) {
                    bestRank = leaf;
                    bestFirst = {0, 0};
                    bestFromTop = false;
                }
                continue;
            }
            for (const Combo& x : first) {
                const Rank r = add(solve(all & ~x.cards), x.key);
                if (rankLess(r, bestRank)) {
                    bestRank = r;
                    bestFirst = x;
                    bestFromTop = false;
                }
            }
        }
        return build(all, bestFirst, bestFromTop);
    }

  private:
    static Rank leafRank(CardMask set) {
        const int n = sizeOf(set);
        return Rank{n > 0 ? 1 : 0, n, 0, 0, 0};
    }

    Rank solve(CardMask set, std::size_t depth = 0) {
        if (const Node* known = memo_.find(set)) {
            return known->rank;
        }
        if (scratch_.size() <= depth) {
            scratch_.resize(depth + 1);
        }
        std::vector<Combo>& combos = scratch_[depth];
        combos.clear();
        const int size = sizeOf(set);
        if (size >= 3) {
            sameRankCombos(set, 3, combos);
        }
        if (combos.empty() && size >= 2) {
            sameRankCombos(set, 2, combos);
        }
        if (combos.empty() && size >= 3) {
            straightCombos(set, combos);
        }
        Node node{leafRank(set), {0, 0}};
        bool any = false;
        // Index loop: deeper levels use other scratch lists, this one stays in place.
        for (std::size_t i = 0; i < scratch_[depth].size(); ++i) {
            const Combo x = scratch_[depth][i];
            const Rank r = add(solve(set & ~x.cards, depth + 1), x.key);
            if (!any || rankLess(r, node.rank)) {
                node.rank = r;
                node.choice = x;
                any = true;
            }
        }
        memo_.insert(set, node);
        return node.rank;
    }

    // Lays out the chosen decomposition: the chain of combinations in the order taken, each
    // key's list in that order, then the cards left as singles in cluster order.
    CombinationMap build(CardMask all, Combo first, bool fromTop) {
        CombinationMap map = makeTemplate();
        CardMask rest = all;
        Combo step = fromTop ? memo_.find(all)->choice : first;
        while (step.key != 0) {
            map[step.key].push_back(cardsOf(step.cards));
            rest &= ~step.cards;
            step = memo_.find(rest)->choice;
        }
        for (int c : cluster_) {
            if (hasCard(rest, c)) {
                map[1].push_back({c});
            }
        }
        return map;
    }

    static std::vector<int> cardsOf(CardMask set) {
        std::vector<int> out;
        out.reserve(static_cast<std::size_t>(sizeOf(set)));
        for (int c = kCardCount - 1; c >= 0; --c) {
            if (hasCard(set, c)) {
                out.push_back(c);
            }
        }
        return out;
    }

    const std::vector<int>& cluster_;
    NodeTable<Node>& memo_;
    std::vector<std::vector<Combo>>& scratch_;
    std::vector<Combo>& first_;
};

}  // namespace

void TienLenAiCollectionOverlap::createArrayTemplate(CombinationMap& map) {
    for (int k = 1; k <= 6; ++k) {
        map.try_emplace(k);
    }
}

void TienLenAiCollectionOverlap::removeElementsFromOther(
    std::vector<int>& cards, const std::vector<std::vector<int>>& lists) {
    TienLenAiCollectionNonOverlapping::removeElementsFromOther(cards, lists);
}

void TienLenAiCollectionOverlap::removeElementsFromOther1(std::vector<int>& cards,
                                                          const std::vector<int>& list) {
    TienLenAiCollectionNonOverlapping::removeElementsFromOther1(cards, list);
}

std::vector<std::vector<int>> TienLenAiCollectionOverlap::getAllStraightPair(
    const std::vector<int>& cards, int n) {
    std::vector<std::vector<int>> out;
    if (static_cast<long>(cards.size()) < 2L * n) {
        return out;
    }
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    forEachRankRunFromAces(counts, 2, [&](int r, int low) {
        if (r - low >= n && r - low >= 1) {
            std::vector<int> run;
            for (int k = r; k > low; --k) {
                int picked[2];
                int m = 0;
                for (int s = 0; s < 4 && m < 2; ++s) {
                    if (hasCard(set, cardOf(k, s))) {
                        picked[m++] = cardOf(k, s);
                    }
                }
                run.push_back(picked[1]);
                run.push_back(picked[0]);
            }
            out.push_back(std::move(run));
        }
    });
    return out;
}

std::vector<std::vector<int>> TienLenAiCollectionOverlap::getFourOfAKind(
    const std::vector<int>& cards) {
    if (cards.size() < 4) {
        return {};
    }
    return rankGroupsFromTop(cards, [](const RankCounts& counts, int r) { return counts[r] == 4; });
}

std::vector<std::vector<int>> TienLenAiCollectionOverlap::getAllSameSuitCards(
    const std::vector<int>& cards, int n) {
    std::vector<std::vector<int>> out;
    if (n <= 0 || static_cast<int>(cards.size()) < n) {
        return out;
    }
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    for (int r = kTwoRank; r >= 0; --r) {
        if (counts[r] >= n) {
            const std::vector<int> rankCards = rankCardsStrongestFirst(set, r);
            combinations(rankCards, n, 0, {}, n, out);
        }
    }
    return out;
}

std::vector<std::vector<int>> TienLenAiCollectionOverlap::getAllStraight(
    const std::vector<int>& cards) {
    std::vector<std::vector<int>> out;
    if (cards.size() < 3) {
        return out;
    }
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    for (int s = kAceRank; s >= 2; --s) {
        for (int r = s; r >= 0 && counts[r] > 0; --r) {
            if (s - r + 1 < 3) {
                continue;
            }
            // The first combination of the product of the per-rank lists: the highest suit of
            // the top rank, the lowest suit of every lower rank.
            std::vector<std::vector<int>> perRank;
            for (int k = s; k >= r; --k) {
                perRank.push_back(rankCardsStrongestFirst(set, k));
            }
            std::vector<int> straight;
            straight.push_back(perRank.front().front());
            for (std::size_t i = 1; i < perRank.size(); ++i) {
                straight.push_back(perRank[i].back());
            }
            out.push_back(std::move(straight));
        }
    }
    std::stable_sort(
        out.begin(), out.end(),
        [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
    return out;
}

void TienLenAiCollectionOverlap::combinations(const std::vector<int>& source, int k, int offset,
                                              std::vector<int> combination, int size,
                                              std::vector<std::vector<int>>& out) {
    ListCombinations::choose(source, k, offset, std::move(combination), size, out);
}

// The first list is walked from its front, every further list from its back.
std::vector<std::vector<int>> TienLenAiCollectionOverlap::combinations2(
    const std::vector<std::vector<int>>& lists, int a) {
    return ListCombinations::product(lists, a, [](int i) { return i > 0; });
}

CombinationMap TienLenAiCollectionOverlap::findSpecial(std::vector<int>& cards, bool remove) {
    CombinationMap map;
    if (cards.size() < 4) {
        return map;
    }
    if (cards.size() >= 8) {
        map[6] = getAllStraightPair(cards, 4);
        if (remove) {
            removeElementsFromOther(cards, map[6]);
        }
    }
    if (cards.size() >= 4) {
        map[5] = getFourOfAKind(cards);
        if (remove) {
            removeElementsFromOther(cards, map[5]);
        }
        if (cards.size() >= 6) {
            std::vector<std::vector<int>> runs = getAllStraightPair(cards, 3);
            if (remove) {
                removeElementsFromOther(cards, runs);
                // Cards already taken out by the first step stay reported: the runs of this
                // step join them instead of replacing them (only a list of more than 13 cards
                // gets here after the first step took a run).
                auto& key6 = map[6];
                for (auto& run : runs) {
                    key6.push_back(std::move(run));
                }
            } else {
                map[6] = std::move(runs);
            }
        }
    }
    return map;
}

std::vector<CombinationMap> TienLenAiCollectionOverlap::findCollections(
    const std::vector<int>& cards, int limit) {
    if (limit >= 3 && cards.size() >= 3) {
        const auto threes = getAllSameSuitCards(cards, 3);
        if (!threes.empty()) {
            return branchOn(cards, threes, 3);
        }
    }
    if (limit >= 2 && cards.size() >= 2) {
        const auto pairs = getAllSameSuitCards(cards, 2);
        if (!pairs.empty()) {
            return branchOn(cards, pairs, 2);
        }
    }
    if (limit >= 1 && cards.size() >= 3) {
        const auto straights = getAllStraight(cards);
        if (!straights.empty()) {
            return branchOn(cards, straights, 4);
        }
    }
    CombinationMap leaf = makeTemplate();
    for (int c : cards) {
        leaf[1].push_back({c});
    }
    return {leaf};
}

std::vector<CombinationMap> TienLenAiCollectionOverlap::removeDuplicate(
    const std::vector<CombinationMap>& maps) {
    std::vector<CombinationMap> out;
    for (const auto& m : maps) {
        std::vector<int> seen;
        bool duplicate = false;
        for (const auto& [key, combos] : m) {
            for (const auto& combo : combos) {
                for (int c : combo) {
                    if (listContains(seen, c)) {
                        duplicate = true;
                    }
                    seen.push_back(c);
                }
            }
        }
        if (!duplicate) {
            out.push_back(m);
        }
    }
    return out;
}

bool TienLenAiCollectionOverlap::ranksBefore(const CombinationMap& a, const CombinationMap& b) {
    auto firstSize = [](const CombinationMap& m, int key) -> std::size_t {
        auto it = m.find(key);
        if (it == m.end() || it->second.empty()) {
            return 0;
        }
        return it->second.front().size();
    };
    for (int key : {6, 5}) {
        const std::size_t sa = firstSize(a, key);
        const std::size_t sb = firstSize(b, key);
        if (sa != sb) {
            return sa > sb;
        }
    }
    const std::size_t singleA = firstSize(a, 1);
    const std::size_t singleB = firstSize(b, 1);
    if (singleA != singleB) {
        return singleA < singleB;
    }
    for (const auto& [key, combos] : a) {
        auto it = b.find(key);
        const std::size_t nb = it == b.end() ? 0 : it->second.size();
        if (combos.size() != nb) {
            return combos.size() < nb;
        }
    }
    return false;
}

CombinationMap TienLenAiCollectionOverlap::find(const std::vector<std::vector<int>>& clusters) {
    CombinationMap map;
    for (const auto& cluster : clusters) {
        // A cluster holding a value that is no card, or a card twice, has no decomposition.
        if (!isExactCardList(cluster)) {
            continue;
        }
        thread_local ClusterSearch::Workspace workspace;
        ClusterSearch search(cluster, workspace);
        CombinationMap best = search.best();
        if (map.empty()) {
            map = std::move(best);
            continue;
        }
        for (auto& [key, combos] : best) {
            for (auto& combo : combos) {
                if (!combo.empty()) {
                    map[key].push_back(std::move(combo));
                }
            }
        }
    }
    return map;
}
