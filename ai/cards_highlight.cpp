/*
 * Splits the hand into its overlapping bombs and either marks all their cards on an empty table
 * or, against 2s and bombs, lets the bot's catchSpecialCombination choose from that same split.
 */
#include "ai/cards_highlight.h"

#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "rules/card_mask.h"
#include "rules/tien_len_game_rule_helper.h"

using namespace cardmask;

std::vector<int> CardsHighlight::getListCardsHighlight(const std::vector<int>& hand,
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
                    // Bombs may share cards: a four of a kind can also supply a pair to a run, so
                    // each card is checked before it is added.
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
    const bool bomb = t.type > 4;
    // Reading front() depends on the empty test above.
    const bool pigs = (t.type == 1 || t.type == 2) && isTwo(t.cards.front());
    if (!bomb && !pigs) {
        return {};
    }
    return TienLenAiBot::catchSpecialCombination(t, hand, special);
}
