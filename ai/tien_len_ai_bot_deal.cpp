// Configurable randomness of the bots: the re-ordering of the bots' dealt hands, the percent
// draw, and the hold-back rules of plays made of 2s read from remote configuration or the asset
// file. The one file of the bot AI that reads the core services (remote configuration, JSON).

#include <algorithm>
#include <utility>

#include "ai/ai_chance.h"
#include "ai/tien_len_ai_bot.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "rules/svr_card.h"

std::vector<BotRandomPlayPigRule> TienLenAiBot::_listBotRandomPlayPig;
std::string TienLenAiBot::_jsonDataBotRandomPlayPig;

std::vector<std::vector<int>> TienLenAiBot::sortDealCardForBot(
    int, const std::vector<std::vector<int>>& hands) {
    // The hands given are the ones worked on, whatever count says.
    if (hands.size() < 2) {
        return hands;
    }
    std::vector<std::vector<int>> sorted = hands;
    for (auto& hand : sorted) {
        SvrCard::sortDesc(hand);
    }
    const int threshold = RemoteConfig::getInteger("bot_sort_deal_card", 80);
    if (AiChance::draw() > threshold) {
        return hands;
    }
    // Lowest top card first; an empty hand (never dealt) comes before any other.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) {
                         if (a.empty() || b.empty()) {
                             return a.empty() && !b.empty();
                         }
                         return a.front() < b.front();
                     });
    if (sorted.size() == 3 && randomByPercent(20)) {
        std::swap(sorted[1], sorted[2]);
    }
    return sorted;
}

bool TienLenAiBot::randomByPercent(int p) {
    return AiChance::accept(p);
}

void TienLenAiBot::getDataJsonRandomPlayPig() {
    if (_jsonDataBotRandomPlayPig.empty()) {
        _jsonDataBotRandomPlayPig =
            RemoteConfig::getStringData("function_bot_random_play_pig", "bot_random_play_pig.json");
    }
    const PoolDocument document = JsonHelper::parseStringToJson(_jsonDataBotRandomPlayPig);
    if (!document.IsArray()) {
        return;
    }
    for (const auto& element : document.GetArray()) {
        BotRandomPlayPigRule rule;
        rule.mode = JsonHelper::getInt(element, "mode", -1);
        rule.num = JsonHelper::getInt(element, "num", -1);
        rule.play = JsonHelper::getInt(element, "play", -1);
        rule.percent = JsonHelper::getInt(element, "percent", -1);
        rule.limit = JsonHelper::getInt(element, "limit", -1);
        _listBotRandomPlayPig.push_back(rule);
    }
}
