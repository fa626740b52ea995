#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace eng {

// File access of the engine: asset lookup through an ordered list of search paths, and the
// app's writable folder.
//
// Assets. Every search path is a folder; a relative path given to addSearchPath is taken under
// the asset root (the folder the app ships its assets in). The list starts with the asset root
// itself; addSearchPath appends at the end, so the app's "cstd" then "data" come after it. A
// relative file name is looked up in each search path in list order and the first existing file
// wins; an absolute name is used as it is.
//
// The asset root is the environment variable TL_ASSET_ROOT when it is set and not empty,
// otherwise the folder "assets" under the current working directory; a relative root is taken
// under the working directory of the moment it is set, so full paths are always absolute.
//
// The writable folder is the environment variable TL_WRITABLE_PATH when it is set and not empty,
// otherwise a per-user data folder ($XDG_DATA_HOME/tienlen, or ~/.local/share/tienlen). It is
// created, with its parents, the first time it is asked for; the path returned ends with "/".
//
// Whole-file writes are atomic: the text goes to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target, so a reader (or a process killed mid-write)
// sees either the old content or the new content, never a mix (TemporaryFile). A failed write
// returns false and is logged as a storage failure with the path and the reason.
//
// One instance per process (getInstance); all functions are safe to call from any thread.
class FileUtils {
  public:
    static FileUtils* getInstance();
    // Forgets the instance; the next getInstance starts again from the environment.
    static void destroyInstance();

    // Asset root and search paths.
    void setAssetRoot(const std::string& root);
    std::string getAssetRoot() const;
    // Appends a search path (a relative path is taken under the asset root). A path already in
    // the list is not added twice.
    void addSearchPath(const std::string& path);
    // Replaces the whole list (relative entries taken under the asset root).
    void setSearchPaths(const std::vector<std::string>& paths);
    // The folders looked in, in order, each ending with "/".
    std::vector<std::string> getSearchPaths() const;

    // The full path of a file found through the search paths; empty when it exists nowhere. An
    // absolute name is returned when that file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // True when the name resolves to an existing regular file (asset lookup for relative names).
    bool isFileExist(const std::string& filename) const;
    // True when the path names an existing folder (absolute, or relative to the working folder).
    bool isDirectoryExist(const std::string& path) const;
    // The extension of the path's last component, from its last "." on, in lower case ("a/B.PNG"
    // gives ".png"); empty when that component has no ".".
    static std::string getFileExtension(const std::string& path);

    // The whole content of a file found through the search paths, byte for byte; empty when the
    // file is missing or cannot be read. The second form tells the two apart.
    std::string getStringFromFile(const std::string& filename) const;
    bool getContentsFromFile(const std::string& filename, std::string& contents) const;

    // The writable folder, created on demand, ending with "/". Empty only when the folder can
    // neither be found nor created.
    std::string getWritablePath();
    // Points the writable folder elsewhere (tests, tools); an empty path goes back to the
    // default. The folder is created on the next getWritablePath.
    void setWritablePath(const std::string& path);

    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    // Atomically replaces the file at the full path with the text; false (the old content left
    // in place, the failure logged and kept as the most recent storage failure) when any step
    // fails.
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);

  private:
    FileUtils();

    std::string resolveUnderRoot(const std::string& path) const;

    mutable std::mutex mutex_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;  // as given, resolved on use
    std::string writablePathOverride_;
    std::string writablePath_;  // cached once created
};

}  // namespace eng
