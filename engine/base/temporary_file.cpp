/*
 * Replaces a file by filling a uniquely named sibling and renaming it over the target, and sweeps
 * away siblings that earlier runs left. An object goes from construction through writes to a
 * single commit; the first failed step is remembered and blocks the later writes and the rename.
 * Creation and the sweep share a mutex and a set of device and inode pairs, which is how the sweep
 * tells a file in use from a left-over.
 */
#include "engine/base/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace eng {

namespace {

// The files held by live objects, by device and inode (a path can be spelt in many ways).
using FileId = std::pair<unsigned long long, unsigned long long>;

std::mutex& liveMutex() {
    static std::mutex m;
    return m;
}

std::set<FileId>& liveFiles() {
    static std::set<FileId> files;
    return files;
}

FileId idOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The six characters that mkstemp puts in place of "XXXXXX".
constexpr std::size_t kUniqueLength = 6;

bool isUniqueChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when the entry is "<name>.tmp-" followed by six letters or digits.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    const std::string_view suffix = TemporaryFile::SUFFIX;
    // The exact length is checked first, so the substr calls stay in range. For the name "save",
    // an entry must have 4 + 5 + 6 = 15 characters, as "save.tmp-a1B2c3" has.
    if (entry.size() != name.size() + suffix.size() + kUniqueLength ||
        entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), suffix.size()) != suffix) {
        return false;
    }
    for (char c : entry.substr(name.size() + suffix.size())) {
        if (!isUniqueChar(c)) {
            return false;
        }
    }
    return true;
}

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/a" the general case below would give an empty string, which open() cannot use.
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    if (target.empty() || target.back() == '/') {
        failure_ = "not a file path";
        return;
    }
    // A named, writable string, because mkostemp overwrites the X's in place with the characters
    // it chose.
    std::string path = target + std::string(SUFFIX) + std::string(kUniqueLength, 'X');
    // Created and made known under one lock, so no sweep sees the file before it is live.
    std::lock_guard<std::mutex> lock(liveMutex());
    fd_ = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail("creating the temporary file", errno);
        return;
    }
    // Set only once the file exists, so release() never unlinks a name this object did not create.
    path_ = std::move(path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail("creating the temporary file", errno);
        return;
    }
    const FileId id = idOf(st);
    device_ = id.first;
    inode_ = id.second;
    liveFiles().insert(id);
    registered_ = true;
}

TemporaryFile::~TemporaryFile() {
    release();
}

void TemporaryFile::fail(const char* step, int error) {
    // Keeps the first failure, since later ones are often only its consequences.
    if (failure_.empty()) {
        failure_ = std::string(step) + ": " + std::generic_category().message(error);
    }
}

bool TemporaryFile::write(std::string_view bytes) {
    if (!ok()) {
        return false;
    }
    while (!bytes.empty()) {
        // write() may take fewer bytes than asked: if 4096 of 10000 go through, the loop continues
        // with the remaining 5904. EINTR means that nothing was written, so the same bytes are
        // tried again.
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("writing", errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool TemporaryFile::commit() {
    if (!ok()) {
        release();
        return false;
    }
    // mkostemp creates the file readable and writable by its owner only; the rename would carry
    // that mode over to the target.
    if (::fchmod(fd_, 0644) != 0) {
        fail("setting the mode", errno);
    } else if (::fsync(fd_) != 0) {
        fail("flushing to disk", errno);
    }
    const int fd = fd_;
    // Cleared before close() is checked, so release() cannot close the same number again, which
    // another thread may have been given by then. It also makes ok() false, so an object commits
    // at most once.
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("closing", errno);
    }
    if (failure_.empty() && ::rename(path_.c_str(), target_.c_str()) != 0) {
        fail("renaming over the target", errno);
    }
    if (!failure_.empty()) {
        release();
        return false;
    }
    path_.clear();  // the file is the target now
    release();
    // Make the rename itself durable.
    const int dirFd = ::open(parentFolder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder does not change the result, because the target already has its
    // new content.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Closes and removes the file (when it is still a temporary file), then forgets it as live.
void TemporaryFile::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
    if (registered_) {
        std::lock_guard<std::mutex> lock(liveMutex());
        liveFiles().erase({device_, inode_});
        registered_ = false;
    }
}

std::vector<std::string> TemporaryFile::removeLeftOvers(const std::string& folder,
                                                        const std::vector<std::string>& names) {
    std::vector<std::string> removed;
    std::vector<std::string_view> targets;
    for (const std::string& name : names) {
        if (!name.empty() && name.find('/') == std::string::npos) {
            targets.push_back(name);
        }
    }
    if (targets.empty() || folder.empty()) {
        return removed;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return removed;
    }
    // On success the stream owns folderFd and closedir() closes it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return removed;
    }
    // Names are copied, because the next readdir() may overwrite the entry, and removal waits
    // until the listing is done, so the folder does not change under it.
    std::vector<std::string> candidates;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        for (std::string_view target : targets) {
            if (isTemporaryOf(name, target)) {
                candidates.emplace_back(name);
                // Stops at the first match, so a name given twice does not list the entry twice.
                break;
            }
        }
    }
    for (const std::string& name : candidates) {
        // Checked and removed under the lock that creation holds, so a live file is never lost.
        std::lock_guard<std::mutex> lock(liveMutex());
        struct stat st {};
        // Both calls work relative to the open folder, so renaming the folder meanwhile does not
        // redirect them. A file that has already vanished fails fstatat and is not reported as
        // removed.
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && liveFiles().count(idOf(st)) == 0 &&
            ::unlinkat(folderFd, name.c_str(), 0) == 0) {
            removed.push_back(name);
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace eng
