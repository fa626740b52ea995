/*
 * Keeps two catalogues of items for sale and two lists of owned ids as JSON texts in the store,
 * and hands them out as structs. One set of helpers serves both kinds, told apart by the Catalogue
 * passed in. Reads go through parsedCatalogue, which keeps the last parsed document; changes are
 * made on a copy that is written back whole, and the next read notices the new bytes. An item's
 * status and its id in the owned list are separate records, so a purchase has to update both.
 */
#include "server/svr_shop.h"

#include <algorithm>

#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "server/svr_user_profile.h"

namespace {

// Where one of the two catalogues and its owned list live.
struct Catalogue {
    const char* storeKey;   // the working catalogue in the store
    const char* arrayKey;   // the array member of the catalogue and of the owned list
    const char* assetFile;  // the catalogue as installed
    const char* ownedKey;   // the owned ids in the store
    // Written when the owned list is missing or unusable; it makes id 1 count as owned from the
    // start.
    const char* ownedDefault;
};

constexpr Catalogue kCities{"list_cities", "list_cities", "list_cities.json",
                            "list_purchased_cities", "{\"list_cities\":[1]}"};
constexpr Catalogue kTables{"list_tables", "list_tables", "list_tables.json",
                            "list_purchased_tables", "{\"list_tables\":[1]}"};

bool holdsArray(const PoolValue& document, const char* arrayKey) {
    return JsonHelper::getValue(document, arrayKey).IsArray();
}

// Replaces the working catalogue, statuses included. The owned ids live under their own key and
// survive, which is what lets updateRawCityData and updateRawTableData rebuild the statuses
// afterwards.
void initCatalogue(const Catalogue& catalogue) {
    const PoolDocument asset = JsonHelper::getDocumentFromFilename(catalogue.assetFile);
    // No installed catalogue stores the empty text, so the next read tries the file again.
    GameUtils::setStringForKeyUserDefault(
        catalogue.storeKey, asset.IsNull() ? "" : JsonHelper::convertDocumentToString(asset));
}

// Returns the text still encoded, so that parsedCatalogue can compare it without decoding.
std::string storedForm(const Catalogue& catalogue) {
    return eng::KeyValueStore::getInstance()->getStringForKey(catalogue.storeKey, "");
}

// The stored catalogue, copied from the asset file first when it is missing or is no catalogue,
// parsed. Nearly every reply reads a catalogue, and the stored one changes only when something
// is bought, so the last one parsed is kept with the stored bytes it came from and used again
// while the store holds the very same bytes: it is what decoding and parsing them would give.
// A stored text that is no catalogue is never kept, so the asset file is tried again each time.
const PoolDocument& parsedCatalogue(const Catalogue& catalogue) {
    struct Parsed {
        std::string stored;
        PoolDocument document;
    };
    static Parsed cities;
    static Parsed tables;
    // The slot is chosen by address, so callers must pass kCities or kTables itself: a copy of
    // kTables would land in the slot of the cities.
    Parsed& parsed = &catalogue == &kTables ? tables : cities;
    std::string stored = storedForm(catalogue);
    // An empty kept text means that nothing usable is kept. Without this test an empty store would
    // equal it, and the asset file would not be tried again.
    if (parsed.stored.empty() || stored != parsed.stored) {
        PoolDocument document = JsonHelper::parseStringToJson(GameUtils::decodeString(stored));
        if (!holdsArray(document, catalogue.arrayKey)) {
            initCatalogue(catalogue);
            // initCatalogue has just rewritten the key, so the stored form is read again; the
            // bytes kept below must be those the document was parsed from.
            stored = storedForm(catalogue);
            document = JsonHelper::parseStringToJson(GameUtils::decodeString(stored));
        }
        parsed.document.Swap(document);
        parsed.stored = holdsArray(parsed.document, catalogue.arrayKey) ? std::move(stored) : "";
    }
    return parsed.document;
}

// A working copy of the stored catalogue, for the operations that change it.
PoolDocument readCatalogue(const Catalogue& catalogue) {
    return JsonHelper::copyDocument(parsedCatalogue(catalogue));
}

// The catalogue's element of the id, or null.
const PoolValue* findElement(const PoolDocument& document, const Catalogue& catalogue, int id) {
    const PoolValue& elements = JsonHelper::getValue(document, catalogue.arrayKey);
    if (!elements.IsArray()) {
        return nullptr;
    }
    for (const PoolValue& element : elements.GetArray()) {
        // The first match wins. A missing "id" reads as 0, so a search for 0 can find an element
        // that has none. The pointer returned is into the document and lives no longer than its
        // content.
        if (element.IsObject() && JsonHelper::getInt(element, "id", 0) == id) {
            return &element;
        }
    }
    return nullptr;
}

// The catalogue's array of elements, or null when it has none.
PoolValue* elementsOf(PoolDocument& document, const Catalogue& catalogue) {
    // FindMember may be called on an object alone, and a text that failed to parse gives a
    // document that is none.
    if (!document.IsObject()) {
        return nullptr;
    }
    const auto member = document.FindMember(catalogue.arrayKey);
    if (member == document.MemberEnd() || !member->value.IsArray()) {
        return nullptr;
    }
    return &member->value;
}

// The allocator must be that of the document holding the element, because memory for an added
// member has to live as long as that document.
void setStatus(PoolValue& element, int status, PoolDocument::AllocatorType& allocator) {
    const auto member = element.FindMember("status");
    if (member != element.MemberEnd()) {
        member->value.SetInt(status);
    } else {
        element.AddMember("status", status, allocator);
    }
}

void storeCatalogue(const Catalogue& catalogue, const PoolDocument& document) {
    GameUtils::setStringForKeyUserDefault(catalogue.storeKey,
                                          JsonHelper::convertDocumentToString(document));
}

// Leaves the given document as it is and returns the changed copy, which is also what the store
// now holds. Because the whole document is written, a caller making several changes must pass each
// result into the next call, or the later write undoes the earlier one. Every element with the id
// is changed, duplicates included; an unknown id still causes a write.
PoolDocument changeStatus(const Catalogue& catalogue, int id, int status,
                          const PoolDocument& document) {
    PoolDocument copy = JsonHelper::copyDocument(document);
    if (PoolValue* elements = elementsOf(copy, catalogue)) {
        for (PoolValue& element : elements->GetArray()) {
            if (element.IsObject() && JsonHelper::getInt(element, "id", 0) == id) {
                setStatus(element, status, copy.GetAllocator());
            }
        }
    }
    storeCatalogue(catalogue, copy);
    return copy;
}

// Elements that are not ints are dropped without failing the list: [1, "2", 3.5, 4] gives [1, 4].
std::vector<int> intsOf(const PoolValue& list) {
    std::vector<int> ids;
    if (list.IsArray()) {
        for (const PoolValue& id : list.GetArray()) {
            if (id.IsInt()) {
                ids.push_back(id.GetInt());
            }
        }
    }
    return ids;
}

void writeOwned(const Catalogue& catalogue, const std::vector<int>& ids) {
    PoolDocument document;
    document.SetObject();
    PoolValue list(rapidjson::kArrayType);
    for (int id : ids) {
        list.PushBack(id, document.GetAllocator());
    }
    // StringRef stores the pointer without copying the name, which is fine here because arrayKey
    // points to a string literal.
    document.AddMember(rapidjson::StringRef(catalogue.arrayKey), list, document.GetAllocator());
    GameUtils::setStringForKeyUserDefault(catalogue.ownedKey,
                                          JsonHelper::convertDocumentToString(document));
}

// The owned ids; the default list is written first when the stored one is missing or is no list.
std::vector<int> readOwned(const Catalogue& catalogue) {
    PoolDocument document =
        JsonHelper::parseStringToJson(GameUtils::getStringForKeyUserDefault(catalogue.ownedKey));
    if (!holdsArray(document, catalogue.arrayKey)) {
        GameUtils::setStringForKeyUserDefault(catalogue.ownedKey, catalogue.ownedDefault);
        // Parses the default directly, so the caller gets [1] without a second read of the store.
        document = JsonHelper::parseStringToJson(catalogue.ownedDefault);
    }
    return intsOf(JsonHelper::getValue(document, catalogue.arrayKey));
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

SvrCity cityOf(const PoolValue& element) {
    SvrCity city;
    city.id = JsonHelper::getInt(element, "id", 0);
    city.purchasePrice = JsonHelper::getInt(element, "purchase_price", 0);
    city.status = JsonHelper::getInt(element, "status", 0);
    city.botNum = JsonHelper::getInt(element, "bot_num", 0);
    const PoolValue& bonus = JsonHelper::getValue(element, "bonus");
    if (bonus.IsArray()) {
        for (const PoolValue& entry : bonus.GetArray()) {
            city.bonus.push_back({static_cast<float>(JsonHelper::getDouble(entry, "ratio", 0)),
                                  static_cast<float>(JsonHelper::getDouble(entry, "chance", 0))});
        }
    }
    city.name = JsonHelper::getString(element, "name", "");
    city.unlockCondition = intsOf(JsonHelper::getValue(element, "unlock_condition"));
    return city;
}

SvrTable tableOf(const PoolValue& element) {
    SvrTable table;
    table.id = JsonHelper::getInt(element, "id", 0);
    table.purchasePrice = JsonHelper::getInt(element, "purchase_price", 0);
    table.status = JsonHelper::getInt(element, "status", 0);
    table.name = JsonHelper::getString(element, "name", "");
    table.bonus = JsonHelper::getDouble(element, "bonus", 0);
    table.unlockCondition = intsOf(JsonHelper::getValue(element, "unlock_condition"));
    return table;
}

// Shared by both kinds: Convert turns one element into an Item (cityOf or tableOf). Items keep the
// order of the catalogue, and a document without the array gives an empty list.
template <typename Item, typename Convert>
std::vector<Item> itemsOf(const PoolDocument& document, const Catalogue& catalogue,
                          Convert convert) {
    std::vector<Item> items;
    const PoolValue& elements = JsonHelper::getValue(document, catalogue.arrayKey);
    if (elements.IsArray()) {
        for (const PoolValue& element : elements.GetArray()) {
            if (element.IsObject()) {
                items.push_back(convert(element));
            }
        }
    }
    return items;
}

// Widened before the purchases negate it, since negating the lowest int would overflow.
double priceOf(int purchasePrice) {
    return static_cast<double>(purchasePrice);
}

// The checks every purchase makes first, in their order: SUCCESS when the item may be bought,
// with the item read from its element. An id the catalogue does not hold is not for sale (its
// all-zero record would cost nothing).
template <typename Item, typename Convert>
int saleRefusal(int id, const PoolValue* element, Convert convert, Item& item) {
    if (id < 1 || element == nullptr) {
        return ShopBuyResult::NOT_ON_SALE;
    }
    // Filled before the remaining checks, so the item is also set when status or money refuses the
    // sale, but left untouched when the id does.
    item = convert(*element);
    // Refuses locked and owned items alike, so an item marked as owned cannot be paid for a second
    // time.
    if (item.status != ShopItemStatus::ON_SALE) {
        return ShopBuyResult::NOT_ON_SALE;
    }
    // Money equal to the price is enough: at a price of 500, 500 passes and 499 is refused.
    if (SvrUserProfile::getMoney() < priceOf(item.purchasePrice)) {
        return ShopBuyResult::NOT_ENOUGH_MONEY;
    }
    return ShopBuyResult::SUCCESS;
}

}  // namespace

std::vector<SvrCity> SvrShop::getCities() {
    return itemsOf<SvrCity>(parsedCatalogue(kCities), kCities, cityOf);
}

void SvrShop::initCities() {
    initCatalogue(kCities);
}

std::vector<SvrCity> SvrShop::parseCities(const std::string& text) {
    return itemsOf<SvrCity>(JsonHelper::parseStringToJson(text), kCities, cityOf);
}

std::vector<SvrTable> SvrShop::getTables() {
    return itemsOf<SvrTable>(parsedCatalogue(kTables), kTables, tableOf);
}

void SvrShop::initTables() {
    initCatalogue(kTables);
}

std::vector<SvrTable> SvrShop::parseTables(const std::string& text) {
    return itemsOf<SvrTable>(JsonHelper::parseStringToJson(text), kTables, tableOf);
}

void SvrShop::initUserCities() {
    GameUtils::setStringForKeyUserDefault(kCities.ownedKey, kCities.ownedDefault);
}

void SvrShop::initUserTables() {
    GameUtils::setStringForKeyUserDefault(kTables.ownedKey, kTables.ownedDefault);
}

std::vector<int> SvrShop::getAlreadyBuyCity() {
    return readOwned(kCities);
}

std::vector<int> SvrShop::getAlreadyBuyTable() {
    return readOwned(kTables);
}

void SvrShop::applyAlreadyBuyCity(int id) {
    std::vector<int> owned = readOwned(kCities);
    owned.push_back(id);
    writeOwned(kCities, owned);
}

void SvrShop::applyAlreadyBuyTable(int id) {
    std::vector<int> owned = readOwned(kTables);
    owned.push_back(id);
    writeOwned(kTables, owned);
}

// Every refusal comes before the catalogue, the owned list or the money is changed for the
// purchase, so a refused one costs nothing. After that the city is marked and recorded as owned,
// the price is charged, and locked cities whose conditions are now met go on sale.
BuyCityResult SvrShop::buyCity(int id) {
    BuyCityResult result;
    PoolDocument document = readCatalogue(kCities);
    std::vector<int> owned = getAlreadyBuyCity();
    SvrCity city;
    result.result = saleRefusal(id, findElement(document, kCities, id), cityOf, city);
    if (result.result != ShopBuyResult::SUCCESS) {
        return result;
    }
    if (!isMeetCityCondition(owned, city.unlockCondition)) {
        result.result = ShopBuyResult::CONDITION_NOT_MET;
        return result;
    }
    // The required cities must be owned by their catalogue status too, not just by the owned list
    // tested above; if the two records disagree, the purchase is refused.
    for (int required : city.unlockCondition) {
        if (getCityByID(required, document).status != ShopItemStatus::OWNED) {
            result.result = ShopBuyResult::CONDITION_NOT_MET;
            return result;
        }
    }
    // The result is kept in document because the loop below writes that document again; starting
    // from the old one would store the city as still on sale.
    document = changeCityStatus(city.id, ShopItemStatus::OWNED, document);
    applyAlreadyBuyCity(city.id);
    SvrUserProfile::setMoney("BuyCity", -priceOf(city.purchasePrice));
    // This list was read before the purchase was recorded, so the new id is added by hand for the
    // checks below. If a locked city requires [1, 2] and the player owns 1, buying 2 puts it on
    // sale.
    owned.push_back(city.id);
    // getCities returns its own list, so the loop is not disturbed by the catalogue changing under
    // it.
    for (const SvrCity& other : getCities()) {
        if (other.id != city.id && other.status == ShopItemStatus::LOCKED &&
            isMeetCityCondition(owned, other.unlockCondition)) {
            document = changeCityStatus(other.id, ShopItemStatus::ON_SALE, document);
        }
    }
    result.result = ShopBuyResult::SUCCESS;
    // Read after the last status change, so the reply shows the bought city as owned and the newly
    // opened ones as on sale.
    result.cities = getCities();
    result.tables = getTables();
    return result;
}

BuyTableResult SvrShop::buyTable(int id) {
    BuyTableResult result;
    PoolDocument document = readCatalogue(kTables);
    SvrTable table;
    result.result = saleRefusal(id, findElement(document, kTables, id), tableOf, table);
    if (result.result != ShopBuyResult::SUCCESS) {
        return result;
    }
    // The returned document is not needed, as no further status changes here; getTables below
    // reads the stored catalogue again.
    changeTableStatus(table.id, ShopItemStatus::OWNED, document);
    applyAlreadyBuyTable(table.id);
    SvrUserProfile::setMoney("BuyTable", -priceOf(table.purchasePrice));
    result.result = ShopBuyResult::SUCCESS;
    result.tables = getTables();
    return result;
}

// An unknown id gives a default SvrCity rather than an error, so a caller that must tell the two
// apart has to compare the id. This overload reads the document it is given, which lets buyCity
// test conditions against its own working copy.
SvrCity SvrShop::getCityByID(int id, const PoolDocument& catalogue) {
    const PoolValue* element = findElement(catalogue, kCities, id);
    return element ? cityOf(*element) : SvrCity{};
}

SvrCity SvrShop::getCityByID(int id) {
    return getCityByID(id, parsedCatalogue(kCities));
}

SvrTable SvrShop::getTableByID(int id, const PoolDocument& catalogue) {
    const PoolValue* element = findElement(catalogue, kTables, id);
    return element ? tableOf(*element) : SvrTable{};
}

SvrTable SvrShop::getTableByID(int id) {
    return getTableByID(id, parsedCatalogue(kTables));
}

PoolDocument SvrShop::changeCityStatus(int id, int status, const PoolDocument& catalogue) {
    return changeStatus(kCities, id, status, catalogue);
}

PoolDocument SvrShop::changeTableStatus(int id, int status, const PoolDocument& catalogue) {
    return changeStatus(kTables, id, status, catalogue);
}

// An empty condition is met by any owned list, as all_of is true for an empty range.
bool SvrShop::isMeetCityCondition(const std::vector<int>& owned,
                                  const std::vector<int>& condition) {
    return std::all_of(condition.begin(), condition.end(),
                       [&owned](int id) { return contains(owned, id); });
}

// Tables open in the order of their ids: table 3 needs table 2, and table 1 needs nothing. The
// rule comes from the id alone and does not read the table's unlockCondition.
bool SvrShop::isMeetTableCondition(int id) {
    if (id == 1) {
        return true;
    }
    if (id < 1) {
        return false;
    }
    return isBuyTable(id - 1);
}

// The same rule against a list the caller already holds, which spares a read of the store for each
// table asked about.
bool SvrShop::isMeetTableCondition(int id, const std::vector<int>& ownedTables) {
    if (id == 1) {
        return true;
    }
    if (id < 1) {
        return false;
    }
    return contains(ownedTables, id - 1);
}

bool SvrShop::isBuyCity(int id) {
    return contains(getAlreadyBuyCity(), id);
}

bool SvrShop::isBuyTable(int id) {
    return contains(getAlreadyBuyTable(), id);
}

// Gives the highest owned id, not the one bought last: [1, 4, 2] gives 4. An empty list gives 1.
int SvrShop::getLastedAlreadyBuyCity() {
    int last = 1;
    for (int id : getAlreadyBuyCity()) {
        last = std::max(last, id);
    }
    return last;
}

// Changes all elements in one working copy and stores it once, where changeCityStatus would write
// the whole catalogue for each city. Ids already owned are not added twice, and no money is
// charged.
void SvrShop::unlockAllCities() {
    PoolDocument document = readCatalogue(kCities);
    std::vector<int> owned = getAlreadyBuyCity();
    if (PoolValue* elements = elementsOf(document, kCities)) {
        for (PoolValue& element : elements->GetArray()) {
            if (!element.IsObject()) {
                continue;
            }
            setStatus(element, ShopItemStatus::OWNED, document.GetAllocator());
            const int id = JsonHelper::getInt(element, "id", 0);
            if (!contains(owned, id)) {
                owned.push_back(id);
            }
        }
    }
    storeCatalogue(kCities, document);
    writeOwned(kCities, owned);
}

// Takes over a new installed catalogue without losing purchases. The order matters: the reset
// comes first because it wipes the statuses, then the owned cities are marked again from the owned
// list, and last the locked cities whose conditions are met go on sale.
void SvrShop::updateRawCityData() {
    initCities();
    PoolDocument document = readCatalogue(kCities);
    // An owned id that the new catalogue does not hold changes no element, but it stays in the
    // owned list and still counts for the conditions below.
    for (int id : getAlreadyBuyCity()) {
        document = changeCityStatus(id, ShopItemStatus::OWNED, document);
    }
    const std::vector<int> owned = getAlreadyBuyCity();
    // Each status change above has already been stored, so getCities sees the owned cities as
    // owned and the test for locked ones passes over them.
    for (const SvrCity& city : getCities()) {
        if (city.status == ShopItemStatus::LOCKED &&
            isMeetCityCondition(owned, city.unlockCondition)) {
            document = changeCityStatus(city.id, ShopItemStatus::ON_SALE, document);
        }
    }
}

// Resets the tables from the asset file and marks the owned ones again. There is no pass that puts
// locked tables on sale, so a table that is not owned keeps the status the file gives it.
void SvrShop::updateRawTableData() {
    initTables();
    PoolDocument document = readCatalogue(kTables);
    for (int id : getAlreadyBuyTable()) {
        document = changeTableStatus(id, ShopItemStatus::OWNED, document);
    }
}
