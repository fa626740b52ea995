#pragma once

// Seeded random mid-game decisions of a bot and the check of its answer, shared by the bot AI
// tests and the bot AI benchmark (header only, so the benchmark needs no test library).
//
// A state has 2 to 4 players, any rule, a lead or a table drawn from the plays of the cards
// outside the bot's hand (bombs, 2s and straights of every length among them), the players
// after the bot with real hands, mustContainMin on or off and any pass-counter value.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "ai/player_cards_list.h"
#include "ai/tien_len_ai_bot.h"
#include "ai_deal.h"
#include "rules/tien_len_game_rule_helper.h"

namespace aitest {

struct DecisionState {
    std::vector<int> hand;
    std::vector<int> table;  // empty: the bot leads
    PlayerCardsList playersAfter;
    bool mustContainMin = false;
    int players = 2;
    int rule = 0;
    PlayerCardsList allPlayers;
    std::vector<int> played;
    int counter = 0;  // the pass counter before the decision

    bool operator==(const DecisionState&) const = default;
};

namespace detail {

inline std::vector<int> ofRank(const std::vector<int>& cards, int rank) {
    std::vector<int> out;
    for (int c : cards) {
        if (c / 4 == rank) {
            out.push_back(c);
        }
    }
    return out;
}

// Every k-card subset of the list.
inline void subsets(const std::vector<int>& list, std::size_t k, std::size_t from,
                    std::vector<int>& chosen, std::vector<std::vector<int>>& out) {
    if (chosen.size() == k) {
        out.push_back(chosen);
        return;
    }
    for (std::size_t i = from; i < list.size(); ++i) {
        chosen.push_back(list[i]);
        subsets(list, k, i + 1, chosen, out);
        chosen.pop_back();
    }
}

}  // namespace detail

// The plays of a card set by kind: singles, pairs, threes, fours, the plays made of 2s alone,
// then the straights of each length 3..12 and the runs of each length 3..6 pairs, one bucket per
// length. Straights and runs take random suits for each rank.
struct PlayKinds {
    std::vector<std::vector<std::vector<int>>> kinds[7];
};

inline PlayKinds playKinds(std::mt19937& rng, const std::vector<int>& cards) {
    PlayKinds out;
    std::vector<std::vector<int>> bySize[5];
    std::vector<std::vector<int>> pigs;
    std::vector<int> byRank[13];
    for (int r = 0; r < 13; ++r) {
        byRank[r] = detail::ofRank(cards, r);
        for (std::size_t k = 1; k <= 4 && k <= byRank[r].size(); ++k) {
            std::vector<int> chosen;
            std::vector<std::vector<int>> sets;
            detail::subsets(byRank[r], k, 0, chosen, sets);
            for (auto& s : sets) {
                if (r == 12 && k <= 3) {
                    pigs.push_back(s);
                }
                bySize[k].push_back(std::move(s));
            }
        }
    }
    for (std::size_t k = 1; k <= 4; ++k) {
        out.kinds[k - 1].push_back(std::move(bySize[k]));
    }
    out.kinds[4].push_back(std::move(pigs));
    auto index = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
    };
    for (int length = 3; length <= 12; ++length) {
        std::vector<std::vector<int>> straights;
        for (int top = 11; top - length + 1 >= 0; --top) {
            std::vector<int> straight;
            for (int r = top; r > top - length; --r) {
                if (byRank[r].empty()) {
                    straight.clear();
                    break;
                }
                straight.push_back(byRank[r][index(byRank[r].size())]);
            }
            if (!straight.empty()) {
                straights.push_back(std::move(straight));
            }
        }
        out.kinds[5].push_back(std::move(straights));
    }
    for (int pairsCount = 3; pairsCount <= 6; ++pairsCount) {
        std::vector<std::vector<int>> runs;
        for (int top = 11; top - pairsCount + 1 >= 0; --top) {
            std::vector<int> run;
            for (int r = top; r > top - pairsCount; --r) {
                const std::vector<int>& rank = byRank[r];
                if (rank.size() < 2) {
                    run.clear();
                    break;
                }
                const std::size_t a = index(rank.size());
                const std::size_t b = (a + 1 + index(rank.size() - 1)) % rank.size();
                run.push_back(rank[a]);
                run.push_back(rank[b]);
            }
            if (!run.empty()) {
                runs.push_back(std::move(run));
            }
        }
        out.kinds[6].push_back(std::move(runs));
    }
    return out;
}

// A random play of the card set: a kind at random, a length at random for straights and runs,
// then a play at random (every choice among the non-empty ones).
inline std::vector<int> randomPlay(std::mt19937& rng, const std::vector<int>& cards) {
    PlayKinds all = playKinds(rng, cards);
    std::vector<std::vector<std::vector<std::vector<int>>>> kinds;
    for (auto& kind : all.kinds) {
        kind.erase(std::remove_if(kind.begin(), kind.end(),
                                  [](const auto& bucket) { return bucket.empty(); }),
                   kind.end());
        if (!kind.empty()) {
            kinds.push_back(std::move(kind));
        }
    }
    if (kinds.empty()) {
        return {};
    }
    auto index = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
    };
    const auto& kind = kinds[index(kinds.size())];
    const auto& bucket = kind[index(kind.size())];
    std::vector<int> play = bucket[index(bucket.size())];
    std::shuffle(play.begin(), play.end(), rng);
    return play;
}

inline std::vector<int> without(const std::vector<int>& cards, const std::vector<int>& gone) {
    std::vector<int> out;
    for (int c : cards) {
        if (std::find(gone.begin(), gone.end(), c) == gone.end()) {
            out.push_back(c);
        }
    }
    return out;
}

inline DecisionState randomDecisionState(std::mt19937& rng) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    DecisionState s;
    s.players = uniform(2, 4);
    s.rule = uniform(0, 2);
    s.mustContainMin = uniform(0, 1) == 1;
    s.counter = uniform(0, 6);

    std::vector<int> deck = dealHand(rng, 52);
    s.hand.assign(deck.begin(), deck.begin() + uniform(1, 13));
    std::vector<int> rest = without(deck, s.hand);
    if (uniform(0, 1) == 1) {
        s.table = randomPlay(rng, rest);
        rest = without(rest, s.table);
    }
    // The players after the bot still in the round: usually all the others, sometimes fewer
    // (passed or finished), now and then none.
    int after = s.players - 1;
    const int roll = uniform(0, 9);
    if (roll == 0) {
        after = 0;
    } else if (roll <= 3) {
        after = uniform(1, s.players - 1);
    }
    std::shuffle(rest.begin(), rest.end(), rng);
    std::size_t next = 0;
    for (int i = 0; i < after; ++i) {
        const int size = std::min<int>(uniform(1, 13), static_cast<int>(rest.size() - next));
        if (size <= 0) {
            break;
        }
        std::vector<int> cards(rest.begin() + static_cast<std::ptrdiff_t>(next),
                               rest.begin() + static_cast<std::ptrdiff_t>(next + size));
        next += static_cast<std::size_t>(size);
        s.playersAfter.emplace_back(i == 0 ? kServerSlotUser : i, std::move(cards));
    }
    // Cards already played: the table and some of the cards no one holds.
    s.played = s.table;
    for (std::size_t i = next; i < rest.size(); ++i) {
        if (uniform(0, 1) == 1) {
            s.played.push_back(rest[i]);
        }
    }
    s.allPlayers = s.playersAfter;
    s.allPlayers.emplace_back(s.players - 1, s.hand);
    return s;
}

inline std::vector<int> sortedDesc(std::vector<int> list) {
    std::sort(list.begin(), list.end(), std::greater<int>());
    return list;
}

// The faults of the answer to the state, given the pass counter after the decision; empty when
// the answer is sound:
//   a lead is never empty, is a recognised play taken from the hand, and holds the lowest card
//   when mustContainMin asks;
//   an answer is empty or a play taken from the hand that beats the table;
//   leading leaves the counter alone; a pass adds 1 to it, except the immediate pass of a hand
//   that cannot answer, which leaves it alone; a play sets it to 0, except a chop and the end
//   game of one or two combinations, which leave it alone.
inline std::string checkAnswer(const DecisionState& s, const std::vector<int>& answer,
                               int counterAfter) {
    const std::vector<int> hand = sortedDesc(s.hand);
    if (!isSubset(answer, s.hand)) {
        return "cards not taken from the hand";
    }
    const TLCombineInfo play = TienLenGameRuleHelper::getHighestTienLenCombination(answer);
    if (s.table.empty()) {
        if (answer.empty()) {
            return "empty lead";
        }
        if (play.type < 1 || play.type > 6) {
            return "lead is no play";
        }
        if (s.mustContainMin &&
            std::find(answer.begin(), answer.end(), hand.back()) == answer.end()) {
            return "lead without the lowest card";
        }
        if (counterAfter != s.counter) {
            return "lead moved the pass counter";
        }
        return {};
    }
    const TLCombineInfo table = TienLenGameRuleHelper::getHighestTienLenCombination(s.table);
    if (answer.empty()) {
        if (counterAfter == s.counter + 1) {
            return {};
        }
        if (counterAfter == s.counter && TienLenAiBot::shouldFastSkipTurn(hand, table)) {
            return {};
        }
        return "pass moved the counter wrongly";
    }
    if (TienLenGameRuleHelper::compareHandCombine(play, table) != 2) {
        return "answer does not beat the table";
    }
    if (counterAfter == 0) {
        return {};
    }
    if (counterAfter == s.counter) {
        const CombinationMap map = TienLenAiBot::getCombinations(hand);
        if (TienLenAiBot::countCombinations(map) <= 2 ||
            !TienLenAiBot::catchSpecialCombination(table, hand, map).empty()) {
            return {};
        }
    }
    return "play moved the counter wrongly";
}

// Runs the decision of the state with the pass counter set to the state's value; the fault, or
// empty. The state must come back unchanged.
inline std::string runDecision(const DecisionState& s, std::vector<int>* answerOut = nullptr) {
    const DecisionState before = s;
    s_countPassTurn = s.counter;
    std::vector<int> answer =
        TienLenAiBot::getCardToPlay(s.hand, s.table, s.playersAfter, s.mustContainMin, s.players,
                                    s.rule, s.allPlayers, s.played);
    const int counterAfter = s_countPassTurn;
    if (!(before == s)) {
        return "inputs changed";
    }
    if (answerOut != nullptr) {
        *answerOut = answer;
    }
    return checkAnswer(s, answer, counterAfter);
}

}  // namespace aitest
