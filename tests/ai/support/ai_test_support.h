#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ai/combination_map.h"
#include "ai/player_cards_list.h"
#include "ai/tien_len_ai_bot.h"
#include "ai_deal.h"
#include "rules/tl_combine_info.h"

namespace aitest {

// A card by name: rank 3..9, T, J, Q, K, A, 2 and suit s (0), c (1), d (2), h (3): "7h" is 19.
int card(const std::string& name);

// Cards by names separated by spaces: cards("3s 4s 5s").
std::vector<int> cards(const std::string& names);

// A random hand of 1 to 13 distinct cards (or exactly size cards when size > 0).
std::vector<int> randomHand(std::mt19937& rng, int size = 0);

// Every card of the map, in key order.
std::vector<int> flatten(const CombinationMap& map);

// The same cards ignoring order.
bool sameCards(std::vector<int> a, std::vector<int> b);

// Every non-empty subset of the hand (the hand holds at most 16 cards).
std::vector<std::vector<int>> allSubsets(const std::vector<int>& hand);

// The list strongest first.
std::vector<int> desc(std::vector<int> list);

// The recognised combination of the cards.
TLCombineInfo combo(const std::vector<int>& list);
TLCombineInfo combo(const std::string& names);

// A map with keys 1 to 6, filled with the named combinations: mapOf({{2, {"9h 9c"}}}).
CombinationMap mapOf(std::initializer_list<std::pair<int, std::vector<std::string>>> keys);

// A case name fit for a parameterised test: every character but letters and digits becomes _.
std::string caseName(const std::string& name);

// Players after the bot holding the named cards, ids 0, 1, 2 in order: players({"3s 4s", "9h"}).
PlayerCardsList players(const std::vector<std::string>& hands);

// Expects the play to hold the named cards, in any order.
void expectPlay(const std::vector<int>& actual, const std::string& expected);

// Replaces the percent draws of the bot AI by a script for the object's lifetime. A draw beyond
// the script answers 99 and is counted as an overrun.
class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::vector<int> draws);
    ~ScriptedDraws();
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    // The number of draws taken, overruns included.
    int used() const { return used_; }
    int overruns() const {
        return used_ > static_cast<int>(draws_.size()) ? used_ - static_cast<int>(draws_.size())
                                                       : 0;
    }

  private:
    std::vector<int> draws_;
    int used_ = 0;
};

// Points the engine's asset lookup at the repository's assets folder (TL_TEST_SOURCE_DIR) with
// the application's search paths "cstd" and "data", and forgets the loaded hold-back rules, so
// the next need loads the shipped "bot_random_play_pig.json".
void useRepositoryAssets();

// Forgets the loaded hold-back rules and sets the given ones in their place.
void setHoldRules(const std::vector<BotRandomPlayPigRule>& rules);

// Tests of the bots' decisions: the repository's assets, and the pass counter and hold-back
// rules cleared after each test.
class BotDecisionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace aitest
