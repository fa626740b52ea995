/*
 * Turns card names such as "7h" into the integer cards the bot code works on, and holds the bot's
 * shared static state steady between tests. Names go through card and cards, and combo, mapOf,
 * players and expectPlay build on those, so a misspelt card throws instead of silently changing a
 * case. The percent draws, the hold-back rules and the pass counter are global: ScriptedDraws puts
 * the draw source back when destroyed, and BotDecisionTest clears the other two after each test.
 */
#include "ai_test_support.h"

#include "ai/ai_chance.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "engine/base/file_utils.h"
#include "rules/tien_len_game_rule_helper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace aitest {

int card(const std::string& name) {
    static const std::string ranks = "3456789TJQKA2";
    static const std::string suits = "scdh";
    // Ten is written T, so "10h" has three characters and throws here.
    if (name.size() != 2) {
        throw std::invalid_argument("bad card name " + name);
    }
    const auto r = ranks.find(name[0]);
    const auto s = suits.find(name[1]);
    if (r == std::string::npos || s == std::string::npos) {
        throw std::invalid_argument("bad card name " + name);
    }
    // "Td" is rank 7 and suit 2, so 7 * 4 + 2 = 30; a higher rank outweighs any suit.
    return static_cast<int>(r * 4 + s);
}

std::vector<int> cards(const std::string& names) {
    std::vector<int> out;
    std::istringstream in(names);
    std::string name;
    while (in >> name) {
        out.push_back(card(name));
    }
    return out;
}

std::vector<int> randomHand(std::mt19937& rng, int size) {
    if (size <= 0) {
        size = std::uniform_int_distribution<int>(1, 13)(rng);
    }
    return dealHand(rng, size);
}

std::vector<int> desc(std::vector<int> list) {
    std::sort(list.begin(), list.end(), std::greater<int>());
    return list;
}

TLCombineInfo combo(const std::vector<int>& list) {
    return TienLenGameRuleHelper::getHighestTienLenCombination(list);
}

TLCombineInfo combo(const std::string& names) {
    return combo(cards(names));
}

CombinationMap mapOf(std::initializer_list<std::pair<int, std::vector<std::string>>> keys) {
    CombinationMap map;
    // The template goes in first so that a key the caller leaves out exists with an empty list,
    // unlike in a bare CombinationMap{}.
    TienLenAiCollectionOverlap::createArrayTemplate(map);
    for (const auto& [key, combos] : keys) {
        for (const auto& names : combos) {
            map[key].push_back(cards(names));
        }
    }
    return map;
}

std::string caseName(const std::string& name) {
    std::string out = name;
    std::replace_if(
        out.begin(), out.end(),
        [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
    return out;
}

std::vector<int> flatten(const CombinationMap& map) {
    std::vector<int> out;
    for (const auto& [key, combos] : map) {
        for (const auto& combo : combos) {
            out.insert(out.end(), combo.begin(), combo.end());
        }
    }
    return out;
}

bool sameCards(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::vector<std::vector<int>> allSubsets(const std::vector<int>& hand) {
    std::vector<std::vector<int>> out;
    const std::uint32_t n = static_cast<std::uint32_t>(hand.size());
    // Bit i of the mask selects hand[i]. Starting at 1 leaves out the empty subset, so three cards
    // give 7 subsets.
    for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
        std::vector<int> subset;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (mask & (1u << i)) {
                subset.push_back(hand[i]);
            }
        }
        out.push_back(std::move(subset));
    }
    return out;
}

PlayerCardsList players(const std::vector<std::string>& hands) {
    PlayerCardsList out;
    int id = 0;
    for (const std::string& names : hands) {
        out.emplace_back(id++, cards(names));
    }
    return out;
}

ScriptedDraws::ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {
    // The installed function captures this, so the object must stay in place until its destructor
    // removes the function; copying is deleted in the class.
    AiChance::setDrawFunction([this] {
        const int at = used_++;
        return at < static_cast<int>(draws_.size()) ? draws_[static_cast<std::size_t>(at)] : 99;
    });
}

ScriptedDraws::~ScriptedDraws() {
    AiChance::resetDrawFunction();
}

void useRepositoryAssets() {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    const std::string root = std::string(source != nullptr ? source : ".") + "/assets";
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot(root);
    // Clearing the paths first keeps repeated calls, one per test, from piling up duplicates.
    files->setSearchPaths({});
    files->addSearchPath("cstd");
    files->addSearchPath("data");
    setHoldRules({});
}

void setHoldRules(const std::vector<BotRandomPlayPigRule>& rules) {
    TienLenAiBot::_listBotRandomPlayPig = rules;
    TienLenAiBot::_jsonDataBotRandomPlayPig.clear();
}

void expectPlay(const std::vector<int>& actual, const std::string& expected) {
    // Both sides are sorted for the comparison, while the message shows the play in the order the
    // bot returned it.
    EXPECT_EQ(desc(actual), desc(cards(expected))) << "got " << describe(actual);
}

void BotDecisionTest::SetUp() {
    useRepositoryAssets();
}

void BotDecisionTest::TearDown() {
    // The pass counter outlives a test, so a leftover count would reach the next decision.
    TienLenAiBot::resetData();
    setHoldRules({});
}

}  // namespace aitest
