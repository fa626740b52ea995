// The mode branches of the answering strategy: the end game by the opponents' card counts, the
// plain answers of the decomposition, and the breaking of combinations when an opponent is short
// of cards or the bots have passed many times.

#include <algorithm>
#include <optional>

#include "ai/tien_len_ai_bot.h"
#include "rules/card_mask.h"

using namespace cardmask;

namespace {

using Bot = TienLenAiBot;
using Groups = std::vector<std::vector<int>>;

// What sets the three branches apart.
struct BranchRules {
    bool gateOnAnyOfThree;   // the end game opens when any of the first three players (not only
                             // the first) holds at most 4 cards
    std::size_t considered;  // the opponents whose card count the highest catch looks at
    bool catchMustBeat;      // the highest catch is taken only when it beats (else when found)
    bool endGameHighest;     // the last end-game search looks for the strongest answer
    int passThreshold;       // the pass count that opens the breaking part
};

// The pass thresholds 2, 3 and 4 open the breaking part at the same counts at which
// isSoManyPassTurn gives in (above 1, 2 and 3). Changing one side alone pulls the two tests apart.
constexpr BranchRules kOneVsOne{false, 1, true, true, 2};
constexpr BranchRules kOneVsTwo{false, 2, false, false, 3};
constexpr BranchRules kOneVsThree{true, 3, false, false, 4};

// Runs the three parts in order and returns the first answer found. The flag in the result is true
// only for the plain answers of part 2, and nextTurn reads it to decide whether an answer made of
// 2s alone may be held back. End-game and breaking answers carry false, so they skip that rule.
NextTurnChoice runBranch(const BranchRules& rules, const std::vector<int>& hand,
                         const CombinationMap& map, const TLCombineInfo& table,
                         const PlayerCardsList& players) {
    // The guard must come before front() is read below, which is undefined on an empty vector.
    if (table.cards.empty()) {
        return Bot::ntBuildResult(false, {});
    }
    const int tableSize = static_cast<int>(table.cards.size());
    // The first card is taken as the highest one, here and in the groups of the decomposition. The
    // comparisons with tableTop depend on lists ordered strongest first.
    const int tableTop = table.cards.front();
    // Only the opponents the list holds are read, whatever the mode says.
    const std::size_t present = players.size();

    // Decomposing the first player's hand is put off until a split needs it, and the count is then
    // kept for a second split in the same call. With no player in the list the count is 0, because
    // front() may not be read.
    std::optional<int> firstCombinations;
    auto firstPlayerCombinations = [&]() {
        if (!firstCombinations) {
            firstCombinations =
                present == 0
                    ? 0
                    : Bot::countCombinations(*Bot::getSharedCombinations(players.front().second));
        }
        return *firstCombinations;
    };
    // The optional tells "not searched yet" from "searched and found nothing", so an empty result
    // is also remembered and the search runs at most once per call.
    std::optional<std::vector<int>> weakest;
    auto weakestOfTableType = [&]() -> const std::vector<int>& {
        if (!weakest) {
            weakest = Bot::getCombinationByIDGreaterThan(Bot::LOWEST_FIRST, hand, map, table.type,
                                                         table, 0);
        }
        return *weakest;
    };
    auto split = [&]() {
        return Bot::splitCombination(hand, map, table, tableSize, tableTop,
                                     firstPlayerCombinations());
    };

    // 1. End game.
    bool gate = false;
    if (present > 0) {
        if (rules.gateOnAnyOfThree) {
            // The bound is the smaller of 3 and the number of players present, so a shorter list
            // is never read past its end.
            for (std::size_t i = 0; i < std::min<std::size_t>(present, 3); ++i) {
                gate = gate || players[i].second.size() <= 4;
            }
        } else {
            gate = players.front().second.size() <= 4;
        }
    }
    if (gate) {
        // An opponent holding exactly as many cards as the table shows might go out with one
        // answer. With a pair on the table and the first player on 2 cards, the strongest catch is
        // tried before the weakest one.
        bool sizeMatches = false;
        if (tableSize >= 1 && tableSize <= 4) {
            for (std::size_t i = 0; i < std::min(present, rules.considered); ++i) {
                sizeMatches =
                    sizeMatches || static_cast<int>(players[i].second.size()) == tableSize;
            }
        }
        if (sizeMatches) {
            std::vector<int> highest = Bot::findCardsToCatch(table, hand, true);
            // Where catchMustBeat is false, a catch is returned as soon as it is not empty.
            // nextTurn still compares it with the table, and one that does not beat it becomes a
            // counted pass.
            const bool accepted =
                rules.catchMustBeat ? Bot::isGreaterThan(hand, highest, table) : !highest.empty();
            if (accepted) {
                return Bot::ntBuildResult(false, highest);
            }
        }
        // This is the same answer that part 2 would give, but with the flag false, so 2s are not
        // held back while an opponent is close to going out.
        if (!weakestOfTableType().empty()) {
            return Bot::ntBuildResult(false, weakestOfTableType());
        }
        std::vector<int> broken = split();
        if (!broken.empty()) {
            return Bot::ntBuildResult(false, broken);
        }
        std::vector<int> caught = Bot::findCardsToCatch(table, hand, rules.endGameHighest);
        // The catch has to be compared with the table here, while a split needs no second test
        // because splitCombination returns only cards that passed isGreaterThan.
        if (Bot::isGreaterThan(hand, caught, table)) {
            return Bot::ntBuildResult(false, caught);
        }
    }

    // 2. Plain answers.
    if (!weakestOfTableType().empty()) {
        return Bot::ntBuildResult(true, weakestOfTableType());
    }
    // This comes after the weakest whole combination because it breaks up a set. Its random draws
    // are made only when no whole combination answers.
    std::vector<int> special = Bot::ntSplitSpecialCards(hand, table);
    if (!special.empty()) {
        return Bot::ntBuildResult(true, special);
    }

    // 3. Breaking combinations.
    const bool shortOpponent =
        table.type == 1 && Bot::onlyCardLeftInAnyTurn(players, 6, Bot::LESS_EQUAL);
    // Against a single, one opponent with 6 cards or fewer is enough to open this part. Otherwise
    // the bots' shared pass counter has to reach the threshold, for example 3 in kOneVsTwo.
    if (shortOpponent || s_countPassTurn >= rules.passThreshold) {
        std::vector<int> broken = split();
        if (!broken.empty()) {
            return Bot::ntBuildResult(false, broken);
        }
        // The flag is false in each mode here, unlike the last end-game search, which takes it
        // from endGameHighest.
        std::vector<int> caught = Bot::findCardsToCatch(table, hand, false);
        if (Bot::isGreaterThan(hand, caught, table)) {
            return Bot::ntBuildResult(false, caught);
        }
    }
    return Bot::ntBuildResult(false, {});
}

// The single of splitCombination: the candidate climbs through the sources, each taking over
// only with a higher card.
std::vector<int> splitForSingle(const std::vector<int>& hand, const CombinationMap& map,
                                const TLCombineInfo& table, int tableTop,
                                int firstPlayerCombinations) {
    // A value of -1 means that no source has offered a card yet, and aboveCandidate then accepts
    // the first one.
    int candidate = -1;
    auto aboveCandidate = [&](int top) { return candidate < 0 || top > candidate; };

    for (const auto& straight : combinationsOfKey(map, 4)) {
        // A straight of at least four cards still has three in a row after its top card is taken.
        // The first one that fits ends the loop.
        if (straight.size() >= 4 && straight.front() > tableTop) {
            candidate = straight.front();
            break;
        }
    }
    for (const auto& triple : combinationsOfKey(map, 3)) {
        // If the highest card of the triple is not above the table, none of its cards is, so the
        // triple is skipped.
        if (triple.empty() || triple.front() <= tableTop || !aboveCandidate(triple.front())) {
            continue;
        }
        // Walking from the weakest end finds the lowest card that still beats the table. With the
        // table at 21 and a triple of 23, 22 and 20, the 20 fails and the 22 is taken.
        for (auto it = triple.rbegin(); it != triple.rend(); ++it) {
            if (*it > tableTop) {
                candidate = *it;
                break;
            }
        }
    }
    for (const auto& pair : combinationsOfKey(map, 2)) {
        if (pair.size() < 2 || pair.front() <= tableTop || !aboveCandidate(pair.front())) {
            continue;
        }
        // When the first player has a single combination left, the higher card of the pair is
        // spent to make an answer harder. With a pair of 31 and 29 over a 28 that gives 31,
        // otherwise 29. Over a 30 both cases give 31.
        if (firstPlayerCombinations == 1) {
            candidate = pair.front();
        } else {
            candidate = pair[1] > tableTop ? pair[1] : pair.front();
        }
        break;
    }
    // A size of 0 accepts groups of each length. The search stops at the first group whose top
    // card beats both the table and the candidate.
    auto topOfFirst = [&](int key, std::size_t size) {
        for (const auto& combo : combinationsOfKey(map, key)) {
            if (combo.empty() || (size != 0 && combo.size() != size)) {
                continue;
            }
            if (combo.front() > tableTop && aboveCandidate(combo.front())) {
                candidate = combo.front();
                return;
            }
        }
    };
    // Bombs come last, so one is broken only when nothing was found before or when its top card is
    // higher than the candidate.
    topOfFirst(6, 6);
    topOfFirst(5, 0);
    topOfFirst(6, 8);

    if (candidate < 0) {
        return {};
    }
    std::vector<int> single{candidate};
    // The steps above compare card numbers only, so the rules still have the final word on the
    // single.
    return Bot::isGreaterThan(hand, single, table) ? single : std::vector<int>{};
}

}  // namespace

NextTurnChoice TienLenAiBot::nextTurn1vs1(int, const std::vector<int>& hand,
                                          const CombinationMap& map, const TLCombineInfo& table,
                                          const PlayerCardsList& players) {
    // The three branch methods leave their rule argument unnamed, so the table's rule does not
    // affect them. They differ only in the constants they pass on.
    return runBranch(kOneVsOne, hand, map, table, players);
}

NextTurnChoice TienLenAiBot::nextTurn1vs2(int, const std::vector<int>& hand,
                                          const CombinationMap& map, const TLCombineInfo& table,
                                          const PlayerCardsList& players) {
    return runBranch(kOneVsTwo, hand, map, table, players);
}

NextTurnChoice TienLenAiBot::nextTurn1vs3(int, const std::vector<int>& hand,
                                          const CombinationMap& map, const TLCombineInfo& table,
                                          const PlayerCardsList& players) {
    return runBranch(kOneVsThree, hand, map, table, players);
}

// Builds an answer of the table's type out of a larger group. The tests against tableTop only sort
// out candidates early, and isGreaterThan decides on what is returned. Types other than 1 to 4 are
// not answered by splitting.
std::vector<int> TienLenAiBot::splitCombination(const std::vector<int>& hand,
                                                const CombinationMap& map,
                                                const TLCombineInfo& table, int tableSize,
                                                int tableTop, int firstPlayerCombinations) {
    switch (table.type) {
        case 1:
            return splitForSingle(hand, map, table, tableTop, firstPlayerCombinations);
        case 2: {
            std::vector<int> candidate;
            for (const auto& triple : combinationsOfKey(map, 3)) {
                if (triple.size() == 3 && triple.front() > tableTop) {
                    // The two lower cards are played, so the strongest of the three stays in the
                    // hand.
                    candidate = {triple[1], triple[2]};
                    break;
                }
            }
            for (const auto& four : combinationsOfKey(map, 5)) {
                if (four.size() == 4 && four.front() > tableTop &&
                    (candidate.empty() || four.front() > candidate.front())) {
                    // A four of a kind replaces the pair from a triple only when its top card is
                    // higher than that pair's. Here the two strongest cards are taken.
                    candidate = {four[0], four[1]};
                    break;
                }
            }
            return isGreaterThan(hand, candidate, table) ? candidate : std::vector<int>{};
        }
        case 3:
            for (const auto& four : combinationsOfKey(map, 5)) {
                if (four.size() == 4 && four.front() > tableTop) {
                    // Leaving out the first card keeps the strongest of the four in the hand.
                    std::vector<int> candidate(four.begin() + 1, four.end());
                    if (isGreaterThan(hand, candidate, table)) {
                        return candidate;
                    }
                }
            }
            return {};
        case 4:
            // The first pass passes over straights exactly two cards longer than the table's when
            // the first player has three or more combinations, since cutting one leaves two loose
            // cards. Over a straight of 3, one of 5 waits for the second pass, while one of 4 or 6
            // may be cut at once.
            for (int pass = 0; pass < 2; ++pass) {
                for (const auto& straight : combinationsOfKey(map, 4)) {
                    const int size = static_cast<int>(straight.size());
                    // A straight as long as the table's is no split and is left to the
                    // whole-combination search. The test on tableSize also keeps the iterator
                    // range below valid.
                    if (size <= tableSize || tableSize <= 0 || straight.front() <= tableTop) {
                        continue;
                    }
                    if (pass == 0 && firstPlayerCombinations >= 3 && size == tableSize + 2) {
                        continue;
                    }
                    // The cut keeps the strongest end: 9-8-7-6-5 over a straight of three gives
                    // 9-8-7 and leaves 6-5.
                    std::vector<int> candidate(straight.begin(), straight.begin() + tableSize);
                    if (isGreaterThan(hand, candidate, table)) {
                        return candidate;
                    }
                }
            }
            return {};
        default:
            return {};
    }
}

std::vector<int> TienLenAiBot::ntSplitSpecialCards(const std::vector<int>& hand,
                                                   const TLCombineInfo& table) {
    if (table.type != 1 && table.type != 2) {
        return {};
    }
    // The tally counts ranks over the whole hand, so three cards of a rank are found even if the
    // decomposition placed them in different groups.
    const CardTally tally = tallyOfCards(hand);
    for (int r = kTwoRank; r >= 8; --r) {
        // The 2s are always tried; the ranks ace down to 10 each on a fresh draw.
        if (r != kTwoRank && !randomByPercent(50)) {
            continue;
        }
        // Exactly three cards are required, so a four of a kind is not broken here. Two 2s are
        // handled after the loop.
        if (tally.counts[static_cast<std::size_t>(r)] != 3) {
            continue;
        }
        const std::vector<int> three = rankCardsStrongestFirst(tally.mask, r);
        if (table.type == 2) {
            std::vector<int> lower{three[1], three[2]};
            if (isGreaterThan(hand, lower, table)) {
                return lower;
            }
        } else {
            // The weakest card is tried first, so the stronger ones are spent only when the table
            // demands it.
            for (auto it = three.rbegin(); it != three.rend(); ++it) {
                std::vector<int> single{*it};
                if (isGreaterThan(hand, single, table)) {
                    return single;
                }
            }
        }
    }
    // A pair of 2s is split only against a single, again weakest first, so the stronger 2 stays in
    // the hand if the weaker one is enough.
    if (table.type == 1 && tally.counts[kTwoRank] == 2) {
        const std::vector<int> pigs = rankCardsStrongestFirst(tally.mask, kTwoRank);
        for (auto it = pigs.rbegin(); it != pigs.rend(); ++it) {
            std::vector<int> single{*it};
            if (isGreaterThan(hand, single, table)) {
                return single;
            }
        }
    }
    return {};
}
