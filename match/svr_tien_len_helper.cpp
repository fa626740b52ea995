/*
 * Computes the parts of a match that need no stored match state: shuffling and dealing, choosing
 * who starts, preparing a bot's move, and working out the money at stake. Cards are plain integers
 * from 0 to 51, and the comparisons against 48 and 50 below rely on that numbering. The settlement
 * functions first sort cards or plays into kinds and then multiply the bet, so a wrong
 * classification changes the money directly. Results go back by value, and an empty list stands
 * for no penalty, no ratios or a pass. The shuffle is the one place with a lasting effect beyond
 * the random draws, since it also reseeds the C library generator.
 */
#include "match/svr_tien_len_helper.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "ai/tien_len_ai_bot.h"
#include "core/game_utils.h"
#include "engine/base/random.h"
#include "protocol/match_messages.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"
#include "rules/tl_hand_card.h"
#include "rules/tl_rule.h"

namespace {

constexpr int kDeckSize = 52;
constexpr int kHandSize = 13;
constexpr int kShufflePasses = 10;
// The four 2s are the top indexes: 48 and 49 are the black ones, 50 and 51 the red ones.
constexpr int kFirstTwo = 48;
constexpr int kFirstRedTwo = 50;

bool isTwo(int card) {
    return card >= kFirstTwo && card < kDeckSize;
}

// Does not check that the card is a 2, so callers test isTwo first. With a bet of 100, card 49 is
// worth 100 and card 50 is worth 200.
double twoValue(int card, double bet) {
    return card >= kFirstRedTwo ? 2.0 * bet : bet;
}

// The money is charged in full for each set, not divided among them: two sets give two items with
// the same amount.
SvrTienLenHelper::PenaltyItems perSet(const std::vector<TLCombineInfo>& sets, double money) {
    SvrTienLenHelper::PenaltyItems items;
    for (const TLCombineInfo& set : sets) {
        items.emplace_back(money, set.cards);
    }
    return items;
}

}  // namespace

std::vector<int> SvrTienLenHelper::initAllCardIndexes() {
    std::vector<int> deck(kDeckSize);
    for (int i = 0; i < kDeckSize; ++i) {
        deck[i] = i;
    }
    // The draws of GameUtils::randomIntInRange(0, n), made here without a call each.
    eng::RandomEngine& engine = eng::sharedRandomEngine();
    std::uniform_int_distribution<int> draw;
    using Range = std::uniform_int_distribution<int>::param_type;
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int k = 0; k < kDeckSize - 1; ++k) {
            // The range shrinks as k grows so that k + j never passes 51: at k = 50 only 0 or 1
            // can be drawn. Passing the range with each draw lets one distribution object serve
            // them all.
            const int j = draw(engine, Range(0, kDeckSize - 1 - k));
            if (j != 0) {
                std::swap(deck[k], deck[k + j]);
            }
        }
    }
    // The library generator is seeded from the clock for every draw; nothing draws from it in
    // between, so it is left where the last seeding puts it, which one seeding after the draws
    // does at a five-hundredth of the cost.
    std::srand(static_cast<unsigned>(GameUtils::getCurrentTime()));
    return deck;
}

std::vector<std::vector<int>> SvrTienLenHelper::simpleTienLenDealCardFree(int players, int) {
    // 52 / 13 allows four hands, which use up the deck exactly, so the loop below never pops from
    // an empty deck. A negative count becomes 0 and gives no hands.
    players = std::clamp(players, 0, kDeckSize / kHandSize);
    std::vector<int> deck = initAllCardIndexes();
    std::vector<std::vector<int>> hands(static_cast<std::size_t>(players));
    for (int round = 0; round < kHandSize; ++round) {
        for (auto& hand : hands) {
            // With two players the first hand takes positions 51, 49, 47 and so on, and the second
            // takes 50, 48, 46.
            hand.push_back(deck.back());
            deck.pop_back();
        }
    }
    for (auto& hand : hands) {
        SvrCard::sortAsc(hand);
    }
    return hands;
}

bool SvrTienLenHelper::shouldSwitchHandCards(int count, float base, float limit) {
    const float scaled = static_cast<float>(count) * base;
    // With count 2, base 0.5 and limit 10, p is 0.5 - 1.0 / 10 = 0.4. The chance falls as count
    // grows, and at count 10 it is 0, which only a draw of exactly 0 still meets.
    const float p = base - scaled / limit;
    const float r = static_cast<float>(GameUtils::randomDoubleInRange(0.0, 1.0));
    return p >= r;
}

int SvrTienLenHelper::getFirstToPlaySlotIndex(const std::vector<std::vector<int>>& hands) {
    int best = -1;
    int bestCard = kDeckSize;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        // Skipped before getMinIndex is asked, so an empty hand can neither win nor disturb the
        // comparison.
        if (hands[i].empty()) {
            continue;
        }
        const int lowest = SvrCard::getMinIndex(hands[i]);
        // The strict comparison keeps the earlier hand on a tie.
        if (best < 0 || lowest < bestCard) {
            best = static_cast<int>(i);
            bestCard = lowest;
        }
    }
    return best;
}

bool SvrTienLenHelper::isPlayCardsContainMinCard(const std::vector<int>& cards,
                                                 const std::vector<int>& hand) {
    if (hand.empty()) {
        return false;
    }
    return SvrCard::findCard(cards, SvrCard::getMinIndex(hand));
}

std::vector<int> SvrTienLenHelper::getPlayedCards(const std::vector<PlayedTurn>& tableHistory) {
    std::size_t total = 0;
    for (const PlayedTurn& turn : tableHistory) {
        total += turn.combine.cards.size();
    }
    std::vector<int> played;
    played.reserve(total);
    // Cards of the deck are told apart by a bit each; anything else is looked for in the list.
    std::uint64_t seen = 0;
    for (const PlayedTurn& turn : tableHistory) {
        for (int card : turn.combine.cards) {
            // Shifting a 64-bit value by a negative amount or by 64 and more is undefined, so only
            // 0..63 may use the bits. The two branches cover separate ranges, so a card is always
            // checked by the same method and cannot be added twice.
            if (card >= 0 && card < 64) {
                const std::uint64_t bit = std::uint64_t{1} << card;
                if ((seen & bit) == 0) {
                    seen |= bit;
                    played.push_back(card);
                }
            } else if (!SvrCard::findCard(played, card)) {
                played.push_back(card);
            }
        }
    }
    return played;
}

std::vector<int> SvrTienLenHelper::playBotPlayCard(const std::vector<PlayedTurn>& tableHistory,
                                                   const std::vector<SvrBotData>& bots, int botId,
                                                   bool lead, bool firstPlay,
                                                   const PlayerCardsList& playersAfter, int players,
                                                   int rule, const PlayerCardsList& allPlayers) {
    // An unknown bot gives the same empty answer as a pass.
    if (botId < 0 || static_cast<std::size_t>(botId) >= bots.size()) {
        return {};
    }
    std::vector<int> table;
    // A bot that leads gets an empty table even if the history still holds plays, so it has
    // nothing to beat.
    if (!lead && !tableHistory.empty()) {
        table = tableHistory.back().combine.cards;
    }
    return TienLenAiBot::getCardToPlay(bots[static_cast<std::size_t>(botId)].hand, table,
                                       playersAfter, firstPlay, players, rule, allPlayers,
                                       getPlayedCards(tableHistory));
}

std::vector<int> SvrTienLenHelper::getDefaultMoneyRatio(int playerCount, int rule,
                                                        int bannedCount) {
    if (playerCount < 2 || playerCount > 4 || bannedCount < 0) {
        return {};
    }
    if (rule == TLRule::FIRST_OUT_PER_CARD) {
        std::vector<int> ratios(static_cast<std::size_t>(playerCount), 0);
        // Only first place gets a ratio here; the others stay at 0. Three players with a banned
        // count of 2 give 7, 0, 0. There is no table to index, so the banned count has no upper
        // limit under this rule.
        ratios[0] = 3 * bannedCount + 1;
        return ratios;
    }
    using Table = std::vector<std::vector<int>>;
    // By player count, then by banned count.
    static const Table kClassic[3] = {
        {{1, -1}, {2, -2}},
        {{2, 0, -2}, {3, 0, -3}, {6, -3, -3}},
        {{3, 2, -2, -3}, {4, 2, -2, -4}, {8, 0, -4, -4}, {12, -4, -4, -4}},
    };
    // In this table a loser pays 1, or 3 when banned, and first place takes the sum: four players
    // with two banned give 7, -1, -3, -3. Each row of both tables adds up to 0, which must hold
    // after an edit or the place money no longer balances.
    static const Table kFlat[3] = {
        {{1, -1}, {3, -3}},
        {{2, -1, -1}, {4, -1, -3}, {6, -3, -3}},
        {{3, -1, -1, -1}, {5, -1, -1, -3}, {7, -1, -3, -3}, {9, -3, -3, -3}},
    };
    const Table* tables = nullptr;
    if (rule == TLRule::CLASSIC) {
        tables = kClassic;
    } else if (rule == TLRule::FIRST_OUT_FLAT) {
        tables = kFlat;
    } else {
        return {};
    }
    // The player count was checked to be 2..4 above, so the index stays within 0..2.
    const Table& byBanned = tables[playerCount - 2];
    if (playerCount == 2) {
        // Two players: any banned count above 0 pays the second row.
        return byBanned[bannedCount > 0 ? 1 : 0];
    }
    // Three players have rows for 0 to 2 banned, so a banned count of 3 is refused here rather
    // than read past the end.
    if (static_cast<std::size_t>(bannedCount) >= byBanned.size()) {
        return {};
    }
    return byBanned[static_cast<std::size_t>(bannedCount)];
}

std::vector<double> SvrTienLenHelper::getDefaultRewardMoney(int playerCount, double bet, int rule,
                                                            int bannedCount) {
    std::vector<double> money;
    // An empty ratio list gives an empty money list. Under the classic rule, three players, one
    // banned and a bet of 500 give 1500, 0, -1500.
    for (int ratio : getDefaultMoneyRatio(playerCount, rule, bannedCount)) {
        money.push_back(ratio * bet);
    }
    return money;
}

SvrTienLenHelper::PenaltyItems SvrTienLenHelper::getJailedTwoPenalty(const std::vector<int>& hand,
                                                                     double bet) {
    std::vector<int> twos;
    double money = 0.0;
    for (int card : hand) {
        if (isTwo(card)) {
            twos.push_back(card);
            money -= twoValue(card, bet);
        }
    }
    // Returns no item at all rather than one worth 0. With a bet of 100, cards 48 and 51 give a
    // single item of -300.
    if (twos.empty()) {
        return {};
    }
    return {{money, twos}};
}

SvrTienLenHelper::PenaltyItems SvrTienLenHelper::getJailedFourStraightPairPenalty(
    const std::vector<int>& hand, double bet) {
    std::vector<TLCombineInfo> runs = TienLenGameRuleHelper::getAllTLStraightPairs(hand);
    // This filter and the one for three-pair runs are exact opposites, so each run found is
    // charged by one of the two functions and never by both. Changing one limit means changing the
    // other.
    std::erase_if(runs, [](const TLCombineInfo& run) { return run.count <= 3; });
    return perSet(runs, -5.0 * bet);
}

SvrTienLenHelper::PenaltyItems SvrTienLenHelper::getJailedFourOfAKindPenalty(
    const std::vector<int>& hand, double bet) {
    return perSet(TienLenGameRuleHelper::getAllTLFourOfAKind(hand), -4.0 * bet);
}

SvrTienLenHelper::PenaltyItems SvrTienLenHelper::getJailedThreeStraightPairPenalty(
    const std::vector<int>& hand, double bet) {
    std::vector<TLCombineInfo> runs = TienLenGameRuleHelper::getAllTLStraightPairs(hand);
    std::erase_if(runs, [](const TLCombineInfo& run) { return run.count > 3; });
    return perSet(runs, -3.0 * bet);
}

double SvrTienLenHelper::getInstanceWinRewardMoney(double bet) {
    return 2.0 * bet;
}

bool SvrTienLenHelper::isSingleTwo(const TLCombineInfo& combine) {
    return combine.type == TLHandCard::HIGH_CARD &&
           std::any_of(combine.cards.begin(), combine.cards.end(), isTwo);
}

bool SvrTienLenHelper::isPairTwo(const TLCombineInfo& combine) {
    // all_of is true for an empty list, so the separate test for cards is needed.
    return combine.type == TLHandCard::PAIR && !combine.cards.empty() &&
           std::all_of(combine.cards.begin(), combine.cards.end(), isTwo);
}

bool SvrTienLenHelper::isBombableCombine(const TLCombineInfo& combine) {
    // Looks at the type alone. A run of fewer than three pairs would pass here, yet
    // getBombingMoney values it at 0.
    return combine.type == TLHandCard::FOUR_OF_A_KIND || combine.type == TLHandCard::STRAIGHT_PAIRS;
}

bool SvrTienLenHelper::shouldAddToBombingList(const TLCombineInfo& combine) {
    return isSingleTwo(combine) || isPairTwo(combine) || isBombableCombine(combine);
}

double SvrTienLenHelper::getBombingMoney(const TLCombineInfo& combine, double bet) {
    if (isSingleTwo(combine) || isPairTwo(combine)) {
        double money = 0.0;
        // A pair holding cards 49 and 50 at a bet of 100 is worth 100 + 200 = 300.
        for (int card : combine.cards) {
            if (isTwo(card)) {
                money += twoValue(card, bet);
            }
        }
        return money;
    }
    if (combine.type == TLHandCard::FOUR_OF_A_KIND) {
        return 4.0 * bet;
    }
    if (combine.type == TLHandCard::STRAIGHT_PAIRS) {
        if (combine.count >= 4) {
            return 4.0 * bet;
        }
        return combine.count == 3 ? 2.0 * bet : 0.0;
    }
    return 0.0;
}

double SvrTienLenHelper::getTotalBombingMoney(const std::vector<PlayedTurn>& chain, double bet) {
    double total = 0.0;
    // Starts at 1 to leave out the first play, so an empty chain and a chain of one both give 0.
    // At a bet of 100, a four of a kind followed by a three-pair run and a red 2 gives 200 + 200 =
    // 400.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        total += getBombingMoney(chain[i].combine, bet);
    }
    return total;
}

std::string SvrTienLenHelper::getSaveMatchJson(int cityId, double bet, int rule) {
    return encodeMessageText(SavedMatchRecord{SavedMatch{cityId, bet, rule}});
}
