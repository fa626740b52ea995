// Hand decomposition: the special, free and cluster passes of TienLenAiBot::getCombinations,
// and the small per-thread cache of shared decompositions.

#include <algorithm>
#include <array>

#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_non_overlapping.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

// Appends the non-empty combinations of every key of from to into, then orders each of those
// keys of into by first card, highest first.
void mergeSorted(CombinationMap& into, CombinationMap&& from) {
    for (auto& [key, combos] : from) {
        auto& list = into[key];
        for (auto& combo : combos) {
            if (!combo.empty()) {
                list.push_back(std::move(combo));
            }
        }
        std::sort(list.begin(), list.end(),
                  [](const std::vector<int>& a, const std::vector<int>& b) {
                      return a.front() > b.front();
                  });
    }
}

// The decompositions of the last distinct hands one thread asked about, keyed by the hand's
// cards (the decomposition does not depend on their order), replaced oldest first. Per thread,
// so it needs no lock and what one thread asks never changes what another computes.
class SharedDecompositions {
  public:
    using Shared = std::shared_ptr<const CombinationMap>;

    SharedDecompositions() { keys_.fill(kNoHand); }

    Shared get(const std::vector<int>& hand) {
        const CardMask key = maskOfCards(hand);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == key) {
                return maps_[i];
            }
        }
        Shared map = std::make_shared<const CombinationMap>(TienLenAiBot::getCombinations(hand));
        keys_[next_] = key;
        maps_[next_] = map;
        next_ = (next_ + 1) % keys_.size();
        return map;
    }

  private:
    // No hand has this mask: it holds bits above the 52 cards.
    static constexpr CardMask kNoHand = ~CardMask{0};

    std::array<CardMask, TienLenAiBot::kSharedDecompositions> keys_;
    std::array<Shared, TienLenAiBot::kSharedDecompositions> maps_;
    std::size_t next_ = 0;
};

}  // namespace

std::shared_ptr<const CombinationMap> TienLenAiBot::getSharedCombinations(
    const std::vector<int>& hand) {
    if (!isExactCardList(hand)) {
        // Keys 1 to 6 all empty, whatever the bad hand.
        static const std::shared_ptr<const CombinationMap> empty =
            std::make_shared<const CombinationMap>(getCombinations(hand));
        return empty;
    }
    thread_local SharedDecompositions shared;
    return shared.get(hand);
}

CombinationMap TienLenAiBot::getCombinations(const std::vector<int>& hand) {
    CombinationMap result;
    if (!isExactCardList(hand)) {
        TienLenAiCollectionOverlap::createArrayTemplate(result);
        return result;
    }
    std::vector<int> work = hand;
    CombinationMap special = TienLenAiCollectionOverlap::findSpecial(work, true);
    CombinationMap free = TienLenAiCollectionNonOverlapping::find(work);
    const std::vector<std::vector<int>> clusters = splitGroup(work);
    if (!clusters.empty()) {
        result = TienLenAiCollectionOverlap::find(clusters);
    }
    TienLenAiCollectionOverlap::createArrayTemplate(result);
    mergeSorted(result, std::move(special));
    mergeSorted(result, std::move(free));
    return result;
}

std::vector<std::vector<int>> TienLenAiBot::splitGroup(const std::vector<int>& cards) {
    const RankCounts counts = rankCounts(cards);
    const CardMask set = maskOfCards(cards);
    std::vector<std::pair<int, int>> runs;  // top rank, bottom rank
    int start = kAceRank;
    while (start >= 2) {
        int r = start;
        while (r >= 0 && counts[r] > 0) {
            --r;
        }
        // Ranks start down to r + 1 were collected; r is empty (or -1).
        if (start - r >= 3) {
            runs.emplace_back(start, r + 1);
            start = r - 1;
        } else {
            start = start - 1;
        }
    }
    std::vector<std::vector<int>> clusters;
    for (const auto& [top, bottom] : runs) {
        std::vector<int> cluster;
        for (int k = top; k >= bottom; --k) {
            for (int c : rankCardsStrongestFirst(set, k)) {
                cluster.push_back(c);
            }
        }
        clusters.push_back(std::move(cluster));
    }
    return clusters;
}

int TienLenAiBot::countCombinations(const CombinationMap& map) {
    int total = 0;
    for (const auto& [key, combos] : map) {
        total += static_cast<int>(combos.size());
    }
    return total;
}
