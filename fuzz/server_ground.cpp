/*
 * Holds the process-wide state a server target runs on and moves it through its stages.
 * setUpServerProcess() comes first and once; freshRecord() then tears down what the last input
 * left and builds an empty store, folders, clock and scene, and startServer() works on top of
 * that. Requests go through ask(), which hands one over and runs a frame, so their effects can be
 * checked when it returns. The clock is a single global counter that only freshRecord() and
 * jumpClock() change. MoneyWatch and RecordWatch take a snapshot when made and compare the stored
 * state with it after each step.
 */
#include "fuzz/server_ground.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ai/tien_len_ai_bot.h"
#include "core/adapter_client_server.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/notification_manager.h"
#include "core/svr_log.h"
#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"
#include "match/svr_bot_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "rules/card_index_converter.h"
#include "rules/svr_card.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"
#include "tests/server/support/server_statics.h"

namespace fuzz {

namespace {

// 2024-06-12 10:00 local time (US Eastern), where every input starts.
constexpr std::int64_t kStartSeconds = 1718200800;
std::int64_t g_nowMicroseconds = kStartSeconds * 1000000;

std::string writableFolder() {
    return scratchFolder() + "/writable";
}

// A folder that does not exist yet is no error to remove_all, so the first use works like later
// ones; missing parents are created too.
void emptyFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
}

// The server's run state as at program start, the bots' tables read from their data file too.
void resetRunStatics() {
    server_test::resetServerRunStatics();
    SvrBotHelper::listBotJson.clear();
    SvrBotHelper::listName.clear();
    SvrBotHelper::listNickName.clear();
    SvrBotHelper::listAvatar.clear();
}

// A text that is a bare JSON null counts as not parsing, since the result is judged by IsNull().
bool parses(const std::string& text) {
    return !text.empty() && !JsonHelper::parseStringOrNull(text).IsNull();
}

// The stored bytes of a record by name: store keys as they are, encoded files with a "file:"
// prefix; and the JSON text they hold.
std::string recordBytes(const std::string& name) {
    // rfind with position 0 matches at the very start only, so this is a prefix test; substr(5)
    // then drops the five characters of "file:".
    if (name.rfind("file:", 0) == 0) {
        return eng::FileUtils::getInstance()->getStringFromFile(
            GameUtils::getEncodedFilePath(name.substr(5)));
    }
    return eng::KeyValueStore::getInstance()->getStringForKey(name, "");
}

}  // namespace

void trace(const std::string& step) {
    // The environment is read at the first call only; setting the variable later in the process
    // changes nothing.
    static const bool on = std::getenv("TL_FUZZ_TRACE") != nullptr;
    if (on) {
        std::fprintf(stderr, "fuzz step: %s\n", step.c_str());
    }
}

void setUpServerProcess() {
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    // The function reads the global on each call, so a jump of the clock shows at once without
    // installing it again.
    eng::setClock([] { return g_nowMicroseconds; });
    emptyFolder(overlayFolder());
    emptyFolder(writableFolder());
    useRepositoryAssets({overlayFolder(), "data"});
    eng::FileUtils::getInstance()->setWritablePath(writableFolder() + "/");
}

std::string overlayFolder() {
    return scratchFolder() + "/overlay";
}

// The teardown comes first, so that the singletons of the previous input are gone before their
// store and folders are replaced. On the first input nothing may have been made yet, so each
// destroyInstance() has to accept that.
void freshRecord(std::uint32_t seed) {
    stopServer();
    eng::KeyValueStore::setInstance(eng::KeyValueStore::openInMemory());
    emptyFolder(writableFolder());
    emptyFolder(overlayFolder());
    server_test::resetServerStatics();
    resetRunStatics();
    g_nowMicroseconds = kStartSeconds * 1000000;
    // Seeded here, before startServer(), so that random draws made during the start repeat with
    // the input as well.
    eng::seedSharedRandomEngine(seed);
    // An empty node serves as the scene, so the frame that ask() steps has one running.
    eng::Director::getInstance()->runWithScene(eng::Node::create());
    AdapterClientServer::getInstance();
}

void startServer(bool withMatchEngine) {
    ServerOffline::getInstance()->resetUserData();
    if (withMatchEngine) {
        installMatchEngine();
    }
}

// Keeps the store, the writable folder, the clock, the message handler and the director, which
// stopServer() or freshRecord() would drop or reset. The pool is drained before the statics are
// reset, so objects released by the old server are gone before the new one starts.
void restartServer(bool withMatchEngine) {
    trace("restart");
    TienLenGameMatchManager::destroyInstance();
    ServerOffline::destroyInstance();
    eng::AutoreleasePool::drain();
    resetRunStatics();
    startServer(withMatchEngine);
}

// The match manager goes before the server, and the provider is cleared so that a later start
// without the engine does not inherit it. The drain stands last because the destroy calls above it
// may still leave objects in the pool.
void stopServer() {
    TienLenGameMatchManager::destroyInstance();
    ServerOffline::setMatchEngineProvider({});
    ServerOffline::destroyInstance();
    MessageHandler::destroyInstance();
    NotificationManager::destroyInstance();
    ClientManager::destroyInstance();
    ServerManager::destroyInstance();
    AdapterClientServer::destroyInstance();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::drain();
}

// The division loses nothing: the start and each jump are whole seconds.
std::int64_t nowSeconds() {
    return g_nowMicroseconds / 1000000;
}

// Jumps add up over an input and are not clamped. One day forward, 86400, adds 86,400,000,000
// microseconds.
void jumpClock(std::int64_t seconds) {
    trace("clock " + std::to_string(seconds) + " s");
    g_nowMicroseconds += seconds * 1000000;
}

// The frame has a length of zero, so it runs the director once without moving frame time on.
void ask(const MessageDocument& request) {
    trace("request " + JsonHelper::convertDocumentToString(request));
    ServerManager::getInstance()->onMessage(request);
    eng::Director::getInstance()->step(0.0f);
}

void askText(const std::string& text) {
    ask(JsonHelper::parseStringToJson(text));
}

// The reason of the mark (no reason of the program starts with a blank).
constexpr const char* kBookMark = " fuzz mark";

// Each attempt asks the engine again whether it still waits, because a refused play leaves it
// waiting and an accepted one need not. The steps therefore fall through from beating the table to
// leading to passing, and stop having an effect once a move is taken.
void playUserTurn(int rule) {
    if (!TienLenGameMatchManager::hasInstance()) {
        return;
    }
    TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
    // The hand holds server indexes while the request carries client ones, so each card is
    // converted. Two cards become "played_card":[x,y], with the comma put before each card but the
    // first.
    const auto play = [](const std::vector<int>& cards) {
        std::string text = R"({"message_id":104,"result":1,"played_card":[)";
        for (std::size_t i = 0; i < cards.size(); ++i) {
            text += (i ? "," : "") +
                    std::to_string(CardIndexConverter::convertServerIndexToClientIndex(cards[i]));
        }
        askText(text + "]}");
    };
    std::vector<int> hand = engine->getUserHand();
    // The order matters to the lead below, which falls back on hand.back(), the last card of this
    // sorting.
    SvrCard::sortDesc(hand);
    const std::vector<PlayedTurn>& history = engine->getTableHistory();
    const bool firstTurn = engine->getLastWinIndex() == -2 && engine->getMatchHistory().empty();
    const int players = engine->getPlayerCount();
    // The history must be checked for being empty first, as back() on an empty vector is
    // undefined.
    if (engine->isWaitingForUserPlay() && !history.empty()) {
        const std::vector<int> beat = TienLenAiBot::getCardToPlay(
            hand, history.back().combine.cards, {}, firstTurn, players, rule, {}, {});
        if (!beat.empty()) {
            play(beat);
        }
    }
    // An empty list of cards to beat asks the bot for a lead; if it offers none, the last card of
    // the hand is tried alone.
    if (engine->isWaitingForUserPlay() && !hand.empty()) {
        std::vector<int> lead =
            TienLenAiBot::getCardToPlay(hand, {}, {}, firstTurn, players, rule, {}, {});
        play(lead.empty() ? std::vector<int>{hand.back()} : lead);
    }
    if (engine->isWaitingForUserPlay()) {
        askText(R"({"message_id":104,"result":0})");
    }
}

// Both totals are read at the same moment, as later checks compare only how far each has moved
// since. Marking here keeps a first check() from taking the missing mark for a flush.
MoneyWatch::MoneyWatch()
    : money_(SvrUserProfile::getMoney()), book_(server_test::moneyBookTotal()) {
    mark();
}

void MoneyWatch::mark() {
    SvrLog::_mapEarnMoney[kBookMark] = 0.0;
}

// The base stays where it is while no flush happens, so a mismatch shows at later checks too. From
// money 5000 and book 0, a loss of 1000 gives change -1000 and booked -1000, which agree. The
// range test comes first and so also covers steps that flushed the book; a NaN fails it, as does
// 0.5.
void MoneyWatch::check(const char* when) {
    const double money = SvrUserProfile::getMoney();
    TL_FUZZ_CHECK(
        money >= 0 && money <= SvrUserProfile::kMoneyCeiling && std::floor(money) == money,
        std::string("stored money ") + std::to_string(money) + " " + when);
    const double change = money - money_;
    const double booked = server_test::moneyBookTotal() - book_;
    // Exact while the sums are exact in a double; beyond 2^53 within their rounding.
    const double tolerance = std::abs(booked) < 9007199254740992.0 ? 0.0 : std::abs(booked) * 1e-15;
    if (SvrLog::_mapEarnMoney.count(kBookMark) == 0) {
        // Flushed at the end of the step: from here on.
        money_ = money;
        // The total is read again, not taken as 0. The mark is not put back here: without a mark()
        // before the next step, the next check would return here again and compare nothing.
        book_ = server_test::moneyBookTotal();
        return;
    }
    // Below 2^53 a difference of 1 fails; with 1e16 booked, the two may lie 10 apart.
    TL_FUZZ_CHECK(std::abs(booked - change) <= tolerance,
                  std::string("the money book moved ") + std::to_string(booked) +
                      ", the stored money " + std::to_string(change) + " " + when);
}

RecordWatch::RecordWatch() {
    std::vector<std::string> names = storedJsonKeys();
    for (const char* file : GameUtils::kEncodedFileNames) {
        names.push_back(std::string("file:") + file);
    }
    for (const std::string& name : names) {
        // The stored bytes are kept still encoded and decoded only for parsing, so check() can
        // spot an unchanged record by a plain comparison.
        Record record{name, recordBytes(name), false};
        record.parses = parses(GameUtils::decodeString(record.raw));
        records_.push_back(record);
    }
}

void RecordWatch::check(const char* when) {
    for (Record& record : records_) {
        std::string raw = recordBytes(record.name);
        if (raw == record.raw) {
            continue;
        }
        const bool now = parses(GameUtils::decodeString(raw));
        // Only a change from parsing to not parsing fails. A record that was already damaged may
        // stay so, but once it parses it is held to that from then on.
        TL_FUZZ_CHECK(now || !record.parses,
                      "the stored record " + record.name + " no longer parses " + when);
        record.raw = std::move(raw);
        record.parses = now;
    }
}

const std::vector<std::string>& storedKeys() {
    static const std::vector<std::string> keys = {
        "user_money",
        "user_name",
        "user_avatar",
        "last_login",
        "user_level",
        "user_levelexp",
        "first_time_in_game",
        "has_saved_match",
        "saved_match_data",
        "log_in_bonus_counter",
        "hourly_index",
        "hourly_next_time",
        "hourly_start_time",
        "mailbox_checked",
        "user_rating_state_new",
        "user_rating_show_last_time",
        "user_rating_show_count_new",
        "video_reward_data",
        "video_reward_user_data",
        "list_watched_videos",
        "list_cities",
        "list_tables",
        "list_purchased_cities",
        "list_purchased_tables",
        "user_win_match_count",
        "user_lose_match_count",
        "version_code",
        "interfering_ads",
        "schedule_fetch_video",
        "ads_update",
        "language",
        "playlist",
    };
    return keys;
}

// Each name here also stands in storedKeys(), so a new JSON key belongs in both lists. RecordWatch
// copies this list and adds the encoded files to it.
const std::vector<std::string>& storedJsonKeys() {
    static const std::vector<std::string> keys = {
        "saved_match_data",
        "mailbox_checked",
        "user_rating_state_new",
        "video_reward_data",
        "video_reward_user_data",
        "list_watched_videos",
        "list_cities",
        "list_tables",
        "list_purchased_cities",
        "list_purchased_tables",
    };
    return keys;
}

}  // namespace fuzz
