// A damaged store file costs nothing that can still be read: the shared store copies every
// readable row into a new file, keeps the damaged file beside it under a dated name, says once
// what happened, and the next start is clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "engine/support/store_record.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Condition = eng::KeyValueStore::Condition;
using store_test::kPageSize;
using store_test::Record;
using test_support::entriesOf;
using test_support::readRaw;
using test_support::writeRaw;

constexpr const char* kFile = eng::KeyValueStore::DEFAULT_FILE_NAME;
// 2024-01-02 03:04:05 UTC
constexpr std::int64_t kNow = 1704164645;
const std::string kKeptName = std::string(kFile) + ".damaged-20240102-030405";

class StoreRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setWritablePath(folder_.string());
        eng::KeyValueStore::destroyInstance();
        record_.writeFile(path_);
        intact_ = readRaw(path_);
        ASSERT_GT(intact_.size(), 8 * kPageSize);
        eng::clearStorageFailure();
    }
    void TearDown() override {
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath("");
        eng::clearStorageFailure();
    }

    // A new start of the game: the shared store opened again from the writable folder.
    static eng::KeyValueStore& restart() {
        eng::KeyValueStore::destroyInstance();
        return *eng::KeyValueStore::getInstance();
    }

    // Every value of the record that the damage left readable is there, nothing else of the
    // record comes back other than as it was written, and no removed key comes back.
    // Keys in `changed` were written since.
    void expectKept(eng::KeyValueStore& store, const std::set<std::string>& readable,
                    const std::string& what, const std::set<std::string>& changed = {}) {
        for (const auto& [key, value] : record_.values()) {
            if (changed.count(key) != 0) {
                continue;
            }
            if (readable.count(key) != 0) {
                EXPECT_TRUE(Record::holds(store, key, value)) << what << ": " << key << " lost";
            } else if (store.hasKey(key)) {
                EXPECT_TRUE(Record::holds(store, key, value)) << what << ": " << key << " wrong";
            }
        }
        for (const std::string& key : record_.removed()) {
            EXPECT_FALSE(store.hasKey(key)) << what << ": " << key << " came back";
        }
    }

    eng::ScopedClock clock_{kNow * 1000000};
    test_support::TempFolder folder_{"tl_store_recovery"};
    const std::string path_ = (folder_.path() / kFile).string();
    Record record_;
    std::string intact_;
};

TEST_F(StoreRecoveryTest, DamagedFilesAreRepairedKeepingEveryReadableValue) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        Condition expected;
    };
    const Case cases[] = {
        {"cut to nothing", [](std::string& b) { b.clear(); }, Condition::StartedAnew},
        {"cut inside the header", [](std::string& b) { b.resize(60); }, Condition::StartedAnew},
        {"cut after the schema page", [](std::string& b) { b.resize(kPageSize); },
         Condition::StartedAnew},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2 / kPageSize * kPageSize); },
         Condition::Repaired},
        {"cut inside the last page", [](std::string& b) { b.resize(b.size() - 1000); },
         Condition::Repaired},
        {"a leaf page garbled",
         [](std::string& b) {
             store_test::garblePage(b, store_test::pageHolding(b, "key-0200"), 1);
         },
         Condition::Repaired},
        {"the root page garbled", [](std::string& b) { store_test::garblePage(b, 2, 2); },
         Condition::Repaired},
        {"two pages garbled",
         [](std::string& b) {
             store_test::garblePage(b, store_test::pageHolding(b, "key-0010"), 3);
             store_test::garblePage(b, store_test::pageHolding(b, "<L00400>"), 4);
         },
         Condition::Repaired},
        {"the header destroyed", [](std::string& b) { std::fill_n(b.begin(), 100, '\0'); },
         Condition::Repaired},
        {"the schema page garbled", [](std::string& b) { store_test::garblePage(b, 1, 5); },
         Condition::Repaired},
        {"not a database at all", [](std::string& b) { b.assign(4096, 'B'); },
         Condition::StartedAnew},
    };
    // The tree the cases aim at: an interior root on page 2 above the leaves.
    ASSERT_EQ(intact_[kPageSize], '\x02');

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = intact_;
        c.damage(damaged);
        fs::remove_all(folder_.path());
        writeRaw(path_, damaged);
        const std::set<std::string> readable = record_.readableAfter(intact_, damaged);
        if (c.expected == Condition::Repaired) {
            ASSERT_FALSE(readable.empty());
        }

        ::testing::internal::CaptureStderr();
        eng::KeyValueStore& store = restart();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.condition(), c.expected);
        EXPECT_TRUE(store.isPersistent());
        expectKept(store, readable, c.name);
        if (c.expected == Condition::StartedAnew) {
            EXPECT_FALSE(store.hasKey("key-0000"));
        }
        // Told once.
        EXPECT_EQ(store.takeNotice(), c.expected);
        EXPECT_EQ(store.takeNotice(), std::nullopt);
        EXPECT_NE(log.find("storage: the store \"" + path_ + "\" was damaged ("), std::string::npos)
            << log;
        EXPECT_NE(
            log.find("the damaged file is kept as \"" + (folder_.path() / kKeptName).string()),
            std::string::npos)
            << log;

        // The damaged file is kept, byte for byte, under the dated name.
        EXPECT_EQ(store.keptDamagedFile(), (folder_.path() / kKeptName).string());
        EXPECT_EQ(readRaw(folder_.path() / kKeptName), damaged);

        // The game goes on: changes are saved.
        ASSERT_TRUE(store.setIntegerForKey("after", 42));

        // The next start is clean: nothing to repair, nothing to tell, every value there.
        eng::KeyValueStore& next = restart();
        EXPECT_EQ(next.condition(), Condition::Sound);
        EXPECT_EQ(next.takeNotice(), std::nullopt);
        EXPECT_EQ(next.getIntegerForKey("after", 0), 42);
        expectKept(next, readable, c.name);
        eng::KeyValueStore::destroyInstance();
        EXPECT_EQ(entriesOf(folder_.path()), (std::set<std::string>{kFile, kKeptName}));
    }
}

TEST_F(StoreRecoveryTest, AFolderInTheFilesPlaceIsKeptAndTheStoreStartsAnew) {
    fs::remove(path_);
    writeRaw(fs::path(path_) / "inside.txt", "kept");
    eng::KeyValueStore& store = restart();
    EXPECT_EQ(store.condition(), Condition::StartedAnew);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.takeNotice(), Condition::StartedAnew);
    ASSERT_TRUE(store.setStringForKey("user_name", "Lan"));
    EXPECT_EQ(readRaw(folder_.path() / kKeptName / "inside.txt"), "kept");

    eng::KeyValueStore& next = restart();
    EXPECT_EQ(next.condition(), Condition::Sound);
    EXPECT_EQ(next.getStringForKey("user_name", ""), "Lan");
}

// Two recoveries in the same second keep both damaged files.
TEST_F(StoreRecoveryTest, ASecondDamageInTheSameSecondKeepsBothFiles) {
    for (int round = 0; round < 2; ++round) {
        std::string damaged = intact_;
        store_test::garblePage(damaged, 2, 9);
        writeRaw(path_, damaged);
        EXPECT_EQ(restart().condition(), Condition::Repaired);
    }
    eng::KeyValueStore::destroyInstance();
    EXPECT_EQ(entriesOf(folder_.path()),
              (std::set<std::string>{kFile, kKeptName, kKeptName + "-2"}));
}

// A recovery cut short. Once its new file is whole ("<file>.rebuilt") it is the record: the next
// start puts it in place, keeps what is at the path aside as a damaged file, and tells the
// player. A new file still being written ("<file>.rebuilding") is not: the damaged file at the
// path is recovered again.
TEST_F(StoreRecoveryTest, ARecoveryCutShortIsFinishedAtTheNextStart) {
    const std::string rebuilt = path_ + ".rebuilt";
    std::string damaged = intact_;
    store_test::garblePage(damaged, 2, 8);
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool newFileTaken;
        std::set<std::string> entries;
    };
    const Case cases[] = {
        {"the new file whole, the damaged one already aside",
         [&] {
             fs::rename(path_, rebuilt);
             writeRaw(folder_.path() / kKeptName, damaged);
         },
         true,
         {kFile, kKeptName}},
        {"the new file whole, the damaged one and its log still at the path",
         [&] {
             fs::rename(path_, rebuilt);
             writeRaw(path_, damaged);
             writeRaw(path_ + "-wal", "the damaged file's log");
         },
         true,
         {kFile, kKeptName, kKeptName + "-wal"}},
        {"the new file half written",
         [&] {
             writeRaw(path_ + ".rebuilding", std::string(100, 'h'));
             writeRaw(path_ + ".rebuilding-journal", "j");
             writeRaw(path_, damaged);
         },
         false,
         {kFile, kKeptName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        writeRaw(path_, intact_);
        c.leave();
        eng::KeyValueStore& store = restart();
        EXPECT_EQ(store.condition(), Condition::Repaired);
        EXPECT_EQ(store.takeNotice(), Condition::Repaired);
        // The whole new file was made from the intact record; the half-written one gave
        // nothing, and what is kept came from the damaged file again.
        expectKept(store,
                   c.newFileTaken ? record_.readableAfter(intact_, intact_)
                                  : record_.readableAfter(intact_, damaged),
                   c.name);
        EXPECT_EQ(readRaw(folder_.path() / kKeptName), damaged);
        eng::KeyValueStore::destroyInstance();
        EXPECT_EQ(entriesOf(folder_.path()), c.entries);
        EXPECT_EQ(restart().condition(), Condition::Sound);
        eng::KeyValueStore::destroyInstance();
    }
}

// Damage that appears after the store was opened (the file's pages changed under it) is found
// by the read or write that meets it: the store is recovered there, the read or write goes on
// against the repaired file, and the player is told at the next chance.
TEST_F(StoreRecoveryTest, DamageFoundByALaterReadOrWriteIsRepaired) {
    struct Case {
        const char* name;
        bool write;
        // The write is a group's, of a key the store has read before the damage: the damage
        // is found by the group's commit.
        bool group;
    };
    for (const Case c : {Case{"a read", false, false}, Case{"a write", true, false},
                         Case{"a group's commit", true, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        record_.writeFile(path_);
        const std::string before = readRaw(path_);
        const std::size_t leaf = store_test::pageHolding(before, "key-0010");
        ASSERT_GT(leaf, 2u);

        eng::KeyValueStore& store = restart();
        ASSERT_EQ(store.condition(), Condition::Sound);
        if (c.group) {
            ASSERT_TRUE(Record::holds(store, "key-0010", record_.values().at("key-0010")));
            ASSERT_FALSE(store.hasKey("zz-group"));
        }
        {
            // Another writer: the store's cached pages are read again at its next transaction.
            auto other = eng::KeyValueStore::open(path_);
            ASSERT_TRUE(other);
            ASSERT_TRUE(other->setStringForKey("zz-other", "from the other writer"));
        }
        std::string damaged = readRaw(path_);
        store_test::garblePage(damaged, leaf, 6);
        writeRaw(path_, damaged);

        ::testing::internal::CaptureStderr();
        int commits = 0;
        store.setCommitObserver([&commits](const std::vector<std::string>&) { ++commits; });
        if (c.group) {
            eng::KeyValueStore::WriteGroup group(&store);
            EXPECT_TRUE(store.setStringForKey("key-0010", "written after the damage"));
            EXPECT_TRUE(store.setStringForKey("zz-group", "written with it"));
            EXPECT_EQ(commits, 0);
            EXPECT_EQ(store.condition(), Condition::Sound);  // not found before the commit
            EXPECT_TRUE(group.commit());
            EXPECT_EQ(commits, 1);
        } else if (c.write) {
            EXPECT_TRUE(store.setStringForKey("key-0010", "written after the damage"));
        } else {
            EXPECT_EQ(store.getStringForKey("key-0010", "gone"), "gone");
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("was damaged"), std::string::npos) << log;
        EXPECT_EQ(log.find("not saved"), std::string::npos) << log;
        EXPECT_EQ(store.condition(), Condition::Repaired);
        EXPECT_EQ(store.takeNotice(), Condition::Repaired);
        EXPECT_EQ(store.getStringForKey("zz-other", ""), "from the other writer");
        const std::set<std::string> written = {"key-0010"};
        expectKept(store, record_.readableAfter(before, damaged), c.name,
                   c.write ? written : std::set<std::string>{});
        EXPECT_EQ(readRaw(folder_.path() / kKeptName), damaged);

        eng::KeyValueStore& next = restart();
        EXPECT_EQ(next.condition(), Condition::Sound);
        EXPECT_EQ(next.getStringForKey("key-0010", "gone"),
                  c.write ? "written after the damage" : "gone");
        EXPECT_EQ(next.getStringForKey("zz-group", "gone"), c.group ? "written with it" : "gone");
    }
}

}  // namespace
