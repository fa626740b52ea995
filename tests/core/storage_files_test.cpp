#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "support/kill_while_writing.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string readRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh writable folder per test.
class EncodedFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        eng::FileUtils::getInstance()->setWritablePath(folder_.string());
    }
    void TearDown() override { eng::FileUtils::getInstance()->setWritablePath(""); }

    test_support::TempFolder temp_{"tl_encoded_files"};
    const fs::path folder_ = temp_.path();
};

TEST_F(EncodedFilesTest, FilesHoldTheEncodedTextAtWritablePathSlashName) {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    ASSERT_EQ(writable.back(), '/');
    // The "/" is always put in, even after a writable path that ends with one.
    EXPECT_EQ(GameUtils::getEncodedFilePath("mrd"), writable + "/mrd");

    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", "[\"m1\",\"m2\"]"));
    EXPECT_EQ(readRaw(folder_ / "mrd"), "WyJtMSIsIm0yIl0A");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mrd", "[]"), "[\"m1\",\"m2\"]");

    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mbcdata", ""));
    EXPECT_EQ(readRaw(folder_ / "mbcdata"), "AA==");
    // An empty decoded text is a value, not the default.
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mbcdata", "{}"), "");
}

TEST_F(EncodedFilesTest, MissingEmptyOrUndecodableFilesReadAsTheDefault) {
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    writeRaw(folder_ / "mblocal", "");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    writeRaw(folder_ / "mblocal", "not base64!");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    writeRaw(folder_ / "mblocal", "eyJhIjoxfQA=-trailing");  // not Base64 as a whole
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    writeRaw(folder_ / "mblocal", "eyJhIjoxfQ");  // cut short
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    writeRaw(folder_ / "mblocal", "eyJhIjoxfQ==");  // no zero byte: all the bytes
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{\"a\":1}");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("", "dflt"), "dflt");
}

TEST_F(EncodedFilesTest, WritesReplaceTheFileAndFailuresAreReported) {
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("", "x"));
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", std::string(50000, 'a')));
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", "short"));
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mrd", ""), "short");

    // A folder in the way of the file: the write fails and says so.
    fs::create_directories(folder_ / "mbcdata");
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("mbcdata", "{}"));
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mbcdata", "dflt"), "dflt");
    // The writable folder vanished underneath: reported too, the old file untouched elsewhere.
    eng::FileUtils::getInstance()->setWritablePath((folder_ / "plain_file/sub").string());
    writeRaw(folder_ / "plain_file", "x");
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("mrd", "{}"));
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mrd", "dflt"), "dflt");
}

// Children killed at some point of a loop that rewrites an encoded file and a stored value: the
// file and the store must afterwards read as one of the texts written, never a mix or garbage.
TEST_F(EncodedFilesTest, AProcessKilledWhileWritingLeavesTheOldOrTheNewText) {
    auto textFor = [](int n) {
        return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(60000 + n % 7, 'm') +
               "\"}";
    };
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mbcdata", textFor(0)));
    const std::string storePath = folder_.string() + "/UserDefault.sqlite";
    {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::open(storePath));
        GameUtils::setStringForKeyUserDefault("mailbox_state", textFor(0));
        eng::KeyValueStore::destroyInstance();
    }
    int last = 0;
    for (int round = 0; round < 4; ++round) {
        const int announced =
            kill_test::killWhileWriting(3 + round * 7, [&](const kill_test::Announce& announce) {
                eng::KeyValueStore::setInstance(eng::KeyValueStore::open(storePath));
                for (int n = last + 1;; ++n) {
                    if (!GameUtils::writeStringToFileEncode("mbcdata", textFor(n))) {
                        ::_exit(2);
                    }
                    GameUtils::setStringForKeyUserDefault("mailbox_state", textFor(n));
                    announce(n);
                }
            });
        ASSERT_GE(announced, 0) << "round " << round;

        const std::string fileText = GameUtils::readStringFromFileDecode("mbcdata", "<default>");
        bool fileOk = false;
        for (int n = announced; n <= announced + 1 && !fileOk; ++n) {
            fileOk = fileText == textFor(n);
        }
        EXPECT_TRUE(fileOk) << "round " << round << ": file text of " << fileText.size()
                            << " bytes after " << announced;

        eng::KeyValueStore::setInstance(eng::KeyValueStore::open(storePath));
        const std::string stored = GameUtils::getStringForKeyUserDefault("mailbox_state");
        eng::KeyValueStore::destroyInstance();
        bool storeOk = false;
        for (int n = announced; n <= announced + 1 && !storeOk; ++n) {
            storeOk = stored == textFor(n);
        }
        EXPECT_TRUE(storeOk) << "round " << round << ": stored text of " << stored.size()
                             << " bytes after " << announced;
        last = announced + 1;
    }
}

}  // namespace
