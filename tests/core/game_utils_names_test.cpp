// Display names through the texts by id: cards, played combinations, rules, money classes, the
// developer and the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/game_utils.h"

namespace {

// Texts by id read "<id>" here; templates keep their placeholders.
class NamesTest : public ::testing::Test {
  protected:
    // Text 173 has a placeholder because the name of a straight puts its length there. The other
    // ids return their own number, so a failing check shows which id was picked.
    void SetUp() override {
        GameUtils::setTextLookup([](int id) {
            return id == 173 ? std::string("Straight of {0}") : "<" + std::to_string(id) + ">";
        });
    }
    // The lookup and the money classes are global, so both are cleared to keep them out of later
    // tests.
    void TearDown() override {
        GameUtils::setTextLookup(nullptr);
        s_moneyRangeName.clear();
    }
};

TEST_F(NamesTest, ACardNameIsItsRankThenItsSuitText) {
    // A card is rank * 4 + suit, with ranks counted from 2. Card 27 has rank 27 / 4 = 6, which is
    // the 8, and suit 27 % 4 = 3, which is text 191. The suit texts are not in the order of their
    // ids: suits 0 to 3 use 190, 192, 193 and 191. Outside 0 to 51 the name is empty.
    const std::pair<int, std::string> table[] = {
        {0, "2<190>"},  {1, "2<192>"},  {2, "2<193>"},   {3, "2<191>"},  {4, "3<190>"},
        {7, "3<191>"},  {27, "8<191>"}, {35, "10<191>"}, {39, "J<191>"}, {43, "Q<191>"},
        {47, "K<191>"}, {48, "A<190>"}, {51, "A<191>"},  {-1, ""},       {52, ""},
    };
    for (const auto& [card, name] : table) {
        EXPECT_EQ(GameUtils::getCardName(card), name) << card;
    }
    // The loop runs past both ends of the deck, so negative numbers must not count as twos.
    for (int card = -3; card < 56; ++card) {
        EXPECT_EQ(GameUtils::isRank2(card), card >= 0 && card <= 3) << card;
    }
}

TEST_F(NamesTest, ACombinationIsNamedByItsTypeItsTwosAndItsCount) {
    const struct {
        int type;
        int count;
        std::vector<int> cards;
        std::string name;
    } table[] = {
        {1, 1, {20}, "<167>"},
        {1, 1, {0}, "<187>"},
        {1, 1, {1}, "<186>"},
        {1, 1, {2}, "<188>"},
        {1, 1, {3}, "<189>"},
        {1, 1, {20, 3}, "<168>"},  // a 2, but not first
        {2, 1, {20, 21}, "<169>"},
        {2, 1, {2, 3}, "<170>"},
        {3, 1, {20, 21, 22}, "<171>"},
        {3, 1, {0, 1, 2}, "<172>"},
        {4, 0, {4, 8, 12, 16, 20}, "Straight of 5"},
        {4, 3, {4, 8, 12}, "Straight of 3"},
        {5, 1, {20, 21, 22, 23}, "<174>"},
        {6, 4, {}, "<166>"},
        {6, 3, {}, "<165>"},
        {6, 5, {}, ""},
        {7, 1, {}, ""},
        {-1, 0, {}, ""},
    };
    // A single 2 has its own text for each suit, while pairs and triples of twos have one text
    // each. A straight given with count 0 and five cards still reads 5, so its length can come
    // from the cards. Type 6 has texts for the counts 3 and 4 only.
    for (const auto& row : table) {
        EXPECT_EQ(GameUtils::getPokerHandTableName(row.type, row.count, row.cards), row.name)
            << row.type << "/" << row.count;
    }
}

TEST_F(NamesTest, RulesMoneyClassesDeveloperAndGame) {
    EXPECT_EQ(GameUtils::getRuleName(0), "<177>");
    EXPECT_EQ(GameUtils::getRuleName(1), "<178>");
    EXPECT_EQ(GameUtils::getRuleName(2), "<179>");
    EXPECT_EQ(GameUtils::getRuleName(3), "Unknown rule");
    EXPECT_EQ(GameUtils::getRuleName(-1), "Unknown rule");

    // A bound of -1 leaves that side open. The lower bound belongs to the class and the upper does
    // not, so 999 is "A" and 1000 is "B".
    s_moneyRangeName = {{"A", -1, 1000}, {"B", 1000, -1}};
    EXPECT_EQ(GameUtils::getMoneyRangeName(999), "A");
    EXPECT_EQ(GameUtils::getMoneyRangeName(1000), "B");
    EXPECT_EQ(GameUtils::getMoneyRangeName(-5), "A");
    s_moneyRangeName = {{"C", -1, -1}};
    EXPECT_EQ(GameUtils::getMoneyRangeName(0), "Unknown");
    // A class with both sides open matches nothing, yet it does not stop the search: 15 still
    // finds "D".
    s_moneyRangeName = {{"C", -1, -1}, {"D", 10, 20}};
    EXPECT_EQ(GameUtils::getMoneyRangeName(15), "D");
    EXPECT_EQ(GameUtils::getMoneyRangeName(20), "Unknown");

    EXPECT_EQ(GameUtils::getDeveloperName(), "Quillmoor Game");  // no remote text here
    EXPECT_EQ(GameUtils::getGameName(), "Velmora");
}

}  // namespace
