/*
 * Plays seeded matches table by table on a virtual clock and hands each message text to the
 * caller, adding up results, messages, problems and commits. The engine's singletons and the
 * game's static fields are shared by the process, so a run tears down and resets them first, then
 * installs store, files, seed and clock before the server starts. Each table's settings and seed
 * come from its number alone, which keeps runs repeatable. Only the play itself is timed, and
 * teardown comes again before returning.
 */
#include "bench/match_fingerprint_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/adapter_client_server.h"
#include "core/game_utils.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "core/svr_log.h"
#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "engine/node.h"
#include "match/support/match_world.h"
#include "match/support/scripted_table.h"
#include "match/svr_bot_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"

namespace match_bench {

namespace {

// 2024-06-12 10:00 UTC; the wall clock moves with the virtual frame time from there.
constexpr std::int64_t kStartMicroseconds = 1718186400LL * 1000000;

// The match server stops first, while the message bus, the managers and the director still exist.
// Resetting the clock drops the function that runMatches installed, which holds a plain pointer to
// the director.
void tearDown() {
    match_test::stopServerForMatches();
    MessageHandler::destroyInstance();
    NotificationManager::destroyInstance();
    ClientManager::destroyInstance();
    ServerManager::destroyInstance();
    AdapterClientServer::destroyInstance();
    eng::Director::destroyInstance();
    eng::KeyValueStore::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::resetClock();
}

}  // namespace

FingerprintRun runMatches(long matches, const std::function<void(const std::string&)>& onMessage,
                          const std::string& storePath) {
    tearDown();
    eng::KeyValueStore::setInstance(storePath.empty() ? eng::KeyValueStore::openInMemory()
                                                      : eng::KeyValueStore::open(storePath));
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot(std::string(TL_SOURCE_DIR) + "/assets");
    files->setSearchPaths({});
    files->addSearchPath("data");
    // These are static fields that tearDown does not touch; left alone, a second run in the same
    // process would start from the first one's bots and streaks.
    SvrLog::clearEarnMoney();
    SvrLog::clearSpendMoney();
    SvrBotHelper::listBotJson.clear();
    SvrBotHelper::listName.clear();
    SvrBotHelper::listNickName.clear();
    SvrBotHelper::listAvatar.clear();
    ServerOffline::_consecutiveWin = 0;
    ServerOffline::_consecutiveLose = 0;
    eng::seedSharedRandomEngine(20240612);
    eng::Director* director = eng::Director::getInstance();
    // Frame time is in seconds: at 2.5 the clock reads the start plus 2,500,000 microseconds.
    eng::setClock([director] {
        return kStartMicroseconds + static_cast<std::int64_t>(director->getFrameTime() * 1e6);
    });
    director->runWithScene(eng::Node::create());
    AdapterClientServer::getInstance();
    match_test::startServerForMatches();
    GameUtils::setDoubleForKeyUserDefault("user_money", 30000000);

    FingerprintRun run;
    // Set after the server start and the opening balance, so those writes are not counted as
    // commits.
    eng::KeyValueStore::getInstance()->setCommitObserver(
        [&run](const std::vector<std::string>&) { ++run.commits; });
    const auto start = std::chrono::steady_clock::now();
    long played = 0;
    for (int table = 0; played < matches; ++table) {
        match_test::TableRunConfig config;
        // Twelve tables in a row cover every pair of city and rule. Table 7, for example, gets
        // city 4, rule 1, table 8, a bet of 20,000 and a quit in mid match, which falls on city 4
        // each time.
        config.city = 1 + table % 4;
        config.rule = (table / 4) % 3;
        config.table = 1 + table % 9;
        config.bet = config.city == 4 ? 10000.0 * (1 + table % 3) : 1000.0 * (1 + table % 5);
        config.matches = static_cast<int>(std::min<long>(matches - played, 25));
        config.quitMidMatch = table % 4 == 3;
        config.checkRefusals = false;
        match_test::ScriptedTable scripted(static_cast<std::uint32_t>(table), config,
                                           match_test::joinThroughServer,
                                           [&run, &onMessage](const std::string& text) {
                                               ++run.messages;
                                               onMessage(text);
                                           });
        scripted.run();
        run.problems += static_cast<long>(scripted.problems.size());
        for (const std::string& problem : scripted.problems) {
            std::fprintf(stderr, "table %d: %s\n", table, problem.c_str());
        }
        run.matches += scripted.stats.results;
        // The abandoned match uses up one of the requested matches without giving a result, so
        // run.matches can end below the number asked for. It also moves the loop on when a
        // quitting table has no results.
        played += scripted.stats.results + (config.quitMidMatch ? 1 : 0);
        if (scripted.stats.results == 0 && !config.quitMidMatch) {
            break;  // nothing moves: leave the loop rather than spin
        }
    }
    // Read before the teardown, so shutting down is not part of the time.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tearDown();
    return run;
}

}  // namespace match_bench
