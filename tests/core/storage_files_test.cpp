#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"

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
        char pattern[] = "/tmp/tl_encoded_files_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        eng::FileUtils::getInstance()->setWritablePath(folder_.string());
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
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
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            eng::KeyValueStore::setInstance(eng::KeyValueStore::open(storePath));
            for (int n = last + 1;; ++n) {
                if (!GameUtils::writeStringToFileEncode("mbcdata", textFor(n))) {
                    ::_exit(2);
                }
                GameUtils::setStringForKeyUserDefault("mailbox_state", textFor(n));
                if (::write(fds[1], &n, sizeof n) != sizeof n) {
                    ::_exit(3);
                }
            }
        }
        ::close(fds[1]);
        int announced = 0;
        for (int i = 0; i < 3 + round * 7; ++i) {
            ASSERT_EQ(::read(fds[0], &announced, sizeof announced),
                      static_cast<ssize_t>(sizeof announced));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child may have gone on past what was read: the last value in the pipe is the
        // last write that returned.
        int more = 0;
        while (::read(fds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) {
            announced = more;
        }
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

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
