// A record that can be read but not written (a read-only folder or file) is never refused: the
// store shows what was saved, keeps changes in memory, says once that nothing will be saved, and
// leaves the file as it was. The next start in a writable folder saves again.
//
// File modes do not stop root, so each case opens the store in a child process that has given
// up root's rights (test_support::loseRootsRights: user 65534 when the tests run as root, as in
// CI; the test's own user otherwise) on a folder and file made read-only with chmod.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "engine/support/store_record.h"
#include "support/child_process.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Condition = eng::KeyValueStore::Condition;
using store_test::Record;
using test_support::entriesOf;
using test_support::readRaw;

constexpr const char* kFile = eng::KeyValueStore::DEFAULT_FILE_NAME;

class StoreReadOnlyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The child's user must reach the folder.
        fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        fs::create_directories(folder_);
        eng::KeyValueStore::destroyInstance();
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath("");
    }

    static void setMode(const fs::path& path, fs::perms mode) { fs::permissions(path, mode); }
    static constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec;
    static constexpr fs::perms kReadOnlyFile =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    static constexpr fs::perms kWritableFile =
        kReadOnlyFile | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

    // Runs the check in a child without root's rights, with the shared store opened from the
    // folder; the check returns 0 when all is well, else a number that says what failed.
    int inChildWithoutRights(const std::function<int(eng::KeyValueStore&)>& check) {
        return test_support::runInChild([&]() {
            if (!test_support::loseRootsRights()) {
                return 200;
            }
            eng::FileUtils::getInstance()->setWritablePath(folder_.string());
            eng::clearStorageFailure();
            return check(*eng::KeyValueStore::getInstance());
        });
    }

    test_support::TempFolder temp_{"tl_store_read_only"};
    const fs::path folder_ = temp_.path() / "data";
    const std::string path_ = (folder_ / kFile).string();
    Record record_;
};

// What every case asks of the store in the child: the saved values shown (all of `readable`, and
// `extra` as given), told once that nothing is saved, changes kept in memory, one log line.
int checkNotSaved(eng::KeyValueStore& store, const Record& record,
                  const std::set<std::string>& readable,
                  const std::function<bool(eng::KeyValueStore&)>& extra) {
    int bad = 0;
    bad |= store.condition() != Condition::NotSaved ? 1 : 0;
    bad |= store.isPersistent() ? 2 : 0;
    for (const std::string& key : readable) {
        bad |= Record::holds(store, key, record.values().at(key)) ? 0 : 4;
    }
    bad |= extra(store) ? 0 : 8;
    bad |= store.takeNotice() != Condition::NotSaved ? 16 : 0;
    bad |= store.takeNotice() != std::nullopt ? 32 : 0;
    const std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
    bad |= !failure || failure->kind != eng::StorageFailure::Kind::File ? 64 : 0;
    eng::clearStorageFailure();
    // Changes go on in memory, with no failure for each.
    bad |= store.setIntegerForKey("int-03", 123456) && store.getIntegerForKey("int-03", 0) == 123456
               ? 0
               : 128;
    bad |= eng::lastStorageFailure() ? 256 : 0;
    // So do changes made together in a group.
    {
        eng::KeyValueStore::WriteGroup group(&store);
        store.setStringForKey("str-group", "together");
        store.setIntegerForKey("int-03", 654321);
        bad |= group.commit() ? 0 : 512;
    }
    bad |= store.getIntegerForKey("int-03", 0) == 654321 &&
                   store.getStringForKey("str-group", "") == "together"
               ? 0
               : 1024;
    bad |= eng::lastStorageFailure() ? 2048 : 0;
    return bad;
}

TEST_F(StoreReadOnlyTest, AnUnwritableRecordIsShownAndChangesStayInMemory) {
    struct Case {
        const char* name;
        // Run as root before the folder is made read-only.
        std::function<void()> prepare;
        fs::perms fileMode;
        fs::perms folderMode;
        std::function<bool(eng::KeyValueStore&)> extra;
    };
    const std::string path = path_;
    const auto noMore = [](eng::KeyValueStore&) { return true; };
    const Case cases[] = {
        // The file itself could be written, but not the log SQLite must make beside it.
        {"a read-only folder", [] {}, kWritableFile, kReadOnlyFolder, noMore},
        {"a read-only folder and file", [] {}, kReadOnlyFile, kReadOnlyFolder, noMore},
        {"a read-only folder holding the log of a killed writer",
         [&path] {
             // The last writes are only in the log, which the folder now keeps as it is.
             test_support::runInChild([&path]() {
                 auto store = eng::KeyValueStore::open(path);
                 if (store && store->setStringForKey("late", "in the log")) {
                     ::_exit(0);
                 }
                 return 1;
             });
         },
         kReadOnlyFile, kReadOnlyFolder,
         [](eng::KeyValueStore& store) {
             return store.getStringForKey("late", "") == "in the log";
         }},
        {"a read-only file in a writable folder", [] {}, kReadOnlyFile, fs::perms::all, noMore},
        {"a damaged file in a read-only folder",
         [&path] {
             std::string bytes = readRaw(path);
             store_test::garblePage(bytes, store_test::pageHolding(bytes, "key-0200"), 1);
             test_support::writeRaw(path, bytes);
         },
         kWritableFile, kReadOnlyFolder, noMore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        record_.writeFile(path_);
        const std::string intact = readRaw(path_);
        c.prepare();
        const std::set<std::string> entries = entriesOf(folder_);
        std::set<std::string> readable = record_.readableAfter(intact, readRaw(path_));
        readable.erase("int-03");  // changed in the child
        const std::string before = readRaw(path_);
        for (const std::string& name : entries) {
            setMode(folder_ / name, c.fileMode);
        }
        setMode(folder_, c.folderMode);

        const int status = inChildWithoutRights([&](eng::KeyValueStore& store) {
            return checkNotSaved(store, record_, readable, c.extra);
        });
        EXPECT_EQ(status, 0);

        // The file is as it was, and nothing was added beside it.
        EXPECT_EQ(readRaw(path_), before);
        if (c.folderMode == kReadOnlyFolder) {
            EXPECT_EQ(entriesOf(folder_), entries);
        }

        // Writable again: the next start saves, and the change made meanwhile was not saved.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        eng::FileUtils::getInstance()->setWritablePath(folder_.string());
        eng::KeyValueStore::destroyInstance();
        eng::KeyValueStore& next = *eng::KeyValueStore::getInstance();
        EXPECT_NE(next.condition(), Condition::NotSaved);
        EXPECT_TRUE(next.isPersistent());
        EXPECT_EQ(next.getIntegerForKey("int-03", 0), 2995);
        EXPECT_FALSE(next.hasKey("str-group"));
        for (const std::string& key : readable) {
            EXPECT_TRUE(Record::holds(next, key, record_.values().at(key))) << key;
        }
        eng::KeyValueStore::destroyInstance();
    }
}

// Nothing to read and no file can be made: the store runs from memory and says so once.
TEST_F(StoreReadOnlyTest, AnEmptyReadOnlyFolderRunsFromMemoryAndSaysSo) {
    setMode(folder_, kReadOnlyFolder);
    const int status = inChildWithoutRights([&](eng::KeyValueStore& store) {
        int bad = 0;
        bad |= store.condition() != Condition::NotSaved ? 1 : 0;
        bad |= store.isPersistent() ? 2 : 0;
        bad |= store.takeNotice() != Condition::NotSaved ? 4 : 0;
        bad |= store.takeNotice() != std::nullopt ? 8 : 0;
        bad |= store.setStringForKey("user_name", "Lan") &&
                       store.getStringForKey("user_name", "") == "Lan"
                   ? 0
                   : 16;
        return bad;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(entriesOf(folder_).empty());
}

}  // namespace
