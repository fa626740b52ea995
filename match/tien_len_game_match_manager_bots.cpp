// The bots at the table: replacing broke bots before a match, the avatars in use and push 2.

#include "match/svr_bot_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/match_messages.h"
#include "server/svr_user_profile.h"

namespace {

// A bot at or below this money is replaced before the next match on a table other than the
// jackpot table.
constexpr double kBrokeBotMoney = 2.0;

}  // namespace

void TienLenGameMatchManager::onBotData() {
    std::vector<int> replaced;
    for (SvrBotData& bot : bots) {
        bool replace = false;
        if (bundle.jackpot) {
            replace = bot.money < bundle.jackpotGiveMoney;
            if (replace) {
                kickSlotJackpot(bot.id);
            }
        } else {
            replace = bot.money <= kBrokeBotMoney;
        }
        if (replace) {
            bot = SvrBotHelper::changeBot(bot, bundle, getCurrentAvatarChecked(bot.id));
            replaced.push_back(bot.id);
        }
        matchSeats.push_back(bot.id);
    }
    sendBotData(replaced);
}

std::vector<std::string> TienLenGameMatchManager::getCurrentAvatarChecked(int except) const {
    std::vector<std::string> avatars;
    if (except != -1) {
        avatars.push_back(SvrUserProfile::getAvatar());
    }
    for (const SvrBotData& bot : bots) {
        if (bot.id != except) {
            avatars.push_back(bot.avatar);
        }
    }
    return avatars;
}

const SvrBotData& TienLenGameMatchManager::getBotData(int id) const {
    static const SvrBotData kNobody;
    if (id >= 0 && static_cast<std::size_t>(id) < bots.size()) {
        return bots[static_cast<std::size_t>(id)];
    }
    return kNobody;
}

void TienLenGameMatchManager::sendBotData(const std::vector<int>& ids) {
    BotDataPush push;
    for (int id : ids) {
        const SvrBotData& bot = getBotData(id);
        push.bots.push_back(BotEntry{SeatId::bot(bot.id), bot.name, bot.avatar, bot.money});
    }
    sendToClient(push);
}
