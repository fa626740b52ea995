#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SalvagedRow;

// The engine's key-value store: typed values (bool, int, float, double, string) under text
// keys, kept in an SQLite database. Every set is one committed transaction with full
// synchronisation, so it is durable when the call returns, and a process killed at any moment
// leaves the database with either the old or the new value of the key being written. A set of
// the value a key holds already is not written at all (the cache, setCaching).
//
// A set or removal that fails returns false and is logged as a storage failure with the key and
// the database's reason (storage_failure.h), never the value.
//
// Getters return the given default when the key is absent or holds a value of another kind
// (numbers and bools read as one another; a string key never reads as a number, nor the
// reverse). A key written as a float or double keeps its full double value.
//
// A damaged file never costs what can still be read. A file that fails SQLite's quick check when
// it is opened (or that reports damage on a later read or write), a file that is not a database,
// an empty file and a folder in the file's place are recovered: every row that can still be read
// (kv_store_salvage.h) is copied into a new file at the path, and the damaged file (with its
// write-ahead log) is kept beside it as "<file>.damaged-YYYYMMDD-HHMMSS" (UTC, from the engine's
// clock; never deleted). The store then goes on from the new file: condition() says Repaired,
// or StartedAnew when nothing could be read.
//
// A file that can be read but not written (a read-only folder or file) is read, never refused: its
// values are copied into memory, changes are kept there, and nothing is written until a later start
// finds the file writable (condition() NotSaved).
//
// The shared store (getInstance) lives in the writable folder as "UserDefault.sqlite"; when
// there is neither a file to read nor one that can be made, it runs from memory so the game
// keeps going (condition() NotSaved). isPersistent() says whether sets reach a file. The store
// cannot tell the player anything itself: takeNotice() hands a screen each condition worth
// telling once. Tests use openInMemory() and setInstance().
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

    // Opens (creating when missing) the database at the path, recovering a damaged one and reading
    // an unwritable one into memory (above); null when there is nothing to read there and no file
    // can be made.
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

    // The store keeps what it read and wrote (a write-through cache), so a repeated read does not
    // go to the database, and skips a write that would leave the stored value as it is. One store
    // per file in a process: a change made to the file by anyone else is not seen while the
    // cache holds the key. On by default; turned off (the cache emptied) only to measure what it
    // saves.
    void setCaching(bool on);

    // What became of the file when it was opened (or later, on damage found by a read or write).
    enum class Condition {
        Sound,        // opened as it was (a new file included; also a store in memory by request)
        Repaired,     // was damaged; what could be read was copied into a new file
        StartedAnew,  // was damaged and nothing could be read; a new file
        NotSaved,     // the file cannot be written: values (those that could be read) in memory
    };
    Condition condition();
    // The condition when it is not Sound and has not been handed out before: once per change of
    // condition, so a screen tells the player once.
    std::optional<Condition> takeNotice();
    // The name under which the damaged file was kept; empty when none was.
    std::string keptDamagedFile();

    bool isPersistent();
    const std::string& path() const { return path_; }

  private:
    struct Opened;
    explicit KeyValueStore(Opened opened);
    // On failure, `reason` (when given) receives the database's reason.
    static std::unique_ptr<KeyValueStore> openFile(const std::string& path,
                                                   std::string* reason = nullptr);
    // A damaged file (or a folder in its place): the rows that can be read go into a new file at
    // the path and the damaged one is kept aside; in memory when that cannot be done.
    static Opened recoverFile(const std::string& path, const std::string& reason);
    // A store in memory holding the rows, for a file that cannot be written (`why`, logged).
    static Opened inMemory(const std::string& path, const std::vector<SalvagedRow>& rows,
                           const std::string& why);

    // A read or write found the file damaged: the database is recovered as at opening and the
    // store goes on with the result. Called with mutex_ held.
    void recoverLocked(const std::string& reason);
    void closeLocked();

    // A stored value as the database gives it back (column "kind" and the value).
    struct Stored {
        int kind = -1;
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };
    // What is known of a key: absent, or its value.
    struct Known {
        bool present = false;
        Stored value;
    };
    static bool sameStored(const Stored& a, const Stored& b);
    bool read(const std::string& key, Stored& out);
    static bool readRow(sqlite3_stmt* stmt, Stored& out);
    // The key's value from the cache, else from the database (kept in the cache); false when the
    // database cannot say. Called with mutex_ held.
    bool lookupLocked(const std::string& key, Known& out);
    // The cache after a committed write (`value` empty: a removal). Called with mutex_ held.
    void rememberLocked(const std::string& key, const std::optional<Stored>& value);
    bool writeInteger(const std::string& key, long long value, int kind);
    bool writeReal(const std::string& key, double value, int kind);
    // Runs one write statement, the key bound as ?1 and the rest by `bindRest`, unless the key
    // already holds `value` (absent for a removal); a failure is logged with the key and the
    // database's reason.
    bool runWrite(const std::string& key, const char* sql,
                  const std::function<bool(sqlite3_stmt*)>& bindRest,
                  const std::optional<Stored>& value);

    // The store's statements, prepared once on first use and kept until the store closes
    // (preparing a statement costs more than running it). Called with mutex_ held.
    sqlite3_stmt* prepared(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool caching_ = true;
    std::unordered_map<std::string, Known> cache_;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::string path_;
    bool persistent_ = false;
    Condition condition_ = Condition::Sound;
    bool told_ = true;
    std::string keptAs_;
};

}  // namespace eng
