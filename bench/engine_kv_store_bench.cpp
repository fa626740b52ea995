// The key-value store on a file, with its cache (argument 1) and without it (argument 0: every
// read and set goes to the database, as the store did before it kept a cache), in the same run:
// - FirstRead: a key read for the first time (each iteration another key);
// - RepeatedRead: the same key again;
// - EqualWrite: a set of the value the key holds already;
// - ChangingWrite: a set of a new value (one committed, synchronised transaction).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/base/kv_store.h"

namespace {

constexpr int kKeys = 20000;

std::string keyOf(int i) {
    return "key_" + std::to_string(i);
}

// A store file in a fresh folder holding kKeys short texts (written in one transaction, straight
// through SQLite, so the set-up stays quick), opened by the store.
class StoreFile {
  public:
    explicit StoreFile(bool caching) {
        char pattern[] = "/tmp/tl_kv_store_bench_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
        }
        const std::string path = folder_ + "/UserDefault.sqlite";
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
            sqlite3_exec(db,
                         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                         "value) WITHOUT ROWID; BEGIN",
                         nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO kv VALUES (?1, 4, ?2)", -1, &insert, nullptr);
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = keyOf(i);
                const std::string value = "TVRBd01BQT0=" + std::to_string(i);
                sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        store_ = eng::KeyValueStore::open(path);
        if (store_) {
            store_->setCaching(caching);
        }
    }
    ~StoreFile() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    eng::KeyValueStore* get() const { return store_.get(); }

  private:
    std::string folder_;
    std::unique_ptr<eng::KeyValueStore> store_;
};

void BM_FirstRead(benchmark::State& state) {
    StoreFile file(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.get()->getStringForKey(keyOf(i), ""));
        i = (i + 1) % kKeys;
    }
}
BENCHMARK(BM_FirstRead)->Arg(0)->Arg(1)->Iterations(kKeys);

void BM_RepeatedRead(benchmark::State& state) {
    StoreFile file(state.range(0) != 0);
    const std::string key = keyOf(1234);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.get()->getStringForKey(key, ""));
    }
}
BENCHMARK(BM_RepeatedRead)->Arg(0)->Arg(1);

void BM_EqualWrite(benchmark::State& state) {
    StoreFile file(state.range(0) != 0);
    const std::string key = keyOf(1234);
    const std::string value = file.get()->getStringForKey(key, "");
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.get()->setStringForKey(key, value));
    }
}
BENCHMARK(BM_EqualWrite)->Arg(0)->Arg(1);

void BM_ChangingWrite(benchmark::State& state) {
    StoreFile file(state.range(0) != 0);
    const std::string key = keyOf(1234);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            file.get()->setStringForKey(key, "TVRBd01BQT0=" + std::to_string(++n)));
    }
}
BENCHMARK(BM_ChangingWrite)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
