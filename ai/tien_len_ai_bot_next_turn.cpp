// Answering a table: immediate passes, chops, the end game of one or two combinations, the mode
// branch, and whether to spend 2s now or hold them back, with the bots' shared pass counter.

#include <algorithm>

#include "ai/tien_len_ai_bot.h"

namespace {

using Bot = TienLenAiBot;

// Sets the pass counter back to 0 and plays the candidate.
std::vector<int> play(const std::vector<int>& candidate) {
    s_countPassTurn = 0;
    return candidate;
}

// The first hold-back rule of the round's mode, the 2s of the hand and the 2s of the play.
const BotRandomPlayPigRule* findHoldRule(int mode, int handPigs, int playPigs) {
    if (Bot::_listBotRandomPlayPig.empty()) {
        Bot::getDataJsonRandomPlayPig();
    }
    for (const BotRandomPlayPigRule& rule : Bot::_listBotRandomPlayPig) {
        if (rule.mode == mode && rule.num == handPigs && rule.play == playPigs) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<int> TienLenAiBot::nextTurn(int rule, const AIMode& mode, const std::vector<int>& hand,
                                        const TLCombineInfo& table,
                                        const PlayerCardsList& playersAfter) {
    // 1. Nothing in the hand can answer: pass, not counted.
    if (shouldFastSkipTurn(hand, table)) {
        return passTurn(false);
    }
    const auto decomposition = getSharedCombinations(hand);
    const CombinationMap& map = *decomposition;

    // 3. Chop a 2, a pair of 2s or a bomb.
    std::vector<int> chop = catchSpecialCombination(table, hand, map);
    if (!chop.empty()) {
        return chop;
    }

    // 4. One or two combinations left.
    const int count = countCombinations(map);
    if (count == 2) {
        std::vector<int> finish = ntOnly2CombinationsLeft(rule, hand, map, table, playersAfter);
        if (!finish.empty()) {
            return finish;
        }
    } else if (count == 1 && isGreaterThan(hand, hand, table)) {
        return hand;
    }

    // 5. The mode branch.
    NextTurnChoice choice;
    switch (static_cast<int>(mode)) {
        case ONE_VS_ONE:
            choice = nextTurn1vs1(rule, hand, map, table, playersAfter);
            break;
        case ONE_VS_TWO:
            choice = nextTurn1vs2(rule, hand, map, table, playersAfter);
            break;
        case ONE_VS_THREE:
            choice = nextTurn1vs3(rule, hand, map, table, playersAfter);
            break;
        default:
            break;
    }
    const std::vector<int>& candidate = choice.cards;

    // 6. A candidate that does not beat the table is a counted pass.
    if (!isGreaterThan(hand, candidate, table)) {
        return passTurn(true);
    }
    // 7. After many passes the bots give in.
    if (isSoManyPassTurn(mode)) {
        return play(candidate);
    }
    // 8. Nothing but 2s among the singles.
    if (getAllCombinationsWithoutPigByID(map, 1).empty()) {
        return play(candidate);
    }
    // 9. A bomb in reserve.
    const int playPigs = countPig(candidate);
    if (playPigs == 0) {
        return play(candidate);
    }
    if (playPigs == 1 && (hasStraightPair(map, 1) || hasFourOfAKind(map, 1))) {
        return play(candidate);
    }
    if (playPigs == 2 && (hasFourStraightPair(map, 1) || hasFourOfAKind(map, 1))) {
        return play(candidate);
    }
    // 10. Only a plain answer made of 2s alone may be held back.
    if (!choice.mayHoldPigs || playPigs != static_cast<int>(candidate.size())) {
        return play(candidate);
    }
    // 11. The hold-back rule.
    const BotRandomPlayPigRule* holdRule = findHoldRule(mode, countPig(hand), playPigs);
    if (holdRule == nullptr) {
        return play(candidate);
    }
    // 12. Held back while every player after the bot still holds at least limit cards, unless
    // the draw plays them anyway.
    if (onlyCardLeftInAllTurns(playersAfter, holdRule->limit, GREATER_EQUAL)) {
        if (holdRule->percent > 0 && randomByPercent(holdRule->percent)) {
            return play(candidate);
        }
        return passTurn(true);
    }
    return play(candidate);
}

std::vector<int> TienLenAiBot::passTurn(bool counted) {
    if (counted) {
        ++s_countPassTurn;
    }
    return {};
}

NextTurnChoice TienLenAiBot::ntBuildResult(bool mayHoldPigs, const std::vector<int>& cards) {
    return NextTurnChoice{mayHoldPigs, cards};
}

bool TienLenAiBot::isSoManyPassTurn(const AIMode& mode) {
    switch (static_cast<int>(mode)) {
        case ONE_VS_ONE:
            return s_countPassTurn > 1;
        case ONE_VS_TWO:
            return s_countPassTurn > 2;
        case ONE_VS_THREE:
            return s_countPassTurn > 3;
        default:
            return false;
    }
}

bool TienLenAiBot::hasStraightPair(const CombinationMap& map, int n) {
    return hasCombine(map, 6, n);
}

bool TienLenAiBot::hasFourOfAKind(const CombinationMap& map, int n) {
    return hasCombine(map, 5, n);
}

bool TienLenAiBot::hasFourStraightPair(const CombinationMap& map, int n) {
    auto it = map.find(6);
    if (it == map.end()) {
        return false;
    }
    const long runs = std::count_if(it->second.begin(), it->second.end(),
                                    [](const std::vector<int>& c) { return c.size() == 8; });
    return runs == n;
}
