// Catching plays: the weakest and strongest answers of the table's shape and the chop ladder,
// with the edge cases and exhaustive searches over the subsets of random hands.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_test_support.h"

using aitest::card;
using aitest::cards;
using aitest::combo;
using aitest::desc;
using aitest::mapOf;
using Bot = TienLenAiBot;
using Groups = std::vector<std::vector<int>>;

namespace {

// The helpers below read the result as 0 when a is the weaker play and 2 when a is the stronger
// one.
int compare(const std::vector<int>& a, const std::vector<int>& b) {
    return TienLenGameRuleHelper::compareHandCombine(combo(a), combo(b));
}

// The subsets of exactly k cards of the hand.
Groups subsetsOfSize(const std::vector<int>& hand, std::size_t k) {
    Groups out;
    std::vector<int> chosen;
    // A std::function because the lambda has to call itself by name. Indexes only grow along a
    // path, so a subset comes out once and keeps the order of the hand: a, b, c with k = 2 gives
    // ab, ac, bc.
    std::function<void(std::size_t)> walk = [&](std::size_t from) {
        if (chosen.size() == k) {
            out.push_back(chosen);
            return;
        }
        for (std::size_t i = from; i < hand.size(); ++i) {
            chosen.push_back(hand[i]);
            walk(i + 1);
            // Takes the card back so that the next i starts from the same prefix.
            chosen.pop_back();
        }
    };
    walk(0);
    return out;
}

// A random table combination of the given type from the cards outside the hand.
std::vector<int> randomTable(std::mt19937& rng, const std::vector<int>& hand, int type) {
    // Drawing from the cards outside the hand keeps the table and the hand from sharing a card.
    std::vector<int> rest;
    for (int c = 0; c < 52; ++c) {
        if (std::find(hand.begin(), hand.end(), c) == hand.end()) {
            rest.push_back(c);
        }
    }
    auto ofRank = [&](int r) {
        std::vector<int> out;
        for (int c : rest) {
            if (c / 4 == r) {
                out.push_back(c);
            }
        }
        return out;
    };
    // A draw can fail when the hand holds too many cards of the rank wanted. After 200 failed
    // attempts the result is empty, and the caller skips the case.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::vector<int> table;
        if (type == 1) {
            table = {rest[std::uniform_int_distribution<std::size_t>(0, rest.size() - 1)(rng)]};
        } else if (type == 2 || type == 3 || type == 5) {
            // Types 2 and 3 equal their number of cards; type 5 is four of a kind and needs 4.
            const std::size_t n = type == 5 ? 4 : static_cast<std::size_t>(type);
            std::vector<int> rank = ofRank(std::uniform_int_distribution<int>(0, 12)(rng));
            // If the hand holds two eights, only two are left outside it, so three eights cannot
            // be laid and another rank is drawn.
            if (rank.size() < n) {
                continue;
            }
            std::shuffle(rank.begin(), rank.end(), rng);
            table.assign(rank.begin(), rank.begin() + static_cast<std::ptrdiff_t>(n));
        } else if (type == 4) {
            const int length = std::uniform_int_distribution<int>(3, 7)(rng);
            // The lower bound keeps the bottom rank at 0 or above: a length of 5 needs a top of at
            // least 4, giving ranks 4 to 0. The upper bound of 11 keeps rank 12, the 2s, out of
            // straights.
            const int top = std::uniform_int_distribution<int>(length - 1, 11)(rng);
            bool ok = true;
            for (int r = top; r > top - length && ok; --r) {
                std::vector<int> rank = ofRank(r);
                if (rank.empty()) {
                    ok = false;
                    break;
                }
                table.push_back(
                    rank[std::uniform_int_distribution<std::size_t>(0, rank.size() - 1)(rng)]);
            }
            if (!ok) {
                continue;
            }
        }
        // The rules helper has the last word on the type; a draw it reads as something else is
        // thrown away.
        if (combo(table).type == type) {
            return desc(table);
        }
    }
    return {};
}

// The beating plays of the table's shape among the hand's subsets.
Groups beaters(const std::vector<int>& hand, const TLCombineInfo& table) {
    Groups out;
    // Only subsets as large as the table are tried, and type and count must match too. Chops by
    // bombs of another shape are therefore no answers here; the ChopLadder tests cover them.
    for (auto& s : subsetsOfSize(hand, table.cards.size())) {
        const TLCombineInfo info = combo(s);
        if (info.type == table.type && info.count == table.count &&
            TienLenGameRuleHelper::compareHandCombine(info, table) == 2) {
            out.push_back(info.cards);
        }
    }
    return out;
}

// The list must not be empty, since front() is read at once. Of plays that compare as equal the
// first one stays.
std::vector<int> weakest(const Groups& plays) {
    std::vector<int> best = plays.front();
    for (const auto& p : plays) {
        if (compare(p, best) == 0) {
            best = p;
        }
    }
    return best;
}

// The mirror of weakest, with the same need for a list that is not empty; only a strictly stronger
// play replaces the best so far.
std::vector<int> strongest(const Groups& plays) {
    std::vector<int> best = plays.front();
    for (const auto& p : plays) {
        if (compare(p, best) == 2) {
            best = p;
        }
    }
    return best;
}

}  // namespace

// ---- Edge cases -------------------------------------------------------------------------------

TEST(FindCardsToCatch, Singles) {
    const std::vector<int> hand = cards("2h 9d 7h 5s");
    // 7h beats 7s by suit alone, so it is the weakest answer, ahead of the 9d.
    EXPECT_EQ(Bot::findCardsToCatch(combo("7s"), hand, false), cards("7h"));
    EXPECT_EQ(Bot::findCardsToCatch(combo("7s"), hand, true), cards("2h"));
    EXPECT_TRUE(Bot::findCardsToCatch(combo("2d"), cards("Ah 9d"), false).empty());
    EXPECT_TRUE(Bot::findCardsToCatch(combo("2d"), cards("Ah 9d"), true).empty());
}

TEST(FindCardsToCatch, SameRank) {
    const std::vector<int> hand = cards("Kc Ks 8h 8d");
    // The eights beat the table's eights because 8h is above 8c. With the flag set, the higher
    // rank wins and the kings are taken.
    EXPECT_EQ(Bot::findSameRankCardsToCatch(combo("8c 8s"), hand, false, 2), cards("8h 8d"));
    EXPECT_EQ(Bot::findSameRankCardsToCatch(combo("8c 8s"), hand, true, 2), cards("Kc Ks"));
    EXPECT_EQ(Bot::findCardsToCatch(combo("8c 8s"), desc(hand), false), cards("8h 8d"));
    // Two kings and two eights hold no three of a kind, so there is nothing to answer with.
    EXPECT_TRUE(Bot::findCardsToCatch(combo("8h 8d 8c"), desc(hand), false).empty());
}

TEST(FindCardsToCatch, Straights) {
    // Lowest: the window topped by 7 has no 7 above 7h; the window topped by 8 answers.
    EXPECT_EQ(Bot::findCardsToCatch(combo("7h 6d 5d"), desc(cards("5s 6s 7s 8s")), false),
              cards("8s 7s 6s"));
    // Highest: the ace window misses the king; the next top tried is the queen.
    EXPECT_EQ(Bot::findCardsToCatch(combo("6s 5s 4s"), desc(cards("Ad Qd Jd Td 3c")), true),
              cards("Qd Jd Td"));
    // Ad is below Ah, and the 2 cannot carry a straight past the ace, so no window beats the
    // table.
    EXPECT_TRUE(Bot::findCardsToCatch(combo("Ah Kh Qh"), desc(cards("Ad Kd Qd 2s")), true).empty());
}

TEST(FindCardsToCatch, EmptyListOrTableGiveNothing) {
    EXPECT_TRUE(Bot::findCardsToCatch(combo("7s"), {}, true).empty());
    // A default TLCombineInfo stands for a table without a play.
    EXPECT_TRUE(Bot::findCardsToCatch(TLCombineInfo{}, cards("2h"), true).empty());
    EXPECT_TRUE(Bot::findSameRankCardsToCatch(TLCombineInfo{}, cards("2h 2s"), true, 2).empty());
}

TEST(FindCardsToCatch, ListsThatAreNoHandGiveNothing) {
    // A value that is no card is never played, not even as the list's "strongest card".
    for (bool highest : {false, true}) {
        // 60 lies outside the card values 0 to 51. The next two lists fail through -1 and through
        // a card held twice.
        EXPECT_TRUE(Bot::findCardsToCatch(combo("7s"), {60, card("5s")}, highest).empty());
        EXPECT_TRUE(Bot::findCardsToCatch(combo("7s"), {card("9d"), -1}, highest).empty());
        EXPECT_TRUE(Bot::findCardsToCatch(combo("7s"), {card("9d"), card("9d")}, highest).empty());
        // Two copies of 9d would pass for a pair above the eights if only ranks were compared.
        EXPECT_TRUE(
            Bot::findSameRankCardsToCatch(combo("8c 8s"), {card("9d"), card("9d")}, highest, 2)
                .empty());
    }
}

TEST(ChopLadder, EdgeCases) {
    const std::vector<int> runAndFour = cards("3s 3c 4s 4c 5s 5c 9s 9c 9d 9h");
    const CombinationMap map = Bot::getCombinations(runAndFour);
    // The hand also holds four nines, but against a single 2 the run of three pairs comes first.
    EXPECT_EQ(Bot::catchSpecialCombination(combo("2d"), runAndFour, map),
              cards("5c 5s 4c 4s 3c 3s"));
    // Three pairs in a row do not beat a pair of 2s, so the same hand now gives up its four nines.
    EXPECT_EQ(Bot::catchSpecialCombination(combo("2d 2s"), runAndFour, map), cards("9h 9d 9c 9s"));

    const std::vector<int> runOnly = cards("3s 3c 4s 4c 5s 5c Jd");
    // With only the run of three pairs in hand, the pair of 2s stands.
    EXPECT_TRUE(Bot::catchSpecialCombination(combo("2d 2s"), runOnly, Bot::getCombinations(runOnly))
                    .empty());

    // A run of four pairs on the table: only a higher run of four pairs answers.
    const std::vector<int> bombs = cards("9s 9c Ts Tc Js Jc Qs Qc 3h 3d 3c 3s");
    const CombinationMap bombMap = Bot::getCombinations(bombs);
    EXPECT_EQ(Bot::catchSpecialCombination(combo("8h 8d 7h 7d 6h 6d 5h 5d"), bombs, bombMap),
              cards("Qc Qs Jc Js Tc Ts 9c 9s"));
    const std::vector<int> fourOnly = cards("Kh Kd Kc Ks 3s");
    // Even four kings do not answer a run of four pairs.
    EXPECT_TRUE(Bot::catchSpecialCombination(combo("8h 8d 7h 7d 6h 6d 5h 5d"), fourOnly,
                                             Bot::getCombinations(fourOnly))
                    .empty());
    // An ace and a three of a kind are not chopped, although this hand holds both four threes and
    // a run of four pairs.
    EXPECT_TRUE(Bot::catchSpecialCombination(combo("Ah"), bombs, bombMap).empty());
    EXPECT_TRUE(Bot::catchSpecialCombination(combo("7h 7d 7c"), bombs, bombMap).empty());
}

TEST(HasCardToCatch, EdgeCases) {
    EXPECT_TRUE(
        Bot::hasCardToCatch(5, cards("9h 9d 9c 9s"), mapOf({{6, {"6c 6s 5c 5s 4c 4s 3c 3s"}}})));
    // The opponent's single 5s is too low, but an ace taken out of the pair beats the king, so
    // groups of other types count as well.
    EXPECT_TRUE(Bot::hasCardToCatch(1, cards("Ks"), mapOf({{2, {"Ah Ad"}}, {1, {"5s"}}})));
    EXPECT_TRUE(Bot::hasCardToCatch(1, cards("2s"), mapOf({{5, {"4h 4d 4c 4s"}}})));
    EXPECT_FALSE(Bot::hasCardToCatch(6, cards("9c 9s 8c 8s 7c 7s"), mapOf({{5, {"4h 4d 4c 4s"}}})));
    // Nothing led gives false even against the highest card, and so does an opponent without
    // combinations.
    EXPECT_FALSE(Bot::hasCardToCatch(1, {}, mapOf({{1, {"2h"}}})));
    EXPECT_FALSE(Bot::hasCardToCatch(1, cards("Ks"), CombinationMap{}));
    // Straights: as long, one longer or three or more longer fit; two longer does not. The
    // cards given here are no straight, so only the shape test can answer.
    const std::vector<int> lead = cards("7s 6s 5s 9d");
    EXPECT_TRUE(Bot::hasCardToCatch(4, lead, mapOf({{4, {"8h 7h 6h 5h"}}})));
    EXPECT_TRUE(Bot::hasCardToCatch(4, lead, mapOf({{4, {"9h 8h 7h 6h 5h"}}})));
    // The lead has four cards: these six are two longer and do not fit, while the seven in the
    // next check are three longer and do.
    EXPECT_FALSE(Bot::hasCardToCatch(4, lead, mapOf({{4, {"Th 9h 8h 7h 6h 5h"}}})));
    EXPECT_TRUE(Bot::hasCardToCatch(4, lead, mapOf({{4, {"Jh Th 9h 8h 7h 6h 5h"}}})));
    // The length fits, but 6h on top is below the 7s that heads the lead, so length alone is not
    // enough.
    EXPECT_FALSE(Bot::hasCardToCatch(4, lead, mapOf({{4, {"6h 5h 4h 3h"}}})));
    // A 2 against the opponent's higher 2s in a pair or a three of a kind.
    EXPECT_TRUE(Bot::hasCardToCatch(1, cards("2s"), mapOf({{2, {"2h 2d"}}})));
    EXPECT_TRUE(Bot::hasCardToCatch(1, cards("2s"), mapOf({{3, {"2h 2d 2c"}}})));
    EXPECT_FALSE(Bot::hasCardToCatch(2, cards("2d 2s"), mapOf({{2, {"Ah Ad"}}})));
    // Against a pair of 2s the length of the run decides: four pairs answer it, three pairs do
    // not.
    EXPECT_TRUE(Bot::hasCardToCatch(2, cards("2d 2s"), mapOf({{6, {"6c 6s 5c 5s 4c 4s 3c 3s"}}})));
    EXPECT_FALSE(Bot::hasCardToCatch(2, cards("2d 2s"), mapOf({{6, {"5c 5s 4c 4s 3c 3s"}}})));
}

// ---- Exhaustive searches ------------------------------------------------------------------------

TEST(FindCardsToCatch, AgreesWithExhaustiveSearch) {
    // The fixed seed repeats the same cases from run to run, so a failure can be reproduced.
    std::mt19937 rng(505);
    int answered = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::vector<int> hand = desc(aitest::randomHand(rng));
        // The types take turns, 300 cases for each of the five; i = 8 has remainder 3 and gives
        // type 4, a straight.
        const int type = std::vector<int>{1, 2, 3, 4, 5}[static_cast<std::size_t>(i % 5)];
        const std::vector<int> tableCards = randomTable(rng, hand, type);
        if (tableCards.empty()) {
            continue;
        }
        const TLCombineInfo table = combo(tableCards);
        const Groups all = beaters(hand, table);
        const std::vector<int> low = Bot::findCardsToCatch(table, hand, false);
        const std::vector<int> high = Bot::findCardsToCatch(table, hand, true);
        const std::string where = aitest::describe(hand) + " vs " + aitest::describe(tableCards);
        if (all.empty()) {
            EXPECT_TRUE(low.empty()) << where << " low " << aitest::describe(low);
            EXPECT_TRUE(high.empty() || type == 1) << where << " high " << aitest::describe(high);
            if (type == 1) {
                // The strongest single is the hand's first card, which cannot beat here.
                EXPECT_TRUE(high.empty() || !Bot::isGreaterThan(hand, high, table)) << where;
            }
            continue;
        }
        // Counts the cases with at least one beating play, for the check after the loop.
        ++answered;
        // ASSERT rather than EXPECT, because front() is called on this list further down and must
        // not meet an empty one.
        ASSERT_FALSE(low.empty()) << where;
        ASSERT_FALSE(high.empty()) << where;
        EXPECT_TRUE(Bot::isGreaterThan(hand, low, table)) << where;
        EXPECT_TRUE(Bot::isGreaterThan(hand, high, table)) << where;
        EXPECT_EQ(high, strongest(all)) << where;
        const std::vector<int> weak = weakest(all);
        // Pairs and threes are not held to the weakest subset. Against a pair of sevens, with 9h
        // 9d 9s in hand, the weakest pair is 9d 9s, but the expected answer is 9h 9d.
        if (type == 2 || type == 3) {
            // The weakest rank, played with its highest suits.
            EXPECT_EQ(low.front() / 4, weak.front() / 4) << where;
            std::vector<int> rank;
            for (int c : hand) {
                if (c / 4 == weak.front() / 4) {
                    rank.push_back(c);
                }
            }
            // The hand is in descending order, so cutting the list keeps the highest suits. It
            // cannot grow here, since the weakest play already took that many cards of the rank.
            rank.resize(table.cards.size());
            EXPECT_EQ(low, rank) << where;
        } else {
            EXPECT_EQ(low, weak) << where;
        }
    }
    // Without this the test could pass on cases where there was nothing to answer.
    EXPECT_GT(answered, 400);
}

namespace {

// A hand that holds bombs more often than a random deal does.
std::vector<int> bombHand(std::mt19937& rng) {
    std::vector<int> hand;
    // Drops a card already held and anything beyond 13, so the steps below can offer cards without
    // checking.
    auto add = [&](int c) {
        if (hand.size() < 13 && std::find(hand.begin(), hand.end(), c) == hand.end()) {
            hand.push_back(c);
        }
    };
    // 0 builds a run of pairs, 1 a four of a kind, 2 both, and 3 leaves the hand to chance. Both
    // together take at most 8 + 4 = 12 cards, so the limit of 13 does not cut a bomb short.
    const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
    if (kind == 0 || kind == 2) {
        const int pairs = std::uniform_int_distribution<int>(3, 4)(rng);
        // The top rank stays at 11 or below: four pairs start at 8 at the latest and cover 8 to
        // 11, leaving the 2s out of the run.
        const int bottom = std::uniform_int_distribution<int>(0, 12 - pairs)(rng);
        for (int r = bottom; r < bottom + pairs; ++r) {
            // Shuffling the four suits and taking the first two gives two different cards of the
            // rank.
            std::vector<int> suits{0, 1, 2, 3};
            std::shuffle(suits.begin(), suits.end(), rng);
            add(r * 4 + suits[0]);
            add(r * 4 + suits[1]);
        }
    }
    if (kind == 1 || kind == 2) {
        const int r = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int s = 0; s < 4; ++s) {
            add(r * 4 + s);
        }
    }
    // Repeated draws are dropped by add, so the loop runs until there are 13 different cards.
    while (hand.size() < 13) {
        add(std::uniform_int_distribution<int>(0, 51)(rng));
    }
    return desc(hand);
}

// The bombs of the decomposition, found among the hand's subsets.
Groups mapBombs(const std::vector<int>& hand, const CombinationMap& map, int key,
                std::size_t size) {
    Groups out;
    // at() throws on a missing key, so the decomposition must have an entry for keys 5 and 6 even
    // when the hand holds no such bomb.
    const auto& list = map.at(key);
    for (auto& s : subsetsOfSize(hand, size)) {
        const std::vector<int> d = desc(s);
        // Whole lists are compared, order included, hence the descending copy. The size tells runs
        // of three pairs from runs of four, which share key 6.
        if (std::find(list.begin(), list.end(), d) != list.end()) {
            out.push_back(d);
        }
    }
    return out;
}

// The plays are in descending order, so front() is the top card and the play with the lowest top
// comes first. The list is taken by value because it is sorted here.
std::vector<int> lowestFirst(Groups plays) {
    std::sort(plays.begin(), plays.end(),
              [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return plays.empty() ? std::vector<int>{} : plays.front();
}

}  // namespace

TEST(ChopLadder, AgreesWithExhaustiveSearchOverTheDecomposition) {
    std::mt19937 rng(606);
    const std::vector<std::string> tables{"2s", "2c 2s", "6h 6d 6c 6s", "5h 5d 4h 4d 3h 3d",
                                          "7h 7d 6h 6d 5h 5d 4h 4d"};
    int chops = 0;
    for (int i = 0; i < 1200; ++i) {
        const std::vector<int> hand = bombHand(rng);
        const std::vector<int> tableCards =
            cards(tables[static_cast<std::size_t>(i) % tables.size()]);
        // A card cannot be on the table and in the hand at once, so such deals are skipped.
        if (std::any_of(tableCards.begin(), tableCards.end(), [&](int c) {
                return std::find(hand.begin(), hand.end(), c) != hand.end();
            })) {
            continue;
        }
        const TLCombineInfo table = combo(tableCards);
        // The search and the bot get the same map, so a bomb that the hand holds but the
        // decomposition does not list is not expected as an answer.
        const CombinationMap map = Bot::getCombinations(hand);
        const std::string where = aitest::describe(hand) + " vs " + aitest::describe(tableCards);

        // The ladder of the table's kind: (key, size); for the 2s the weakest bomb of a kind
        // must beat, for the bombs the weakest bomb of a kind that beats is taken.
        std::vector<std::pair<int, std::size_t>> ladder;
        const bool pigs = table.type == 1 || table.type == 2;
        if (table.type == 1) {
            // Key 6 with 6 cards is a run of three pairs, key 5 with 4 cards a four of a kind, key
            // 6 with 8 cards a run of four pairs. The order matters, as the first rung that beats
            // is taken.
            ladder = {{6, 6}, {5, 4}, {6, 8}};
        } else if (table.type == 2) {
            ladder = {{5, 4}, {6, 8}};
        } else if (table.type == 5) {
            ladder = {{5, 4}, {6, 8}};
        } else if (table.cards.size() == 6) {
            ladder = {{6, 6}, {5, 4}, {6, 8}};
        } else {
            ladder = {{6, 8}};
        }
        std::vector<int> expected;
        for (const auto& [key, size] : ladder) {
            Groups kind = mapBombs(hand, map, key, size);
            // Bombs that do not beat the table must go before the lowest is picked: against four
            // sixes, four fours would otherwise be picked and fail, hiding four nines in the same
            // hand.
            if (!pigs) {
                kind.erase(std::remove_if(kind.begin(), kind.end(),
                                          [&](const auto& b) {
                                              return TienLenGameRuleHelper::compareHandCombine(
                                                         combo(b), table) != 2;
                                          }),
                           kind.end());
            }
            const std::vector<int> pick = lowestFirst(kind);
            // For the 2s the kind was not filtered above, so this comparison is what decides
            // whether the rung counts.
            if (!pick.empty() &&
                TienLenGameRuleHelper::compareHandCombine(combo(pick), table) == 2) {
                expected = pick;
                break;
            }
        }
        const std::vector<int> answer = Bot::catchSpecialCombination(table, hand, map);
        // An empty expectation is compared too, so a chop where the ladder has none fails as well.
        ASSERT_EQ(answer, expected) << where;
        if (!answer.empty()) {
            ++chops;
            EXPECT_TRUE(aitest::isSubset(answer, hand)) << where;
            EXPECT_EQ(TienLenGameRuleHelper::compareHandCombine(combo(answer), table), 2) << where;
        }
    }
    // Makes sure that enough of the 1200 hands really chopped, since agreeing on empty answers
    // alone would prove little.
    EXPECT_GT(chops, 200);
}
