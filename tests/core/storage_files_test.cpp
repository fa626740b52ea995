#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/game_utils.h"
#include "engine/base/base64.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/storage_failure.h"
#include "engine/base/temporary_file.h"
#include "support/kill_while_writing.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::entriesOf;
using test_support::readRaw;
using test_support::writeRaw;

// True when the name is "<encoded file>.tmp-" and six more characters.
bool isTemporaryName(const std::string& name) {
    for (const char* file : GameUtils::kEncodedFileNames) {
        const std::string prefix = std::string(file) + ".tmp-";
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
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
    writeRaw(folder_ / "mblocal", "eyJhIjoxfQ==");  // no zero byte
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mblocal", "{}"), "{}");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("", "dflt"), "dflt");
}

// Every writer ends the bytes with a zero byte, so a file cut off anywhere short of its end (even
// at a whole Base64 group, which still decodes) or altered reads as the default; only the whole
// file reads as its text. Texts of three lengths give each of the three endings of Base64.
TEST_F(EncodedFilesTest, CutOffOrAlteredFilesReadAsTheDefaultAndOnlyTheWholeFileAsItsText) {
    const std::string dflt = "<default>";
    for (const std::string text : {"[\"a\"]", "[\"ab\"]", "[\"abc\"]"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(GameUtils::writeStringToFileEncode("mblocal", text));
        const std::string whole = readRaw(folder_ / "mblocal");
        ASSERT_EQ(whole, eng::base64Encode(text + '\0'));
        auto readWith = [&](const std::string& content) {
            writeRaw(folder_ / "mblocal", content);
            return GameUtils::readStringFromFileDecode("mblocal", dflt);
        };
        for (std::size_t length = 0; length < whole.size(); ++length) {
            EXPECT_EQ(readWith(whole.substr(0, length)), dflt) << "cut to " << length;
        }
        struct Case {
            const char* what;
            std::string content;
            std::string read;
        };
        const std::string middle = whole.substr(0, 4) + "*" + whole.substr(4);
        const Case cases[] = {
            {"the whole file", whole, text},
            {"a line break after it", whole + "\n", text},
            {"no zero byte", eng::base64Encode(text), dflt},
            {"a byte after the zero byte", eng::base64Encode(text + '\0' + 'x'), dflt},
            {"an extra character", whole + "A", dflt},
            {"an extra group", whole + "eHh4", dflt},
            {"a stray character inside", middle, dflt},
            {"a stray character at the end", whole + "!", dflt},
            {"a dash for a character", "-" + whole.substr(1), dflt},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(readWith(c.content), c.read) << c.what;
        }
    }
}

TEST_F(EncodedFilesTest, WritesReplaceTheFileAndFailuresAreReported) {
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("", "x"));
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", std::string(50000, 'a')));
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", "short"));
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mrd", ""), "short");

    // A folder in the way of the file: the write fails and says so.
    fs::create_directories(folder_ / "mbcdata");
    eng::clearStorageFailure();
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("mbcdata", "{}"));
    std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, eng::StorageFailure::Kind::File);
    EXPECT_EQ(failure->target, GameUtils::getEncodedFilePath("mbcdata"));
    EXPECT_EQ(failure->reason, "renaming over the target: Is a directory");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mbcdata", "dflt"), "dflt");
    // No writable folder: reported by the file's name, the old file untouched elsewhere.
    eng::FileUtils::getInstance()->setWritablePath((folder_ / "plain_file/sub").string());
    writeRaw(folder_ / "plain_file", "x");
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("mrd", "{}"));
    failure = eng::lastStorageFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, eng::StorageFailure::Kind::File);
    EXPECT_EQ(failure->target, "mrd");
    EXPECT_EQ(failure->reason, "there is no writable folder");
    EXPECT_EQ(GameUtils::readStringFromFileDecode("mrd", "dflt"), "dflt");
    EXPECT_EQ(readRaw(folder_ / "mrd"), GameUtils::encodeString("short"));
    // An empty name asks for nothing, so nothing failed.
    eng::clearStorageFailure();
    EXPECT_FALSE(GameUtils::writeStringToFileEncode("", "x"));
    EXPECT_FALSE(eng::lastStorageFailure());
}

// Writers of every encoded file are killed at some point of their loops (which leaves a
// temporary file about one time in five), then one writer of each is killed for certain in the
// middle of a write. The start-up after them, the first use of the folder for an encoded file in
// this process, removes exactly those temporary files: not the one a writer of this process is
// still filling, not files of other names, folders or links, which the folder also holds.
TEST_F(EncodedFilesTest, StartUpSweepsTheTemporariesOfKilledWritersAndNothingElse) {
    auto textFor = [](int n) {
        return "[\"" + std::to_string(n) + std::string(200000 + n % 5, 'k') + "\"]";
    };
    for (int round = 0; round < 6; ++round) {
        const char* name =
            GameUtils::kEncodedFileNames[round % GameUtils::kEncodedFileNames.size()];
        const int announced =
            kill_test::killWhileWriting(2 + round, [&](const kill_test::Announce& announce) {
                for (int n = 1;; ++n) {
                    if (!GameUtils::writeStringToFileEncode(name, textFor(n))) {
                        ::_exit(2);
                    }
                    announce(n);
                }
            });
        ASSERT_GE(announced, 0) << "round " << round;
    }
    for (const char* name : GameUtils::kEncodedFileNames) {
        const int announced = kill_test::killWhileWriting(1, [&](const kill_test::Announce& a) {
            eng::TemporaryFile file((folder_ / name).string());
            if (!file.write(textFor(0).substr(0, 1000))) {
                ::_exit(2);
            }
            a(1);
            while (true) {
                ::pause();
            }
        });
        ASSERT_EQ(announced, 1) << name;
    }
    // Files that are not left-over temporaries.
    writeRaw(folder_ / "notes.tmp-abcdef", "another name");
    writeRaw(folder_ / "mrd.tmp-DIR123" / "inside", "a folder of the pattern");
    const test_support::TempFolder outside("tl_sweep_outside");
    writeRaw(outside.path() / "precious", "outside");
    fs::create_symlink(outside.path() / "precious", folder_ / "mbcdata.tmp-LINK01");
    eng::TemporaryFile live((folder_ / "mblocal").string());
    ASSERT_TRUE(live.write("still being written"));

    const std::set<std::string> before = entriesOf(folder_);
    std::set<std::string> expected;
    int leftOvers = 0;
    for (const std::string& name : before) {
        const bool leftOver = isTemporaryName(name) && fs::is_regular_file(folder_ / name) &&
                              !fs::is_symlink(folder_ / name) && folder_ / name != live.path();
        leftOvers += leftOver ? 1 : 0;
        if (!leftOver) {
            expected.insert(name);
        }
    }
    ASSERT_GE(leftOvers, 3);

    // The start-up.
    const std::string claimed = GameUtils::readStringFromFileDecode("mbcdata", "[]");
    EXPECT_EQ(entriesOf(folder_), expected);
    EXPECT_TRUE(claimed == "[]" || claimed.substr(0, 2) == "[\"") << claimed.substr(0, 16);
    EXPECT_EQ(readRaw(folder_ / "mrd.tmp-DIR123" / "inside"), "a folder of the pattern");
    EXPECT_EQ(readRaw(outside.path() / "precious"), "outside");
    ASSERT_TRUE(live.commit()) << live.failure();
    EXPECT_EQ(readRaw(folder_ / "mblocal"), "still being written");

    // Once per process: later uses of the folder sweep nothing more.
    writeRaw(folder_ / "mrd.tmp-LATER1", "later");
    ASSERT_TRUE(GameUtils::writeStringToFileEncode("mrd", "[]"));
    EXPECT_TRUE(fs::exists(folder_ / "mrd.tmp-LATER1"));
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
