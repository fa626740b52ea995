/*
 * Reads and writes the player's values under fixed keys of the key-value store, so nearly every
 * method is a short trip to the store. Gains and losses of money pass through setMoney, which
 * limits the balance and books the difference that was really stored. The log-in bonus builds on
 * this: it compares the last log-in with now, picks at most one bonus, pays it through setMoney
 * and only then records the new log-in time. The bet table and the money classes are the
 * exception, being held in global variables that are replaced on each load.
 */
#include "server/svr_user_profile.h"

#include <cmath>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "core/svr_log.h"
#include "engine/base/kv_store.h"
#include "server/svr_daily_bonus.h"
#include "server/svr_level.h"
#include "server/svr_number.h"
#include "server/svr_shop.h"
#include "server/svr_welcome_back_bonus.h"

// Empty until getBetData has run.
RuleCityMoneyTable s_betRange;

namespace {

constexpr const char* kMoneyKey = "user_money";
constexpr const char* kNameKey = "user_name";
constexpr const char* kAvatarKey = "user_avatar";
constexpr const char* kLastLoginKey = "last_login";
constexpr double kStartupBonus = 100000;

// The counter key of a city, named after its number of seats; null for any other city.
const char* matchCountKey(int city) {
    switch (city) {
        case CityType::TWO_PLAYERS:
            return "match_count_2";
        case CityType::THREE_PLAYERS:
            return "match_count_3";
        case CityType::FOUR_PLAYERS:
            return "match_count_4";
        case CityType::JACKPOT:
            return "match_count_jackpot";
        default:
            return nullptr;
    }
}

// Name and avatar go straight to the store, without the GameUtils and SvrNumber helpers used for
// the numbers.
eng::KeyValueStore& plainStore() {
    return *eng::KeyValueStore::getInstance();
}

}  // namespace

double SvrUserProfile::getMoney() {
    // The balance is a whole number: a stored text with a fraction reads towards zero, as the
    // next change would store it, so a change and what is booked for it agree.
    return GameUtils::unifyMoneyValue(
        std::trunc(GameUtils::getDoubleForKeyUserDefault(kMoneyKey, 0)));
}

void SvrUserProfile::setMoney(const std::string& reason, double delta) {
    // Without this test a NaN would fail both comparisons below and set the balance to 0.
    if (std::isnan(delta)) {
        return;
    }
    const double old = getMoney();
    const double sum = old + delta;
    // With a balance of 300 and a delta of -500, the sum -200 becomes 0 and the change booked is
    // -300, not -500.
    const double balance = sum > kMoneyCeiling ? kMoneyCeiling : (sum > 0 ? sum : 0.0);
    // A change that leaves the stored balance as it is (nothing won, or nothing left to lose) is
    // not written again.
    SvrNumber::storeIfChanged(kMoneyKey, balance);
    // The store keeps whole numbers: book what it holds now, not the unrounded sum.
    const double change = getMoney() - old;
    if (change > 0) {
        SvrLog::addEarnMoney(reason, change);
    } else if (change < 0) {
        // The change is handed over with its minus sign.
        SvrLog::addSpendMoney(reason, change);
    }
}

void SvrUserProfile::initUserMoney() {
    GameUtils::setDoubleForKeyUserDefault(kMoneyKey, 0);
}

std::string SvrUserProfile::getName() {
    return plainStore().getStringForKey(kNameKey, SvrUserProfile::kDefaultName);
}

std::string SvrUserProfile::getAvatar() {
    return plainStore().getStringForKey(kAvatarKey, SvrUserProfile::kDefaultAvatar);
}

void SvrUserProfile::setName(const std::string& name) {
    plainStore().setStringForKey(kNameKey, name);
}

void SvrUserProfile::setAvatar(const std::string& avatar) {
    plainStore().setStringForKey(kAvatarKey, avatar);
}

void SvrUserProfile::updateRawData() {
    SvrShop::updateRawCityData();
    SvrShop::updateRawTableData();
}

void SvrUserProfile::addMatchCount(int city, int n) {
    const char* key = matchCountKey(city);
    if (key != nullptr) {
        // The sum is kept as a double and turned into an int only when getMatchCount reads it.
        GameUtils::setDoubleForKeyUserDefault(key, SvrNumber::readStored(key, 0) + n);
    }
}

int SvrUserProfile::getMatchCount(int city) {
    const char* key = matchCountKey(city);
    return key == nullptr ? 0 : SvrNumber::toInt(SvrNumber::readStored(key, 0));
}

int SvrUserProfile::getTotalMatchCount() {
    // Four int counters can add up to more than an int holds, so the sum is made in a wider type
    // and converted at the end.
    long long total = 0;
    // Counting through the cities relies on their ids being consecutive; an id added after JACKPOT
    // would be left out.
    for (int city = CityType::TWO_PLAYERS; city <= CityType::JACKPOT; ++city) {
        total += getMatchCount(city);
    }
    return SvrNumber::toInt(total);
}

int SvrUserProfile::getNumberPlayer(int city) {
    switch (city) {
        case CityType::TWO_PLAYERS:
            return 2;
        case CityType::THREE_PLAYERS:
            return 3;
        case CityType::FOUR_PLAYERS:
        case CityType::JACKPOT:
            return 4;
        default:
            return 0;
    }
}

void SvrUserProfile::setCountWinMatchUser(int count) {
    // Replaces the stored total, unlike addMatchCount, which adds to it; the caller does the
    // counting.
    GameUtils::setIntegerForKeyUserDefault("user_win_match_count", count);
}

int SvrUserProfile::getCountWinMatchUser() {
    return GameUtils::getIntegerForKeyUserDefault("user_win_match_count", 0);
}

void SvrUserProfile::setCountLoseMatchUser(int count) {
    GameUtils::setIntegerForKeyUserDefault("user_lose_match_count", count);
}

int SvrUserProfile::getCountLoseMatchUser() {
    return GameUtils::getIntegerForKeyUserDefault("user_lose_match_count", 0);
}

void SvrUserProfile::setVersionCode(int versionCode) {
    // Every profile request reports the code, nearly always the one already stored.
    SvrNumber::storeIntegerIfChanged("version_code", versionCode);
}

int SvrUserProfile::getVersionCode() {
    return GameUtils::getIntegerForKeyUserDefault("version_code", 0);
}

void SvrUserProfile::setInterferingAdsEnable(bool enable) {
    GameUtils::setIntegerForKeyUserDefault("interfering_ads", enable ? 1 : 0);
}

bool SvrUserProfile::getInterferingAdsEnable() {
    return GameUtils::getIntegerForKeyUserDefault("interfering_ads", 1) == 1;
}

void SvrUserProfile::getBetData() {
    // The whole table is replaced, so references into the old one must not be kept across a
    // reload.
    s_betRange =
        SvrMoneyTable::parse(RemoteConfig::getStringData("function_bet_data", "list_bet.json"));
}

void SvrUserProfile::initMoneyRangeName() {
    // Cleared before the configuration is checked, so a text that is not an array leaves the list
    // empty instead of keeping the old classes.
    s_moneyRangeName.clear();
    const PoolDocument document = JsonHelper::parseStringToJson(
        RemoteConfig::getStringData("function_money_range_name", "money_range_data.json"));
    if (!document.IsArray()) {
        return;
    }
    // The entries keep their order, and a missing bound is stored as -1.
    for (const PoolValue& entry : document.GetArray()) {
        s_moneyRangeName.push_back({JsonHelper::getString(entry, "name", ""),
                                    JsonHelper::getDouble(entry, "min", -1),
                                    JsonHelper::getDouble(entry, "max", -1)});
    }
}

std::vector<double> SvrUserProfile::getLogInBonus() {
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    const double last = SvrNumber::readStored(kLastLoginKey, 0);
    const double days = GameUtils::dayDiff(now, last);
    // A gap of one day keeps the daily sequence going, a longer one restarts it. This has to
    // happen before the daily amount is read below.
    if (days > 1) {
        SvrDailyBonus::resetLogInBonusCounter();
    }
    const SvrWelcomeBackBonus::Payout welcomeBack =
        SvrWelcomeBackBonus::getWelcomeBackBonus(SvrLevel::getLevel(), days);
    std::vector<double> decision;
    // The test for 0 keeps a player without an earlier log-in from being paid for the days since
    // time 0. A welcome-back payout takes precedence over the daily bonus, whose counter then does
    // not move on.
    if (last != 0 && welcomeBack.second > 0) {
        decision = {LogInBonusType::WELCOME_BACK_BONUS, welcomeBack.second, 0,
                    static_cast<double>(welcomeBack.first)};
        setMoney("WelcomeBackBonus", welcomeBack.second);
    } else if (last != 0 && days >= 1) {
        // The amount to pay is read before the counter advances; the second read, after it, gives
        // the next amount for the reply.
        const double money = SvrDailyBonus::getLogInBonusMoney();
        SvrDailyBonus::toNextLogInBonusCounter();
        decision = {LogInBonusType::DAILY_BONUS, money, SvrDailyBonus::getLogInBonusMoney(), 0};
        setMoney("DailyBonus", money);
    } else if (isStartupLogin()) {
        decision = {LogInBonusType::STARTUP_BONUS, kStartupBonus, 0, 0};
        setMoney("StartupBonus", kStartupBonus);
    } else {
        // Reached, for example, on a second log-in of the same day. The result then has a single
        // element, so the kind must be checked before the others are read.
        decision = {LogInBonusType::NONE};
    }
    // Must follow the decision: isStartupLogin looks for the absence of this key, so storing the
    // time earlier would rule out the startup bonus. It is stored even when nothing was paid.
    updateLastLogIn(now);
    return decision;
}

bool SvrUserProfile::isStartupLogin() {
    // The default -1 tells an absent key from a stored 0, which the default 0 used in
    // getLogInBonus cannot do.
    return GameUtils::getDoubleForKeyUserDefault(kLastLoginKey, -1) == -1;
}

void SvrUserProfile::updateLastLogIn(double time) {
    GameUtils::setDoubleForKeyUserDefault(kLastLoginKey, time);
}
