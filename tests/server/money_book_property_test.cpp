// Seeded random runs over every money path of the server: the balance stays a whole number in
// range, the money book adds up to exactly the change of the stored balance, only the known
// reasons are booked, and the owned lists hold each catalogue id at most once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "server/svr_hourly_bonus.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"
#include "server/svr_video_ads.h"
#include "support/server_fixture.h"

namespace {

using server_test::ServerTest;

// These names serve two ends: the closing check accepts no other reason in the book, and the
// random run draws its reasons from them. The set is sorted, so a given seed picks the same
// reasons each time; adding a name changes what the existing seeds do.
const std::set<std::string> kReasons = {
    "StartupBonus",      "DailyBonus",       "WelcomeBackBonus",
    "VideoBonus",        "SaviorBonus",      "ForceQuitMatch",
    "ClaimHourlyReward", "ClaimVideoReward", "ClaimMailboxReward",
    "BuyCity",           "BuyTable",         "EndMatch",
    "Jackpot",           "HitPot",
};

// Returns earnings minus spendings, which should equal the net change of the balance. Spendings
// are kept as positive amounts, hence the subtraction and the check that each is above 0.
double bookTotal() {
    double total = 0;
    for (const auto& [reason, amount] : SvrLog::_mapEarnMoney) {
        EXPECT_TRUE(kReasons.count(reason)) << reason;
        total += amount;
    }
    for (const auto& [reason, amount] : SvrLog::_mapSpendMoney) {
        EXPECT_TRUE(kReasons.count(reason)) << reason;
        EXPECT_GT(amount, 0) << reason;
        total -= amount;
    }
    return total;
}

// Catalogue ids run from 1 to catalogueSize. The insert reports false for an id already seen,
// which exposes a double purchase.
void expectOwnedOnce(const std::vector<int>& owned, int catalogueSize) {
    std::set<int> seen;
    for (int id : owned) {
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " owned twice";
        EXPECT_GE(id, 1);
        EXPECT_LE(id, catalogueSize);
    }
}

class MoneyBookPropertyTest : public ServerTest {};

// Each seed plays 200 random actions and checks the balance after each one; the book and the owned
// lists are compared at the end. A failure names its seed, which replays the same run.
TEST_F(MoneyBookPropertyTest, TheBookBalancesOverSeededRuns) {
    const std::vector<std::string> reasons(kReasons.begin(), kReasons.end());
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // The book is summed over one seed's run, so the store and the static maps must both be
        // empty before it begins.
        freshStore();
        server_test::resetServerStatics();
        std::mt19937 random(seed);
        SvrShop::initCities();
        SvrShop::initTables();
        SvrShop::initUserCities();
        SvrShop::initUserTables();
        SvrVideoAds::initWatchVideos();
        SvrUserProfile::updateRawData();
        // About one run in four starts 1000 below the ceiling, so that gains are soon cut off
        // there.
        const double start = std::uniform_int_distribution<int>(0, 3)(random) == 0
                                 ? SvrUserProfile::kMoneyCeiling - 1000
                                 : std::uniform_int_distribution<int>(0, 5000000)(random);
        // Written straight to the store, not through setMoney, so the opening balance does not
        // appear in the book.
        GameUtils::setDoubleForKeyUserDefault("user_money", start);
        std::int64_t t = server_test::localTime(2024, 12, 28, 9);
        setNow(t);

        for (int step = 0; step < 200; ++step) {
            switch (std::uniform_int_distribution<int>(0, 6)(random)) {
                case 0: {  // any change under any reason, fractions and huge values included
                    // The exponent is drawn evenly, so amounts of a few units, often with
                    // fractions, come up as often as those in the billions.
                    const double magnitude =
                        std::pow(10.0, std::uniform_real_distribution<double>(0, 16)(random));
                    const double delta = (random() % 2 ? 1 : -1) * magnitude;
                    SvrUserProfile::setMoney(reasons[random() % reasons.size()], delta);
                    break;
                }
                case 1:
                    // The range reaches past the four catalogue ids on both sides, so -1, 0, 5 and
                    // 6 are tried as well as repeat purchases.
                    SvrShop::buyCity(std::uniform_int_distribution<int>(-1, 6)(random));
                    break;
                case 2:
                    SvrShop::buyTable(std::uniform_int_distribution<int>(-1, 11)(random));
                    break;
                case 3:
                    SvrUserProfile::getLogInBonus();
                    break;
                case 4:
                    SvrHourlyBonus::applyClaimHourlyReward();
                    break;
                case 5:  // a watched video, as the server pays it
                    // The daily limit is tested first, then the video is counted, and the bonus is
                    // read only after that.
                    if (!SvrVideoAds::isReachVideoWatchPerDay()) {
                        SvrVideoAds::updateWatchVideoCount();
                        SvrUserProfile::setMoney("VideoBonus", SvrVideoAds::getWatchVideoBonus());
                    }
                    break;
                default:  // time goes by: minutes to days
                    t += std::uniform_int_distribution<int>(60, 3 * 86400)(random);
                    setNow(t);
                    break;
            }
            const double money = SvrUserProfile::getMoney();
            ASSERT_GE(money, 0);
            ASSERT_LE(money, SvrUserProfile::kMoneyCeiling);
            ASSERT_EQ(money, std::floor(money));
        }
        // Compared without tolerance. Starting 1000 below the ceiling, a gain of 5000 can raise
        // the balance by 1000 at most, so the book has to hold the amount really added, not the
        // amount asked for.
        EXPECT_EQ(bookTotal(), SvrUserProfile::getMoney() - start);
        expectOwnedOnce(SvrShop::getAlreadyBuyCity(), 4);
        expectOwnedOnce(SvrShop::getAlreadyBuyTable(), 9);
    }
}

}  // namespace
