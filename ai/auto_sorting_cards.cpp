#include "ai/auto_sorting_cards.h"

#include <algorithm>

#include "ai/tien_len_ai_bot.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

using Groups = std::vector<std::vector<int>>;

// The key's lists ordered by first card ascending, then each list ascending.
Groups ascendingGroups(const CombinationMap& map, int key) {
    Groups groups = map.at(key);
    std::stable_sort(
        groups.begin(), groups.end(),
        [](const std::vector<int>& a, const std::vector<int>& b) { return a.front() < b.front(); });
    for (auto& g : groups) {
        std::sort(g.begin(), g.end());
    }
    return groups;
}

void append(std::vector<int>& to, const std::vector<int>& cards) {
    to.insert(to.end(), cards.begin(), cards.end());
}

}  // namespace

bool AutoSortingCards::isPig(int card) {
    return isTwo(card);
}

std::vector<int> AutoSortingCards::run(const std::vector<int>& hand, int mode, int flag) {
    std::vector<int> plain = hand;
    std::sort(plain.begin(), plain.end());
    // A hand holding a value that is no card, or a card twice, has no grouping: it is shown
    // plainly.
    if (mode != 1 || !isExactCardList(hand)) {
        return plain;
    }

    const bool hasLowest = flag == 0 && !hand.empty();
    const int lowest = hasLowest ? plain.front() : -1;
    auto holdsLowest = [&](const std::vector<int>& g) {
        return hasLowest && listContains(g, lowest);
    };

    const CombinationMap map = TienLenAiBot::getCombinations(hand);
    std::vector<int> lead;
    std::vector<int> rest;
    std::vector<int> held;
    auto hold = [&](int c) {
        if (!listContains(held, c)) {
            held.push_back(c);
        }
    };

    for (const auto& g : ascendingGroups(map, 1)) {
        for (int c : g) {
            if (hasLowest && c == lowest) {
                lead.push_back(c);
            } else if (isPig(c)) {
                hold(c);
            } else {
                rest.push_back(c);
            }
        }
    }
    for (int key : {2, 3}) {
        for (const auto& g : ascendingGroups(map, key)) {
            if (holdsLowest(g)) {
                append(lead, g);
                continue;
            }
            for (int c : g) {
                if (isPig(c)) {
                    hold(c);
                } else {
                    rest.push_back(c);
                }
            }
        }
    }
    for (const auto& g : ascendingGroups(map, 4)) {
        append(holdsLowest(g) ? lead : rest, g);
    }
    std::sort(held.begin(), held.end());
    append(rest, held);

    // Runs of pairs: runs of three pairs stand before the fours; every longer run (four pairs,
    // and the five or six pairs of a hand that won at the deal) after them.
    const Groups& runs = map.at(6);
    const bool shortRuns = !runs.empty() && runs.front().size() == 6;
    auto placeAll = [&](int key) {
        for (const auto& g : ascendingGroups(map, key)) {
            append(holdsLowest(g) ? lead : rest, g);
        }
    };
    if (shortRuns) {
        placeAll(6);
    }
    placeAll(5);
    if (!runs.empty() && !shortRuns) {
        placeAll(6);
    }

    append(lead, rest);
    return lead;
}
