#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The temporary file of an atomic whole-file replacement: "<target>.tmp-XXXXXX" (six letters or
// digits) in the target's folder. The bytes go into it, it is flushed to disk and then renamed
// over the target, so the target always holds either its old or its new content. A process
// killed before the rename leaves the temporary file behind; removeLeftOvers clears those.
//
// While an object holds its file, the file is known as live to every sweep of this process, so
// a sweep never removes a temporary file that a writer on another thread is still filling.
// Destroying an object that was not committed removes its file. Safe to use from any thread.
class TemporaryFile {
  public:
    static constexpr std::string_view SUFFIX = ".tmp-";

    // Creates the temporary file beside the target (a path naming a file). Check ok().
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // True while the file is open and every step so far has succeeded.
    bool ok() const { return fd_ >= 0 && failure_.empty(); }
    const std::string& path() const { return path_; }
    // After a failed step: the step and the system's reason ("writing: File too large").
    const std::string& failure() const { return failure_; }

    // Appends the bytes; false when the write failed.
    bool write(std::string_view bytes);
    // Gives the file the mode 0644, flushes it to disk, closes it and renames it over the
    // target, then flushes the folder so the rename itself is durable. False when any step up to
    // the rename failed; the temporary file is then removed and the target left as it was.
    bool commit();

    // Removes, from the folder only (no subfolders), the regular files named "<name>.tmp-XXXXXX"
    // for one of the names, except those that a live object of this process holds. Nothing
    // else is touched: not other names, not folders, not symbolic links (whatever they point
    // at). Names that are empty or hold a "/" are ignored. Returns the names of the files
    // removed, in no particular order.
    static std::vector<std::string> removeLeftOvers(const std::string& folder,
                                                    const std::vector<std::string>& names);

  private:
    void fail(const char* step, int error);
    void release();

    std::string target_;
    std::string path_;
    std::string failure_;
    int fd_ = -1;
    bool registered_ = false;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

}  // namespace eng
