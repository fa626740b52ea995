#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The engine's key-value store: typed values (bool, int, float, double, string) under text
// keys, kept in an SQLite database. Every set is one committed transaction with full
// synchronisation, so it is durable when the call returns, and a process killed at any moment
// leaves the database with either the old or the new value of the key being written.
//
// A set or removal that fails returns false and is logged as a storage failure with the key and
// the database's reason (storage_failure.h), never the value.
//
// Getters return the given default when the key is absent or holds a value of another kind
// (numbers and bools read as one another; a string key never reads as a number, nor the
// reverse). A key written as a float or double keeps its full double value.
//
// The shared store (getInstance) lives in the writable folder as "UserDefault.sqlite"; when
// that file cannot be opened the shared store falls back to memory so the game keeps running
// (isPersistent() then says false), and the fall-back is logged as a storage failure of the
// file. Tests use openInMemory() and setInstance().
//
// All functions are safe to call from any thread.
class KeyValueStore {
  public:
    static constexpr const char* DEFAULT_FILE_NAME = "UserDefault.sqlite";

    // The shared store, opened on first use.
    static KeyValueStore* getInstance();
    // Replaces the shared store (null: the next getInstance opens the default file again).
    static void setInstance(std::unique_ptr<KeyValueStore> store);
    // Closes the shared store.
    static void destroyInstance();

    // Opens (creating when missing) the database at the path; null when it cannot be opened.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);
    // A private store in memory, gone when the object is destroyed.
    static std::unique_ptr<KeyValueStore> openInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each returns true when the value is committed to the database.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    // Removes the key; true when the database accepted the removal.
    bool deleteValueForKey(const std::string& key);

    // Every set is already durable; kept for callers that flush out of habit.
    void flush() {}

    bool isPersistent() const { return persistent_; }
    const std::string& path() const { return path_; }

  private:
    KeyValueStore(sqlite3* db, std::string path, bool persistent);
    // On failure, `reason` (when given) receives the database's reason.
    static std::unique_ptr<KeyValueStore> openAt(const std::string& path, bool persistent,
                                                 std::string* reason = nullptr);

    struct Stored;
    bool read(const std::string& key, Stored& out);
    bool writeInteger(const std::string& key, long long value, int kind);
    bool writeReal(const std::string& key, double value, int kind);
    // Runs one write statement, the key bound as ?1 and the rest by `bindRest`; a failure is
    // logged with the key and the database's reason.
    bool runWrite(const std::string& key, const char* sql,
                  const std::function<bool(sqlite3_stmt*)>& bindRest);

    // The store's statements, prepared once on first use and kept until the store closes
    // (preparing a statement costs more than running it). Called with mutex_ held.
    sqlite3_stmt* prepared(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::string path_;
    bool persistent_ = false;
};

}  // namespace eng
