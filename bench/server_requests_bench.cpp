// The offline server's answers over the whole road: the screens' request is built, queued as
// text, parsed in the next frame and dispatched to the server, whose replies travel back to a
// screen in the same frame. Measured for the profile request (3, answered by 33 and 4, reading
// the catalogues, the level and the mailbox) and for a join (7, answered by 8 after handing the
// table to the match engine), on an in-memory store (argument 0) and on a store file (1),
// where every stored value is a committed transaction.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/adapter_client_server.h"
#include "core/game_utils.h"
#include "core/message_handler.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "engine/node.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/message_sender.h"
#include "server/server_offline.h"

namespace {

struct Screen : eng::Node {};

// A started server with the repository's data files, a store in memory or in a fresh file, and
// a screen that counts the replies of interest.
class Road {
  public:
    Road(bool storeFile, MessageID reply)
        : root_(std::filesystem::temp_directory_path() / "tl_server_bench") {
        const std::string root = root_.string();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setAssetRoot(TL_SOURCE_DIR "/assets");
        files->setSearchPaths({"data"});
        files->setWritablePath(root);
        eng::KeyValueStore::setInstance(storeFile ? eng::KeyValueStore::open(root + "/store.sqlite")
                                                  : eng::KeyValueStore::openInMemory());
        director_ = eng::Director::getInstance();
        AdapterClientServer::getInstance();
        ServerOffline::getInstance()->resetUserData();
        installMatchEngine();
        GameUtils::setDoubleForKeyUserDefault("user_money", 1000000);
        MessageHandler::getInstance()->registerHandleMessage(
            &screen_, reply, [this](MessageID, const MessageDocument&) { ++replies_; });
    }
    ~Road() {
        TienLenGameMatchManager::destroyInstance();
        ServerOffline::destroyInstance();
        ServerOffline::setMatchEngineProvider({});
        MessageHandler::destroyInstance();
        ClientManager::destroyInstance();
        ServerManager::destroyInstance();
        AdapterClientServer::destroyInstance();
        eng::Director::destroyInstance();
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::destroyInstance();
        std::filesystem::remove_all(root_);
    }
    void frame() { director_->step(1.0f / 60.0f); }
    long replies() const { return replies_; }

  private:
    std::filesystem::path root_;
    eng::Director* director_;
    Screen screen_;
    long replies_ = 0;
};

void BM_ProfileRequest(benchmark::State& state) {
    Road road(state.range(0) != 0, RESPONSE_USER_PROFILE);
    for (auto _ : state) {
        MessageSender::requestUserProfile("lobby", 17);
        road.frame();
    }
    state.counters["replies"] = static_cast<double>(road.replies());
}
BENCHMARK(BM_ProfileRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_JoinRequest(benchmark::State& state) {
    Road road(state.range(0) != 0, RESPONSE_JOIN_GAME);
    for (auto _ : state) {
        MessageSender::requestFlightNow(3, 1, 5000, 1);
        road.frame();
        state.PauseTiming();  // leaving the table is not part of the join
        MessageSender::requestQuitInGame();
        road.frame();
        state.ResumeTiming();
    }
    state.counters["replies"] = static_cast<double>(road.replies());
}
BENCHMARK(BM_JoinRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
