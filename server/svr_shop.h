#pragma once

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "server/svr_multiply_bonus.h"

// The city (place) ids.
struct CityType {
    static constexpr int TWO_PLAYERS = 1;
    static constexpr int THREE_PLAYERS = 2;
    static constexpr int FOUR_PLAYERS = 3;
    static constexpr int JACKPOT = 4;
};

// The status of a city or table of the catalogue.
struct ShopItemStatus {
    static constexpr int LOCKED = -1;
    static constexpr int ON_SALE = 0;
    static constexpr int OWNED = 1;
};

// The result code of a purchase.
struct ShopBuyResult {
    static constexpr int SUCCESS = 1;
    static constexpr int NOT_ENOUGH_MONEY = -1;
    static constexpr int CONDITION_NOT_MET = -2;
    static constexpr int NOT_ON_SALE = -3;
};

// One city of the catalogue.
struct SvrCity {
    int id = 0;  // a CityType
    int purchasePrice = 0;
    int status = ShopItemStatus::ON_SALE;
    int botNum = 0;  // bots at the city's tables
    std::vector<SvrMultiplyBonus> bonus;
    std::string name;
    std::vector<int> unlockCondition;  // city ids to own before this one can be bought
};

// One table of the catalogue: a background with a lucky-bonus value.
struct SvrTable {
    int id = 0;  // 1..9
    int purchasePrice = 0;
    int status = ShopItemStatus::ON_SALE;
    std::string name;
    double bonus = 0.0;  // the lucky value
    std::vector<int> unlockCondition;
};

// The outcome of a purchase; the lists are filled only on success, as stored afterwards.
struct BuyCityResult {
    int result = 0;  // a ShopBuyResult
    std::vector<SvrCity> cities;
    std::vector<SvrTable> tables;
};

struct BuyTableResult {
    int result = 0;  // a ShopBuyResult
    std::vector<SvrTable> tables;
};

// The catalogues of cities and tables and what the player owns, with purchases for game money.
// Nothing is cached: every operation reads the stored texts ("list_cities", "list_tables",
// "list_purchased_cities", "list_purchased_tables"), works on a parsed copy and writes the whole
// text back. A catalogue that is missing from the store, or stored as something that is not a
// catalogue, is copied again from its asset file ("list_cities.json", "list_tables.json"); an
// owned list likewise starts again from {"list_cities":[1]} or {"list_tables":[1]}. Engine
// thread only.
class SvrShop {
  public:
    SvrShop() = delete;

    static std::vector<SvrCity> getCities();
    static void initCities();
    // The cities of a catalogue text {"list_cities": [...]}, in order; elements that are not
    // objects are left out, missing members read as 0 or empty.
    static std::vector<SvrCity> parseCities(const std::string& text);
    static std::vector<SvrTable> getTables();
    static void initTables();
    static std::vector<SvrTable> parseTables(const std::string& text);

    // Store the owned lists of a new player: city 1, table 1.
    static void initUserCities();
    static void initUserTables();
    // The owned ids in the order of acquisition.
    static std::vector<int> getAlreadyBuyCity();
    static std::vector<int> getAlreadyBuyTable();
    // Append the id to the owned list (no test for a duplicate).
    static void applyAlreadyBuyCity(int id);
    static void applyAlreadyBuyTable(int id);

    // A purchase: SUCCESS, NOT_ENOUGH_MONEY, CONDITION_NOT_MET (cities) or NOT_ON_SALE, which is
    // also the answer for an id the catalogue does not hold. A refused purchase stores nothing.
    static BuyCityResult buyCity(int id);
    static BuyTableResult buyTable(int id);

    // The first element of the catalogue with the id (an element without "id" counts as 0), or
    // an all-zero record when there is none.
    static SvrCity getCityByID(int id, const PoolDocument& catalogue);
    static SvrCity getCityByID(int id);
    static SvrTable getTableByID(int id, const PoolDocument& catalogue);
    static SvrTable getTableByID(int id);

    // A copy of the catalogue with "status" set in every element of the id, stored and returned.
    static PoolDocument changeCityStatus(int id, int status, const PoolDocument& catalogue);
    static PoolDocument changeTableStatus(int id, int status, const PoolDocument& catalogue);

    // Every id of the condition is owned (an empty condition is met).
    static bool isMeetCityCondition(const std::vector<int>& owned,
                                    const std::vector<int>& condition);
    // Table 1 always; ids below 1 never; otherwise when the table before it is owned.
    static bool isMeetTableCondition(int id);
    // The same rule against an owned table list already read (a reply listing every table reads
    // the owned list once instead of once per table).
    static bool isMeetTableCondition(int id, const std::vector<int>& ownedTables);
    static bool isBuyCity(int id);
    static bool isBuyTable(int id);
    // The largest owned city id, at least 1.
    static int getLastedAlreadyBuyCity();

    // Every city owned, without payment; tables are not touched.
    static void unlockAllCities();
    // Rebuild the stored catalogues from the asset files and the owned lists.
    static void updateRawCityData();
    static void updateRawTableData();
};
