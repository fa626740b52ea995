/*
 * Picks the hand cards to mark: the special combinations of the hand are searched first, an empty
 * table then marks the cards of all of them, and any other table is recognised and answered only
 * when it is a bomb or one or two 2s.
 */
#include "rules/TienLenGameRuleHelper.h"

#include "ai/TienLenAiBot.h"
#include "ai/TienLenAiCollectionOverlap.h"
#include "rules/CardMask.h"

using namespace cardmask;

std::vector<int> TienLenGameRuleHelper::getListCardsHighlight(const std::vector<int>& hand,
                                                              const std::vector<int>& table) {
    if (!isExactCardList(hand) || !isExactCardList(table)) {
        return {};
    }
    std::vector<int> copy = hand;
    const CombinationMap special = TienLenAiCollectionOverlap::findSpecial(copy, false);
    if (table.empty()) {
        std::vector<int> marks;
        for (const auto& [key, combos] : special) {
            for (const auto& combo : combos) {
                for (int c : combo) {
                    // One card can belong to several combinations, so it is added only once.
                    if (!listContains(marks, c)) {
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
    // Types above 4 are the bombs: four of a kind (5) and runs of pairs (6).
    const bool bomb = t.type > 4;
    const bool pigs = (t.type == 1 || t.type == 2) && isTwo(t.cards.front());
    if (!bomb && !pigs) {
        return {};
    }
    return TienLenAiBot::catchSpecialCombination(t, hand, special);
}
