// Leading against players after the bot holding one to three cards: one cascade of candidate
// leads per set of short counts. The table below is the single source of every cascade.

#include <algorithm>
#include <string>

#include "ai/tien_len_ai_bot.h"
#include "rules/svr_card.h"

namespace {

using Bot = TienLenAiBot;
using Groups = std::vector<std::vector<int>>;

// What a step of a cascade proposes (lowest and highest are by first card).
enum class Pick {
    LowestFreeOfTypes,         // the lowest 2-free combination of the types
    LowestFreeOrLongStraight,  // of the lowest 2-free of the types and the long straight, the
                               // one with the lower first card among those accepted
    LongStraight,              // the lowest accepted straight of at least 4 cards
    LowestSinglePig,           // the lowest single 2
    LowestPairPig,             // the lowest pair holding a 2
    LowestRun3,                // the lowest run of three pairs
    LowestFour,                // the lowest four of a kind
    LowestRun4,                // the lowest run of four pairs
    HighestTriplePig,          // the highest three of a kind holding a 2
    HighestPairPig,            // the highest pair holding a 2
    HighestSinglePig,          // the highest single 2
    HighestFreeOfTypes,        // the highest 2-free combination of the types
    HighestOfType,             // the highest combination of the type, 2s included
    SecondLowest,              // the second lowest of the type when the map holds at least n
};

// When a step runs.
enum class Gate {
    Always,
    Rule0,                // only under the classic rule
    Rule0NotAllAtK,       // classic rule, and not every player after the bot holds exactly k
    Rule0NotAllAt1AndPig  // classic rule, not every player at 1 card, and the map holds a 2 as
                          // a single, in a pair or in a three of a kind
};

struct Step {
    Pick pick;
    std::vector<int> types{};
    int n = 0;
    Gate gate = Gate::Always;
    int k = 0;
};

struct Cascade {
    const char* key;
    std::vector<Step> steps;
};

const std::vector<Cascade>& cascades() {
    static const std::vector<Cascade> table = {
        {"1",
         {{Pick::LowestFreeOfTypes, {2, 3, 4}},
          {Pick::SecondLowest, {1}, 2, Gate::Rule0NotAllAt1AndPig, 1},
          {Pick::LowestRun3},
          {Pick::LowestPairPig},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::HighestTriplePig},
          {Pick::HighestOfType, {1}}}},
        {"2",
         {{Pick::LowestFreeOfTypes, {1, 3, 4}},
          {Pick::LowestSinglePig},
          {Pick::LowestRun3},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::SecondLowest, {2}, 3, Gate::Rule0NotAllAtK, 2},
          {Pick::HighestTriplePig},
          {Pick::HighestOfType, {2}}}},
        {"3",
         {{Pick::LowestFreeOrLongStraight, {1, 2}},
          {Pick::LowestSinglePig},
          {Pick::LowestRun3},
          {Pick::LowestPairPig},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::SecondLowest, {3}, 3, Gate::Rule0NotAllAtK, 3},
          {Pick::SecondLowest, {4}, 3, Gate::Rule0NotAllAtK, 3},
          {Pick::HighestTriplePig},
          {Pick::HighestFreeOfTypes, {3, 4}}}},
        {"1_2",
         {{Pick::LowestFreeOfTypes, {3, 4}},
          {Pick::LowestRun3},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::HighestTriplePig},
          {Pick::SecondLowest, {2}, 3, Gate::Rule0},
          {Pick::HighestPairPig},
          {Pick::SecondLowest, {1}, 3, Gate::Rule0},
          {Pick::HighestSinglePig},
          {Pick::HighestFreeOfTypes, {2}},
          {Pick::HighestFreeOfTypes, {1}}}},
        {"1_3",
         {{Pick::LowestFreeOrLongStraight, {2}},
          {Pick::LowestRun3},
          {Pick::LowestPairPig},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::HighestTriplePig},
          {Pick::SecondLowest, {1}, 3, Gate::Rule0},
          {Pick::HighestSinglePig},
          {Pick::HighestFreeOfTypes, {3, 4}},
          {Pick::HighestFreeOfTypes, {1}}}},
        {"2_3",
         {{Pick::LowestFreeOrLongStraight, {1}},
          {Pick::LowestSinglePig},
          {Pick::LowestRun3},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::HighestTriplePig},
          {Pick::SecondLowest, {2}, 3, Gate::Rule0},
          {Pick::HighestPairPig},
          {Pick::HighestFreeOfTypes, {3, 4}},
          {Pick::HighestFreeOfTypes, {2}}}},
        {"1_2_3",
         {{Pick::LongStraight},
          {Pick::LowestRun3},
          {Pick::LowestFour},
          {Pick::LowestRun4},
          {Pick::HighestTriplePig},
          {Pick::SecondLowest, {2}, 3, Gate::Rule0},
          {Pick::HighestPairPig},
          {Pick::SecondLowest, {1}, 3, Gate::Rule0},
          {Pick::HighestSinglePig},
          {Pick::HighestFreeOfTypes, {3, 4}},
          {Pick::HighestFreeOfTypes, {2}},
          {Pick::HighestFreeOfTypes, {1}}}},
    };
    return table;
}

std::vector<int> longStraight(const std::vector<int>& hand, const CombinationMap& map) {
    Groups straights = Bot::getAllCombinationsByID(map, 4, 0);
    SvrCard::sortAsc(straights);
    for (const auto& straight : straights) {
        if (straight.size() >= 4 && Bot::isLegal(hand, straight)) {
            return straight;
        }
    }
    return {};
}

bool gateOpen(const Step& step, int rule, const CombinationMap& map,
              const PlayerCardsList& players) {
    switch (step.gate) {
        case Gate::Always:
            return true;
        case Gate::Rule0:
            return rule == 0;
        case Gate::Rule0NotAllAtK:
            return rule == 0 && !Bot::onlyCardLeftInAllTurns(players, step.k, Bot::EQUAL);
        case Gate::Rule0NotAllAt1AndPig: {
            const bool holdsPig = !Bot::getAllCombinationsContainPigByID(map, 1).empty() ||
                                  !Bot::getAllCombinationsContainPigByID(map, 2).empty() ||
                                  !Bot::getAllCombinationsContainPigByID(map, 3).empty();
            return rule == 0 && !Bot::onlyCardLeftInAllTurns(players, step.k, Bot::EQUAL) &&
                   holdsPig;
        }
    }
    return false;
}

std::vector<int> propose(const Step& step, const std::vector<int>& hand,
                         const CombinationMap& map) {
    const int type = step.types.empty() ? 0 : step.types.front();
    switch (step.pick) {
        case Pick::LowestFreeOfTypes:
            return Bot::getCombinationWithoutPigByListID(Bot::LOWEST_FIRST, map, step.types);
        case Pick::LowestFreeOrLongStraight: {
            std::vector<int> low =
                Bot::getCombinationWithoutPigByListID(Bot::LOWEST_FIRST, map, step.types);
            if (!Bot::isLegal(hand, low)) {
                low.clear();
            }
            std::vector<int> straight = longStraight(hand, map);
            if (low.empty()) {
                return straight;
            }
            if (straight.empty()) {
                return low;
            }
            return straight.front() < low.front() ? straight : low;
        }
        case Pick::LongStraight:
            return longStraight(hand, map);
        case Pick::LowestSinglePig:
            return Bot::getCombinationContainPigByID(Bot::LOWEST_FIRST, map, 1);
        case Pick::LowestPairPig:
            return Bot::getCombinationContainPigByID(Bot::LOWEST_FIRST, map, 2);
        case Pick::LowestRun3:
            return Bot::getCombinationByID(Bot::LOWEST_FIRST, map, 6, 6);
        case Pick::LowestFour:
            return Bot::getCombinationByID(Bot::LOWEST_FIRST, map, 5, 0);
        case Pick::LowestRun4:
            return Bot::getCombinationByID(Bot::LOWEST_FIRST, map, 6, 8);
        case Pick::HighestTriplePig:
            return Bot::getCombinationContainPigByID(Bot::HIGHEST_FIRST, map, 3);
        case Pick::HighestPairPig:
            return Bot::getCombinationContainPigByID(Bot::HIGHEST_FIRST, map, 2);
        case Pick::HighestSinglePig:
            return Bot::getCombinationContainPigByID(Bot::HIGHEST_FIRST, map, 1);
        case Pick::HighestFreeOfTypes:
            return Bot::getCombinationWithoutPigByListID(Bot::HIGHEST_FIRST, map, step.types);
        case Pick::HighestOfType:
            return Bot::getCombinationByID(Bot::HIGHEST_FIRST, map, type, 0);
        case Pick::SecondLowest:
            return Bot::ftGetCombinationForRuleClassic(map, type, step.n);
    }
    return {};
}

// The first accepted candidate of the cascade of the key; empty when none is accepted.
std::vector<int> runCascade(const std::string& key, int rule, const std::vector<int>& hand,
                            const CombinationMap& map, const PlayerCardsList& players) {
    for (const Cascade& cascade : cascades()) {
        if (key != cascade.key) {
            continue;
        }
        for (const Step& step : cascade.steps) {
            if (!gateOpen(step, rule, map, players)) {
                continue;
            }
            std::vector<int> candidate = propose(step, hand, map);
            if (Bot::isLegal(hand, candidate)) {
                return candidate;
            }
        }
        return {};
    }
    return {};
}

}  // namespace

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurns(int rule, const std::vector<int>& hand,
                                                    const CombinationMap& map,
                                                    const PlayerCardsList& players) {
    // The distinct counts 1 to 3 among (at most) the first three players after the bot.
    std::vector<int> counts;
    const std::size_t read = std::min<std::size_t>(players.size(), 3);
    for (std::size_t i = 0; i < read; ++i) {
        const std::size_t n = players[i].second.size();
        if (n >= 1 && n <= 3 &&
            std::find(counts.begin(), counts.end(), static_cast<int>(n)) == counts.end()) {
            counts.push_back(static_cast<int>(n));
        }
    }
    if (counts.empty()) {
        return {};
    }
    std::sort(counts.begin(), counts.end());
    std::string key;
    for (int n : counts) {
        if (!key.empty()) {
            key += '_';
        }
        key += std::to_string(n);
    }
    return runCascade(key, rule, hand, map, players);
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly1CardLeft(int rule,
                                                                 const std::vector<int>& hand,
                                                                 const CombinationMap& map,
                                                                 const PlayerCardsList& players) {
    return runCascade("1", rule, hand, map, players);
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly2CardsLeft(int rule,
                                                                  const std::vector<int>& hand,
                                                                  const CombinationMap& map,
                                                                  const PlayerCardsList& players) {
    return runCascade("2", rule, hand, map, players);
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly3CardsLeft(int rule,
                                                                  const std::vector<int>& hand,
                                                                  const CombinationMap& map,
                                                                  const PlayerCardsList& players) {
    return runCascade("3", rule, hand, map, players);
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly1and2CardsLeft(int rule,
                                                                      const std::vector<int>& hand,
                                                                      const CombinationMap& map) {
    return runCascade("1_2", rule, hand, map, {});
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly1and3CardsLeft(int rule,
                                                                      const std::vector<int>& hand,
                                                                      const CombinationMap& map) {
    return runCascade("1_3", rule, hand, map, {});
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly2and3CardsLeft(int rule,
                                                                      const std::vector<int>& hand,
                                                                      const CombinationMap& map) {
    return runCascade("2_3", rule, hand, map, {});
}

std::vector<int> TienLenAiBot::ftBaseOnAllNextTurnsOnly1and2and3CardsLeft(
    int rule, const std::vector<int>& hand, const CombinationMap& map) {
    return runCascade("1_2_3", rule, hand, map, {});
}
