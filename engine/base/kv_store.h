#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SalvagedRow;

// The engine's key-value store: typed values (bool, int, float, double, string) under text
// keys, kept in an SQLite database. Every set is one committed transaction with full
// synchronisation, so it is durable when the call returns, and a process killed at any moment
// leaves the database with either the old or the new value of the key being written. A set of
// the value a key holds already is not written at all (the cache, setCaching). Values that belong
// together are written in a WriteGroup: one transaction for all of them.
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

    // Each returns true when the value is committed to the database (inside a write group: when
    // the group has taken it; the group's commit says whether it reached the database).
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

    // Values that belong together, committed together. While a group is open, the sets and
    // removals its thread makes are taken into it (every read sees them at once) and written
    // when it ends, in one synchronised transaction: all of them or none, so a process killed at
    // any moment leaves the database with every old value of the group or every new one. They
    // are durable when commit() (or the destructor) returns. A group opened while its thread has
    // one open joins that one, and the outermost commits. A set from another thread waits until
    // the group has ended. A failed commit is reported key by key, as a failed set is, and the
    // store then reads what the database holds.
    class WriteGroup {
      public:
        // No group when the store is null.
        explicit WriteGroup(KeyValueStore* store);
        // Commits, unless commit() has been called.
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;
        // Ends the group: true when its writes are committed (those of a group that joined
        // another one go with the other one's; true here).
        bool commit();

      private:
        KeyValueStore* store_ = nullptr;
    };

    // For tests: called after each transaction the database has committed, with the keys it
    // wrote, while the store is locked (a test ends its process there to stand for a kill right
    // after a commit). Empty: none.
    using CommitObserver = std::function<void(const std::vector<std::string>& keys)>;
    void setCommitObserver(CommitObserver observer);

    // The store keeps what it read and wrote (a write-through cache), so a repeated read does not
    // go to the database, and skips a write that would leave the stored value as it is. One store
    // per file in a process: a change made to the file by anyone else is not seen while the
    // cache holds the key. A store that writes no file (in memory, or NotSaved) keeps its changes
    // in the cache alone; its database holds what it was opened with. On by default; turned off
    // (the cache emptied, its changes put into the database first) only to measure what it saves.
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
    // Sets the key to `value` (absent: removes it) unless it holds that already: committed at
    // once, or taken into the calling thread's open group. A failure is logged with the key and
    // the database's reason.
    bool runWrite(const std::string& key, const std::optional<Stored>& value);
    // Runs the statement that writes one key (no transaction of its own); the SQLite result, and
    // the database's reason in `reason` on failure. Called with mutex_ held.
    int writeLocked(const std::string& key, const std::optional<Stored>& value,
                    std::string& reason);

    // A key's change waiting in the open group.
    struct Pending {
        std::string key;
        std::optional<Stored> value;
    };
    void beginGroup();
    bool endGroup();
    // Commits the group's changes in one transaction (recovering a damaged file and trying once
    // more); on failure `failed` receives the keys and the reason. Called with mutex_ held.
    bool commitGroupLocked(std::vector<std::string>& failed, std::string& reason);
    // Waits while another thread's group is open. Called with `lock` on mutex_.
    void waitForOthersGroupLocked(std::unique_lock<std::mutex>& lock);
    void notifyCommitLocked(std::vector<std::string> keys);
    // In a store that writes no file, with the cache on: the change kept in the cache alone (the
    // cache is that store); false when it must go to the database (a NaN, which it stores as
    // NULL). Called with mutex_ held.
    bool keepInMemoryLocked(const std::string& key, const std::optional<Stored>& value);

    // The store's statements, prepared once on first use and kept until the store closes
    // (preparing a statement costs more than running it). Called with mutex_ held.
    sqlite3_stmt* prepared(const char* sql);

    std::mutex mutex_;
    std::condition_variable groupEnded_;
    int groupDepth_ = 0;
    std::thread::id groupThread_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, std::size_t> pendingIndex_;
    CommitObserver commitObserver_;
    sqlite3* db_ = nullptr;
    bool caching_ = true;
    std::unordered_map<std::string, Known> cache_;
    // Keys whose change only the cache holds (keepInMemoryLocked).
    std::unordered_set<std::string> unwritten_;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::string path_;
    bool persistent_ = false;
    Condition condition_ = Condition::Sound;
    bool told_ = true;
    std::string keptAs_;
};

}  // namespace eng
