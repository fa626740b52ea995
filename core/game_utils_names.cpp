// Display names of cards, combinations, rules, money classes, the developer and the game.
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"

namespace {

// The suit texts by card mod 4: spades, clubs, diamonds, hearts.
constexpr int kSuitTextIds[4] = {190, 192, 193, 191};
// The texts of a single 2 by the card, and of a single card that is no 2.
constexpr int kSingleTwoTextIds[4] = {187, 186, 188, 189};
// Chosen when none of the cards is a 2.
constexpr int kSingleTextId = 167;
// Chosen when a 2 is in the list but the first card is not one.
constexpr int kSingleOtherTextId = 168;

bool holdsATwo(const std::vector<int>& cards) {
    for (int card : cards) {
        if (GameUtils::isRank2(card)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string GameUtils::getCardName(int card) {
    static const char* const kRanks[] = {"3", "4",  "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    if (card < 0 || card > 51) {
        return {};
    }
    // The 2s are the lowest numbers, so they are handled before the table: card 0 would give index
    // -1, and cards 1 to 3 would read as "3". From 4 on, each four cards share a rank: card 4
    // gives index 0, "3", and card 51 gives 47 / 4 = 11, "A".
    const std::string rank = card < 4 ? "2" : kRanks[(card - 4) / 4];
    return rank + getTextById(kSuitTextIds[card % 4]);
}

std::string GameUtils::getPokerHandTableName(int type, int count, const std::vector<int>& cards) {
    // An empty list holds no 2, so type 1 returns before reaching cards.front(), which must not be
    // called on an empty vector.
    const bool twos = holdsATwo(cards);
    switch (type) {
        case 1:
            if (!twos) {
                return getTextById(kSingleTextId);
            }
            if (cards.front() >= 0 && cards.front() <= 3) {
                return getTextById(kSingleTwoTextIds[cards.front()]);
            }
            return getTextById(kSingleOtherTextId);
        case 2:
            return getTextById(twos ? 170 : 169);
        case 3:
            return getTextById(twos ? 172 : 171);
        case 4:
            // The number of cards fills {0}, so five cards put "5" into the text.
            return formatTemplate(getTextById(173), {std::to_string(cards.size())});
        case 5:
            return getTextById(174);
        case 6:
            // The count matters for this type alone; anything but 3 or 4 gives the empty text.
            if (count == 4) {
                return getTextById(166);
            }
            if (count == 3) {
                return getTextById(165);
            }
            return {};
        default:
            return {};
    }
}

std::string GameUtils::getRuleName(int rule) {
    if (rule >= 0 && rule <= 2) {
        return getTextById(177 + rule);
    }
    return "Unknown rule";
}

std::string GameUtils::getMoneyRangeName(double money) {
    for (const MoneyRangeDefine& range : s_moneyRangeName) {
        // A class open on both sides would match every amount and hide the classes after it, so it
        // is passed over.
        if (range.min == -1 && range.max == -1) {
            continue;
        }
        // The first match wins, so file order decides between overlapping classes. With min 1000
        // and max 5000, 1000 matches, while 5000 goes on to the next class.
        if ((range.min == -1 || money >= range.min) && (range.max == -1 || money < range.max)) {
            return range.name;
        }
    }
    return "Unknown";
}

std::string GameUtils::getDeveloperName() {
    const std::string name = RemoteConfig::getString("function_developer_name", "");
    return name.empty() ? "Quillmoor Game" : name;
}

std::string GameUtils::getGameName() {
    return "Velmora";
}

bool GameUtils::isRank2(int card) {
    return card >= 0 && card <= 3;
}
