// Write groups: values that belong together are committed in one transaction when the group
// ends, all of them or none, and the store reads them at once while the group is open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "support/child_process.h"
#include "support/kill_while_writing.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

using Group = eng::KeyValueStore::WriteGroup;
using test_support::TempFolder;

class WriteGroupTest : public ::testing::Test {
  protected:
    // What the file holds now, as a store opened afresh reads it.
    std::string inFile(const std::string& key) {
        auto fresh = eng::KeyValueStore::open(path_);
        return fresh ? fresh->getStringForKey(key, "(absent)") : "(no store)";
    }

    TempFolder folder_{"tl_kv_group"};
    const std::string path_ = (folder_.path() / "UserDefault.sqlite").string();
};

TEST_F(WriteGroupTest, ChangesAreReadAtOnceAndReachTheFileInOneCommitWhenTheGroupEnds) {
    auto store = eng::KeyValueStore::open(path_);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setStringForKey("money", "100"));
    ASSERT_TRUE(store->setStringForKey("record", "saved"));
    ASSERT_TRUE(store->setStringForKey("same", "kept"));
    std::vector<std::vector<std::string>> commits;
    store->setCommitObserver(
        [&commits](const std::vector<std::string>& keys) { commits.push_back(keys); });
    {
        Group group(store.get());
        EXPECT_TRUE(store->setStringForKey("money", "90"));
        EXPECT_TRUE(store->setStringForKey("money", "80"));  // the last set of a key counts
        EXPECT_TRUE(store->deleteValueForKey("record"));
        EXPECT_TRUE(store->setStringForKey("same", "changed"));
        EXPECT_TRUE(store->setStringForKey("same", "kept"));  // back to what the file holds
        EXPECT_TRUE(store->setIntegerForKey("count", 3));
        {
            // A group opened inside the open one joins it.
            Group inner(store.get());
            EXPECT_TRUE(store->setIntegerForKey("count", 4));
            EXPECT_TRUE(inner.commit());
        }
        // The store reads the group's values; the file holds none of them yet.
        EXPECT_EQ(store->getStringForKey("money", ""), "80");
        EXPECT_FALSE(store->hasKey("record"));
        EXPECT_EQ(store->getIntegerForKey("count", 0), 4);
        EXPECT_EQ(inFile("money"), "100");
        EXPECT_EQ(inFile("record"), "saved");
        EXPECT_TRUE(commits.empty());
        EXPECT_TRUE(group.commit());
        EXPECT_TRUE(group.commit());  // ended once only
    }
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], (std::vector<std::string>{"money", "record", "count"}));
    EXPECT_EQ(inFile("money"), "80");
    EXPECT_EQ(inFile("record"), "(absent)");
    EXPECT_EQ(inFile("same"), "kept");
    EXPECT_EQ(eng::KeyValueStore::open(path_)->getIntegerForKey("count", 0), 4);

    // A group that changes nothing commits nothing; one left by its scope commits there.
    { Group nothing(store.get()); }
    {
        Group scoped(store.get());
        store->setStringForKey("money", "70");
    }
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[1], (std::vector<std::string>{"money"}));
    EXPECT_EQ(inFile("money"), "70");
    // Without a store there is no group; sets commit one by one.
    Group none(nullptr);
    EXPECT_TRUE(none.commit());
}

// The child commits a text and a counter in one group over and over (each counter announced once
// the group's commit has returned) and is killed with SIGKILL at some point of its loop: the file
// then holds the text of exactly the counter it holds, never one of the two without the other.
TEST_F(WriteGroupTest, AProcessKilledWhileCommittingLeavesAllOldOrAllNewValues) {
    {
        auto store = eng::KeyValueStore::open(path_);
        ASSERT_TRUE(store);
        store->setStringForKey("saved_match_data", "value-0");
        store->setIntegerForKey("counter", 0);
    }
    const std::string padding(20000, 'p');
    for (int round = 0; round < 4; ++round) {
        const int announced = kill_test::killWhileWriting(
            5 + round * 20, [this, &padding](const kill_test::Announce& announce) {
                auto store = eng::KeyValueStore::open(path_);
                if (!store) {
                    ::_exit(2);
                }
                int next = store->getIntegerForKey("counter", 0);
                while (true) {
                    ++next;
                    Group group(store.get());
                    // A long text, so the kill often lands inside the commit.
                    store->setStringForKey("saved_match_data",
                                           "value-" + std::to_string(next) + padding);
                    store->setIntegerForKey("counter", next);
                    if (!group.commit()) {
                        ::_exit(5);
                    }
                    announce(next);
                }
            });
        ASSERT_GE(announced, 0) << "round " << round;

        auto store = eng::KeyValueStore::open(path_);
        ASSERT_TRUE(store) << "round " << round;
        const int counter = store->getIntegerForKey("counter", -1);
        EXPECT_GE(counter, announced) << "an acknowledged commit was lost";
        EXPECT_LE(counter, announced + 1);
        const std::string text = store->getStringForKey("saved_match_data", "");
        EXPECT_TRUE(text == "value-" + std::to_string(counter) + padding ||
                    (counter == 0 && text == "value-0"))
            << "round " << round << ": counter " << counter << ", text of " << text.size()
            << " bytes starting " << text.substr(0, 16);
    }
}

// On a disk that takes no more bytes the group's commit fails as a whole: it says so, every key
// of it is reported, the store reads what the file holds, and the file holds every old value.
TEST_F(WriteGroupTest, AFailedCommitIsReportedKeyByKeyAndLeavesEveryOldValue) {
    {
        auto store = eng::KeyValueStore::open(path_);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setStringForKey("money", "100"));
        ASSERT_TRUE(store->setStringForKey("record", "saved"));
    }
    const auto logPath = folder_.path() / "stderr.txt";
    const int status = test_support::runInChild([&]() {
        auto store = eng::KeyValueStore::open(path_);
        if (!store || !test_support::sendStderrTo(logPath.string()) ||
            !test_support::fillTheDisk()) {
            return 10;
        }
        eng::clearStorageFailure();
        int bad = 0;
        Group group(store.get());
        bad |= store->setStringForKey("money", std::string(8000, '9')) ? 0 : 1;
        bad |= store->setStringForKey("record", "") ? 0 : 2;
        bad |= store->getStringForKey("record", "?").empty() ? 0 : 4;
        bad |= eng::lastStorageFailure() ? 8 : 0;  // nothing failed yet
        bad |= group.commit() ? 16 : 0;
        bad |= store->getStringForKey("money", "") == "100" ? 0 : 32;
        bad |= store->getStringForKey("record", "") == "saved" ? 0 : 64;
        const std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
        bad |=
            failure && failure->kind == eng::StorageFailure::Kind::Key && !failure->reason.empty()
                ? 0
                : 128;
        return bad;
    });
    EXPECT_EQ(status, 0);
    const std::string log = test_support::readRaw(logPath);
    EXPECT_NE(log.find("storage: key \"money\" not saved: "), std::string::npos) << log;
    EXPECT_NE(log.find("storage: key \"record\" not saved: "), std::string::npos) << log;
    EXPECT_EQ(log.find("9999"), std::string::npos) << "a value was logged";
    EXPECT_EQ(inFile("money"), "100");
    EXPECT_EQ(inFile("record"), "saved");
}

// A set from another thread while a group is open waits until the group has ended, so it is
// neither taken into the group nor overwritten by it.
TEST_F(WriteGroupTest, ASetFromAnotherThreadWaitsForTheGroupToEnd) {
    auto store = eng::KeyValueStore::open(path_);
    ASSERT_TRUE(store);
    std::atomic<bool> done{false};
    std::thread other;
    {
        Group group(store.get());
        ASSERT_TRUE(store->setStringForKey("money", "from the group"));
        other = std::thread([&] {
            store->setStringForKey("money", "from the other thread");
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done) << "the other thread's set did not wait";
        EXPECT_EQ(store->getStringForKey("money", ""), "from the group");
        EXPECT_TRUE(group.commit());
    }
    other.join();
    EXPECT_EQ(inFile("money"), "from the other thread");
}

}  // namespace
