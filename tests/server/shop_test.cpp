// The cities and tables shop over small catalogues of its own: result codes in their order, the
// unlock rule, the owned lists, rebuilding from the asset files, and unknown ids and damaged
// stored texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/svr_shop.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"
#include "support/temp_folder.h"

namespace {

using server_test::ServerTest;

// City 1 free and owned; 2 on sale behind 1; 3 locked behind 2; 4 on sale but behind 3; 5 locked
// with no condition; 6 has neither "status" nor "unlock_condition".
constexpr const char* kCities = R"({"list_cities":[
  {"id":1,"status":1,"purchase_price":0,"name":"One","bot_num":1,
   "bonus":[{"ratio":1,"chance":0.75},{"ratio":2.5,"chance":0.25}],"unlock_condition":[]},
  {"id":2,"status":0,"purchase_price":1000,"name":"Two","bot_num":2,"bonus":[],
   "unlock_condition":[1]},
  {"id":3,"status":-1,"purchase_price":2000,"name":"Three","bot_num":3,"bonus":[],
   "unlock_condition":[2]},
  {"id":4,"status":0,"purchase_price":5000,"name":"Four","bot_num":3,"bonus":[],
   "unlock_condition":[3]},
  {"id":5,"status":-1,"purchase_price":100,"name":"Five","bot_num":1,"bonus":[],
   "unlock_condition":[]},
  {"id":6,"purchase_price":1,"name":"Six","bot_num":1}
]})";

// Tables 1 to 5 on sale at 0, 100, ..., 400; table 6 locked.
constexpr const char* kTables = R"({"list_tables":[
  {"id":1,"status":0,"purchase_price":0,"name":"T1","bonus":0.05,"unlock_condition":[]},
  {"id":2,"status":0,"purchase_price":100,"name":"T2","bonus":1,"unlock_condition":[1]},
  {"id":3,"status":0,"purchase_price":200,"name":"T3","bonus":0.1,"unlock_condition":[2]},
  {"id":4,"status":0,"purchase_price":300,"name":"T4","bonus":0.2,"unlock_condition":[3]},
  {"id":5,"status":0,"purchase_price":400,"name":"T5","bonus":0.3,"unlock_condition":[4]},
  {"id":6,"status":-1,"purchase_price":500,"name":"T6","bonus":0.4,"unlock_condition":[5]}
]})";

// Each test gets its own fixture object, and so its own asset folder, which it may rewrite or
// empty freely. The base constructor supplies the empty in-memory store and the fixed clock. No
// catalogue is in the store until a test calls newRecord, so a test can first change the files.
class ShopTest : public ServerTest {
  protected:
    // Runs after the base constructor, which has already pointed the assets at the repository
    // folder; that choice has to be replaced here or the tests would read the real catalogues.
    void SetUp() override {
        // An ofstream creates no folders: without "data" the writes below would fail silently and
        // the shop would find no files.
        std::filesystem::create_directories(assets_.path() / "data");
        writeAsset("list_cities.json", kCities);
        writeAsset("list_tables.json", kTables);
        // Drops the instance set up for the repository, so that the root and the single search
        // path "data" below are the ones in effect.
        eng::FileUtils::destroyInstance();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setAssetRoot(assets_.string());
        files->setSearchPaths({});
        files->addSearchPath("data");
    }

    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when this returns. An existing file is truncated, which lets a test call it again
    // to stand for a new installation. A failed write is not reported.
    void writeAsset(const std::string& name, const std::string& text) const {
        std::ofstream(assets_.path() / "data" / name, std::ios::binary) << text;
    }

    // A new player's record: the catalogues as installed, city 1 and table 1 owned.
    static void newRecord() {
        // The statuses stay as the files give them: table 1 is in the owned list but still has
        // status 0. SvrUserProfile::updateRawData is the step that brings ownership and the unlock
        // rule into the catalogue, so tests that need those call it next.
        SvrShop::initCities();
        SvrShop::initTables();
        SvrShop::initUserCities();
        SvrShop::initUserTables();
    }
    static void setMoney(double money) {
        // Written straight to the store, so the spending book holds nothing but what the shop
        // itself books.
        GameUtils::setDoubleForKeyUserDefault("user_money", money);
    }
    // Both catalogues are in id order starting at 1, so element i of the result belongs to id i +
    // 1. The values are 1 owned, 0 on sale and -1 locked.
    static std::vector<int> statuses(const std::vector<SvrCity>& cities) {
        std::vector<int> out;
        for (const SvrCity& city : cities) {
            out.push_back(city.status);
        }
        return out;
    }
    static std::vector<int> statuses(const std::vector<SvrTable>& tables) {
        std::vector<int> out;
        for (const SvrTable& table : tables) {
            out.push_back(table.status);
        }
        return out;
    }
    // Every stored text of the shop and the money, to show that nothing changed.
    static std::vector<std::string> shopRecord() {
        // Takes the encoded texts, so a changed value shows whatever its type, and a missing key
        // reads "<absent>". A rewrite with an identical text would not be noticed.
        std::vector<std::string> out;
        for (const char* key : {"list_cities", "list_tables", "list_purchased_cities",
                                "list_purchased_tables", "user_money"}) {
            out.push_back(raw(key));
        }
        return out;
    }

    test_support::TempFolder assets_{"tl_shop_assets"};
};

TEST_F(ShopTest, CataloguesReadEveryMember) {
    newRecord();
    const std::vector<SvrCity> cities = SvrShop::getCities();
    ASSERT_EQ(cities.size(), 6u);
    const SvrCity& one = cities[0];
    EXPECT_EQ(one.id, 1);
    EXPECT_EQ(one.purchasePrice, 0);
    EXPECT_EQ(one.botNum, 1);
    EXPECT_EQ(one.name, "One");
    ASSERT_EQ(one.bonus.size(), 2u);
    // 2.5 and 0.25 are exact in binary, so the float comparison needs no tolerance.
    EXPECT_EQ(one.bonus[1].ratio, 2.5f);
    EXPECT_EQ(one.bonus[1].chance, 0.25f);
    EXPECT_EQ(cities[3].unlockCondition, std::vector<int>{3});
    EXPECT_EQ(cities[5].status, ShopItemStatus::ON_SALE);  // no "status"
    EXPECT_TRUE(cities[5].unlockCondition.empty());        // no "unlock_condition"
    const std::vector<SvrTable> tables = SvrShop::getTables();
    ASSERT_EQ(tables.size(), 6u);
    // Compared with a double literal: a value that had passed through float would differ from 0.05
    // and fail here.
    EXPECT_EQ(tables[0].bonus, 0.05);
    EXPECT_EQ(tables[1].bonus, 1.0);  // an integer lucky value
    EXPECT_EQ(tables[5].status, ShopItemStatus::LOCKED);
    EXPECT_EQ(tables[4].unlockCondition, std::vector<int>{4});
    // The working catalogue is the compact text of the file.
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("list_tables").substr(0, 30),
              "{\"list_tables\":[{\"id\":1,\"statu");
}

TEST_F(ShopTest, CityPurchaseCodesComeInTheirOrder) {
    newRecord();
    SvrUserProfile::updateRawData();  // 1 owned, 5 unlocked
    // City 5 goes from -1 to 0 because an empty condition is met. City 3 stays locked since city 2
    // is not owned. City 4 stays on sale although its condition is unmet: rebuilding does not lock
    // an item again.
    EXPECT_EQ(statuses(SvrShop::getCities()), (std::vector<int>{1, 0, -1, 0, 0, 0}));
    // The rows fix the order of the checks: status, then price, then condition. City 4 shows the
    // last two: with 10 it answers NOT_ENOUGH_MONEY, with 1e9 CONDITION_NOT_MET, though city 3 is
    // missing both times.
    const struct {
        const char* what;
        int city;
        double money;
        int code;
    } refused[] = {
        {"owned", 1, 1e9, ShopBuyResult::NOT_ON_SALE},
        {"locked, whatever the money", 3, 1e9, ShopBuyResult::NOT_ON_SALE},
        {"one unit short", 2, 999, ShopBuyResult::NOT_ENOUGH_MONEY},
        {"short of money before the condition is looked at", 4, 10,
         ShopBuyResult::NOT_ENOUGH_MONEY},
        {"on sale behind a city not owned", 4, 1e9, ShopBuyResult::CONDITION_NOT_MET},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        setMoney(c.money);
        // Taken after setMoney, because the money is part of the record being compared.
        const std::vector<std::string> before = shopRecord();
        const BuyCityResult result = SvrShop::buyCity(c.city);
        EXPECT_EQ(result.result, c.code);
        EXPECT_TRUE(result.cities.empty());
        EXPECT_TRUE(result.tables.empty());
        EXPECT_EQ(shopRecord(), before);
        EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
    }
}

TEST_F(ShopTest, BuyingACityUnlocksTheCitiesBehindIt) {
    newRecord();  // catalogue as installed: 3 and 5 locked
    setMoney(1000);
    const BuyCityResult result = SvrShop::buyCity(2);  // condition [1] is owned
    ASSERT_EQ(result.result, ShopBuyResult::SUCCESS);
    // Money equal to the price is enough; together with the refused case at 999 this fixes the
    // boundary.
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);  // exactly the price
    EXPECT_EQ(spent("BuyCity"), 1000);
    // 2 owned; 3 (behind 2) and 5 (no condition) are now on sale; 4 was on sale already.
    EXPECT_EQ(statuses(result.cities), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(result.tables.size(), 6u);
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{1, 2}));
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("list_purchased_cities"),
              "{\"list_cities\":[1,2]}");
    // The reply has to agree with what was stored, or the client would show a state that the next
    // read contradicts.
    EXPECT_EQ(statuses(SvrShop::getCities()), statuses(result.cities));
}

TEST_F(ShopTest, TheConditionCitiesMustBeOwnedInTheCatalogueToo) {
    newRecord();
    SvrUserProfile::updateRawData();
    // This adds 3 to the owned list and leaves its catalogue status at -1. The condition [3] of
    // city 4 therefore fails even though the list names city 3.
    SvrShop::applyAlreadyBuyCity(3);  // owned by the list, still locked in the catalogue
    // Well above the price of 5000, so the refusal below can't come from the money.
    setMoney(1e6);
    const std::vector<std::string> before = shopRecord();
    EXPECT_EQ(SvrShop::buyCity(4).result, ShopBuyResult::CONDITION_NOT_MET);
    EXPECT_EQ(shopRecord(), before);
}

TEST_F(ShopTest, AnIdOutsideTheCatalogueIsRefusedAndNothingIsStored) {
    newRecord();
    SvrUserProfile::updateRawData();
    setMoney(1e6);
    const std::vector<std::string> before = shopRecord();
    // Covers both sides of the range 1 to 6 and the smallest int. That one is written as a
    // subtraction because 2147483648 does not fit an int, so its negation would have a wider type.
    for (int id : {0, -1, 7, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SvrShop::buyCity(id).result, ShopBuyResult::NOT_ON_SALE);
        EXPECT_EQ(SvrShop::buyTable(id).result, ShopBuyResult::NOT_ON_SALE);
        EXPECT_EQ(shopRecord(), before);
    }
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
    // Looking an unknown id up still answers the all-zero record.
    const SvrCity none = SvrShop::getCityByID(9);
    // The all-zero record looks like a free item on sale, since status 0 is ON_SALE. A caller has
    // to check the id to tell it from a real entry.
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.purchasePrice, 0);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.botNum, 0);
    EXPECT_TRUE(none.name.empty());
    EXPECT_EQ(SvrShop::getTableByID(9).bonus, 0.0);
}

TEST_F(ShopTest, TablePurchases) {
    newRecord();
    SvrUserProfile::updateRawData();
    // Table 1 has an empty condition and table 2 needs table 1, which is owned from the start.
    // Table 5 needs table 4, which is not. Ids below 1 answer false.
    EXPECT_TRUE(SvrShop::isMeetTableCondition(1));
    EXPECT_FALSE(SvrShop::isMeetTableCondition(0));
    EXPECT_FALSE(SvrShop::isMeetTableCondition(-4));
    EXPECT_TRUE(SvrShop::isMeetTableCondition(2));
    EXPECT_FALSE(SvrShop::isMeetTableCondition(5));

    setMoney(399);
    EXPECT_EQ(SvrShop::buyTable(5).result, ShopBuyResult::NOT_ENOUGH_MONEY);
    setMoney(400);
    // Table 5 names table 4 in its condition, yet the purchase succeeds: unlike buyCity, buyTable
    // does not refuse over an unmet condition.
    const BuyTableResult five = SvrShop::buyTable(5);  // out of order: allowed
    ASSERT_EQ(five.result, ShopBuyResult::SUCCESS);
    // Table 6 stays at -1 although table 5, its condition, is now owned: buying a table does not
    // unlock the one behind it.
    EXPECT_EQ(statuses(five.tables), (std::vector<int>{1, 0, 0, 0, 1, -1}));
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    EXPECT_EQ(spent("BuyTable"), 400);
    EXPECT_FALSE(SvrShop::isMeetTableCondition(5));  // table 4 is still not owned
    EXPECT_TRUE(SvrShop::isMeetTableCondition(6));

    setMoney(1e6);
    EXPECT_EQ(SvrShop::buyTable(5).result, ShopBuyResult::NOT_ON_SALE);  // owned
    EXPECT_EQ(SvrShop::buyTable(1).result, ShopBuyResult::NOT_ON_SALE);
    // Its condition is met by now, as checked above, so the locked status alone causes the
    // refusal.
    EXPECT_EQ(SvrShop::buyTable(6).result, ShopBuyResult::NOT_ON_SALE);  // locked
    EXPECT_EQ(SvrShop::buyTable(4).result, ShopBuyResult::SUCCESS);
    EXPECT_TRUE(SvrShop::isMeetTableCondition(5));
    // The list keeps the order of purchase and is not sorted by id.
    EXPECT_EQ(SvrShop::getAlreadyBuyTable(), (std::vector<int>{1, 5, 4}));
}

TEST_F(ShopTest, OwnedLists) {
    // An empty text counts as no list: the read answers the default and also writes it back to the
    // store.
    GameUtils::setStringForKeyUserDefault("list_purchased_cities", "");
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), std::vector<int>{1});
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("list_purchased_cities"),
              "{\"list_cities\":[1]}");
    GameUtils::setStringForKeyUserDefault("list_purchased_cities", "{\"list_cities\":[1,3,2]}");
    // The answer is the highest id, 3, and not the last element, which is 2.
    EXPECT_EQ(SvrShop::getLastedAlreadyBuyCity(), 3);
    EXPECT_TRUE(SvrShop::isBuyCity(3));
    EXPECT_FALSE(SvrShop::isBuyCity(4));
    GameUtils::setStringForKeyUserDefault("list_purchased_cities", "{\"list_cities\":[]}");
    // With an empty list the answer falls back to 1, but nothing is added: the list read after the
    // two calls below holds no 1.
    EXPECT_EQ(SvrShop::getLastedAlreadyBuyCity(), 1);
    SvrShop::applyAlreadyBuyCity(2);
    SvrShop::applyAlreadyBuyCity(2);  // no test for a duplicate
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{2, 2}));
    // Damaged lists start again from the default; ids that are no integers are left out.
    for (const char* text : {"{", "[1]", "{\"list_cities\":5}", "{\"list_tables\":[4]}"}) {
        SCOPED_TRACE(text);
        // In turn: text that does not parse, a root that is no object, a member that is no array,
        // and an object without the expected member.
        GameUtils::setStringForKeyUserDefault("list_purchased_cities", text);
        EXPECT_EQ(SvrShop::getAlreadyBuyCity(), std::vector<int>{1});
    }
    GameUtils::setStringForKeyUserDefault("list_purchased_tables",
                                          "{\"list_tables\":[1,\"2\",3.5,4]}");
    // The text "2" and the number 3.5 are dropped rather than converted.
    EXPECT_EQ(SvrShop::getAlreadyBuyTable(), (std::vector<int>{1, 4}));
    // The new id is appended to the filtered list and that list is stored, so the dropped entries
    // are gone from the store as well.
    SvrShop::applyAlreadyBuyTable(6);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("list_purchased_tables"),
              "{\"list_tables\":[1,4,6]}");
}

TEST_F(ShopTest, UnlockingEveryCityTwiceOwnsEachOnce) {
    newRecord();
    SvrShop::unlockAllCities();
    // The second call must find the cities already owned; applyAlreadyBuyCity on its own would
    // append each id again.
    SvrShop::unlockAllCities();
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(statuses(SvrShop::getCities()), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    // Tables are left alone. Table 1 reads 0 because updateRawData has not run in this test.
    EXPECT_EQ(statuses(SvrShop::getTables()), (std::vector<int>{0, 0, 0, 0, 0, -1}));
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
}

TEST_F(ShopTest, RebuildingTakesPricesFromTheFilesAndOwnershipFromTheLists) {
    newRecord();
    SvrUserProfile::updateRawData();
    // Covers both purchases, 1000 for city 2 and 200 for table 3.
    setMoney(5000);
    ASSERT_EQ(SvrShop::buyCity(2).result, ShopBuyResult::SUCCESS);
    ASSERT_EQ(SvrShop::buyTable(3).result, ShopBuyResult::SUCCESS);
    // A new installation changes a price and a name.
    std::string cities = kCities;
    // 21 is the length of the searched text, quotes and colon included. Only city 3 costs 2000, so
    // the first match is the right one.
    cities.replace(cities.find("\"purchase_price\":2000"), 21, "\"purchase_price\":2500");
    writeAsset("list_cities.json", cities);
    std::string tables = kTables;
    tables.replace(tables.find("\"T2\""), 4, "\"Two\"");
    writeAsset("list_tables.json", tables);
    // Has to follow both file writes, since it builds the working catalogues from the files as
    // they are now.
    SvrUserProfile::updateRawData();
    const std::vector<SvrCity> rebuilt = SvrShop::getCities();
    // City 2 keeps its ownership through the list, and that in turn puts city 3 on sale at its new
    // price.
    EXPECT_EQ(statuses(rebuilt), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(rebuilt[2].purchasePrice, 2500);
    const std::vector<SvrTable> rebuiltTables = SvrShop::getTables();
    EXPECT_EQ(statuses(rebuiltTables), (std::vector<int>{1, 0, 1, 0, 0, -1}));
    EXPECT_EQ(rebuiltTables[1].name, "Two");
}

TEST_F(ShopTest, ADamagedStoredCatalogueIsCopiedAgainFromItsFile) {
    newRecord();
    SvrUserProfile::updateRawData();
    for (const char* text : {"", "{", "[]", "{\"list_cities\":7}", "null"}) {
        SCOPED_TRACE(text);
        GameUtils::setStringForKeyUserDefault("list_cities", text);
        // This read also repairs the store, so each round has to damage the text afresh.
        EXPECT_EQ(SvrShop::getCities().size(), 6u);
        EXPECT_EQ(SvrShop::getCityByID(4).purchasePrice, 5000);
    }
    GameUtils::setStringForKeyUserDefault("list_tables", "{\"list_tables\":");
    setMoney(100);
    // The purchase itself has to recover the catalogue: table 2 comes back from the file on sale
    // at 100, exactly the money set.
    EXPECT_EQ(SvrShop::buyTable(2).result, ShopBuyResult::SUCCESS);
    // Elements that are not objects are no cities.
    EXPECT_EQ(SvrShop::parseCities("{\"list_cities\":[1,{\"id\":2},null]}").size(), 1u);
    EXPECT_TRUE(SvrShop::parseTables("{\"other\":[]}").empty());
}

TEST_F(ShopTest, StatusChangesReturnAndStoreTheCopy) {
    newRecord();
    const PoolDocument stored =
        JsonHelper::parseStringToJson(GameUtils::getStringForKeyUserDefault("list_cities"));
    // City 6 is used because it has no "status" member, so the change has to add one instead of
    // replacing a value. The document passed in must keep lacking it, which reads as ON_SALE.
    const PoolDocument changed = SvrShop::changeCityStatus(6, ShopItemStatus::OWNED, stored);
    EXPECT_EQ(SvrShop::getCityByID(6, changed).status, ShopItemStatus::OWNED);   // added
    EXPECT_EQ(SvrShop::getCityByID(6, stored).status, ShopItemStatus::ON_SALE);  // untouched
    EXPECT_EQ(SvrShop::getCityByID(6).status, ShopItemStatus::OWNED);            // stored
}

// The shop keeps the catalogue it parsed last, and must never answer from it once the store
// holds something else: a catalogue written by any hand, in the same store or another one.
TEST_F(ShopTest, ACatalogueIsReadAsTheStoreHoldsItNow) {
    newRecord();
    // This first read makes the shop keep a parsed catalogue; without it the direct write to the
    // store below would prove nothing.
    EXPECT_EQ(SvrShop::getTableByID(3).purchasePrice, 200);
    std::string changed = kTables;
    const std::string price = "\"purchase_price\":200";
    changed.replace(changed.find(price), price.size(), "\"purchase_price\":250");
    GameUtils::setStringForKeyUserDefault("list_tables", changed);
    // The lookup by id and the full list are both checked, so neither may answer from the older
    // parse.
    EXPECT_EQ(SvrShop::getTableByID(3).purchasePrice, 250);
    EXPECT_EQ(SvrShop::getTables()[2].purchasePrice, 250);

    // A store of its own with the installed catalogue again.
    freshStore();
    // The catalogue parsed last came from the previous store and had 250, so a stale answer would
    // show up as the wrong price.
    newRecord();
    EXPECT_EQ(SvrShop::getTables()[2].purchasePrice, 200);

    // A purchase changes the stored catalogue: the next read lists the table as owned.
    setMoney(1000);
    ASSERT_EQ(SvrShop::buyTable(3).result, ShopBuyResult::SUCCESS);
    EXPECT_EQ(SvrShop::getTableByID(3).status, ShopItemStatus::OWNED);
    EXPECT_EQ(statuses(SvrShop::getTables()), (std::vector<int>{0, 0, 1, 0, 0, -1}));
}

// While no catalogue can be read, every read tries the installed file again.
TEST_F(ShopTest, AMissingCatalogueFileIsTriedAgainAtTheNextRead) {
    // Removed before newRecord, so that initialising the tables finds nothing to copy.
    std::filesystem::remove(assets_.path() / "data" / "list_tables.json");
    newRecord();
    EXPECT_TRUE(SvrShop::getTables().empty());
    // Repeated on purpose: the first failed read must not leave a state that changes or blocks the
    // next one.
    EXPECT_TRUE(SvrShop::getTables().empty());
    // A file that holds no catalogue is copied, and still read again next time.
    writeAsset("list_tables.json", "[]");
    EXPECT_TRUE(SvrShop::getTables().empty());
    EXPECT_TRUE(SvrShop::getTables().empty());
    writeAsset("list_tables.json", kTables);
    // The corrected file is picked up by a plain read, with no new initialisation in between.
    EXPECT_EQ(SvrShop::getTables().size(), 6u);
    EXPECT_EQ(SvrShop::getTableByID(5).purchasePrice, 400);
}

TEST_F(ShopTest, WithoutInstalledCataloguesTheShopIsEmpty) {
    std::filesystem::remove(assets_.path() / "data" / "list_cities.json");
    newRecord();
    EXPECT_TRUE(SvrShop::getCities().empty());
    setMoney(1e6);
    // City 1 is in the owned list, but without a catalogue there is no entry to sell, so the
    // answer is the same as for an unknown id.
    EXPECT_EQ(SvrShop::buyCity(1).result, ShopBuyResult::NOT_ON_SALE);
    SvrShop::unlockAllCities();
    // Unlocking works through the catalogue, which is empty here, so the list keeps just the
    // default city 1.
    EXPECT_EQ(SvrShop::getAlreadyBuyCity(), std::vector<int>{1});
    EXPECT_EQ(SvrUserProfile::getMoney(), 1e6);
}

}  // namespace
