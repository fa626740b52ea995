// The data files we ship under assets/data: each loads with every member the readers look for
// present and of its JSON type (no reader falls back to a default), and together they make a
// playable economy.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/json_helper.h"
#include "server/svr_mailbox.h"
#include "server/svr_money_table.h"
#include "server/svr_rating.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"
#include "support/temp_folder.h"

namespace {

using server_test::ServerTest;

// Typed reads that report a member the reader would have had to default.
int requireInt(const PoolValue& v, const char* key) {
    // INT_MIN serves as the mark of a member that could not be read as an integer, so it must
    // never be a real value in a data file. The failure is not fatal: the mark is returned, and
    // later range checks on it may fail as well.
    const int value = JsonHelper::getInt(v, key, INT_MIN);
    EXPECT_NE(value, INT_MIN) << "no integer \"" << key << "\"";
    return value;
}
// Whole numbers and fractions both count as numbers, so 1 and 0.5 pass alike. After a failure 0 is
// returned instead of calling GetDouble on a value of another type, which RapidJSON does not
// allow.
double requireNumber(const PoolValue& v, const char* key) {
    const PoolValue& member = JsonHelper::getValue(v, key);
    EXPECT_TRUE(member.IsNumber()) << "no number \"" << key << "\"";
    return member.IsNumber() ? member.GetDouble() : 0;
}
std::string requireString(const PoolValue& v, const char* key) {
    const PoolValue& member = JsonHelper::getValue(v, key);
    EXPECT_TRUE(member.IsString()) << "no text \"" << key << "\"";
    return member.IsString() ? member.GetString() : "";
}
// A missing member and a stored false both return false; only the failed expectation tells them
// apart.
bool requireBool(const PoolValue& v, const char* key) {
    const PoolValue& member = JsonHelper::getValue(v, key);
    EXPECT_TRUE(member.IsBool()) << "no boolean \"" << key << "\"";
    return member.IsBool() && member.GetBool();
}
// The member is returned even when it is no array, because the expectation does not stop the test.
// Callers that iterate or index can assert IsArray themselves first. They also keep the document
// in a local variable while they use the reference.
const PoolValue& requireArray(const PoolValue& v, const char* key) {
    const PoolValue& member = JsonHelper::getValue(v, key);
    EXPECT_TRUE(member.IsArray()) << "no array \"" << key << "\"";
    return member;
}
std::vector<int> requireInts(const PoolValue& v, const char* key) {
    std::vector<int> out;
    const PoolValue& list = requireArray(v, key);
    if (list.IsArray()) {
        for (const PoolValue& item : list.GetArray()) {
            EXPECT_TRUE(item.IsInt()) << "\"" << key << "\" holds a value that is no integer";
            // A wrong item still takes its place as INT_MIN, so the result keeps the length of the
            // array and a comparison of sizes does not report a second, misleading error.
            out.push_back(item.IsInt() ? item.GetInt() : INT_MIN);
        }
    }
    return out;
}

// A null document is the sign of a failed load. It is reported with the file name and still
// returned, so each test's own checks decide whether to go on.
PoolDocument load(const char* file) {
    PoolDocument document = JsonHelper::getDocumentFromFilename(file);
    EXPECT_FALSE(document.IsNull()) << file << " is missing or no JSON";
    return document;
}

// Adds nothing to ServerTest; the type of its own gives these tests their own suite name.
class DataFilesTest : public ServerTest {};

TEST_F(DataFilesTest, CitiesAreFourWithTwoThreeFourAndFourSeats) {
    const PoolDocument document = load("list_cities.json");
    const PoolValue& cities = requireArray(document, "list_cities");
    // Fatal, because the end of the test indexes the first city directly.
    ASSERT_EQ(cities.Size(), 4u);
    // Starting below zero lets the free first city pass the strict comparison.
    int previousPrice = -1;
    for (rapidjson::SizeType i = 0; i < cities.Size(); ++i) {
        const PoolValue& city = cities[i];
        const int id = requireInt(city, "id");
        SCOPED_TRACE(id);
        // Ids follow the position in the file: index 2 must hold id 3. The expectations on status
        // and unlock order below build on this.
        EXPECT_EQ(id, static_cast<int>(i) + 1);
        // City 1 belongs to every player; the others open one after another.
        EXPECT_EQ(requireInt(city, "status"),
                  id == 1 ? ShopItemStatus::OWNED : ShopItemStatus::LOCKED);
        const int price = requireInt(city, "purchase_price");
        EXPECT_GT(price, previousPrice);  // prices climb, city 1 is free
        previousPrice = price;
        EXPECT_FALSE(requireString(city, "name").empty());
        // The bots and the one human player together fill the seats, so the file has to agree with
        // the seat count that SvrUserProfile gives for the same city.
        EXPECT_EQ(requireInt(city, "bot_num") + 1, SvrUserProfile::getNumberPlayer(id));
        const PoolValue& bonus = requireArray(city, "bonus");
        ASSERT_TRUE(bonus.IsArray());
        EXPECT_FALSE(bonus.Empty());
        double chances = 0;
        for (const PoolValue& entry : bonus.GetArray()) {
            EXPECT_GT(requireNumber(entry, "ratio"), 0);
            chances += requireNumber(entry, "chance");
        }
        // The chances are summed as doubles, where values such as 0.1 are not exact, so a tiny
        // tolerance replaces strict equality.
        EXPECT_NEAR(chances, 1.0, 1e-9);
        // The cities form a chain: city 3 requires exactly {2}, and city 1 requires nothing.
        EXPECT_EQ(requireInts(city, "unlock_condition"),
                  id == 1 ? std::vector<int>{} : std::vector<int>{id - 1});
    }
    // After the loop previousPrice holds the price of the last city, id 4.
    EXPECT_EQ(previousPrice, 10000000);  // the jackpot city costs its sitting requirement
    EXPECT_EQ(cities[0]["purchase_price"].GetInt(), 0);
}

TEST_F(DataFilesTest, TablesAreNineWithClimbingPricesAndLuck) {
    const PoolDocument document = load("list_tables.json");
    const PoolValue& tables = requireArray(document, "list_tables");
    ASSERT_EQ(tables.Size(), 9u);
    int previousPrice = -1;
    // Starting at zero with a strict comparison means that even the first table must have a bonus
    // above 0.
    double previousLuck = 0;
    for (rapidjson::SizeType i = 0; i < tables.Size(); ++i) {
        const PoolValue& table = tables[i];
        const int id = requireInt(table, "id");
        SCOPED_TRACE(id);
        EXPECT_EQ(id, static_cast<int>(i) + 1);
        // Table 1 belongs to every player; the others are for sale in order.
        EXPECT_EQ(requireInt(table, "status"),
                  id == 1 ? ShopItemStatus::OWNED : ShopItemStatus::ON_SALE);
        const int price = requireInt(table, "purchase_price");
        EXPECT_GT(price, previousPrice);
        previousPrice = price;
        EXPECT_FALSE(requireString(table, "name").empty());
        const double luck = requireNumber(table, "bonus");
        EXPECT_GT(luck, previousLuck);
        EXPECT_LE(luck, 1.0);
        previousLuck = luck;
        // The same chain as for the cities: each table requires exactly the one before it, so
        // table 9 requires {8}.
        EXPECT_EQ(requireInts(table, "unlock_condition"),
                  id == 1 ? std::vector<int>{} : std::vector<int>{id - 1});
    }
    // A new player (the first-start bonus of 100000) owns table 1 and can buy table 2.
    EXPECT_EQ(tables[0]["purchase_price"].GetInt(), 0);
    EXPECT_LE(tables[1]["purchase_price"].GetInt(), 100000);
}

// Checks the common shape of the bet and contribution files and returns the rows as read.
RuleCityMoneyTable checkMoneyTableFile(const char* file, const std::vector<int>& cities) {
    // Goes through the file twice, once as raw JSON to count its rows and once through
    // SvrMoneyTable::parse, and then compares the two counts. The parsed table is returned so that
    // the callers can check its values.
    const PoolDocument document = load(file);
    EXPECT_TRUE(document.IsArray());
    // The expectation above does not stop the function, so this return keeps the loop from walking
    // a document that is no array. The caller then gets an empty table.
    if (!document.IsArray()) {
        return {};
    }
    EXPECT_EQ(document.Size(), 3u);
    int rows = 0;
    for (const PoolValue& ruleEntry : document.GetArray()) {
        requireInt(ruleEntry, "rule");
        const PoolValue& cityEntries = requireArray(ruleEntry, "cities");
        EXPECT_EQ(cityEntries.Size(), cities.size());
        for (const PoolValue& cityEntry : cityEntries.GetArray()) {
            requireInt(cityEntry, "city");
            const PoolValue& bet = requireArray(cityEntry, "bet");
            EXPECT_GE(bet.Size(), 2u);
            // The first element of bet is not counted as a row: an array of four elements adds
            // three. Hence also the demand for at least two elements, which means at least one
            // row.
            rows += static_cast<int>(bet.Size()) - 1;
        }
    }
    // Reads the same file again as text, this time in the way the parser expects it.
    const RuleCityMoneyTable table =
        SvrMoneyTable::parse(eng::FileUtils::getInstance()->getStringFromFile(file));
    int read = 0;
    for (int rule = 0; rule <= 2; ++rule) {
        EXPECT_EQ(table.count(rule), 1u) << file << " rule " << rule;
        for (int city : cities) {
            // Both lookups are tested before at() is used, since at() throws on a missing key. A
            // gap is thus reported with its rule and city, and the remaining ones are still
            // checked.
            if (table.count(rule) && table.at(rule).count(city)) {
                read += static_cast<int>(table.at(rule).at(city).size());
            } else {
                ADD_FAILURE() << file << " has no city " << city << " for rule " << rule;
            }
        }
    }
    // A row that the parser skips, or that lands on a threshold already taken within its city,
    // leaves read below rows. Rows of a city outside the expected list show up in the same way.
    EXPECT_EQ(read, rows) << file << ": every row is read";
    return table;
}

TEST_F(DataFilesTest, BetLevelsClimbAndFitTheMoneyOfTheirClass) {
    const RuleCityMoneyTable bets = checkMoneyTableFile("list_bet.json", {1, 2, 3, 4});
    // The table is nested: rule, then city, then the money threshold of a class, and under it the
    // bet levels of that class.
    for (const auto& [rule, cities] : bets) {
        for (const auto& [city, classes] : cities) {
            SCOPED_TRACE(testing::Message() << "rule " << rule << " city " << city);
            ASSERT_FALSE(classes.empty());
            // The keys are in ascending order, so the first one is the lowest threshold. A class
            // starting at 0 leaves no small amount of money without bets.
            EXPECT_EQ(classes.begin()->first, 0);
            for (const auto& [threshold, levels] : classes) {
                ASSERT_FALSE(levels.empty());
                // Starts at the second level because each one is compared with its predecessor; a
                // class with a single level passes.
                for (std::size_t i = 1; i < levels.size(); ++i) {
                    EXPECT_GT(levels[i], levels[i - 1]);
                }
                // The class from 0 is left out, as half of its threshold is 0 and no positive bet
                // could meet the limit. For the class from 100000 the highest level may be 50000.
                if (threshold > 0) {
                    // The ticket offers at most half the money.
                    EXPECT_LE(levels.back(), threshold / 2) << threshold;
                }
            }
        }
    }
    // The first-start bonus opens bets that a match can be started with (1000 or more).
    const std::vector<double>& start = bets.at(0).at(1).at(100000);
    EXPECT_GE(start.front(), 1000);
}

TEST_F(DataFilesTest, ContributionsMatchTheJackpotCitysBetLevels) {
    const RuleCityMoneyTable bets = checkMoneyTableFile("list_bet.json", {1, 2, 3, 4});
    // The contribution file has the same layout as the bet file but covers city 4 alone.
    const RuleCityMoneyTable give = checkMoneyTableFile("jackpot_require_data.json", {4});
    for (int rule = 0; rule <= 2; ++rule) {
        const MoneyClassTable& levels = bets.at(rule).at(4);
        const MoneyClassTable& values = give.at(rule).at(4);
        // Equal sizes here, together with finding every threshold below, prove that both tables
        // have the same classes; either check alone would let an extra class pass.
        ASSERT_EQ(values.size(), levels.size());
        for (const auto& [threshold, contributions] : values) {
            ASSERT_EQ(levels.count(threshold), 1u) << threshold;
            const std::vector<double>& bet = levels.at(threshold);
            // Contributions and bets belong together by position, so their lengths must agree
            // before both are read with one index.
            ASSERT_EQ(contributions.size(), bet.size()) << threshold;
            for (std::size_t i = 0; i < bet.size(); ++i) {
                EXPECT_GT(contributions[i], 0);
                // Strictly between zero and the bet: a bet of 1000 allows a contribution above 0
                // and below 1000.
                EXPECT_LT(contributions[i], bet[i]);
            }
        }
    }
}

TEST_F(DataFilesTest, MoneyClassesCoverEveryAmountOnce) {
    const PoolDocument document = load("money_range_data.json");
    ASSERT_TRUE(document.IsArray());
    // The first class must therefore begin at 0.
    double previousMax = 0;
    for (const PoolValue& entry : document.GetArray()) {
        EXPECT_FALSE(requireString(entry, "name").empty());
        // Each class begins exactly where the one before it ended, which rules out both gaps and
        // overlaps. If one class ends at 500, the next has to state 500 as its min.
        EXPECT_EQ(requireNumber(entry, "min"), previousMax);
        previousMax = requireNumber(entry, "max");
    }
    EXPECT_EQ(previousMax, -1);  // the last class is open above
    // Loads the class names the way the server does, so that their number can be compared with the
    // entries of the file.
    SvrUserProfile::initMoneyRangeName();
    EXPECT_EQ(s_moneyRangeName.size(), document.Size());
}

// Shared by the tiers of the master list and by the single tier file, which have the same members.
// A fatal assertion in here ends only this function; the calling test goes on with its next check.
void checkTier(const PoolValue& tier) {
    requireInt(tier, "lv");
    const int steps = requireInt(tier, "max_step");
    EXPECT_GT(steps, 0);
    const std::vector<int> rewards = requireInts(tier, "reward_moneys");
    // One reward per step, so every step number below max_step has an entry in the list.
    EXPECT_EQ(static_cast<int>(rewards.size()), steps);
    for (std::size_t i = 1; i < rewards.size(); ++i) {
        EXPECT_GT(rewards[i], rewards[i - 1]);
    }
    EXPECT_GT(requireInt(tier, "count_down_time"), 0);
    const int skippable = requireInt(tier, "skippable_step");
    // The step that can be skipped is a position within the tier: with 5 steps it may be 0 to 4,
    // and 5 would lie past the end.
    EXPECT_GE(skippable, 0);
    EXPECT_LT(skippable, steps);
    EXPECT_GT(requireInt(tier, "max_round"), 0);
    const PoolValue& lottery = requireArray(tier, "bonus_reward_moneys");
    ASSERT_TRUE(lottery.IsArray());
    ASSERT_FALSE(lottery.Empty());
    float ratios = 0;  // summed as the lottery draw sums them
    for (const PoolValue& prize : lottery.GetArray()) {
        // Each ratio is narrowed to float before it is added, in file order. Float rounding
        // depends on both, so a sum in double, or in another order, could come out differently
        // from the draw. The comparison with 1.0f below is exact and depends on this.
        ratios += static_cast<float>(requireNumber(prize, "ratio"));
        EXPECT_GT(requireInt(prize, "money"), 0);
    }
    EXPECT_EQ(ratios, 1.0f);  // every draw below 1 reaches a prize
}

TEST_F(DataFilesTest, TimeBonusTiersAndInitialState) {
    const PoolDocument master = load("video_reward_master_data.json");
    ASSERT_TRUE(master.IsArray());
    ASSERT_FALSE(master.Empty());
    // Lets level 0 pass as the first tier under the strict comparison, which also rules out two
    // tiers of one level.
    int previousLevel = -1;
    for (const PoolValue& tier : master.GetArray()) {
        const int level = requireInt(tier, "lv");
        SCOPED_TRACE(level);
        EXPECT_GT(level, previousLevel);
        previousLevel = level;
        checkTier(tier);
    }
    // With a first tier at level 0 and climbing levels after it, a player of any level from 0 up
    // is at or above some tier.
    EXPECT_EQ(master[0]["lv"].GetInt(), 0);  // every level has a tier

    const PoolDocument single = load("video_reward_data.json");
    ASSERT_TRUE(single.IsObject());
    checkTier(single);

    const PoolDocument state = load("video_reward_user_data.json");
    ASSERT_TRUE(state.IsObject());
    // The six members are the ones read below, so a member added to the file fails here until this
    // test names it too.
    EXPECT_EQ(state.MemberCount(), 6u);
    EXPECT_TRUE(requireBool(state, "enable"));
    EXPECT_EQ(requireNumber(state, "available_at"), 0);
    EXPECT_EQ(requireInt(state, "current_step"), 0);
    EXPECT_EQ(requireInt(state, "current_round"), 0);
    EXPECT_FALSE(requireBool(state, "current_step_skipped"));
    // Only the type matters here; the value itself is left open.
    requireNumber(state, "last_reward_claimed_at");
}

TEST_F(DataFilesTest, TheShopReadsTheInstalledCatalogues) {
    // The catalogues are loaded before the getters are used. The tests above check the raw files;
    // this one checks what the shop makes of them.
    SvrShop::initCities();
    SvrShop::initTables();
    EXPECT_EQ(SvrShop::getCities().size(), 4u);
    EXPECT_EQ(SvrShop::getTables().size(), 9u);
    EXPECT_EQ(SvrShop::getCityByID(CityType::JACKPOT).botNum, 3);
    // 0.5 has an exact binary form, so strict equality is sound here.
    EXPECT_EQ(SvrShop::getTableByID(9).bonus, 0.5);
}

// A localised text: one text per language.
void requireLocalised(const PoolValue& v, const char* key) {
    const PoolValue& text = JsonHelper::getValue(v, key);
    // The assertion leaves only this helper, which keeps requireString away from a value without
    // members. The test that called it carries on.
    ASSERT_TRUE(text.IsObject()) << "\"" << key << "\" is no localised text";
    requireString(text, "VIETNAMESE");
    requireString(text, "ENGLISH");
}

TEST_F(DataFilesTest, RatingConditionsUseKnownKeysAndHoldForNoNewPlayer) {
    // Every condition name in the file must be one of these. A name outside the set fails with its
    // group and condition shown by the two traces.
    const std::set<std::string> keys = {"m",  "lv",  "wr", "ws", "tmlt", "mc1", "mc2", "mc3",
                                        "cu", "wbm", "lm", "sc", "mo",   "sig", "sil", "wjr"};
    const PoolDocument document = load("list_condition_rating.json");
    const PoolValue& groups = JsonHelper::getValue(document, "condition");
    ASSERT_TRUE(groups.IsObject());
    ASSERT_GT(groups.MemberCount(), 0u);
    for (const auto& group : groups.GetObject()) {
        SCOPED_TRACE(group.name.GetString());
        ASSERT_TRUE(group.value.IsObject());
        for (const auto& condition : group.value.GetObject()) {
            SCOPED_TRACE(condition.name.GetString());
            EXPECT_EQ(keys.count(condition.name.GetString()), 1u);
            // Every shipped condition has to be switched on; an entry with 0 fails, as does one
            // without the member.
            EXPECT_GE(requireInt(condition.value, "enabled"), 1);
            requireNumber(condition.value, "min");
            requireNumber(condition.value, "max");
        }
    }
    // Fills the static list _listRatingCondition, which the size check and both calls below rely
    // on.
    SvrRating::getDataConditionRatingPopup();
    // One entry per group: the conditions within a group are not counted separately.
    EXPECT_EQ(SvrRating::_listRatingCondition.size(), groups.MemberCount());
    for (int source : {1, 2}) {
        EXPECT_EQ(SvrRating::checkConditionToShowRatingPopup(source), "") << source;
    }
    // The list is static and outlives this test, so it is emptied to keep the loaded conditions
    // from reaching tests that run later in the same process.
    SvrRating::_listRatingCondition.clear();
}

TEST_F(DataFilesTest, MailsAreCompleteWithOneKeyEach) {
    const PoolDocument document = load("list_mailboxs.json");
    ASSERT_TRUE(document.IsArray());
    ASSERT_FALSE(document.Empty());
    std::set<std::string> seen;
    for (const PoolValue& mail : document.GetArray()) {
        const std::string id = requireString(mail, "id");
        SCOPED_TRACE(id);
        const std::string type = requireString(mail, "type");
        // insert reports false for a key that is already there. The type is part of the key, so id
        // 1 of type reward becomes reward_1 and the same id may appear again under another type.
        EXPECT_TRUE(seen.insert(type + "_" + id).second);
        requireInt(mail, "version");
        requireLocalised(mail, "title");
        requireLocalised(mail, "content");
        requireLocalised(mail, "full_content");
        // Every mail needs the array, but only mails of type reward must have something in it.
        const PoolValue& rewards = requireArray(mail, "reward");
        if (type == "reward") {
            ASSERT_TRUE(rewards.IsArray());
            // Fatal, because the next lines read the first entry, which an empty array does not
            // have.
            ASSERT_FALSE(rewards.Empty());
            EXPECT_EQ(requireString(rewards[0], "type"), "money");
            EXPECT_GT(requireNumber(rewards[0], "value"), 0);
        }
        requireString(mail, "data");
        // A missing member would also come back as false, but requireBool has then already
        // reported it.
        EXPECT_FALSE(requireBool(mail, "local"));
        requireNumber(mail, "start_at");
        EXPECT_EQ(requireNumber(mail, "end_at"), 0);  // shipped mails never expire
        requireBool(mail, "check");
    }
    test_support::TempFolder writable("tl_data_files");
    // Set before the mailbox is asked for its list, so that the writable path in use is the
    // temporary folder and not one holding the state of another run.
    eng::FileUtils::getInstance()->setWritablePath(writable.string());
    // Every mail in the file must reach the list; one that the mailbox leaves out makes the sizes
    // differ.
    EXPECT_EQ(SvrMailbox::getMailboxList().size(), document.Size());
}

TEST_F(DataFilesTest, NotificationTemplatesMatchTheirGenerators) {
    // The full set of accepted content types. It serves twice: each template must use one of them,
    // and at the end none may be left without a template.
    const std::set<std::string> generators = {"daily_bonus", "hourly_bonus", "time_bonus",
                                              "welcome_back"};
    const PoolDocument document = load("list_notifications.json");
    EXPECT_EQ(requireInt(document, "verison"), 1);
    EXPECT_GT(requireInt(document, "delay"), 0);
    const PoolValue& templates = requireArray(document, "notifications");
    ASSERT_TRUE(templates.IsArray());
    std::set<std::string> kinds;
    std::set<int> ids;
    for (const PoolValue& entry : templates.GetArray()) {
        const int id = requireInt(entry, "id");
        SCOPED_TRACE(id);
        // insert reports false for an id used before, so two templates cannot share one.
        EXPECT_TRUE(ids.insert(id).second);
        requireInt(entry, "verison");
        const std::string kind = requireString(entry, "content_type");
        EXPECT_EQ(generators.count(kind), 1u);
        kinds.insert(kind);
        const PoolValue& types = requireArray(entry, "type");
        ASSERT_TRUE(types.IsArray());
        // The file states the number of types a second time in number, and the two must be kept in
        // step when a type is added or removed.
        EXPECT_EQ(static_cast<int>(types.Size()), requireInt(entry, "number"));
        requireString(entry, "name");
        requireString(entry, "image");
        requireLocalised(entry, "title");
        requireLocalised(entry, "message");
        requireNumber(entry, "delay_time");
        // Only the presence and type of the array are checked, so an empty one passes.
        requireArray(entry, "valid_time");
    }
    // The check in the loop catches unknown kinds; this comparison also catches a generator that
    // no template serves. Several templates of one kind are allowed, as the set holds each kind
    // once.
    EXPECT_EQ(kinds, generators);
}

}  // namespace
