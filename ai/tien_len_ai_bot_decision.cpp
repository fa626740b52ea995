// The bot's decision on its turn: prepares the sorted hand, the round's mode and whether any 2
// is still outside the bot's hand, and hands over to the leading or the answering strategy.

#include "ai/tien_len_ai_bot.h"
#include "rules/svr_card.h"

std::vector<int> TienLenAiBot::getCardToPlay(const std::vector<int>& hand,
                                             const std::vector<int>& table,
                                             const PlayerCardsList& playersAfter,
                                             bool mustContainMin, int players, int rule,
                                             const PlayerCardsList&,
                                             const std::vector<int>& playedCards) {
    // A bot without cards has nothing to play.
    if (hand.empty()) {
        return {};
    }
    std::vector<int> sorted = hand;
    SvrCard::sortDesc(sorted);
    const int modeValue =
        playersAfter.empty() ? players : static_cast<int>(playersAfter.size()) + 1;
    const AIMode mode = static_cast<AIMode>(modeValue);
    const bool noPigOutside = zeroPig(hand, playedCards);

    if (table.empty()) {
        return firstTurn(rule, mode, sorted, playersAfter, mustContainMin, noPigOutside);
    }
    const TLCombineInfo tableInfo = TienLenGameRuleHelper::getHighestTienLenCombination(table);
    // Table cards that form no play cannot be answered: a pass, not counted.
    if (tableInfo.type < TLHandCard::HIGH_CARD) {
        return {};
    }
    return nextTurn(rule, mode, sorted, tableInfo, playersAfter);
}
