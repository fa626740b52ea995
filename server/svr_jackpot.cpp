/*
 * Loads the jackpot settings into one shared record and derives from it the money a match can
 * give. The player's money selects a row of values, money and bet together select a column through
 * the separate bet table, and the bet itself is the answer when the two do not meet. initJackpot
 * has to run before the lookups find any values.
 */
#include "server/svr_jackpot.h"

#include <cmath>
#include <iterator>

#include "core/host/remote_config.h"
#include "server/svr_user_profile.h"

// Shared state: the profile, ticket and join replies read it, and joining a jackpot table stores
// the computed giveMoney here.
JackpotRequire s_jackpotRequire;

namespace {

const std::vector<double> kNoValues;

// The money classes the jackpot lookups use for the rule, or null.
const MoneyClassTable* classesOf(const RuleCityMoneyTable& table, int rule) {
    const auto cities = table.find(rule);
    if (cities == table.end()) {
        return nullptr;
    }
    // City 4 is preferred and city 1 is the fallback; entries for other cities are not consulted.
    for (int city : {4, 1}) {
        const auto classes = cities->second.find(city);
        if (classes != cities->second.end()) {
            return &classes->second;
        }
    }
    return nullptr;
}

}  // namespace

void SvrJackpot::initJackpot() {
    JackpotRequire& require = s_jackpotRequire;
    // The present values are passed as defaults, so a setting absent from the remote config keeps
    // what the record already holds.
    require.enable = RemoteConfig::getBoolean("function_jackpot_enable", require.enable);
    const double minimum = RemoteConfig::getDouble("function_jackpot_require_money_minimum",
                                                   require.requireMoneyMinimum);
    // Any comparison with NaN is false, so a NaN minimum would let every player past the money
    // check.
    if (!std::isnan(minimum)) {
        require.requireMoneyMinimum = minimum;
    }
    require.consecutive =
        RemoteConfig::getInteger("function_jackpot_consecutive", require.consecutive);
    getJackpotData();
}

void SvrJackpot::getJackpotData() {
    s_jackpotRequire.giveMoneyTable = SvrMoneyTable::parse(
        RemoteConfig::getStringData("function_jackpot_require_data", "jackpot_require_data.json"));
}

JackpotRequire* SvrJackpot::getJackpotRequire() {
    return &s_jackpotRequire;
}

// The reference points into the shared table or to the empty list, so it must not be kept across a
// reload by getJackpotData.
const std::vector<double>& SvrJackpot::getMoneyRange(int rule, double money) {
    const MoneyClassTable* classes = classesOf(s_jackpotRequire.giveMoneyTable, rule);
    if (classes == nullptr || std::isnan(money)) {
        return kNoValues;
    }
    // The first class above the money; the one before it is the highest not above.
    const auto above = classes->upper_bound(money);
    // With classes 1000 and 5000, money 7000 uses class 5000, while 500 lies below both and gets
    // no values.
    if (above == classes->begin()) {
        return kNoValues;
    }
    return std::prev(above)->second;
}

int SvrJackpot::getBetIndex(int rule, double money, double bet) {
    const MoneyClassTable* classes = classesOf(s_betRange, rule);
    if (classes == nullptr || std::isnan(money)) {
        return -1;
    }
    // Starts at the highest class not above the money and walks down until a class has a level the
    // bet reaches. Levels 10, 50, 100 and a bet of 60 give index 1.
    for (auto it = std::make_reverse_iterator(classes->upper_bound(money)); it != classes->rend();
         ++it) {
        const std::vector<double>& levels = it->second;
        // The index is unsigned, so it is tested before being decreased and the loop ends after
        // element 0.
        for (std::size_t i = levels.size(); i-- > 0;) {
            if (levels[i] <= bet) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

double SvrJackpot::getGiveJackpotMoney(int rule, double money, double bet) {
    const std::vector<double>& values = getMoneyRange(rule, money);
    const int index = getBetIndex(rule, money, bet);
    // Row and index come from two separate tables whose lengths may differ, so the index is
    // checked against this row before use.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        return bet;
    }
    return values[static_cast<std::size_t>(index)];
}
