/*
 * Keeps typed values by key in one SQLite table and carries on when the file is damaged or cannot
 * be written. A damaged file is salvaged into a new one and kept aside, at opening or when a later
 * read or write runs into the damage; an unwritable file is read into a memory database. A lookup
 * tries the open group's pending changes, then the cache, then the database. A write joins the
 * open group or goes through on its own. Methods with names ending in Locked expect mutex_ to be
 * held by the caller.
 */
#include "engine/base/kv_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store_salvage.h"
#include "engine/base/storage_failure.h"

namespace eng {

namespace {

// Kinds of stored values (column "kind").
enum Kind : int { KIND_BOOL = 0, KIND_INT = 1, KIND_FLOAT = 2, KIND_DOUBLE = 3, KIND_STRING = 4 };

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> instance;
    return instance;
}

// A number's NaN is stored as NULL, which reads back as absent.
bool readsAsAbsent(int kind, double real) {
    return kind != KIND_STRING && std::isnan(real);
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One use of a kept statement: reset and its bindings cleared on scope exit, so the next use
// starts clean and no read keeps the database's read transaction open.
class Statement {
  public:
    // Borrows the statement: it stays owned by the store's statement table, which is why the
    // destructor resets it and does not finalize it. A null statement is allowed and tests as
    // false.
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// SQLite takes byte counts as int; a longer text is refused rather than passed a wrapped count.
bool fitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

bool bindKey(sqlite3_stmt* stmt, const std::string& key) {
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not depend
    // on the key's lifetime. The explicit length keeps zero bytes inside a key.
    return fitsInt(key.size()) &&
           sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
}

// The database's reason for the last failure, with the system's when it came from the disk.
std::string reasonOf(sqlite3* db) {
    // The message belongs to the latest call on the connection, so it has to be fetched before a
    // ROLLBACK or a close replaces it.
    std::string reason = sqlite3_errmsg(db);
    const int error = sqlite3_system_errno(db);
    if (error != 0) {
        reason += " (" + std::generic_category().message(error) + ")";
    }
    return reason;
}

}  // namespace

bool KeyValueStore::sameStored(const Stored& a, const Stored& b) {
    // Bit for bit, so that 0.0 and -0.0 stay two values.
    return a.kind == b.kind && a.integer == b.integer &&
           std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.text == b.text;
}

// What an attempt to open the store hands to the constructor or to recoverLocked, together with
// ownership of the connection. A null db means that not even a memory database could be made. For
// a store kept in memory because of a failure, path still names the file on disk while persistent
// is false.
struct KeyValueStore::Opened {
    sqlite3* db = nullptr;
    std::string path;
    bool persistent = false;
    Condition condition = Condition::Sound;
    std::string keptAs;
};

namespace {

// The new file of a recovery: written as "<path>.rebuilding", renamed "<path>.rebuilt" once it
// is whole and on disk, then renamed to the path.
constexpr const char* kBuildingSuffix = ".rebuilding";
constexpr const char* kRebuiltSuffix = ".rebuilt";

// The value column has no declared type, so SQLite converts nothing in it: an integer, a real and
// a blob come back with the storage type they were written with, which readRow and selectRows
// branch on.
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS kv ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// One line on stderr about the store's file (not about a key).
void logStoreEvent(const std::string& line) {
    std::fprintf(stderr, "storage: %s\n", line.c_str());
    std::fflush(stderr);
}

// Extended codes keep the primary code in the low byte, so 267 (a kind of SQLITE_CORRUPT) masks to
// 11, SQLITE_CORRUPT itself. Other failures, such as a full disk or a busy file, must not count as
// damage, because damage makes the store replace its file.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool fileExists(const std::string& path, struct stat* info = nullptr) {
    struct stat local {};
    return ::stat(path.c_str(), info ? info : &local) == 0;
}

// The whole content of a file; empty when it cannot be read.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Makes renames in the folder durable.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A rename is only durable once the folder holding the name is synced. A path without a folder
    // part means the working folder. Failure is ignored here: the rename has already taken effect
    // for running programs.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "<path>.damaged-YYYYMMDD-HHMMSS" in UTC from the engine's clock, with "-2", "-3", ... after it
// when that name is taken (of its -wal and -shm too).
std::string damagedName(const std::string& path) {
    const std::int64_t seconds = nowMicroseconds() / 1000000;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // These zeros stay in the name when the time cannot be broken down.
    char stamp[32] = "00000000-000000";
    if (::gmtime_r(&time, &utc) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    }
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        // All three names must be free, because keepAside renames onto them and rename replaces an
        // existing file without asking, which would destroy an earlier kept copy.
        if (!fileExists(name) && !fileExists(name + "-wal") && !fileExists(name + "-shm")) {
            return name;
        }
    }
}

// A file path as an SQLite URI with the query (every byte but the unreserved ones escaped).
std::string uriOf(const std::string& path, const char* query) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Characters such as "?", "#" and "%" have a meaning in a URI and would cut or change the
    // path. With the query "mode=ro", "/a b" becomes "file:/a%20b?mode=ro". The bytes are taken as
    // unsigned so that those above 127 give valid indexes into the hex digits.
    for (const unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

// SQLite's quick check of the whole file: SQLITE_OK when it passes, SQLITE_CORRUPT with the
// first problem it found, or the error that stopped it.
int quickCheck(sqlite3* db, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            const std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
            // A passing check answers with the single row "ok"; any other text describes the first
            // problem. Line breaks in it are replaced so that the reason stays on one log line.
            rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
            if (rc != SQLITE_OK) {
                problem = "quick check: " + verdict;
                std::replace(problem.begin(), problem.end(), '\n', ' ');
            }
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && problem.empty()) {
        // Fetched before the statement is finalized, while the connection still has the error.
        // This branch serves failures that stopped the check itself, as opposed to a verdict it
        // returned.
        problem = reasonOf(db);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The rows of the table as SQLite reads them; false when it cannot (a missing table is no rows).
bool selectRows(sqlite3* db, std::vector<SalvagedRow>& rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        // With a fixed and valid query, the plain SQLITE_ERROR is taken to mean that the table is
        // not there, which counts as an empty store. Damage has a code of its own and makes the
        // result false.
        const bool noTable = (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR;
        sqlite3_finalize(stmt);
        return noTable;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SalvagedRow row;
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        // The length comes from SQLite and not from a terminating zero, so a key with a zero byte
        // in it is copied whole.
        row.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        row.kind = sqlite3_column_int(stmt, 1);
        switch (sqlite3_column_type(stmt, 2)) {
            case SQLITE_INTEGER:
                row.type = SalvagedRow::Type::Integer;
                row.integer = sqlite3_column_int64(stmt, 2);
                break;
            case SQLITE_FLOAT:
                row.type = SalvagedRow::Type::Real;
                row.real = sqlite3_column_double(stmt, 2);
                break;
            case SQLITE_NULL:
                continue;  // reads as absent
            default: {
                row.type = SalvagedRow::Type::Bytes;
                const void* data = sqlite3_column_blob(stmt, 2);
                const int size = sqlite3_column_bytes(stmt, 2);
                if (data && size > 0) {
                    row.bytes.assign(static_cast<const char*>(data),
                                     static_cast<std::size_t>(size));
                }
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    // A read that broke off leaves the rows gathered so far in the vector, so a caller that tries
    // another way has to clear it first.
    return rc == SQLITE_DONE;
}

// Adds the rows to the table in one transaction.
bool insertRows(sqlite3* db, const std::vector<SalvagedRow>& rows, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    // The steps are chained through ok: the first failure skips the rest and leads to the
    // rollback, so the table gets all the rows or none. When a key occurs twice, OR REPLACE lets
    // the later row win.
    bool ok =
        exec(db, "BEGIN") &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)",
                           -1, &stmt, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const SalvagedRow& row = rows[i];
        ok = bindKey(stmt, row.key) && sqlite3_bind_int(stmt, 2, row.kind) == SQLITE_OK;
        if (ok && row.type == SalvagedRow::Type::Integer) {
            ok = sqlite3_bind_int64(stmt, 3, row.integer) == SQLITE_OK;
        } else if (ok && row.type == SalvagedRow::Type::Real) {
            ok = sqlite3_bind_double(stmt, 3, row.real) == SQLITE_OK;
        } else if (ok) {
            ok = fitsInt(row.bytes.size()) &&
                 sqlite3_bind_blob(stmt, 3, row.bytes.data(), static_cast<int>(row.bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
        }
        ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
        // A statement has to be reset before it can take new bindings for the next row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ok = ok && exec(db, "COMMIT");
    if (!ok) {
        // Read before the rollback, whose own result would replace the message.
        problem = reasonOf(db);
        exec(db, "ROLLBACK");
    }
    return ok;
}

// A new store file at the path holding the rows, complete and on disk when this returns true.
bool writeNewStore(const std::string& path, const std::vector<SalvagedRow>& rows,
                   std::string& problem) {
    sqlite3* db = nullptr;
    // The journal mode is left at SQLite's default and not switched to write-ahead logging, so
    // after the close the rows are all in this one file and it can be renamed without a log to
    // carry along.
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              exec(db, "PRAGMA synchronous=FULL") && exec(db, kCreateTableSql);
    if (!ok) {
        problem = reasonOf(db);
    }
    ok = ok && insertRows(db, rows, problem);
    // sqlite3_close refuses while a statement is still open, so insertRows must have finalized its
    // own. A failed close means the file cannot be counted as complete.
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        problem = "the new file cannot be closed";
        ok = false;
    }
    return ok;
}

// The damaged file (and its log) under the kept name. A regular file is linked first, so that a
// process killed before the new file is in place still finds the damaged one at the path and
// recovers it again.
bool keepAside(const std::string& path, const std::string& kept, bool regular,
               std::string& problem) {
    // The rename is the fallback for something that is not a regular file, and for file systems
    // without hard links. After a successful link both names lead to the same file, and the path
    // is replaced later by the rename of the new file.
    if (!(regular && ::link(path.c_str(), kept.c_str()) == 0) &&
        ::rename(path.c_str(), kept.c_str()) != 0) {
        problem =
            std::string("the damaged file cannot be kept aside (") + std::strerror(errno) + ")";
        return false;
    }
    // The log has to leave the path as well: SQLite would take an old "-wal" beside the new file
    // for that file's own log and could replay its pages into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (fileExists(from) && ::rename(from.c_str(), (kept + suffix).c_str()) != 0) {
            problem = std::string("the damaged file's log cannot be kept aside (") +
                      std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

// Undoes keepAside when the new file could not take the path: the damaged file (when it was
// moved rather than linked) and its log go back where they were.
void putBack(const std::string& path, const std::string& kept) {
    if (!fileExists(path)) {
        ::rename(kept.c_str(), path.c_str());
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        // A log already at the path is left alone and not overwritten.
        if (fileExists(kept + suffix) && !fileExists(path + suffix)) {
            ::rename((kept + suffix).c_str(), (path + suffix).c_str());
        }
    }
}

// Decides what openFile does next: Damaged leads to a rebuilt file, while Unwritable leaves the
// file untouched and leads to a copy in memory, or to no store when there is no file.
enum class Outcome { Ok, Damaged, Unwritable };

// The connection is set only with the outcome Ok, and then belongs to the receiver. For the other
// outcomes it has been closed already and reason says why.
struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

// Opens the file for reading and writing with write-ahead logging and full synchronisation
// (each committed set is on disk when the call returns, and an interrupted write is rolled back
// at the next open), after SQLite's quick check of the whole file.
Attempt openReadWrite(const std::string& path) {
    Attempt attempt;
    sqlite3* db = nullptr;
    // Sorts the error code into damage or not and closes the connection. The reason is passed as a
    // finished string, so it was built while the connection was still open. Closing also applies
    // to a failed open, since SQLite usually hands back a connection even then.
    auto refuse = [&](int code, std::string reason) {
        attempt.outcome = isDamage(code) ? Outcome::Damaged : Outcome::Unwritable;
        attempt.reason = std::move(reason);
        sqlite3_close(db);
        return attempt;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        return refuse(rc, reasonOf(db));
    }
    // Waits up to 5 seconds for a lock held by another connection before giving up with a busy
    // error.
    sqlite3_busy_timeout(db, 5000);
    // SQLite quietly falls back to reading only when the file's permissions do not allow writing,
    // so a successful open does not prove that values can be saved.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return refuse(SQLITE_READONLY, "the file is read-only");
    }
    std::string mode;
    rc = sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) {
        return refuse(rc, reasonOf(db));
    }
    if (mode != "wal") {
        return refuse(SQLITE_READONLY, "write-ahead logging cannot be turned on");
    }
    if (!exec(db, "PRAGMA synchronous=FULL")) {
        return refuse(sqlite3_errcode(db), reasonOf(db));
    }
    std::string problem;
    // The check comes before the table is created, so that a damaged file is not written to by
    // that statement.
    rc = quickCheck(db, problem);
    if (rc != SQLITE_OK) {
        return refuse(rc, problem);
    }
    if (!exec(db, kCreateTableSql)) {
        return refuse(sqlite3_errcode(db), reasonOf(db));
    }
    attempt.db = db;
    return attempt;
}

// True when the store's table holds a row.
bool hasRows(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    // A failed query counts as no rows, which openFile then shows as a store started anew.
    const bool rows =
        sqlite3_prepare_v2(db, "SELECT 1 FROM kv LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return rows;
}

// A database in memory holding the store's table.
sqlite3* openMemoryDatabase() {
    // Each ":memory:" connection has a database of its own, which is gone when the connection
    // closes. The caller owns the result; null means that it could not be set up.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        !exec(db, kCreateTableSql)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The rows of the file at the path as far as they can be read without writing: by SQLite (read
// only; as an immutable file when the folder does not let it make the log's index, which is
// right when there is no log to read), else from the file's bytes.
std::vector<SalvagedRow> readRowsWithoutWriting(const std::string& path) {
    // One attempt with its own connection, closed whatever the result. The rows count only when
    // the quick check passes too, so a damaged file goes on to the byte-level salvage instead of
    // giving a partial result.
    auto readWith = [](const std::string& uri, std::vector<SalvagedRow>& rows) {
        sqlite3* db = nullptr;
        std::string problem;
        const bool ok =
            sqlite3_open_v2(uri.c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr) == SQLITE_OK &&
            quickCheck(db, problem) == SQLITE_OK && selectRows(db, rows);
        sqlite3_close(db);
        return ok;
    };
    std::vector<SalvagedRow> rows;
    if (readWith(uriOf(path, "mode=ro"), rows)) {
        return rows;
    }
    // The failed attempt may have left some rows behind.
    rows.clear();
    struct stat log {};
    // With immutable=1 SQLite does not look at the log at all. If the log held data, values
    // committed there would be missing without any error, so this way is taken only with a missing
    // or zero-length log.
    if ((!fileExists(path + "-wal", &log) || log.st_size == 0) &&
        readWith(uriOf(path, "immutable=1"), rows)) {
        return rows;
    }
    return salvageStoreRows(readWholeFile(path), readWholeFile(path + "-wal")).rows;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        // The instance lock is held through the whole opening, so two threads that ask first at
        // the same time cannot both open, or both recover, the same file.
        const std::string folder = FileUtils::getInstance()->getWritablePath();
        std::string reason = "there is no writable folder";
        if (!folder.empty()) {
            slot = openFile(folder + DEFAULT_FILE_NAME, &reason);
        }
        if (!slot) {
            reportStorageFailure(StorageFailure::Kind::File, folder + DEFAULT_FILE_NAME,
                                 "the store cannot be opened (" + reason +
                                     "); values are kept in memory only until the app ends");
            // The caller still gets an object. If the memory database fails as well, db is null,
            // and the read and write paths test for that.
            Opened opened;
            opened.db = openMemoryDatabase();
            opened.path = folder + DEFAULT_FILE_NAME;
            opened.condition = Condition::NotSaved;
            slot.reset(new KeyValueStore(std::move(opened)));
        }
    }
    return slot.get();
}

void KeyValueStore::setInstance(std::unique_ptr<KeyValueStore> store) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    // The previous store is destroyed here with the lock held, so pointers obtained from
    // getInstance earlier must no longer be in use.
    instanceSlot() = std::move(store);
}

void KeyValueStore::destroyInstance() {
    setInstance(nullptr);
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    // SQLite would take an empty name as a request for a private temporary database, and the
    // values would vanish on closing.
    if (path.empty()) {
        return nullptr;
    }
    return openFile(path);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
    // The condition stays Sound: a caller that chose memory has nothing to be told, unlike one
    // that ended there because of a failure.
    Opened opened;
    opened.db = openMemoryDatabase();
    if (!opened.db) {
        return nullptr;
    }
    opened.path = ":memory:";
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(opened)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::string& path,
                                                       std::string* reason) {
    auto make = [](Opened opened) {
        return opened.db ? std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(opened)))
                         : nullptr;
    };
    // Settles an interrupted recovery first, then sends a non-regular or empty file to recovery,
    // and only then opens the file for writing. The result is null when opening failed with no
    // file at the path, or when no database could be made at all.
    struct stat info {};
    bool adopted = false;
    std::string adoptedFrom;
    const std::string rebuilt = path + kRebuiltSuffix;
    if (fileExists(rebuilt)) {
        // A recovery was cut short after its new file was whole: that file is the record. What
        // is at the path (the damaged file, or nothing) is kept aside as a damaged file is.
        const std::string kept = damagedName(path);
        std::string problem;
        const bool atPath = fileExists(path, &info);
        // The file type in info is valid only when something was found at the path; the test on
        // atPath comes first so that it is not read otherwise.
        if (!atPath || keepAside(path, kept, S_ISREG(info.st_mode), problem)) {
            if (::rename(rebuilt.c_str(), path.c_str()) == 0) {
                syncFolderOf(path);
                adopted = true;
                adoptedFrom = atPath ? kept : std::string();
                logStoreEvent("the store \"" + path +
                              "\" is the new file of a recovery that was cut short");
            } else if (atPath) {
                putBack(path, kept);
            }
        }
    }
    // Looked up again, because the steps above may have put another file at the path.
    const bool existed = fileExists(path, &info);
    if (existed && !S_ISREG(info.st_mode)) {
        return make(recoverFile(path, S_ISDIR(info.st_mode) ? "a folder is in the file's place"
                                                            : "the file is not a regular file"));
    }
    // SQLite accepts a zero-length file as a new database, so a store that lost its content would
    // open as if nothing had happened. Treating it as damaged gives the log a chance to yield its
    // rows and lets the player be told.
    if (existed && info.st_size == 0) {
        return make(recoverFile(path, "the file is empty"));
    }
    Attempt attempt = openReadWrite(path);
    switch (attempt.outcome) {
        case Outcome::Ok: {
            Opened opened;
            opened.db = attempt.db;
            opened.path = path;
            opened.persistent = true;
            if (adopted) {
                // The recovery that was cut short had not told the player yet.
                opened.condition =
                    hasRows(attempt.db) ? Condition::Repaired : Condition::StartedAnew;
                opened.keptAs = adoptedFrom;
            }
            return make(std::move(opened));
        }
        case Outcome::Damaged:
            return make(recoverFile(path, attempt.reason));
        case Outcome::Unwritable:
            break;
    }
    // With no file there are no old values to protect, so the caller gets the reason and no store.
    // With a file, its values are loaded into memory, and later changes are not written back to
    // it.
    if (!fileExists(path)) {
        if (reason) {
            *reason = attempt.reason;
        }
        return nullptr;
    }
    return make(inMemory(path, readRowsWithoutWriting(path),
                         "the file cannot be written (" + attempt.reason + ")"));
}

KeyValueStore::Opened KeyValueStore::recoverFile(const std::string& path,
                                                 const std::string& reason) {
    struct stat info {};
    const bool regular = fileExists(path, &info) && S_ISREG(info.st_mode);
    std::vector<SalvagedRow> rows;
    // Only a regular file is read; a folder has no content to read, and opening a pipe could
    // block.
    if (regular) {
        rows = salvageStoreRows(readWholeFile(path), readWholeFile(path + "-wal")).rows;
    }
    // The new file first, whole and under a name of its own; then the damaged one aside; then the
    // new one in its place. Killed before the new file is whole, the next start finds the
    // damaged file as it was; killed after, it finds the new file (openFile takes it).
    const std::string building = path + kBuildingSuffix;
    const std::string rebuilt = path + kRebuiltSuffix;
    // SQLite would open a leftover file as it is and add the salvaged rows to the old ones, so all
    // traces of the earlier attempt go first.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        removeQuietly(building + suffix);  // left by a recovery that was cut short
    }
    const std::string kept = damagedName(path);
    std::string problem;
    const bool built = writeNewStore(building, rows, problem);
    if (built && ::rename(building.c_str(), rebuilt.c_str()) == 0) {
        // The finished name is made durable before the damaged file is touched, so a crash in
        // between leaves at least one of the two to start from.
        syncFolderOf(path);
    } else if (built) {
        problem = std::string("the new file cannot be renamed (") + std::strerror(errno) + ")";
    }
    // The rename above reports its failure through problem, so both the build and that text have
    // to be tested.
    const bool ready = built && problem.empty();
    const bool keptAside = ready && keepAside(path, kept, regular, problem);
    // Where keepAside made a link, the path still names the damaged file, and this rename replaces
    // it in one step without a moment at which the path is missing.
    if (!keptAside || ::rename(rebuilt.c_str(), path.c_str()) != 0) {
        if (problem.empty()) {
            problem =
                std::string("the new file cannot be put in place (") + std::strerror(errno) + ")";
        }
        if (keptAside) {
            putBack(path, kept);
        }
        removeQuietly(building);
        // If this file stayed, the next start would take it for the result of a recovery that was
        // cut short and put it in place.
        removeQuietly(rebuilt);
        return inMemory(path, rows, "the damaged file cannot be replaced: " + problem);
    }
    syncFolderOf(path);
    // Opened the usual way, which turns write-ahead logging on and checks the new file like any
    // other. If that fails, the salvaged rows are still at hand and go into memory.
    Attempt attempt = openReadWrite(path);
    if (attempt.outcome != Outcome::Ok) {
        return inMemory(path, rows, "the repaired file cannot be opened (" + attempt.reason + ")");
    }
    logStoreEvent(
        "the store \"" + path + "\" was damaged (" + reason + "); " + std::to_string(rows.size()) +
        " values were copied into a new file, the damaged file is kept as \"" + kept + "\"");
    Opened opened;
    opened.db = attempt.db;
    opened.path = path;
    opened.persistent = true;
    opened.condition = rows.empty() ? Condition::StartedAnew : Condition::Repaired;
    opened.keptAs = kept;
    return opened;
}

KeyValueStore::Opened KeyValueStore::inMemory(const std::string& path,
                                              const std::vector<SalvagedRow>& rows,
                                              const std::string& why) {
    Opened opened;
    opened.db = openMemoryDatabase();
    std::string problem;
    // A failed insert was rolled back; the connection is given up for a fresh, empty database so
    // that the store can still take new values.
    if (opened.db && !insertRows(opened.db, rows, problem)) {
        sqlite3_close(opened.db);
        opened.db = openMemoryDatabase();
    }
    opened.path = path;
    opened.condition = Condition::NotSaved;
    reportStorageFailure(StorageFailure::Kind::File, path,
                         why + "; " + std::to_string(rows.size()) +
                             " values were read, changes are kept in memory only until the app "
                             "ends");
    return opened;
}

// Takes over the connection, which the destructor closes. A sound store starts as already told, so
// takeNotice has nothing to give.
KeyValueStore::KeyValueStore(Opened opened)
    : db_(opened.db),
      path_(std::move(opened.path)),
      persistent_(opened.persistent),
      condition_(opened.condition),
      told_(opened.condition == Condition::Sound),
      keptAs_(std::move(opened.keptAs)) {}

KeyValueStore::~KeyValueStore() {
    // The statements go first: sqlite3_close refuses while one is still open, and the connection
    // would leak.
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(db_);
}

void KeyValueStore::closeLocked() {
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    // The old handles belong to the connection that is about to close; prepared builds new ones on
    // the next connection when they are needed.
    statements_.clear();
    // The damaged file is kept as it is: no checkpoint folds the log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::recoverLocked(const std::string& reason) {
    closeLocked();
    // The new file may lack values that could not be salvaged, so the cache can no longer speak
    // for the database. The pending changes of an open group are not touched and can still be
    // written.
    cache_.clear();
    Opened opened = recoverFile(path_, reason);
    db_ = opened.db;
    persistent_ = opened.persistent;
    condition_ = opened.condition;
    // A recovery is news even if an earlier notice was already taken, so the next takeNotice
    // returns the new condition.
    told_ = false;
    keptAs_ = std::move(opened.keptAs);
}

KeyValueStore::Condition KeyValueStore::condition() {
    std::lock_guard<std::mutex> lock(mutex_);
    return condition_;
}

std::optional<KeyValueStore::Condition> KeyValueStore::takeNotice() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Gives the condition once: the first call after a problem gets it and later calls get nothing
    // until another recovery.
    if (told_ || condition_ == Condition::Sound) {
        return std::nullopt;
    }
    told_ = true;
    return condition_;
}

std::string KeyValueStore::keptDamagedFile() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keptAs_;
}

bool KeyValueStore::isPersistent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return persistent_;
}

sqlite3_stmt* KeyValueStore::prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        return nullptr;  // not kept: the next use tries again
    }
    // The store keeps ownership and finalizes the statement when it closes the connection. Callers
    // wrap it in Statement, which resets it after each use.
    statements_.emplace(sql, stmt);
    return stmt;
}

// The row a statement stands on: its kind (column 0) and value (column 1); false for a value
// that reads as absent (NULL).
bool KeyValueStore::readRow(sqlite3_stmt* stmt, Stored& out) {
    out.kind = sqlite3_column_int(stmt, 0);
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER:
            out.integer = sqlite3_column_int64(stmt, 1);
            // Filled in as writeInteger fills it, so that a value read back compares equal in
            // sameStored and an unchanged write can be skipped.
            out.real = static_cast<double>(out.integer);
            break;
        case SQLITE_FLOAT:
            out.real = sqlite3_column_double(stmt, 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt, 1);
            const int size = sqlite3_column_bytes(stmt, 1);
            if (data && size > 0) {
                out.text.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

bool KeyValueStore::lookupLocked(const std::string& key, Known& out) {
    // False means that the answer is not known; true with present unset means that the key is
    // known to be absent. The difference matters to runWrite, which skips a removal only in the
    // second case. Pending changes come first and are visible to reads from other threads too,
    // before the group is committed.
    if (groupDepth_ > 0) {
        const auto found = pendingIndex_.find(key);
        if (found != pendingIndex_.end()) {
            const std::optional<Stored>& value = pending_[found->second].value;
            if (value && readsAsAbsent(value->kind, value->real)) {
                // Reads as absent but is not known as absent: a removal must still be taken.
                return false;
            }
            out = Known();
            out.present = value.has_value();
            if (value) {
                out.value = *value;
            }
            return true;
        }
    }
    if (caching_) {
        const auto cached = cache_.find(key);
        if (cached != cache_.end()) {
            out = cached->second;
            return true;
        }
    }
    // The second round runs only after a recovery, against whatever database it left. If it left
    // none, the loop ends and the key reads as missing.
    for (int attempt = 0; attempt < 2 && db_ != nullptr; ++attempt) {
        int rc = SQLITE_OK;
        std::string reason;
        {
            // The guard must be gone before recoverLocked runs, because that finalizes the kept
            // statements and the guard would then reset a freed one. The inner block sees to this,
            // and the reason is copied out beforehand.
            Statement stmt(prepared("SELECT kind, value FROM kv WHERE key = ?1"));
            if (!stmt) {
                rc = sqlite3_errcode(db_);
            } else if (!bindKey(stmt.get(), key)) {
                return false;
            } else {
                rc = sqlite3_step(stmt.get());
                if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
                    out = Known();
                    out.present = rc == SQLITE_ROW && readRow(stmt.get(), out.value);
                    // A row whose value reads as absent (NULL) is not known as absent: its
                    // removal must still reach the database.
                    if (caching_ && (out.present || rc == SQLITE_DONE)) {
                        cache_.insert_or_assign(key, out);
                    }
                    return true;
                }
            }
            reason = reasonOf(db_);
        }
        // A memory database has no file to rebuild, and errors such as a busy database do not
        // justify replacing one.
        if (!persistent_ || !isDamage(rc)) {
            return false;
        }
        recoverLocked(reason);
    }
    return false;
}

bool KeyValueStore::read(const std::string& key, Stored& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Known known;
    // An unknown result and a key known to be absent both end as false here, so the getters answer
    // with their default.
    if (!lookupLocked(key, known) || !known.present) {
        return false;
    }
    out = std::move(known.value);
    return true;
}

namespace {

bool isNumberKind(int kind) {
    return kind == KIND_BOOL || kind == KIND_INT || kind == KIND_FLOAT || kind == KIND_DOUBLE;
}

double numberOf(int kind, long long integer, double real) {
    return (kind == KIND_BOOL || kind == KIND_INT) ? static_cast<double>(integer) : real;
}

}  // namespace

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored s;
    // Numbers convert between the numeric getters, but a stored text is never parsed: it gives the
    // default. For a number any value other than zero is true, so 0.5 is true.
    if (!read(key, s) || !isNumberKind(s.kind)) {
        return defaultValue;
    }
    return numberOf(s.kind, s.integer, s.real) != 0.0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Stored s;
    if (!read(key, s) || !isNumberKind(s.kind)) {
        return defaultValue;
    }
    if (s.kind == KIND_BOOL || s.kind == KIND_INT) {
        // A number outside the range of int gives the default; it is neither wrapped nor clamped.
        if (s.integer < std::numeric_limits<int>::min() ||
            s.integer > std::numeric_limits<int>::max()) {
            return defaultValue;
        }
        return static_cast<int>(s.integer);
    }
    // The fraction is cut toward zero: 3.9 gives 3 and -3.9 gives -3. The range is tested before
    // the cast because casting a double that does not fit is undefined, and the negated form also
    // catches a NaN.
    const double v = std::trunc(s.real);
    if (!(v >= static_cast<double>(std::numeric_limits<int>::min()) &&
          v <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return defaultValue;
    }
    return static_cast<int>(v);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    Stored s;
    if (!read(key, s) || !isNumberKind(s.kind)) {
        return defaultValue;
    }
    return static_cast<float>(numberOf(s.kind, s.integer, s.real));
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    Stored s;
    if (!read(key, s) || !isNumberKind(s.kind)) {
        return defaultValue;
    }
    return numberOf(s.kind, s.integer, s.real);
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    Stored s;
    // Only a value stored as text is returned; a stored number is not turned into digits.
    if (!read(key, s) || s.kind != KIND_STRING) {
        return defaultValue;
    }
    return s.text;
}

namespace {

constexpr const char* kReplaceSql =
    "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";

}  // namespace

int KeyValueStore::writeLocked(const std::string& key, const std::optional<Stored>& value,
                               std::string& reason) {
    // The result is SQLITE_DONE on success, and any other code is a failure with reason filled in.
    // A missing value selects the delete statement, which also ends with SQLITE_DONE when no such
    // row exists.
    Statement stmt(db_ ? prepared(value ? kReplaceSql : kDeleteSql) : nullptr);
    int rc = SQLITE_OK;
    if (!stmt) {
        rc = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        // Keeps a missing statement from being passed on with the code for success.
        rc = rc == SQLITE_OK ? SQLITE_ERROR : rc;
    } else {
        bool bound = bindKey(stmt.get(), key);
        if (bound && value) {
            bound = sqlite3_bind_int(stmt.get(), 2, value->kind) == SQLITE_OK;
            // An empty text still passes a non-null pointer with length 0, which SQLite stores as
            // an empty blob. A null pointer would store NULL, and the key would read as absent.
            if (value->kind == KIND_STRING) {
                // A blob, so that every byte (zero bytes included) comes back unchanged.
                bound = bound && fitsInt(value->text.size()) &&
                        sqlite3_bind_blob(stmt.get(), 3, value->text.data(),
                                          static_cast<int>(value->text.size()),
                                          SQLITE_TRANSIENT) == SQLITE_OK;
            } else if (value->kind == KIND_FLOAT || value->kind == KIND_DOUBLE) {
                bound = bound && sqlite3_bind_double(stmt.get(), 3, value->real) == SQLITE_OK;
            } else {
                bound = bound && sqlite3_bind_int64(stmt.get(), 3, value->integer) == SQLITE_OK;
            }
        }
        rc = bound ? sqlite3_step(stmt.get()) : SQLITE_MISUSE;
    }
    if (rc != SQLITE_DONE) {
        reason = db_ ? reasonOf(db_) : "the store is closed";
    }
    return rc;
}

void KeyValueStore::waitForOthersGroupLocked(std::unique_lock<std::mutex>& lock) {
    const std::thread::id self = std::this_thread::get_id();
    // The wait releases the mutex, so what was read from the store before this call may have
    // changed. The thread that owns the group passes straight through, which is what allows nested
    // groups and writes inside one.
    groupEnded_.wait(lock, [&] { return groupDepth_ == 0 || groupThread_ == self; });
}

void KeyValueStore::notifyCommitLocked(std::vector<std::string> keys) {
    // The observer runs with mutex_ held, so it must not call back into the store: the mutex is
    // not recursive and the call would deadlock.
    if (commitObserver_) {
        commitObserver_(keys);
    }
}

bool KeyValueStore::runWrite(const std::string& key, const std::optional<Stored>& value) {
    std::string reason;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitForOthersGroupLocked(lock);
        if (!fitsInt(key.size())) {
            reason = "the key is longer than the store takes";
        } else if (caching_) {
            // A write that would leave the stored value as it is, is not made: the value is on
            // disk already (or in the open group).
            Known known;
            // Equal to the stored value, or a removal of a key known to be absent: nothing is
            // written and the observer is not called. An unknown state, such as a stored NULL,
            // falls through to a real write.
            if (lookupLocked(key, known) &&
                (value ? known.present && sameStored(known.value, *value) : !known.present)) {
                return true;
            }
        }
        if (reason.empty() && groupDepth_ == 0 && keepInMemoryLocked(key, value)) {
            notifyCommitLocked({key});
            return true;
        }
        if (reason.empty() && groupDepth_ > 0) {
            // A group holds one change per key. Setting a, b and then a again leaves two entries,
            // with a still first but carrying its last value. True means only that the change was
            // queued; whether it was saved is known from endGroup.
            const auto found = pendingIndex_.find(key);
            if (found != pendingIndex_.end()) {
                pending_[found->second].value = value;
            } else {
                pendingIndex_.emplace(key, pending_.size());
                pending_.push_back(Pending{key, value});
            }
            return true;
        }
        for (int attempt = 0; attempt < 2 && reason.empty(); ++attempt) {
            const int rc = writeLocked(key, value, reason);
            if (rc == SQLITE_DONE) {
                rememberLocked(key, value);
                unwritten_.erase(key);
                notifyCommitLocked({key});
                return true;
            }
            // Damage met on the first try rebuilds the store, and the write is then repeated
            // against the new database, which may be one in memory. The reason is cleared because
            // the loop goes on only while it is empty.
            if (attempt == 0 && persistent_ && isDamage(rc)) {
                recoverLocked(reason);
                reason.clear();
            }
        }
        // What the database holds now is asked of it again.
        cache_.erase(key);
    }
    // Reported after the block has released mutex_.
    reportStorageFailure(StorageFailure::Kind::Key, key, reason);
    return false;
}

void KeyValueStore::beginGroup() {
    std::unique_lock<std::mutex> lock(mutex_);
    waitForOthersGroupLocked(lock);
    // Nested calls on the same thread only count up; the outermost one records the owner. Writes
    // and groups from other threads wait until the count is back at 0.
    if (groupDepth_++ == 0) {
        groupThread_ = std::this_thread::get_id();
    }
}

bool KeyValueStore::endGroup() {
    std::vector<std::string> failed;
    std::string reason;
    bool committed = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A call without an open group, or from a thread that does not own it, changes nothing and
        // returns true.
        if (groupDepth_ == 0 || groupThread_ != std::this_thread::get_id()) {
            return true;
        }
        // An inner end returns true without saving anything. With two nested groups the count goes
        // from 2 to 1 at the first end, and the changes are written at the second.
        if (--groupDepth_ > 0) {
            return true;
        }
        committed = commitGroupLocked(failed, reason);
        // The queue is emptied even when the commit failed, so the failed changes are not tried
        // again by a later group.
        pending_.clear();
        pendingIndex_.clear();
        groupThread_ = std::thread::id();
    }
    groupEnded_.notify_all();
    for (const std::string& key : failed) {
        reportStorageFailure(StorageFailure::Kind::Key, key, reason);
    }
    return committed;
}

bool KeyValueStore::commitGroupLocked(std::vector<std::string>& failed, std::string& reason) {
    // What the database holds already (as the cache knows it) is not written again.
    std::vector<const Pending*> changes;
    // The pointers gathered here lead into pending_, which stays unchanged until endGroup clears
    // it after this method returns.
    for (const Pending& change : pending_) {
        const auto cached = caching_ ? cache_.find(change.key) : cache_.end();
        if (cached != cache_.end() &&
            (change.value
                 ? cached->second.present && sameStored(cached->second.value, *change.value)
                 : !cached->second.present)) {
            continue;
        }
        changes.push_back(&change);
    }
    if (changes.empty()) {
        return true;
    }
    // A NaN in the group rules this way out, because keepInMemoryLocked refuses it and the change
    // would be lost. The whole group then takes the database way below.
    if (!persistent_ && caching_ &&
        std::none_of(changes.begin(), changes.end(), [](const Pending* change) {
            return change->value && readsAsAbsent(change->value->kind, change->value->real);
        })) {
        // In memory: the cache is the store.
        std::vector<std::string> keys;
        keys.reserve(changes.size());
        for (const Pending* change : changes) {
            keepInMemoryLocked(change->key, change->value);
            keys.push_back(change->key);
        }
        notifyCommitLocked(std::move(keys));
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        reason.clear();
        int rc = SQLITE_OK;
        if (!db_) {
            rc = SQLITE_CANTOPEN;
            reason = "the store is closed";
        } else if (!exec(db_, "BEGIN IMMEDIATE")) {
            // BEGIN IMMEDIATE asks for the write lock at once, so a busy database shows here,
            // before any of the changes has been made.
            rc = sqlite3_errcode(db_);
            reason = reasonOf(db_);
        } else {
            for (const Pending* change : changes) {
                rc = writeLocked(change->key, change->value, reason);
                if (rc != SQLITE_DONE) {
                    break;
                }
            }
            // The writes so far are provisional; a COMMIT that fails is handled like a failed
            // write and rolled back.
            if (rc == SQLITE_DONE && !exec(db_, "COMMIT")) {
                rc = sqlite3_errcode(db_);
                reason = reasonOf(db_);
            }
            if (rc != SQLITE_DONE) {
                exec(db_, "ROLLBACK");
            }
        }
        if (rc == SQLITE_DONE) {
            std::vector<std::string> keys;
            keys.reserve(changes.size());
            // The cache is updated only after the commit, so it does not hold values that a
            // rollback took away.
            for (const Pending* change : changes) {
                rememberLocked(change->key, change->value);
                unwritten_.erase(change->key);
                keys.push_back(change->key);
            }
            notifyCommitLocked(std::move(keys));
            return true;
        }
        // The rebuilt store gets the whole group again from the first change, since the earlier
        // transaction went away with the old connection.
        if (attempt == 0 && persistent_ && isDamage(rc)) {
            recoverLocked(reason);
            continue;
        }
        break;
    }
    // The transaction is undone as a whole, so each change in it counts as failed, not just the
    // one that met the error.
    for (const Pending* change : changes) {
        // What the database holds now is asked of it again.
        cache_.erase(change->key);
        failed.push_back(change->key);
    }
    return false;
}

KeyValueStore::WriteGroup::WriteGroup(KeyValueStore* store) : store_(store) {
    // A null store is accepted and makes the group do nothing.
    if (store_) {
        store_->beginGroup();
    }
}

KeyValueStore::WriteGroup::~WriteGroup() {
    // Commits on leaving the scope as well, but the result is lost here. Code that has to know
    // whether the values were saved calls commit itself.
    commit();
}

bool KeyValueStore::WriteGroup::commit() {
    KeyValueStore* store = store_;
    // Cleared before the group is ended, so a second commit, or the destructor after a commit,
    // does not end a group twice. Both ends must run on the same thread, since endGroup ignores
    // others.
    store_ = nullptr;
    return store ? store->endGroup() : true;
}

void KeyValueStore::setCommitObserver(CommitObserver observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    commitObserver_ = std::move(observer);
}

void KeyValueStore::rememberLocked(const std::string& key, const std::optional<Stored>& value) {
    if (!caching_) {
        return;
    }
    if (value && readsAsAbsent(value->kind, value->real)) {
        cache_.erase(key);  // stored as NULL: read from the database as it is
        return;
    }
    Known known;
    // Absence is remembered too: after a removal the next lookup is answered without asking the
    // database.
    known.present = value.has_value();
    if (value) {
        known.value = *value;
    }
    cache_[key] = std::move(known);
}

// The value as the database gives it back (readRow): an integer also as a double.
bool KeyValueStore::writeInteger(const std::string& key, long long value, int kind) {
    Stored stored;
    stored.kind = kind;
    stored.integer = value;
    stored.real = static_cast<double>(value);
    return runWrite(key, stored);
}

bool KeyValueStore::writeReal(const std::string& key, double value, int kind) {
    // SQLite stores a NaN as NULL, which reads back as absent (the default).
    Stored stored;
    stored.kind = kind;
    stored.real = value;
    return runWrite(key, stored);
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return writeInteger(key, value ? 1 : 0, KIND_BOOL);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return writeInteger(key, value, KIND_INT);
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // Widening a float to a double is exact, so getFloatForKey returns the same number.
    return writeReal(key, static_cast<double>(value), KIND_FLOAT);
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    return writeReal(key, value, KIND_DOUBLE);
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    // The byte count goes to SQLite as an int, so an oversized text is turned down before it is
    // copied or queued.
    if (!fitsInt(value.size())) {
        reportStorageFailure(StorageFailure::Kind::Key, key,
                             "the value is longer than the store takes");
        return false;
    }
    Stored stored;
    stored.kind = KIND_STRING;
    stored.text = value;
    return runWrite(key, stored);
}

bool KeyValueStore::hasKey(const std::string& key) {
    Stored s;
    return read(key, s);
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
    // Removing a key that does not exist succeeds.
    return runWrite(key, std::nullopt);
}

bool KeyValueStore::keepInMemoryLocked(const std::string& key, const std::optional<Stored>& value) {
    // False tells the caller to write to the database itself: the store has a file, the cache is
    // off, or the value is a NaN, which the cache does not hold.
    if (persistent_ || !caching_ || (value && readsAsAbsent(value->kind, value->real))) {
        return false;
    }
    rememberLocked(key, value);
    // Marks a key whose latest value the memory database does not have, so that setCaching knows
    // what to write when the cache is turned off.
    unwritten_.insert(key);
    return true;
}

void KeyValueStore::setCaching(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!on && caching_) {
        // What only the cache holds goes into the database first.
        std::string reason;
        // This has to happen before the cache is cleared below. A key remembered as absent is
        // written as a removal, so an older row for it does not come back.
        for (const std::string& key : unwritten_) {
            const auto cached = cache_.find(key);
            if (cached != cache_.end()) {
                writeLocked(key,
                            cached->second.present ? std::optional<Stored>(cached->second.value)
                                                   : std::nullopt,
                            reason);
            }
        }
        unwritten_.clear();
    }
    caching_ = on;
    cache_.clear();
}

}  // namespace eng
