/*
 * Finds files by name through an ordered list of folders, reads and writes whole files, and works
 * out where the app keeps its data. One instance, created on first use, holds the asset root, the
 * search list and the writable folder, with a mutex around those fields. Search entries are stored
 * as given and joined to the asset root at each use, so changing the root later also moves the
 * relative ones. Writes go through a temporary file, and a failed one is reported as a storage
 * failure.
 */
#include "engine/base/file_utils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/storage_failure.h"
#include "engine/base/temporary_file.h"

namespace eng {

namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// A relative folder taken under the current working folder, so that the full paths made from it
// are absolute and found again as they are.
std::string absoluteFolder(const std::string& path) {
    if (isAbsolute(path)) {
        return withSlash(path);
    }
    // getcwd fails when the working folder does not fit in 4096 bytes; the path then stays
    // relative. On success the string is cut at the terminating zero that getcwd wrote.
    std::string here(4096, '\0');
    if (::getcwd(here.data(), here.size()) == nullptr) {
        return withSlash(path);
    }
    here.resize(std::char_traits<char>::length(here.c_str()));
    return withSlash(withSlash(here) + path);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeDirectory() {
    std::string home = envOrEmpty("HOME");
    if (!home.empty()) {
        return home;
    }
    // sysconf may answer -1 when the system sets no limit, so a fixed size stands in for it.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd pw {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir) {
        return result->pw_dir;
    }
    return {};
}

std::string defaultWritableFolder() {
    std::string overridden = envOrEmpty("TL_WRITABLE_PATH");
    if (!overridden.empty()) {
        return overridden;
    }
    std::string dataHome = envOrEmpty("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored just like an unset one. With HOME=/home/u the result is
    // "/home/u/.local/share/tienlen".
    if (!isAbsolute(dataHome)) {
        std::string home = homeDirectory();
        if (home.empty()) {
            return {};
        }
        dataHome = withSlash(home) + ".local/share";
    }
    return withSlash(dataHome) + "tienlen";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FileUtils());
    }
    return slot.get();
}

// Pointers handed out by getInstance before this call are dangling afterwards.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FileUtils::FileUtils() {
    assetRoot_ = envOrEmpty("TL_ASSET_ROOT");
    if (assetRoot_.empty()) {
        assetRoot_ = "assets";
    }
    assetRoot_ = absoluteFolder(assetRoot_);
    // The empty entry resolves to the asset root itself, so bare names are looked up there first.
    searchPaths_.push_back("");
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    assetRoot_ = absoluteFolder(root.empty() ? std::string("assets") : root);
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assetRoot_;
}

// Reads assetRoot_ without locking: the caller holds mutex_.
std::string FileUtils::resolveUnderRoot(const std::string& path) const {
    if (isAbsolute(path)) {
        return withSlash(path);
    }
    return withSlash(assetRoot_ + path);
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string resolved = resolveUnderRoot(path);
    for (const std::string& existing : searchPaths_) {
        // Entries are compared after resolving, so "data" and "data/" count as the same folder.
        if (resolveUnderRoot(existing) == resolved) {
            return;
        }
    }
    searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(searchPaths_.size());
    for (const std::string& path : searchPaths_) {
        out.push_back(resolveUnderRoot(path));
    }
    return out;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolute(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    // getSearchPaths takes the mutex and returns a copy, so the disk is probed without the lock.
    // Calling this method with mutex_ held would deadlock.
    for (const std::string& folder : getSearchPaths()) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getFileExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "a.b/file" the dot is at 1 and the name
    // starts at 4, so there is no extension.
    if (dot == std::string::npos || dot < start) {
        return {};
    }
    std::string extension = path.substr(dot);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !path.empty() && isDirectory(path);
}

bool FileUtils::getContentsFromFile(const std::string& filename, std::string& contents) const {
    contents.clear();
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        contents.append(buffer, n);
    }
    // fread returns 0 both at the end of the file and on an error. On an error the part already
    // read is dropped, so a caller never gets a truncated file as a whole one.
    if (std::ferror(file.get())) {
        contents.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string contents;
    getContentsFromFile(filename, contents);
    return contents;
}

std::string FileUtils::getWritablePath() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The cached path is used only while the folder still exists; if it was deleted in the
        // meantime, it is worked out and created again.
        if (!writablePath_.empty() && isDirectory(writablePath_)) {
            return writablePath_;
        }
        folder = writablePathOverride_.empty() ? defaultWritableFolder() : writablePathOverride_;
    }
    // The lock is released while the folder is created, and taken again to store the result.
    if (folder.empty() || !createDirectory(folder)) {
        return {};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withSlash(folder);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePathOverride_ = path;
    // Without this the old cached folder would go on being returned.
    writablePath_.clear();
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (isDirectory(path)) {
        return true;
    }
    // Create each missing component in turn, like mkdir -p.
    std::size_t pos = 0;
    while (true) {
        // The search starts one past the previous slash, which also skips a leading one. For
        // "/a/b" the parts tried are "/a" and then, with no slash left, the whole "/a/b".
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (!part.empty() && !isDirectory(part)) {
            // EEXIST is accepted because another process may have made the folder since the check
            // above.
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
        if (pos == std::string::npos) {
            break;
        }
    }
    // Checked once more, since EEXIST is also the answer when an ordinary file has that name.
    return isDirectory(path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    TemporaryFile file(fullPath);
    if (file.write(text) && file.commit()) {
        return true;
    }
    reportStorageFailure(StorageFailure::Kind::File, fullPath, file.failure());
    return false;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    return !fullPath.empty() && ::unlink(fullPath.c_str()) == 0;
}

}  // namespace eng
