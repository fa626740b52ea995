#include "engine/base/kv_store.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/base/file_utils.h"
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

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One use of a kept statement: reset and its bindings cleared on scope exit, so the next use
// starts clean and no read keeps the database's read transaction open.
class Statement {
  public:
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
    return fitsInt(key.size()) &&
           sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
}

// The database's reason for the last failure, with the system's when it came from the disk.
std::string reasonOf(sqlite3* db) {
    std::string reason = sqlite3_errmsg(db);
    const int error = sqlite3_system_errno(db);
    if (error != 0) {
        reason += " (" + std::generic_category().message(error) + ")";
    }
    return reason;
}

}  // namespace

struct KeyValueStore::Stored {
    int kind = -1;
    long long integer = 0;
    double real = 0.0;
    std::string text;
};

KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        const std::string folder = FileUtils::getInstance()->getWritablePath();
        std::string reason = "there is no writable folder";
        if (!folder.empty()) {
            slot = openAt(folder + DEFAULT_FILE_NAME, true, &reason);
        }
        if (!slot) {
            reportStorageFailure(StorageFailure::Kind::File, folder + DEFAULT_FILE_NAME,
                                 "the store cannot be opened (" + reason +
                                     "); values are kept in memory only until the app ends");
            slot = openInMemory();
        }
    }
    return slot.get();
}

void KeyValueStore::setInstance(std::unique_ptr<KeyValueStore> store) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot() = std::move(store);
}

void KeyValueStore::destroyInstance() {
    setInstance(nullptr);
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    return openAt(path, true);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openInMemory() {
    return openAt(":memory:", false);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openAt(const std::string& path, bool persistent,
                                                     std::string* reason) {
    sqlite3* db = nullptr;
    auto refuse = [&db, reason]() -> std::unique_ptr<KeyValueStore> {
        if (reason) {
            *reason = reasonOf(db);
        }
        sqlite3_close(db);
        return nullptr;
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        return refuse();
    }
    sqlite3_busy_timeout(db, 5000);
    // Write-ahead logging with full synchronisation: each committed set is on disk when the
    // call returns, and an interrupted write is rolled back at the next open.
    bool ok = true;
    if (persistent) {
        ok = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL");
    }
    ok = ok && exec(db,
                    "CREATE TABLE IF NOT EXISTS kv ("
                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    if (!ok) {
        return refuse();
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, path, persistent));
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string path, bool persistent)
    : db_(db), path_(std::move(path)), persistent_(persistent) {}

KeyValueStore::~KeyValueStore() {
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(db_);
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
    statements_.emplace(sql, stmt);
    return stmt;
}

bool KeyValueStore::read(const std::string& key, Stored& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement stmt(prepared("SELECT kind, value FROM kv WHERE key = ?1"));
    if (!stmt || !bindKey(stmt.get(), key) || sqlite3_step(stmt.get()) != SQLITE_ROW) {
        return false;
    }
    out.kind = sqlite3_column_int(stmt.get(), 0);
    switch (sqlite3_column_type(stmt.get(), 1)) {
        case SQLITE_INTEGER:
            out.integer = sqlite3_column_int64(stmt.get(), 1);
            out.real = static_cast<double>(out.integer);
            break;
        case SQLITE_FLOAT:
            out.real = sqlite3_column_double(stmt.get(), 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt.get(), 1);
            const int size = sqlite3_column_bytes(stmt.get(), 1);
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
        if (s.integer < std::numeric_limits<int>::min() ||
            s.integer > std::numeric_limits<int>::max()) {
            return defaultValue;
        }
        return static_cast<int>(s.integer);
    }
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
    if (!read(key, s) || s.kind != KIND_STRING) {
        return defaultValue;
    }
    return s.text;
}

bool KeyValueStore::runWrite(const std::string& key, const char* sql,
                             const std::function<bool(sqlite3_stmt*)>& bindRest) {
    std::string reason;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement stmt(prepared(sql));
        if (!fitsInt(key.size())) {
            reason = "the key is longer than the store takes";
        } else if (!stmt || !bindKey(stmt.get(), key) || !bindRest(stmt.get()) ||
                   sqlite3_step(stmt.get()) != SQLITE_DONE) {
            reason = reasonOf(db_);
        } else {
            return true;
        }
    }
    reportStorageFailure(StorageFailure::Kind::Key, key, reason);
    return false;
}

namespace {

constexpr const char* kReplaceSql =
    "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)";

}  // namespace

bool KeyValueStore::writeInteger(const std::string& key, long long value, int kind) {
    return runWrite(key, kReplaceSql, [&](sqlite3_stmt* stmt) {
        return sqlite3_bind_int(stmt, 2, kind) == SQLITE_OK &&
               sqlite3_bind_int64(stmt, 3, value) == SQLITE_OK;
    });
}

bool KeyValueStore::writeReal(const std::string& key, double value, int kind) {
    // SQLite stores a NaN as NULL, which reads back as absent (the default).
    return runWrite(key, kReplaceSql, [&](sqlite3_stmt* stmt) {
        return sqlite3_bind_int(stmt, 2, kind) == SQLITE_OK &&
               sqlite3_bind_double(stmt, 3, value) == SQLITE_OK;
    });
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return writeInteger(key, value ? 1 : 0, KIND_BOOL);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return writeInteger(key, value, KIND_INT);
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    return writeReal(key, static_cast<double>(value), KIND_FLOAT);
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    return writeReal(key, value, KIND_DOUBLE);
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    if (!fitsInt(value.size())) {
        reportStorageFailure(StorageFailure::Kind::Key, key,
                             "the value is longer than the store takes");
        return false;
    }
    // Stored as a blob so that every byte (zero bytes included) comes back unchanged.
    return runWrite(key, kReplaceSql, [&](sqlite3_stmt* stmt) {
        return sqlite3_bind_int(stmt, 2, KIND_STRING) == SQLITE_OK &&
               sqlite3_bind_blob(stmt, 3, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    });
}

bool KeyValueStore::hasKey(const std::string& key) {
    Stored s;
    return read(key, s);
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
    return runWrite(key, "DELETE FROM kv WHERE key = ?1", [](sqlite3_stmt*) { return true; });
}

}  // namespace eng
