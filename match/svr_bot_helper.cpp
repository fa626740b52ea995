/*
 * Draws the identities and starting money of bots from three lists that live for the whole
 * process. The lists are filled from one JSON text on first use, and a bot takes the element at
 * the back of each list, so a shuffle is what produces the next random choice. The lists must
 * therefore be loaded before a display name or avatar is read, and reshuffled between two bots.
 * Stakes come in through the match bundle, and the avatars already shown at the table come in
 * through the caller's list.
 */
#include "match/svr_bot_helper.h"

#include <algorithm>
#include <utility>

#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"

std::string SvrBotHelper::listBotJson;
std::vector<std::string> SvrBotHelper::listName;
std::vector<std::string> SvrBotHelper::listNickName;
std::vector<std::string> SvrBotHelper::listAvatar;

namespace {

// Bounds the redraws, so the search ends even when every avatar is taken; the last one drawn is
// then used although it is a duplicate.
constexpr int kAvatarTries = 5;

// Fills the list from the member of "random_bot_data" while it is empty, shuffles it and returns
// a copy.
std::vector<std::string> loadAndShuffle(std::vector<std::string>& list, const char* member) {
    if (list.empty()) {
        const PoolDocument document =
            JsonHelper::parseStringToJson(SvrBotHelper::loadBotDataJson());
        const PoolValue& values =
            JsonHelper::getValue(JsonHelper::getValue(document, "random_bot_data"), member);
        if (values.IsArray()) {
            for (const PoolValue& value : values.GetArray()) {
                if (value.IsString()) {
                    list.emplace_back(value.GetString(), value.GetStringLength());
                }
            }
        }
    }
    SvrBotHelper::shuffle(list);
    return list;
}

// Reads the back of each list without removing it, so two calls with no shuffle in between return
// the same name.
std::string displayName() {
    const std::vector<std::string>& names = SvrBotHelper::listName;
    const std::vector<std::string>& nicks = SvrBotHelper::listNickName;
    if (!names.empty() && !nicks.empty()) {
        return names.back() + " " + nicks.back();
    }
    if (!names.empty()) {
        return names.back();
    }
    if (!nicks.empty()) {
        return nicks.back();
    }
    return SvrBotHelper::kFallbackName;
}

bool inUse(const std::vector<std::string>& used, const std::string& avatar) {
    return std::find(used.begin(), used.end(), avatar) != used.end();
}

}  // namespace

std::string SvrBotHelper::loadBotDataJson() {
    // An empty result is not remembered as an answer: the next call asks for the text again.
    if (listBotJson.empty()) {
        listBotJson = RemoteConfig::getStringData("function_list_bot_data", "list_bot_data.json");
    }
    return listBotJson;
}

std::vector<std::string> SvrBotHelper::getListRandomName() {
    return loadAndShuffle(listName, "list_name");
}

std::vector<std::string> SvrBotHelper::getListRandomNickName() {
    return loadAndShuffle(listNickName, "list_nick_name");
}

std::vector<std::string> SvrBotHelper::getListRandomImagePath() {
    return loadAndShuffle(listAvatar, "list_avata");
}

void SvrBotHelper::shuffle(std::vector<std::string>& list) {
    const int size = static_cast<int>(list.size());
    for (int i = 0; i + 1 < size; ++i) {
        // The offset includes 0, so an element may stay where it is. With three elements the draws
        // are 0..2 and then 0..1; with none or one there is no draw at all.
        const int k = GameUtils::randomIntInRange(0, size - i - 1);
        if (k != 0) {
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(i + k)]);
        }
    }
}

int SvrBotHelper::randomHelper(int n) {
    return n < 1 ? 0 : GameUtils::randomIntInRange(0, n - 1);
}

std::vector<SvrBotData> SvrBotHelper::getRandomBotInfo(
    int count, const GameMatchBundle& bundle, const std::vector<std::string>& avatarsInUse) {
    std::vector<std::string> used = avatarsInUse;
    // Called for their side effect, as the returned copies are dropped: they fill and shuffle the
    // static lists that the loop below reads.
    getListRandomName();
    getListRandomImagePath();
    getListRandomNickName();
    std::vector<SvrBotData> bots;
    for (int i = 0; i < count; ++i) {
        SvrBotData bot;
        bot.id = i;
        bot.name = displayName();
        if (bundle.jackpot) {
            bot.money = GameUtils::unifyMoneyValue(bundle.jackpotGiveMoney *
                                                   GameUtils::randomIntInRange(300, 1000));
        } else {
            // A bet of 1,000 gives between 30,000 and 100,000, in whole multiples of the bet,
            // before unifyMoneyValue is applied.
            bot.money =
                GameUtils::unifyMoneyValue(bundle.bet * GameUtils::randomIntInRange(30, 100));
        }
        std::string avatar = kFallbackAvatar;
        if (!listAvatar.empty()) {
            for (int attempt = 0; attempt < kAvatarTries; ++attempt) {
                // Each try reshuffles the whole list, so the same avatar can come up again within
                // the five tries.
                shuffle(listAvatar);
                avatar = listAvatar.back();
                if (!inUse(used, avatar)) {
                    break;
                }
            }
        }
        bot.avatar = avatar;
        used.push_back(avatar);
        bots.push_back(std::move(bot));
        shuffle(listName);
        shuffle(listNickName);
        shuffle(listAvatar);
    }
    return bots;
}

std::vector<SvrBotData> SvrBotHelper::getBotInfo(int count, const GameMatchBundle& bundle,
                                                 const std::vector<std::string>& avatarsInUse) {
    return getRandomBotInfo(count, bundle, avatarsInUse);
}

SvrBotData SvrBotHelper::changeBot(const SvrBotData& bot, const GameMatchBundle& bundle,
                                   const std::vector<std::string>& avatarsInUse) {
    std::vector<SvrBotData> fresh = getRandomBotInfo(1, bundle, avatarsInUse);
    SvrBotData changed = fresh.empty() ? SvrBotData{} : std::move(fresh.front());
    // The fresh bot was numbered 0 by the loop above, so the seat's own id has to be put back. Its
    // hand is empty: the old bot's cards are not carried over.
    changed.id = bot.id;
    return changed;
}
