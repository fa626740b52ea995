#include "engine/base/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/file_utils.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::entriesOf;
using test_support::readRaw;
using test_support::writeRaw;

const std::vector<std::string> kNames = {"mrd", "mbcdata", "mblocal"};

class TemporaryFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    test_support::TempFolder temp_{"tl_temporary_file"};
    const fs::path folder_ = temp_.path();
};

TEST_F(TemporaryFileTest, ACommittedFileReplacesTheTargetAndAnAbandonedOneLeavesNothing) {
    const fs::path target = folder_ / "mrd";
    writeRaw(target, "old");
    {
        eng::TemporaryFile file(target.string());
        ASSERT_TRUE(file.ok()) << file.failure();
        const std::string name = fs::path(file.path()).filename().string();
        EXPECT_EQ(name.substr(0, 8), "mrd.tmp-");
        EXPECT_EQ(name.size(), 14u);
        ASSERT_TRUE(file.write("new "));
        ASSERT_TRUE(file.write(std::string("text\0", 5)));
        EXPECT_EQ(readRaw(target), "old");  // nothing shows before the commit
        ASSERT_TRUE(file.commit()) << file.failure();
    }
    EXPECT_EQ(readRaw(target), std::string("new text\0", 9));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    {
        eng::TemporaryFile abandoned(target.string());
        ASSERT_TRUE(abandoned.write("never committed"));
        EXPECT_TRUE(fs::exists(abandoned.path()));
    }
    EXPECT_EQ(entriesOf(folder_), std::set<std::string>{"mrd"});
    EXPECT_EQ(readRaw(target), std::string("new text\0", 9));
}

TEST_F(TemporaryFileTest, AFailedStepNamesItselfAndLeavesTheTargetAlone) {
    writeRaw(folder_ / "plain", "x");
    struct Case {
        const char* what;
        std::string target;
        std::string failure;
    };
    const Case cases[] = {
        {"no path", "", "not a file path"},
        {"a folder path", (folder_ / "dir/").string(), "not a file path"},
        {"a missing folder", (folder_ / "missing/mrd").string(),
         "creating the temporary file: No such file or directory"},
        {"a file in the way of the folder", (folder_ / "plain/mrd").string(),
         "creating the temporary file: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::TemporaryFile file(c.target);
        EXPECT_FALSE(file.ok());
        EXPECT_FALSE(file.write("x"));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.failure(), c.failure);
    }
    // The rename fails when the target is a folder: the folder and what it holds stay.
    writeRaw(folder_ / "taken/inside", "kept");
    eng::TemporaryFile file((folder_ / "taken").string());
    ASSERT_TRUE(file.write("x"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.failure(), "renaming over the target: Is a directory");
    EXPECT_EQ(readRaw(folder_ / "taken/inside"), "kept");
    EXPECT_EQ(entriesOf(folder_), (std::set<std::string>{"plain", "taken"}));
}

// Only regular files named "<name>.tmp-" and six letters or digits, for one of the given names,
// directly in the folder, and not held by a live writer, are removed.
TEST_F(TemporaryFileTest, ASweepRemovesOnlyLeftOverTemporariesOfTheNamedFiles) {
    const test_support::TempFolder outside("tl_temporary_outside");
    writeRaw(outside.path() / "precious", "outside");
    writeRaw(outside.path() / "mrd.tmp-OUT123", "outside temporary");

    enum Type { File, Folder, LinkToFile, LinkToTemporary };
    struct Entry {
        const char* name;
        Type type;
        bool removed;
    };
    const Entry entries[] = {
        {"mrd.tmp-a1B2c3", File, true},
        {"mbcdata.tmp-ZZZZZZ", File, true},
        {"mblocal.tmp-000000", File, true},
        {"mrd", File, false},
        {"UserDefault.sqlite", File, false},
        {"UserDefault.sqlite-wal", File, false},
        {"notes.tmp-abcdef", File, false},      // not one of the names
        {"mrdx.tmp-abcdef", File, false},       // a longer name
        {"rd.tmp-abcdef", File, false},         // a shorter name
        {"mrd.tmp-abcde", File, false},         // five characters
        {"mrd.tmp-abcdefg", File, false},       // seven characters
        {"mrd.tmp-abc.ef", File, false},        // a character mkstemp never puts in
        {"mrd.tmp-abcdef.bak", File, false},    // something after the pattern
        {"mrd.TMP-abcdef", File, false},        // another suffix
        {"mrd.tmp-DIR123", Folder, false},      // a folder of the pattern
        {"mrd.tmp-LINK01", LinkToFile, false},  // a link of the pattern, to a file elsewhere
        {"mbcdata.tmp-LINK02", LinkToTemporary, false},
    };
    for (const Entry& e : entries) {
        const fs::path path = folder_ / e.name;
        switch (e.type) {
            case File:
                writeRaw(path, e.name);
                break;
            case Folder:
                writeRaw(path / "mrd.tmp-INSIDE", "in a subfolder");
                break;
            case LinkToFile:
                fs::create_symlink(outside.path() / "precious", path);
                break;
            case LinkToTemporary:
                fs::create_symlink(outside.path() / "mrd.tmp-OUT123", path);
                break;
        }
    }
    // A writer that is still filling its temporary file.
    eng::TemporaryFile live((folder_ / "mblocal").string());
    ASSERT_TRUE(live.write("half of it"));
    const std::string liveName = fs::path(live.path()).filename().string();

    std::set<std::string> expectedRemoved;
    std::set<std::string> expectedKept{liveName};
    for (const Entry& e : entries) {
        (e.removed ? expectedRemoved : expectedKept).insert(e.name);
    }
    const std::vector<std::string> removed = eng::TemporaryFile::removeLeftOvers(
        folder_.string(), {"mrd", "mbcdata", "mblocal", "", "../x", "a/b"});
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), expectedRemoved);
    EXPECT_EQ(removed.size(), expectedRemoved.size());
    EXPECT_EQ(entriesOf(folder_), expectedKept);
    EXPECT_TRUE(fs::exists(folder_ / "mrd.tmp-DIR123" / "mrd.tmp-INSIDE"));
    EXPECT_EQ(readRaw(outside.path() / "precious"), "outside");
    EXPECT_EQ(readRaw(outside.path() / "mrd.tmp-OUT123"), "outside temporary");

    // The live writer finishes as if nothing happened.
    ASSERT_TRUE(live.write(", the rest"));
    ASSERT_TRUE(live.commit()) << live.failure();
    EXPECT_EQ(readRaw(folder_ / "mblocal"), "half of it, the rest");

    // No names, or a folder that is not there, remove nothing.
    EXPECT_TRUE(eng::TemporaryFile::removeLeftOvers(folder_.string(), {}).empty());
    EXPECT_TRUE(eng::TemporaryFile::removeLeftOvers((folder_ / "none").string(), kNames).empty());
    EXPECT_TRUE(eng::TemporaryFile::removeLeftOvers("", kNames).empty());
    EXPECT_TRUE(eng::TemporaryFile::removeLeftOvers((folder_ / "mrd").string(), kNames).empty());
}

// Writers on other threads keep writing while sweeps run: no sweep takes a temporary file from
// under a writer, so every write succeeds and nothing is left over.
TEST_F(TemporaryFileTest, SweepsNeverTakeAFileFromALiveWriter) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::vector<std::thread> writers;
    std::vector<int> failures(kNames.size(), 0);
    for (std::size_t w = 0; w < kNames.size(); ++w) {
        writers.emplace_back([&, w] {
            const std::string target = (folder_ / kNames[w]).string();
            for (int n = 0; n < 30; ++n) {
                if (!files->writeStringToFile(std::string(4096, 'a' + n % 26), target)) {
                    ++failures[w];
                }
            }
        });
    }
    for (int sweep = 0; sweep < 200; ++sweep) {
        EXPECT_TRUE(eng::TemporaryFile::removeLeftOvers(folder_.string(), kNames).empty());
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kNames.size(), 0));
    EXPECT_EQ(entriesOf(folder_), std::set<std::string>(kNames.begin(), kNames.end()));
}

}  // namespace
