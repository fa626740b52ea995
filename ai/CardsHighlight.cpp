#include "rules/TienLenGameRuleHelper.h"

#include "ai/AiCards.h"
#include "ai/TienLenAiBot.h"
#include "ai/TienLenAiCollectionOverlap.h"

using namespace aicards;

std::vector<int> TienLenGameRuleHelper::getListCardsHighlight(const std::vector<int>& hand,
                                                              const std::vector<int>& table) {
    if (!isValidCardList(hand) || !isValidCardList(table)) {
        return {};
    }
    std::vector<int> copy = hand;
    const CombinationMap special = TienLenAiCollectionOverlap::findSpecial(copy, false);
    if (table.empty()) {
        std::vector<int> marks;
        for (const auto& [key, combos] : special) {
            for (const auto& combo : combos) {
                for (int c : combo) {
                    if (!contains(marks, c)) {
                        marks.push_back(c);
                    }
                }
            }
        }
        return marks;
    }
    const TLCombineInfo t = TienLenGameRuleHelper::getHighestTienLenCombination(table);
    if (t.cards.empty()) {
        return {};
    }
    const bool bomb = t.type > 4;
    const bool pigs = (t.type == 1 || t.type == 2) && isPigCard(t.cards.front());
    if (!bomb && !pigs) {
        return {};
    }
    return TienLenAiBot::catchSpecialCombination(t, hand, special);
}
