// The profile, user-data, rename, avatar and shop replies (4, 14, 16, 18, 10, 12).
#include <optional>
#include <vector>

#include "core/svr_log.h"
#include "server/server_offline.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_mailbox.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

// Flattens a city for the wire; of each multiplier only the ratio is sent, its chance is dropped.
CityEntry cityEntry(const SvrCity& city) {
    CityEntry entry;
    entry.cityId = city.id;
    entry.cityStatus = city.status;
    entry.cityName = city.name;
    entry.cityPrice = city.purchasePrice;
    for (const SvrMultiplyBonus& bonus : city.bonus) {
        entry.bonus.push_back(static_cast<double>(bonus.ratio));
    }
    entry.conditionCity = city.unlockCondition;
    return entry;
}

// The owned table list, read from the store on first need only, once per reply.
class OwnedTables {
  public:
    // The optional tells "not read yet" from "read and empty", so a player who owns no table does
    // not cause a second read. The returned reference lives as long as this object.
    const std::vector<int>& get() {
        if (!owned_) {
            owned_ = SvrShop::getAlreadyBuyTable();
        }
        return *owned_;
    }

  private:
    std::optional<std::vector<int>> owned_;
};

// Shared by the profile reply, which asks for the unlock conditions, and the two purchase replies,
// which leave them out.
std::vector<TableEntry> tableEntries(const std::vector<SvrTable>& tables, bool withCondition) {
    std::vector<TableEntry> entries;
    // One instance for the whole loop: the condition check runs only for tables not marked owned,
    // so the store is read once at most, and not at all when every table is owned.
    OwnedTables owned;
    for (const SvrTable& table : tables) {
        TableEntry entry;
        entry.tableId = table.id;
        entry.tableName = table.name;
        entry.tablePrice = table.purchasePrice;
        entry.bonus = table.bonus;
        // A purchasable table is written without a status; readers take 0.
        if (table.status == ShopItemStatus::OWNED) {
            entry.tableStatus = ShopItemStatus::OWNED;
        } else if (!SvrShop::isMeetTableCondition(table.id, owned.get())) {
            entry.tableStatus = ShopItemStatus::LOCKED;
        }
        if (withCondition) {
            entry.conditionCity = table.unlockCondition;
        }
        entries.push_back(entry);
    }
    return entries;
}

// The player's level members of replies 4 and 14.
struct LevelState {
    // Members are initialised in declaration order and nextExp uses level, so level must stay
    // declared before it. At level 4, nextExp is the needExp of level 5.
    int level = SvrLevel::getLevel();
    int levelExp = SvrLevel::getLevelExp();
    int nextExp = SvrLevel::getLevelExp(level + 1).needExp;
};

}  // namespace

// Reduces mails to the pair that onClaimRewardMailbox takes to find one; both the claim reply and
// the profile reply use it.
std::vector<MailKey> ServerOffline::mailKeyEntries(const std::vector<MailboxData>& mails) {
    std::vector<MailKey> keys;
    for (const MailboxData& mail : mails) {
        keys.push_back(MailKey{mail.id, mail.type});
    }
    return keys;
}

// The version code is stored and the hourly bonus data handled before the player's values are
// read, so the profile shows the state those calls leave behind.
void ServerOffline::onRequestUserProfileData(const MessageDocument& request) {
    const auto asked = decodeMessage<UserProfileRequest>(request);
    SvrUserProfile::setVersionCode(asked.versionCode);
    sendHourlyBonusData(0);

    UserProfileReply reply;
    reply.money = SvrUserProfile::getMoney();
    reply.name = SvrUserProfile::getName();
    const LevelState level;
    reply.level = level.level;
    reply.levelExp = level.levelExp;
    reply.nextExp = level.nextExp;
    reply.interferingAds = SvrUserProfile::getInterferingAdsEnable();
    reply.imagePath = SvrUserProfile::getAvatar();
    const bool jackpotShown = s_jackpotRequire.enable;
    for (const SvrCity& city : SvrShop::getCities()) {
        // While the jackpot is switched off its city is left out of the list altogether, not sent
        // with some other status.
        if (city.id == CityType::JACKPOT && !jackpotShown) {
            continue;
        }
        reply.cities.push_back(cityEntry(city));
    }
    reply.tables = tableEntries(SvrShop::getTables(), true);
    // Only a request from the lobby reads the mailbox again. From elsewhere the reply repeats the
    // shared list as it was last filled, by onMailbox, a claim or an earlier lobby request.
    if (asked.where == "lobby") {
        SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    }
    reply.mails = mailKeyEntries(SvrMailbox::_listMailbox);
    sendToClient(reply);
    SvrLog::logEarnSpendMoney();
}

void ServerOffline::onRequestUserData() {
    UserDataReply reply;
    reply.money = SvrUserProfile::getMoney();
    reply.name = SvrUserProfile::getName();
    reply.imagePath = SvrUserProfile::getAvatar();
    const LevelState level;
    reply.level = level.level;
    reply.levelExp = level.levelExp;
    reply.nextExp = level.nextExp;
    reply.interferingAds = SvrUserProfile::getInterferingAdsEnable();
    sendToClient(reply);
    SvrLog::logEarnSpendMoney();
}

// Result is 1 for any name, and the reply echoes the requested text without reading it back from
// the profile.
void ServerOffline::onRequestChangeName(const std::string& name) {
    SvrUserProfile::setName(name);
    sendToClient(ChangeNameReply{1, name});
}

void ServerOffline::onRequestChangeAvatar(const std::string& path) {
    SvrUserProfile::setAvatar(path);
    sendToClient(ChangeAvatarReply{1, path});
}

// A refused purchase still gets a reply, with the result code, the city id and the money; tables
// and city ids are filled on success only.
void ServerOffline::onRequestBuyNewCity(int city) {
    const BuyCityResult bought = SvrShop::buyCity(city);
    UnlockCityReply reply;
    reply.result = bought.result;
    reply.cityId = city;
    if (bought.result == ShopBuyResult::SUCCESS) {
        // Built after buyCity returned, so the statuses and lock checks take the purchase into
        // account.
        reply.tables = tableEntries(SvrShop::getTables(), false);
        std::vector<int> ids;
        for (const SvrCity& each : bought.cities) {
            ids.push_back(each.id);
        }
        reply.cityIds = ids;
        SvrLog::logEarnSpendMoney();
    }
    // Read after the purchase attempt, so the client gets the balance as buyCity left it, whatever
    // the result.
    reply.money = SvrUserProfile::getMoney();
    sendToClient(reply);
}

// Works like the city purchase: the attempt comes first, then the money and, on success, the whole
// table list are read for the reply.
void ServerOffline::onRequestBuyNewTable(int table) {
    const BuyTableResult bought = SvrShop::buyTable(table);
    UnlockTableReply reply;
    reply.result = bought.result;
    reply.tableId = table;
    reply.money = SvrUserProfile::getMoney();
    if (bought.result == ShopBuyResult::SUCCESS) {
        reply.tables = tableEntries(SvrShop::getTables(), false);
        SvrLog::logEarnSpendMoney();
    }
    sendToClient(reply);
}
