// Cost of the stored-value paths: a durable set (one committed, synchronised transaction), a
// read, an encoded-file replacement, and the money texts the screens draw every frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"

namespace {

// Gives one benchmark run its own writable folder; the store instance is dropped on entry and
// exit, so none is carried from one run into another.
class TempWritable {
  public:
    TempWritable() {
        // mkdtemp replaces the X's in place, so the pattern has to be a modifiable array.
        char pattern[] = "/tmp/tl_storage_bench_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
        }
        eng::FileUtils::getInstance()->setWritablePath(folder_);
        eng::KeyValueStore::destroyInstance();
    }
    ~TempWritable() {
        // The store goes before its folder is deleted; the error_code overload reports a failed
        // removal without throwing out of the destructor.
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

  private:
    std::string folder_;
};

void BM_SetDoubleDurable(benchmark::State& state) {
    TempWritable writable;
    double money = 1000;
    for (auto _ : state) {
        GameUtils::setDoubleForKeyUserDefault("user_money", money);
        // Each pass stores a new value (1000, 1001, ...), so no set repeats the one before.
        money += 1;
    }
}
BENCHMARK(BM_SetDoubleDurable);

void BM_GetDouble(benchmark::State& state) {
    TempWritable writable;
    // Written once ahead of the loop, so only reads are timed.
    GameUtils::setDoubleForKeyUserDefault("user_money", 123456789);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameUtils::getDoubleForKeyUserDefault("user_money", 0));
    }
}
BENCHMARK(BM_GetDouble);

void BM_WriteEncodedFile(benchmark::State& state) {
    TempWritable writable;
    const std::string text(static_cast<std::size_t>(state.range(0)), 'm');
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameUtils::writeStringToFileEncode("mbcdata", text));
    }
}
// Text sizes in bytes before encoding: 1024 and 65536.
BENCHMARK(BM_WriteEncodedFile)->Arg(1024)->Arg(64 * 1024);

void BM_MoneyTexts(benchmark::State& state) {
    double money = 1234567890123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameUtils::MoneyFormat(money, "$"));
        benchmark::DoNotOptimize(GameUtils::MoneyFormatShortCut(money, "$"));
        // Changes the digits each pass; whole numbers this far below 2^53 stay exact in a double.
        money += 7;
    }
}
BENCHMARK(BM_MoneyTexts);

}  // namespace

BENCHMARK_MAIN();
