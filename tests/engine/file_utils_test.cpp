/*
 * Exercises file lookup, reading, writing and folder creation against real files in a temporary
 * folder. Lookups go through an ordered list of search paths that starts with the asset root,
 * while writes take full paths and report failures through a process-wide record and one line on
 * stderr. The object under test is a singleton, so it is destroyed and created again around tests
 * to keep paths from leaking between them. Changes to the environment or the working folder affect
 * the whole process and are undone by the tests that make them.
 */
#include "engine/base/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/storage_failure.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::readRaw;
using test_support::writeRaw;

// A fresh temporary folder per test and a fresh FileUtils pointed at it.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        eng::FileUtils::destroyInstance();
        files_ = eng::FileUtils::getInstance();
        files_->setAssetRoot((root_ / "assets").string());
    }
    void TearDown() override {
        eng::FileUtils::destroyInstance();
        ::unsetenv("TL_WRITABLE_PATH");
    }

    // Must stay declared before root_, which is initialized from it; members are built in
    // declaration order.
    test_support::TempFolder temp_{"tl_file_utils"};
    const fs::path root_ = temp_.path();
    // Not owned, and valid only until the next destroyInstance. Tests that destroy the instance
    // themselves must fetch a new one instead of using this pointer.
    eng::FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreAppendedAfterTheAssetRootInOrder) {
    files_->addSearchPath("cstd");
    files_->addSearchPath("data");
    files_->addSearchPath("cstd");  // already there: not added twice
    // The root was set without a trailing slash; the stored paths carry one.
    const std::string assets = (root_ / "assets").string() + "/";
    EXPECT_EQ(files_->getSearchPaths(),
              (std::vector<std::string>{assets, assets + "cstd/", assets + "data/"}));
}

TEST_F(FileUtilsTest, LookupTakesTheFirstSearchPathHoldingTheFile) {
    files_->addSearchPath("cstd");
    files_->addSearchPath("data");
    writeRaw(root_ / "assets/data/list_bet.json", "from data");
    writeRaw(root_ / "assets/data/only_data.json", "only data");
    writeRaw(root_ / "assets/cstd/list_bet.json", "from cstd");

    // Both folders hold this name, and "cstd" wins because it was added first, although its file
    // was written last.
    EXPECT_EQ(files_->getStringFromFile("list_bet.json"), "from cstd");
    EXPECT_EQ(files_->getStringFromFile("only_data.json"), "only data");
    EXPECT_EQ(files_->fullPathForFilename("only_data.json"),
              (root_ / "assets/data/only_data.json").string());

    // The root comes before both added folders. The name was already looked up above, so this also
    // shows that an earlier result does not hide a file that appears later.
    writeRaw(root_ / "assets/list_bet.json", "from root");
    EXPECT_EQ(files_->getStringFromFile("list_bet.json"), "from root");
}

TEST_F(FileUtilsTest, ARelativeAssetRootIsTakenUnderTheWorkingFolderAndItsPathsFoundAgain) {
    writeRaw(root_ / "assets/demo/card.txt", "card");
    const fs::path before = fs::current_path();
    // The working folder is changed only while the root is set. Going back before the checks
    // proves that the relative name was resolved at that moment and not at lookup.
    fs::current_path(root_);
    files_->setAssetRoot("assets");
    fs::current_path(before);
    EXPECT_EQ(files_->getAssetRoot(), (root_ / "assets").string() + "/");
    // The full path found is absolute, so a second lookup of it (a texture decoding the file
    // the cache found) finds the same file, wherever the working folder is now.
    const std::string full = files_->fullPathForFilename("demo/card.txt");
    EXPECT_EQ(full, (root_ / "assets/demo/card.txt").string());
    EXPECT_EQ(files_->fullPathForFilename(full), full);
    EXPECT_EQ(files_->getStringFromFile(full), "card");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFiles) {
    files_->addSearchPath("data");
    // A folder whose name looks like a file name, so a check for mere existence would wrongly
    // accept it.
    fs::create_directories(root_ / "assets/data/folder.json");
    EXPECT_FALSE(files_->isFileExist("nowhere.json"));
    EXPECT_FALSE(files_->isFileExist("folder.json"));
    EXPECT_FALSE(files_->isFileExist(""));
    EXPECT_EQ(files_->getStringFromFile("nowhere.json"), "");
    // Starts non-empty to show that a failed read clears the output rather than leaving old text
    // in it.
    std::string contents = "stale";
    EXPECT_FALSE(files_->getContentsFromFile("nowhere.json", contents));
    EXPECT_EQ(contents, "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByteAndEmptyFilesAsEmpty) {
    std::string bytes;
    // Covers each byte value once, including zero and the line-end characters, so a read that
    // stops at a zero or converts line ends would be noticed.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    bytes += std::string(200000, 'x');  // longer than one read buffer
    writeRaw(root_ / "assets/blob.bin", bytes);
    writeRaw(root_ / "assets/empty.json", "");

    EXPECT_EQ(files_->getStringFromFile("blob.bin"), bytes);
    std::string contents = "stale";
    // An empty file is a success with empty contents. Only the return value tells it apart from a
    // missing file, which getStringFromFile cannot do.
    EXPECT_TRUE(files_->getContentsFromFile("empty.json", contents));
    EXPECT_EQ(contents, "");
    // Absolute names are read as they are.
    EXPECT_EQ(files_->getStringFromFile((root_ / "assets/blob.bin").string()), bytes);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemandAndEndsWithSlash) {
    const fs::path folder = root_ / "deep/user/data";
    files_->setWritablePath(folder.string());
    // Setting the path creates nothing; the folder and its missing parents appear when the path is
    // asked for.
    ASSERT_FALSE(fs::exists(folder));
    EXPECT_EQ(files_->getWritablePath(), folder.string() + "/");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(FileUtilsTest, WritablePathFollowsTheEnvironmentThenTheUserDataFolder) {
    const fs::path fromEnv = root_ / "env_folder";
    ::setenv("TL_WRITABLE_PATH", fromEnv.c_str(), 1);
    // The variable is set after SetUp made its instance, so a new one is created to pick it up.
    eng::FileUtils::destroyInstance();
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), fromEnv.string() + "/");
    EXPECT_TRUE(fs::is_directory(fromEnv));

    ::unsetenv("TL_WRITABLE_PATH");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // the variable is changed.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    eng::FileUtils::destroyInstance();
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), (root_ / "xdg/tienlen/").string());
    // Puts back the earlier state, keeping an unset variable distinct from an empty one. The
    // checks above are EXPECTs, which do not leave the test early, so this step is reached even
    // when they fail.
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParentsAndRefusesAFile) {
    EXPECT_TRUE(files_->createDirectory((root_ / "a/b/c").string()));
    EXPECT_TRUE(files_->isDirectoryExist((root_ / "a/b/c").string()));
    EXPECT_TRUE(files_->createDirectory((root_ / "a/b/c").string()));  // already there
    writeRaw(root_ / "plain", "x");
    // The parent is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(files_->createDirectory((root_ / "plain/sub").string()));
    EXPECT_FALSE(files_->createDirectory(""));
}

TEST_F(FileUtilsTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const fs::path target = root_ / "out.txt";
    ASSERT_TRUE(files_->writeStringToFile(std::string(100000, 'a'), target.string()));
    // Much shorter than the first text, so any leftover tail would show. The explicit length of 3
    // keeps the zero byte, where a plain literal would end after "b".
    ASSERT_TRUE(files_->writeStringToFile(std::string("b\0c", 3), target.string()));
    EXPECT_EQ(readRaw(target), std::string("b\0c", 3));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) {
        ++entries;
    }
    // Only the target itself may be in the folder; this test never creates the assets folder.
    EXPECT_EQ(entries, 1);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask keeps just the permission bits: the owner may read and write, others may read.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileUtilsTest, FailedWritesAreReportedAndKeepTheOldContent) {
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    // Makes "taken" a folder with something in it, which a failed rename must leave untouched.
    writeRaw(root_ / "taken/inside", "kept");
    const Case cases[] = {
        {"a missing folder", (root_ / "missing/out.txt").string(),
         "creating the temporary file: No such file or directory"},
        // The rename fails, the folder stays.
        {"a folder as the target", (root_ / "taken").string(),
         "renaming over the target: Is a directory"},
        {"a path naming a folder", (root_ / "dir/").string(), "not a file path"},
        {"no path", "", "not a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a failure left from the previous case could satisfy the checks for this
        // one.
        eng::clearStorageFailure();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(files_->writeStringToFile("the secret text", c.path));
        const std::string log = ::testing::internal::GetCapturedStderr();
        const std::optional<eng::StorageFailure> failure = eng::lastStorageFailure();
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, eng::StorageFailure::Kind::File);
        EXPECT_EQ(failure->target, c.path);
        EXPECT_EQ(failure->reason, c.reason);
        // One line with the file and the reason, never the text.
        EXPECT_EQ(log, "storage: file \"" + c.path + "\" not saved: " + c.reason + "\n");
    }
    EXPECT_EQ(readRaw(root_ / "taken/inside"), "kept");
    eng::clearStorageFailure();
    EXPECT_FALSE(eng::lastStorageFailure());
    // No temporary file is left behind by the failures.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) {
        ++entries;
    }
    // The count does not descend into folders, so the one entry is "taken". The missing folders
    // named in the cases must not have been created either.
    EXPECT_EQ(entries, 1);
}

TEST(FileExtensionTest, IsTheLowerCaseTailOfTheLastComponentFromItsLastDot) {
    // The dot is searched for only after the last slash: "ui.old/sheet" has none there and gives
    // an empty result, while "a/b.tar.GZ" gives ".gz" from its last dot. A leading dot counts too,
    // so ".hidden" is returned whole.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/SpriteSheetCommon.plist", ".plist"},
        {"sound/effect/Click.MP3", ".mp3"},
        {"a/b.tar.GZ", ".gz"},
        {"ui.old/sheet", ""},
        {"noextension", ""},
        {".hidden", ".hidden"},
        {"", ""},
    };
    for (const auto& [path, extension] : cases) {
        EXPECT_EQ(eng::FileUtils::getFileExtension(path), extension) << path;
    }
}

}  // namespace
