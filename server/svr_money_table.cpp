/*
 * Turns a data text into nested maps, working from the outside in: parse walks the rule entries
 * and their cities, readCity the rows of one city, and readRow checks and unpacks a single row. A
 * bad piece is dropped at its own level, so a malformed row costs neither its city nor its rule.
 */
#include "server/svr_money_table.h"

#include "core/json_helper.h"

namespace {

// A row [money, [value, ...]]; false when it has another shape.
bool readRow(const PoolValue& row, double& money, std::vector<double>& values) {
    if (!row.IsArray() || row.Size() < 2 || !row[0].IsNumber() || !row[1].IsArray()) {
        return false;
    }
    values.clear();
    for (const PoolValue& value : row[1].GetArray()) {
        // One element that is not a number rejects the whole row. By then values may be partly
        // filled and money is still unset, so a caller must use neither after false.
        if (!value.IsNumber()) {
            return false;
        }
        values.push_back(value.GetDouble());
    }
    money = row[0].GetDouble();
    return true;
}

MoneyClassTable readCity(const PoolValue& cityEntry) {
    MoneyClassTable classes;
    const PoolValue& rows = JsonHelper::getValue(cityEntry, "bet");
    if (!rows.IsArray() || rows.Size() < 2) {
        return classes;
    }
    // Starts at 1 to pass over the caption: [caption, [100, [5, 10]]] gives {100: [5, 10]}.
    for (rapidjson::SizeType i = 1; i < rows.Size(); ++i) {
        double money = 0;
        std::vector<double> values;
        if (readRow(rows[i], money, values)) {
            classes[money] = std::move(values);
        }
    }
    return classes;
}

}  // namespace

RuleCityMoneyTable SvrMoneyTable::parse(const std::string& text) {
    RuleCityMoneyTable table;
    const PoolDocument document = JsonHelper::parseStringToJson(text);
    if (!document.IsArray() || document.Empty()) {
        return table;
    }
    for (const PoolValue& ruleEntry : document.GetArray()) {
        if (!ruleEntry.IsObject()) {
            continue;
        }
        CityMoneyTable cities;
        const PoolValue& cityEntries = JsonHelper::getValue(ruleEntry, "cities");
        if (cityEntries.IsArray()) {
            for (const PoolValue& cityEntry : cityEntries.GetArray()) {
                if (cityEntry.IsObject()) {
                    cities[JsonHelper::getInt(cityEntry, "city", 0)] = readCity(cityEntry);
                }
            }
        }
        table[JsonHelper::getInt(ruleEntry, "rule", 0)] = std::move(cities);
    }
    return table;
}
