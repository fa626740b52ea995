/*
 * Exercises the key-value store through its public setters and getters, first in memory and then
 * on a file in a temporary folder. The persistent tests write, let the store go out of scope so
 * that it closes, and open the same path again, so a value read back comes from the file and not
 * from the first object. Two tests move the writing into a child process: one where the disk takes
 * no more bytes, one where the child is killed in its loop. In both the parent then reopens the
 * file and judges what survived.
 */
#include "engine/base/kv_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/base/file_utils.h"
#include "engine/base/storage_failure.h"
#include "support/child_process.h"
#include "support/kill_while_writing.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempFolder;

TEST(KeyValueStoreTest, TypedValuesRoundTripAndAbsentKeysGiveTheDefault) {
    auto store = eng::KeyValueStore::openInMemory();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->isPersistent());

    // Nothing is stored yet, so each getter has to hand back its second argument. The defaults
    // differ from zero, false and empty, which tells a real default from a value-initialised
    // result.
    EXPECT_TRUE(store->getBoolForKey("SoundEffect", true));
    EXPECT_EQ(store->getIntegerForKey("IdPlaceSelected", 3), 3);
    EXPECT_EQ(store->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("d", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("user_name", "Player"), "Player");
    EXPECT_FALSE(store->hasKey("user_name"));

    // The new values differ from the defaults used above, so the reads that follow cannot pass by
    // falling back to a default.
    ASSERT_TRUE(store->setBoolForKey("SoundEffect", false));
    ASSERT_TRUE(store->setIntegerForKey("IdPlaceSelected", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store->setFloatForKey("f", 0.1f));
    ASSERT_TRUE(store->setDoubleForKey("d", 123456789012345.678));
    // The explicit length of 8 takes the seven characters of the literal and its closing NUL. A
    // store that treated the text as a C string would stop after the "N" and give back one byte.
    ASSERT_TRUE(store->setStringForKey("user_name", std::string("N\0me \xc3\xa9", 8)));

    EXPECT_FALSE(store->getBoolForKey("SoundEffect", true));
    EXPECT_EQ(store->getIntegerForKey("IdPlaceSelected", 3), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloatForKey("f", 1.5f), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("d", 2.5), 123456789012345.678);
    EXPECT_EQ(store->getStringForKey("user_name", "Player"), std::string("N\0me \xc3\xa9", 8));

    // An empty string is a value of its own.
    ASSERT_TRUE(store->setStringForKey("user_name", ""));
    // The default is not empty, so a stored empty string and an absent key give different answers
    // here.
    EXPECT_TRUE(store->hasKey("user_name"));
    EXPECT_EQ(store->getStringForKey("user_name", "Player"), "");

    ASSERT_TRUE(store->deleteValueForKey("user_name"));
    EXPECT_EQ(store->getStringForKey("user_name", "Player"), "Player");
}

TEST(KeyValueStoreTest, NumbersReadAsOneAnotherButNeverAsStrings) {
    auto store = eng::KeyValueStore::openInMemory();
    store->setIntegerForKey("n", 7);
    store->setBoolForKey("b", true);
    // 1e12 is a valid double but far above the largest int, 2147483647. A plain cast to int would
    // be undefined behaviour, so the integer getter has to check the range first.
    store->setDoubleForKey("big", 1e12);
    store->setDoubleForKey("nan", std::nan(""));
    store->setStringForKey("s", "12");

    EXPECT_TRUE(store->getBoolForKey("n", false));
    EXPECT_EQ(store->getDoubleForKey("n", 0.0), 7.0);
    EXPECT_EQ(store->getIntegerForKey("b", 0), 1);
    EXPECT_EQ(store->getIntegerForKey("big", -1), -1);  // out of int range: the default
    EXPECT_EQ(store->getDoubleForKey("nan", -2.0), -2.0);
    // The text "12" is not parsed as a number: the integer getter treats a value of the wrong kind
    // like an absent key. The line below checks the opposite direction, a number asked for as
    // text.
    EXPECT_EQ(store->getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store->getStringForKey("n", "x"), "x");

    // A key changes kind when written with another setter.
    store->setStringForKey("n", "text");
    EXPECT_EQ(store->getIntegerForKey("n", -1), -1);
    EXPECT_EQ(store->getStringForKey("n", ""), "text");
}

TEST(KeyValueStoreTest, ValuesSurviveClosingAndReopening) {
    TempFolder folder("tl_kv_store");
    const std::string path = (folder.path() / "UserDefault.sqlite").string();
    {
        // The inner block destroys this store before the second open below, so the second one
        // starts without anything the first kept in memory.
        auto store = eng::KeyValueStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->isPersistent());
        store->setIntegerForKey("wnn", 12);
        store->setStringForKey("user_money", "MTAwMAA=");
        store->setBoolForKey("has_saved_match", true);
        store->setDoubleForKey("last", 1700000000.0);
    }
    auto store = eng::KeyValueStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("wnn", 0), 12);
    EXPECT_EQ(store->getStringForKey("user_money", ""), "MTAwMAA=");
    EXPECT_TRUE(store->getBoolForKey("has_saved_match", false));
    EXPECT_EQ(store->getDoubleForKey("last", 0.0), 1700000000.0);
}

TEST(KeyValueStoreTest, SharedStoreLivesInTheWritableFolder) {
    TempFolder folder("tl_kv_store");
    // The path is set before the shared store is first asked for, and an instance left by an
    // earlier test is dropped, so that getInstance opens its file under this folder.
    eng::FileUtils::getInstance()->setWritablePath((folder.path() / "data").string());
    eng::KeyValueStore::destroyInstance();
    eng::KeyValueStore::getInstance()->setStringForKey("k", "v");
    EXPECT_TRUE(eng::KeyValueStore::getInstance()->isPersistent());
    // Closing the shared store here makes the next getInstance open the file again. Without it the
    // last check would read from the same live object and prove nothing about the disk.
    eng::KeyValueStore::destroyInstance();
    EXPECT_TRUE(fs::exists(folder.path() / "data" / eng::KeyValueStore::DEFAULT_FILE_NAME));
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getStringForKey("k", ""), "v");
    // The shared store and the writable path outlive this test, so both are reset while the
    // temporary folder still exists.
    eng::KeyValueStore::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath("");
}

// A store on a disk that takes no more bytes (a file-size limit, which holds for root too, in a
// child process): every set and removal fails, returns false and is logged with the key and the
// database's reason but never the value; the values written before read back after a restart.
TEST(KeyValueStoreTest, FailedWritesAreReportedAndKeepTheOldValue) {
    TempFolder folder("tl_kv_store");
    const std::string path = (folder.path() / "UserDefault.sqlite").string();
    const fs::path logPath = folder.path() / "stderr.txt";
    {
        // These two values are the ones that must survive. The block closes the parent's store
        // before the child opens the same file.
        auto store = eng::KeyValueStore::open(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setStringForKey("user_name", "Before"));
        ASSERT_TRUE(store->setIntegerForKey("wnn", 3));
    }
    const int status = test_support::runInChild([&]() {
        auto store = eng::KeyValueStore::open(path);
        // The order matters: the store is opened while the disk still takes bytes, and stderr goes
        // to the log file before the writes start to fail, so their messages are captured there.
        if (!store || !test_support::sendStderrTo(logPath) || !test_support::fillTheDisk()) {
            return 10;
        }
        // Failures are collected as bits in the exit status, because the parent sees nothing else
        // of the child's checks. A status of 17, for example, is 1 + 16: a write claimed success
        // and the old user_name was not read back.
        int bad = 0;
        struct Write {
            const char* key;
            bool ok;
        };
        // The calls run while the array is built, and a braced list is evaluated from left to
        // right. The removal of "wnn" is therefore the last to fail, which is why that key is
        // expected as the target after the loop.
        const Write writes[] = {
            {"user_name", store->setStringForKey("user_name", "SECRET-" + std::string(8000, 's'))},
            {"wnn", store->setIntegerForKey("wnn", 777777)},
            {"SoundEffect", store->setBoolForKey("SoundEffect", false)},
            {"ratio", store->setDoubleForKey("ratio", 0.5)},
            {"wnn", store->deleteValueForKey("wnn")},
        };
        for (const Write& w : writes) {
            const std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
            bad |= w.ok ? 1 : 0;
            bad |= !failure || failure->kind != eng::StorageFailure::Kind::Key ? 2 : 0;
            bad |= failure && failure->reason.empty() ? 4 : 0;
        }
        bad |= eng::lastStorageFailure()->target != "wnn" ? 8 : 0;
        // Reading must still work after the failed writes, and must give the old text rather than
        // part of the long one.
        bad |= store->getStringForKey("user_name", "") != "Before" ? 16 : 0;
        return bad;
    });
    EXPECT_EQ(status, 0);

    const std::string log = test_support::readRaw(logPath);
    for (const char* key : {"user_name", "wnn", "SoundEffect", "ratio"}) {
        EXPECT_NE(log.find(std::string("storage: key \"") + key + "\" not saved: "),
                  std::string::npos)
            << key << " in\n"
            << log;
    }
    // Five calls fail but they name four different keys, since "wnn" is both set and removed. Five
    // line ends mean one log line for each failing call.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << log;
    // The text and the number were chosen to be easy to find, so a message that quoted the value
    // would show up here.
    EXPECT_EQ(log.find("SECRET"), std::string::npos);
    EXPECT_EQ(log.find("777777"), std::string::npos);

    // The size limit was set in the child, so this open in the parent sees the file as after a
    // normal restart.
    auto store = eng::KeyValueStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getStringForKey("user_name", ""), "Before");
    EXPECT_EQ(store->getIntegerForKey("wnn", 0), 3);
    EXPECT_FALSE(store->hasKey("SoundEffect"));
}

// A child process writes the key over and over (each value announced on a pipe once its set has
// returned) and is killed with SIGKILL at some point of its loop. The store must then open and
// hold a value the child wrote, at least as new as the last one it announced.
TEST(KeyValueStoreTest, AProcessKilledWhileWritingLeavesTheOldOrTheNewValue) {
    TempFolder folder("tl_kv_store");
    const std::string path = (folder.path() / "UserDefault.sqlite").string();
    {
        auto store = eng::KeyValueStore::open(path);
        ASSERT_TRUE(store);
        store->setStringForKey("saved_match_data", "value-0");
        store->setIntegerForKey("counter", 0);
    }
    // The rounds ask for 5, 25, 45 and 65 announced writes. They share one file, so a later round
    // starts from whatever the kill before it left behind.
    for (int round = 0; round < 4; ++round) {
        // Let the child get through a number of writes that grows with the round.
        const int announced = kill_test::killWhileWriting(
            5 + round * 20, [&path](const kill_test::Announce& announce) {
                auto store = eng::KeyValueStore::open(path);
                if (!store) {
                    ::_exit(2);
                }
                // Counting goes on from the stored number, which keeps the values rising across
                // rounds and lets the parent compare them with the last announced one.
                int next = store->getIntegerForKey("counter", 0);
                while (true) {
                    ++next;
                    // A long text, so the kill often lands inside a write.
                    std::string text = "value-" + std::to_string(next) + std::string(20000, 'p');
                    store->setStringForKey("saved_match_data", text);
                    store->setIntegerForKey("counter", next);
                    // The announcement comes after both setters have returned. Moved ahead of
                    // them, it could promise a value that the kill then prevents from being
                    // stored.
                    announce(next);
                }
            });
        ASSERT_GE(announced, 0) << "round " << round;

        auto store = eng::KeyValueStore::open(path);
        ASSERT_TRUE(store) << "round " << round;
        // The default of -1 lies below any accepted announcement, so a lost counter key fails the
        // next check.
        const int counter = store->getIntegerForKey("counter", -1);
        EXPECT_GE(counter, announced) << "an acknowledged write was lost";
        // The counter can be one ahead when the kill falls between storing it and announcing it.
        // If 25 was announced last, 26 may be stored, but 27 may not, because the child announces
        // 26 before it goes on.
        EXPECT_LE(counter, announced + 1);
        const std::string text = store->getStringForKey("saved_match_data", "");
        const std::string expectedPrefix = "value-" + std::to_string(counter);
        // The text is written before the counter: it is the counter's value or the next one.
        const std::string nextPrefix = "value-" + std::to_string(counter + 1);
        // Whole texts are compared, not just prefixes, so a text cut short or mixed from two
        // writes fails. The unpadded "value-0" is the parent's first value and is accepted while
        // the counter is still 0.
        const bool matches = text == expectedPrefix + std::string(20000, 'p') ||
                             text == nextPrefix + std::string(20000, 'p') ||
                             (counter == 0 && text == "value-0");
        EXPECT_TRUE(matches) << "round " << round << ": counter " << counter << ", text of "
                             << text.size() << " bytes starting " << text.substr(0, 16);
    }
}

}  // namespace
