// The store's write-through cache: a repeated read is answered without the database, a write
// that leaves the stored value as it is never reaches it, and through any sequence of sets and
// removals the store answers exactly as one without the cache and as the file read afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/kv_store.h"
#include "support/temp_folder.h"

namespace {

using test_support::TempFolder;

// Two stores on one file stand for another writer the cache does not see: what the first store
// answers then shows whether it asked the database.
TEST(KeyValueStoreCacheTest, RepeatedReadsAndEqualWritesDoNotReachTheDatabase) {
    TempFolder folder("tl_kv_cache");
    const std::string path = (folder.path() / "UserDefault.sqlite").string();
    auto store = eng::KeyValueStore::open(path);
    auto other = eng::KeyValueStore::open(path);
    ASSERT_TRUE(store && other);
    ASSERT_TRUE(store->setStringForKey("version_code", "MjAA"));
    ASSERT_TRUE(store->setIntegerForKey("wnn", 3));
    EXPECT_EQ(store->getIntegerForKey("absent", -1), -1);

    ASSERT_TRUE(other->setStringForKey("version_code", "changed"));
    ASSERT_TRUE(other->setIntegerForKey("wnn", 4));
    ASSERT_TRUE(other->setIntegerForKey("absent", 5));
    // Read again: from the cache (written or read before), not from the file.
    EXPECT_EQ(store->getStringForKey("version_code", ""), "MjAA");
    EXPECT_EQ(store->getIntegerForKey("wnn", 0), 3);
    EXPECT_EQ(store->getIntegerForKey("absent", -1), -1);
    // A set of the value the store holds is not made: the file keeps the other writer's.
    EXPECT_TRUE(store->setStringForKey("version_code", "MjAA"));
    EXPECT_TRUE(store->deleteValueForKey("absent"));
    EXPECT_EQ(eng::KeyValueStore::open(path)->getStringForKey("version_code", ""), "changed");
    EXPECT_EQ(eng::KeyValueStore::open(path)->getIntegerForKey("absent", -1), 5);
    // A set of another value is made, and is in the file when it returns.
    EXPECT_TRUE(store->setIntegerForKey("wnn", 7));
    EXPECT_EQ(eng::KeyValueStore::open(path)->getIntegerForKey("wnn", 0), 7);

    // Without the cache every read and set goes to the file.
    store->setCaching(false);
    EXPECT_EQ(store->getStringForKey("version_code", ""), "changed");
    ASSERT_TRUE(store->setStringForKey("version_code", "changed"));
    ASSERT_TRUE(other->setStringForKey("version_code", "again"));
    EXPECT_EQ(store->getStringForKey("version_code", ""), "again");
}

// Every getter of a key, as one text, for comparing stores.
std::string answers(eng::KeyValueStore& store, const std::string& key) {
    const double d = store.getDoubleForKey(key, -7.5);
    std::string text =
        std::to_string(store.hasKey(key)) + "|" + std::to_string(store.getBoolForKey(key, true)) +
        "|" + std::to_string(store.getIntegerForKey(key, -7)) + "|" +
        std::to_string(store.getFloatForKey(key, -7.25f)) + "|" + (std::signbit(d) ? "-" : "+") +
        std::to_string(d) + "|" + store.getStringForKey(key, "<default>");
    return text;
}

// A seeded sequence of sets of every kind (equal values, kind changes, -0.0, NaN, extremes, zero
// bytes) and removals, alone or several in a group, on four stores: one on a file with the cache,
// one in memory without it, one in memory with it (which keeps its changes in the cache alone),
// and (at the end) the file read afresh and the cached memory store with its cache turned off.
// They answer alike after every step.
TEST(KeyValueStoreCacheTest, TheCacheAnswersAsTheDatabaseThroughAnySequence) {
    TempFolder folder("tl_kv_cache");
    const std::string cachedPath = (folder.path() / "cached.sqlite").string();
    auto cached = eng::KeyValueStore::open(cachedPath);
    auto plain = eng::KeyValueStore::openInMemory();
    auto memory = eng::KeyValueStore::openInMemory();
    ASSERT_TRUE(cached && plain && memory);
    plain->setCaching(false);

    const std::vector<std::string> keys = {"a", "b", "c", "d"};
    const std::vector<double> reals = {
        0.0,   -0.0,    1.5,          5.0,
        1e300, -1e-300, 1700000000.0, std::numeric_limits<double>::quiet_NaN()};
    const std::vector<int> ints = {
        0, 1, -1, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const std::vector<std::string> texts = {"", "5", std::string("a\0b", 3), "MTAwMAA="};
    std::mt19937 random(20240612);
    std::unique_ptr<eng::KeyValueStore::WriteGroup> groups[3];
    for (int step = 0; step < 900; ++step) {
        const std::string& key = keys[random() % keys.size()];
        const int what = static_cast<int>(random() % 6);
        bool ok[3] = {false, false, false};
        eng::KeyValueStore* stores[3] = {cached.get(), plain.get(), memory.get()};
        const double real = reals[random() % reals.size()];
        const int integer = ints[random() % ints.size()];
        const std::string& text = texts[random() % texts.size()];
        // Every so often the next few steps go into a group on each store.
        const bool grouping = step % 50 == 20;
        const bool ending = step % 50 == 26;
        for (int s = 0; s < 3; ++s) {
            if (grouping) {
                groups[s] = std::make_unique<eng::KeyValueStore::WriteGroup>(stores[s]);
            }
            switch (what) {
                case 0:
                    ok[s] = stores[s]->setBoolForKey(key, integer != 0);
                    break;
                case 1:
                    ok[s] = stores[s]->setIntegerForKey(key, integer);
                    break;
                case 2:
                    ok[s] = stores[s]->setFloatForKey(key, static_cast<float>(real));
                    break;
                case 3:
                    ok[s] = stores[s]->setDoubleForKey(key, real);
                    break;
                case 4:
                    ok[s] = stores[s]->setStringForKey(key, text);
                    break;
                default:
                    ok[s] = stores[s]->deleteValueForKey(key);
                    break;
            }
            if (ending) {
                ok[s] = ok[s] && groups[s]->commit();
                groups[s].reset();
            }
        }
        ASSERT_TRUE(ok[0] && ok[1] && ok[2]) << "step " << step;
        for (const std::string& k : keys) {
            ASSERT_EQ(answers(*cached, k), answers(*plain, k)) << "step " << step << ", key " << k;
            ASSERT_EQ(answers(*memory, k), answers(*plain, k)) << "step " << step << ", key " << k;
        }
    }
    auto afresh = eng::KeyValueStore::open(cachedPath);
    ASSERT_TRUE(afresh);
    memory->setCaching(false);  // its changes go into its database
    for (const std::string& k : keys) {
        EXPECT_EQ(answers(*afresh, k), answers(*plain, k)) << k;
        EXPECT_EQ(answers(*memory, k), answers(*plain, k)) << k;
    }
}

}  // namespace
