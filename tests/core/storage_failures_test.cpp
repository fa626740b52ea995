// Writes that cannot happen, on a full disk or without a usable writable folder: each failure is
// logged once with the key or file and the reason but never the value, the most recent one can
// be asked for, and what was stored before still reads back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "support/child_process.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::readRaw;
using test_support::writeRaw;

constexpr const char* kEarlierMails = "[\"daily_1\"]";

// A writable folder holding the player's money and a mailbox file from an earlier run.
class StorageFailuresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        useFolder(folder_);
        GameUtils::setDoubleForKeyUserDefault("user_money", 25000);
        ASSERT_TRUE(
            GameUtils::writeStringToFileEncode(GameUtils::kClaimedMailsFile, kEarlierMails));
        eng::KeyValueStore::destroyInstance();  // that run ends here
        eng::clearStorageFailure();
    }
    void TearDown() override {
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath("");
        eng::clearStorageFailure();
    }

    static void useFolder(const fs::path& folder) {
        eng::FileUtils::getInstance()->setWritablePath(folder.string());
        eng::KeyValueStore::destroyInstance();
    }

    // A new run in the folder reads what the earlier run stored.
    void expectEarlierValuesAfterARestart() {
        useFolder(folder_);
        EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("user_money", 1000), 25000);
        EXPECT_EQ(GameUtils::readStringFromFileDecode(GameUtils::kClaimedMailsFile, "[]"),
                  kEarlierMails);
        for (const auto& entry : fs::directory_iterator(folder_)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
        }
    }

    test_support::TempFolder temp_{"tl_storage_failures"};
    const fs::path folder_ = temp_.path();
};

// A disk that takes no more bytes: a file-size limit in a child process, which holds for root
// too. The store's set and the file write both fail.
TEST_F(StorageFailuresTest, AFullDiskLosesNoEarlierValueAndSaysSo) {
    const fs::path logPath = folder_ / "stderr.txt";
    const std::string mailsPath = GameUtils::getEncodedFilePath(GameUtils::kClaimedMailsFile);
    const int status = test_support::runInChild([&]() {
        // The start-up read (which opens the store) comes before the disk is full.
        if (!test_support::sendStderrTo(logPath) ||
            GameUtils::getDoubleForKeyUserDefault("user_money", 0) != 25000 ||
            !test_support::fillTheDisk()) {
            return 100;
        }
        int bad = 0;
        GameUtils::setDoubleForKeyUserDefault("user_money", 987654321);
        std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
        bad |= !failure || failure->kind != eng::StorageFailure::Kind::Key ? 1 : 0;
        bad |= failure && failure->target != "user_money" ? 2 : 0;
        bad |= GameUtils::writeStringToFileEncode(GameUtils::kClaimedMailsFile,
                                                  "[\"SECRET" + std::string(4000, 's') + "\"]")
                   ? 4
                   : 0;
        failure = eng::lastStorageFailure();
        bad |= !failure || failure->kind != eng::StorageFailure::Kind::File ? 8 : 0;
        bad |= failure && failure->target != mailsPath ? 16 : 0;
        bad |= failure && failure->reason != "writing: File too large" ? 32 : 0;
        // The failed set left the value the store had.
        bad |= GameUtils::getDoubleForKeyUserDefault("user_money", 0) != 25000 ? 64 : 0;
        return bad;
    });
    EXPECT_EQ(status, 0);

    const std::string log = readRaw(logPath);
    EXPECT_EQ(log.find("storage: key \"user_money\" not saved: "), 0u) << log;
    EXPECT_NE(
        log.find("\nstorage: file \"" + mailsPath + "\" not saved: writing: File too large\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(log.find("987654321"), std::string::npos);
    EXPECT_EQ(log.find(GameUtils::encodeString("987654321")), std::string::npos);
    EXPECT_EQ(log.find("SECRET"), std::string::npos);
    fs::remove(logPath);

    expectEarlierValuesAfterARestart();
}

// A writable folder that cannot be made (its parent is a file, which stops root too): the store
// runs from memory and the file has nowhere to go; both are said.
TEST_F(StorageFailuresTest, AnUnusableWritableFolderLosesNoEarlierValueAndSaysSo) {
    writeRaw(folder_ / "plain", "x");
    useFolder(folder_ / "plain" / "data");

    ::testing::internal::CaptureStderr();
    GameUtils::setDoubleForKeyUserDefault("user_money", 987654321);
    std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, eng::StorageFailure::Kind::File);
    EXPECT_EQ(failure->target, eng::KeyValueStore::DEFAULT_FILE_NAME);
    EXPECT_EQ(failure->reason,
              "the store cannot be opened (there is no writable folder); values are kept in "
              "memory only until the app ends");

    EXPECT_FALSE(GameUtils::writeStringToFileEncode(GameUtils::kClaimedMailsFile, "[\"SECRET\"]"));
    failure = eng::lastStorageFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, eng::StorageFailure::Kind::File);
    EXPECT_EQ(failure->target, GameUtils::kClaimedMailsFile);
    EXPECT_EQ(failure->reason, "there is no writable folder");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(log.find("987654321"), std::string::npos);
    EXPECT_EQ(log.find("SECRET"), std::string::npos);
    EXPECT_EQ(readRaw(folder_ / "plain"), "x");

    expectEarlierValuesAfterARestart();
}

}  // namespace
