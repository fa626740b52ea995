// The player's record survives a restart: change it, drop every object of the process, start the
// server again over the same store file and read the same record back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_handler.h"
#include "engine/ref.h"
#include "server/server_offline.h"
#include "server/svr_daily_bonus.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"
#include "server/svr_video_ads.h"
#include "support/server_fixture.h"
#include "support/temp_folder.h"

namespace {

using server_test::localTime;
using server_test::ServerTest;

// The program's start: the server is created (loading its tables), then prepares the record.
void startServer() {
    ServerOffline::getInstance()->resetUserData();
}

// Everything the services read back, as one comparable list of texts.
std::vector<std::string> readRecord() {
    std::vector<std::string> record = {
        std::to_string(SvrUserProfile::getMoney()),
        SvrUserProfile::getName(),
        SvrUserProfile::getAvatar(),
        std::to_string(SvrLevel::getLevel()),
        std::to_string(SvrLevel::getLevelExp()),
        std::to_string(SvrUserProfile::getMatchCount(CityType::THREE_PLAYERS)),
        std::to_string(SvrUserProfile::getTotalMatchCount()),
        std::to_string(SvrUserProfile::getCountWinMatchUser()),
        std::to_string(SvrDailyBonus::getLogInBonusCounter()),
        GameUtils::getStringForKeyUserDefault("last_login"),
        std::to_string(SvrHourlyBonus::getCurrentHourlyBonusIndex()),
        std::to_string(SvrHourlyBonus::getCurrentHourlyBonusCountDown()),
        std::to_string(SvrVideoAds::getWatchedVideoCount()),
    };
    for (int id : SvrShop::getAlreadyBuyCity()) {
        record.push_back("city " + std::to_string(id));
    }
    for (int id : SvrShop::getAlreadyBuyTable()) {
        record.push_back("table " + std::to_string(id));
    }
    for (const SvrTable& table : SvrShop::getTables()) {
        record.push_back("table status " + std::to_string(table.status));
    }
    return record;
}

class RestartTest : public ServerTest {
  protected:
    void openStore() {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::open(folder_.string() + "/store"));
        ASSERT_TRUE(eng::KeyValueStore::getInstance()->isPersistent());
    }
    void TearDown() override { dropServer(); }
    static void dropServer() {
        ServerOffline::destroyInstance();
        MessageHandler::destroyInstance();
        eng::AutoreleasePool::drain();
    }
    // The end of the process: no server, no store, no tables, no memo, no book.
    static void dropEverything() {
        dropServer();
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::destroyInstance();
        server_test::resetServerStatics();
        SvrHourlyBonus::_hourlyBonus.clear();
        SvrHourlyBonus::_hourlyNextTime.clear();
        SvrLevel::_levelExp.clear();
    }

    test_support::TempFolder folder_{"tl_restart"};
};

TEST_F(RestartTest, TheRecordReadsTheSameAfterARestart) {
    openStore();
    startServer();
    setNow(localTime(2024, 6, 12, 9));
    SvrUserProfile::getLogInBonus();  // 100000
    ASSERT_EQ(SvrShop::buyTable(2).result, ShopBuyResult::SUCCESS);
    SvrUserProfile::setMoney("EndMatch", 12345);
    SvrUserProfile::setName("Lan");
    SvrUserProfile::setAvatar("BotAvatar/7.png");
    SvrLevel::addLevelExp(80);
    SvrUserProfile::addMatchCount(CityType::THREE_PLAYERS, 3);
    SvrUserProfile::setCountWinMatchUser(2);
    setNow(localTime(2024, 6, 12, 9, 20));
    ASSERT_EQ(SvrHourlyBonus::applyClaimHourlyReward(), 1);
    SvrVideoAds::updateWatchVideoCount();
    const std::vector<std::string> before = readRecord();
    ASSERT_EQ(before[3], "3");  // level 3 after 80 experience

    dropEverything();
    server_test::useRepositoryAssets();
    openStore();
    startServer();
    EXPECT_EQ(readRecord(), before);

    // The streak and the ladders go on from the stored record.
    setNow(localTime(2024, 6, 13, 9));
    EXPECT_EQ(SvrUserProfile::getLogInBonus(), (std::vector<double>{1, 100000, 200000, 0}));
}

}  // namespace
