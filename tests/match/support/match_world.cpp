#include "match/support/match_world.h"

#include <cmath>

#include "match/tien_len_game_match_manager.h"
#include "server/svr_helper.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace match_test {

void prepareServer() {
    SvrHourlyBonus::initHourlyBonus();
    SvrLevel::initLevelExp();
    SvrUserProfile::getBetData();
    SvrShop::initCities();
    SvrShop::initUserCities();
    SvrShop::initTables();
    SvrShop::initUserTables();
    SvrUserProfile::updateRawData();
    SvrJackpot::initJackpot();
    SvrUserProfile::initMoneyRangeName();
}

bool joinTableDirectly(const TableRunConfig& config) {
    const SvrCity place = SvrShop::getCityByID(config.city);
    const SvrTable seat = SvrShop::getTableByID(config.table);
    if (place.id != config.city || seat.id != config.table) {
        return false;
    }
    GameMatchBundle bundle;
    bundle.cityId = config.city;
    bundle.bet = std::trunc(config.bet);
    bundle.humanCount = 1;
    bundle.botCount = place.botNum;
    bundle.multiplyBonuses = SvrHelper::getMatchBonus(place.bonus, static_cast<float>(seat.bonus));
    bundle.joined = 1;
    bundle.rule = config.rule;
    bundle.jackpot = config.city == CityType::JACKPOT;
    if (bundle.jackpot) {
        bundle.jackpotGiveMoney =
            SvrJackpot::getGiveJackpotMoney(config.rule, SvrUserProfile::getMoney(), bundle.bet);
        SvrJackpot::getJackpotRequire()->giveMoney = bundle.jackpotGiveMoney;
    }
    TienLenGameMatchManager::getInstance()->joinGame(bundle);
    return true;
}

}  // namespace match_test
