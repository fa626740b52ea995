/*
 * Turns a failed write into one log line and one process-wide record. Logging and storing happen
 * under the same mutex, so the kept record matches the last line logged even when threads report
 * together. A newer failure replaces an older one.
 */
#include "engine/base/storage_failure.h"

#include <cstdio>
#include <mutex>

namespace eng {

namespace {

// A key or path longer than this is cut in the record and the log line.
constexpr std::size_t kMaxTarget = 256;

std::mutex& failureMutex() {
    static std::mutex m;
    return m;
}

std::optional<StorageFailure>& lastFailure() {
    static std::optional<StorageFailure> failure;
    return failure;
}

}  // namespace

void reportStorageFailure(StorageFailure::Kind kind, std::string_view target,
                          std::string_view reason) {
    StorageFailure failure;
    failure.kind = kind;
    // The limit counts bytes: a 300-byte target becomes 256 bytes plus "...", while one of exactly
    // 256 stays whole.
    failure.target.assign(target.substr(0, kMaxTarget));
    if (target.size() > kMaxTarget) {
        failure.target += "...";
    }
    failure.reason.assign(reason);
    const char* what = kind == StorageFailure::Kind::Key ? "key" : "file";
    std::lock_guard<std::mutex> lock(failureMutex());
    std::fprintf(stderr, "storage: %s \"%s\" not saved: %s\n", what, failure.target.c_str(),
                 failure.reason.c_str());
    std::fflush(stderr);
    lastFailure() = std::move(failure);
}

std::optional<StorageFailure> lastStorageFailure() {
    std::lock_guard<std::mutex> lock(failureMutex());
    // The returned copy is made before the lock is released.
    return lastFailure();
}

void clearStorageFailure() {
    std::lock_guard<std::mutex> lock(failureMutex());
    lastFailure().reset();
}

}  // namespace eng
