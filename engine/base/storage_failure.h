#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Writes of stored data that did not happen: a set of the key-value store, or a whole-file write.
// Each failure is logged once, on stderr, as one line naming the key or the file and the reason,
// never the data; the most recent one is kept so that a screen can tell the player. Safe to call
// from any thread.
struct StorageFailure {
    enum class Kind {
        Key,   // a key of the key-value store
        File,  // a file by its path (by its name when there was no folder to write it in), or
               // the store's database when it could not be opened
    };
    Kind kind = Kind::Key;
    std::string target;  // the key, path or name; long ones are cut
    std::string reason;
};

// Logs the failure and keeps it as the most recent.
void reportStorageFailure(StorageFailure::Kind kind, std::string_view target,
                          std::string_view reason);
// The most recent failure of this process; none when nothing failed since the last clear.
std::optional<StorageFailure> lastStorageFailure();
// Forgets the most recent failure (once it has been shown).
void clearStorageFailure();

}  // namespace eng
