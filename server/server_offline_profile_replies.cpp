// The profile, user-data, rename, avatar and shop replies (4, 14, 16, 18, 10, 12).
#include <optional>
#include <vector>

#include "core/message_builder.h"
#include "core/svr_log.h"
#include "server/server_offline.h"
#include "server/svr_jackpot.h"
#include "server/svr_level.h"
#include "server/svr_mailbox.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

PoolValue intList(const std::vector<int>& values, PoolDocument::AllocatorType& allocator) {
    PoolValue list(rapidjson::kArrayType);
    for (int value : values) {
        list.PushBack(value, allocator);
    }
    return list;
}

PoolValue cityEntry(const SvrCity& city, PoolDocument::AllocatorType& allocator) {
    PoolValue entry(rapidjson::kObjectType);
    entry.AddMember("city_id", city.id, allocator);
    entry.AddMember("city_status", city.status, allocator);
    entry.AddMember("city_name", MessageBuilder::textValue(city.name, allocator), allocator);
    entry.AddMember("city_price", city.purchasePrice, allocator);
    PoolValue ratios(rapidjson::kArrayType);
    for (const SvrMultiplyBonus& bonus : city.bonus) {
        ratios.PushBack(static_cast<double>(bonus.ratio), allocator);
    }
    entry.AddMember("bonus", ratios, allocator);
    entry.AddMember("condition_city", intList(city.unlockCondition, allocator), allocator);
    return entry;
}

// The owned table list, read from the store on first need only, once per reply.
class OwnedTables {
  public:
    const std::vector<int>& get() {
        if (!owned_) {
            owned_ = SvrShop::getAlreadyBuyTable();
        }
        return *owned_;
    }

  private:
    std::optional<std::vector<int>> owned_;
};

PoolValue tableEntry(const SvrTable& table, bool withCondition, OwnedTables& owned,
                     PoolDocument::AllocatorType& allocator) {
    PoolValue entry(rapidjson::kObjectType);
    entry.AddMember("table_id", table.id, allocator);
    entry.AddMember("table_name", MessageBuilder::textValue(table.name, allocator), allocator);
    entry.AddMember("table_price", table.purchasePrice, allocator);
    entry.AddMember("bonus", table.bonus, allocator);
    // A purchasable table has no status member; readers take 0.
    if (table.status == ShopItemStatus::OWNED) {
        entry.AddMember("table_status", ShopItemStatus::OWNED, allocator);
    } else if (!SvrShop::isMeetTableCondition(table.id, owned.get())) {
        entry.AddMember("table_status", ShopItemStatus::LOCKED, allocator);
    }
    if (withCondition) {
        entry.AddMember("condition_city", intList(table.unlockCondition, allocator), allocator);
    }
    return entry;
}

PoolValue tableList(const std::vector<SvrTable>& tables, bool withCondition,
                    PoolDocument::AllocatorType& allocator) {
    PoolValue list(rapidjson::kArrayType);
    OwnedTables owned;
    for (const SvrTable& table : tables) {
        list.PushBack(tableEntry(table, withCondition, owned, allocator), allocator);
    }
    return list;
}

PoolValue mailKeyList(const std::vector<MailboxData>& mails,
                      PoolDocument::AllocatorType& allocator) {
    PoolValue list(rapidjson::kArrayType);
    for (const MailboxData& mail : mails) {
        PoolValue entry(rapidjson::kObjectType);
        entry.AddMember("mailbox_id", MessageBuilder::textValue(mail.id, allocator), allocator);
        entry.AddMember("mailbox_type", MessageBuilder::textValue(mail.type, allocator), allocator);
        list.PushBack(entry, allocator);
    }
    return list;
}

// The player's members of replies 4 and 14 after "money" and "name".
void addLevel(MessageBuilder& reply) {
    const int level = SvrLevel::getLevel();
    const int levelExp = SvrLevel::getLevelExp();
    const int nextExp = SvrLevel::getLevelExp(level + 1).needExp;
    reply.addInt("level", level).addInt("level_exp", levelExp).addInt("next_exp", nextExp);
}

}  // namespace

PoolValue ServerOffline::mailKeyEntries(const std::vector<MailboxData>& mails,
                                        PoolDocument::AllocatorType& allocator) {
    return mailKeyList(mails, allocator);
}

void ServerOffline::onRequestUserProfileData(const MessageDocument& request) {
    SvrUserProfile::setVersionCode(JsonHelper::getInt(request, "version_code", 0));
    sendHourlyBonusData(0);

    MessageBuilder reply(RESPONSE_USER_PROFILE);
    reply.addDouble("money", SvrUserProfile::getMoney());
    reply.addString("name", SvrUserProfile::getName());
    addLevel(reply);
    reply.addBool("interfering_ads", SvrUserProfile::getInterferingAdsEnable());
    reply.addString("img_path", SvrUserProfile::getAvatar());

    auto& allocator = reply.allocator();
    PoolValue cities(rapidjson::kArrayType);
    const bool jackpotShown = s_jackpotRequire.enable;
    for (const SvrCity& city : SvrShop::getCities()) {
        if (city.id == CityType::JACKPOT && !jackpotShown) {
            continue;
        }
        cities.PushBack(cityEntry(city, allocator), allocator);
    }
    reply.addValue("list_cities", cities);
    PoolValue tables = tableList(SvrShop::getTables(), true, allocator);
    reply.addValue("list_tables", tables);
    if (JsonHelper::getString(request, "where", "") == "lobby") {
        SvrMailbox::_listMailbox = SvrMailbox::getMailboxList();
    }
    PoolValue mails = mailKeyList(SvrMailbox::_listMailbox, allocator);
    reply.addValue("mailbox_list", mails);
    reply.sendToClient();
    SvrLog::logEarnSpendMoney();
}

void ServerOffline::onRequestUserData() {
    MessageBuilder reply(RESPONSE_USER_DATA);
    reply.addDouble("money", SvrUserProfile::getMoney());
    reply.addString("name", SvrUserProfile::getName());
    reply.addString("img_path", SvrUserProfile::getAvatar());
    addLevel(reply);
    reply.addBool("interfering_ads", SvrUserProfile::getInterferingAdsEnable());
    reply.sendToClient();
    SvrLog::logEarnSpendMoney();
}

void ServerOffline::onRequestChangeName(const std::string& name) {
    SvrUserProfile::setName(name);
    MessageBuilder(RESPONSE_CHANGE_NAME).addInt("result", 1).addString("name", name).sendToClient();
}

void ServerOffline::onRequestChangeAvatar(const std::string& path) {
    SvrUserProfile::setAvatar(path);
    MessageBuilder(RESPONSE_CHANGE_AVATAR)
        .addInt("result", 1)
        .addString("img_path", path)
        .sendToClient();
}

void ServerOffline::onRequestBuyNewCity(int city) {
    const BuyCityResult bought = SvrShop::buyCity(city);
    MessageBuilder reply(RESPONSE_UNLOCK_CITY);
    reply.addInt("result", bought.result).addInt("city_id", city);
    if (bought.result == ShopBuyResult::SUCCESS) {
        PoolValue tables = tableList(SvrShop::getTables(), false, reply.allocator());
        reply.addValue("list_tables", tables);
        std::vector<int> ids;
        for (const SvrCity& each : bought.cities) {
            ids.push_back(each.id);
        }
        PoolValue cities = intList(ids, reply.allocator());
        reply.addValue("list_cities", cities);
        SvrLog::logEarnSpendMoney();
    }
    reply.addDouble("money", SvrUserProfile::getMoney());
    reply.sendToClient();
}

void ServerOffline::onRequestBuyNewTable(int table) {
    const BuyTableResult bought = SvrShop::buyTable(table);
    MessageBuilder reply(RESPONSE_UNLOCK_TABLE);
    reply.addInt("result", bought.result)
        .addInt("table_id", table)
        .addDouble("money", SvrUserProfile::getMoney());
    if (bought.result == ShopBuyResult::SUCCESS) {
        PoolValue tables = tableList(SvrShop::getTables(), false, reply.allocator());
        reply.addValue("list_tables", tables);
        SvrLog::logEarnSpendMoney();
    }
    reply.sendToClient();
}
