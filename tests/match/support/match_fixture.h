#pragma once

// The common ground of the match engine tests: the server's ground (a fresh store, a fixed clock
// and time zone, the repository's data files), a fresh engine layer with a running scene, the
// buses and the transport, the shared random engine seeded, and a screen end that logs every
// message the server pushes with the frame it arrived in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/support/messaging_fixture.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "match/svr_bot_helper.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "server/support/server_fixture.h"

// The tests' way into the engine's match state.
struct MatchEngineTestAccess {
    using Engine = TienLenGameMatchManager;
    static Engine::State& state(Engine& e) { return e.state; }
    static GameMatchBundle& bundle(Engine& e) { return e.bundle; }
    static std::vector<int>& userHand(Engine& e) { return e.userHand; }
    static std::vector<SvrBotData>& bots(Engine& e) { return e.bots; }
    static std::vector<int>& playOrder(Engine& e) { return e.playOrder; }
    static std::vector<int>& winOrder(Engine& e) { return e.winOrder; }
    static std::vector<int>& bannedPlayers(Engine& e) { return e.bannedPlayers; }
    static std::vector<int>& inRoundFlags(Engine& e) { return e.inRoundFlags; }
    static std::vector<int>& matchSeats(Engine& e) { return e.matchSeats; }
    static std::vector<int>& winConsecutive(Engine& e) { return e.winConsecutive; }
    static std::vector<PlayedTurn>& tableHistory(Engine& e) { return e.tableHistory; }
    static std::vector<PlayedTurn>& matchHistory(Engine& e) { return e.matchHistory; }
    static std::size_t& roundFirstPlay(Engine& e) { return e.roundFirstPlay; }
    static bool& bombingMode(Engine& e) { return e.bombingMode; }
    static float& matchMultiplier(Engine& e) { return e.matchMultiplier; }
    static int& lastWinIndex(Engine& e) { return e.lastWinIndex; }
    static int& currentPlayIndex(Engine& e) { return e.currentPlayIndex; }
    static int& roundIndex(Engine& e) { return e.roundIndex; }
    static double& roundJackpot(Engine& e) { return e.roundJackpot; }
    static int& tableMatchCount(Engine& e) { return e.tableMatchCount; }
    static bool& waitingForUserPlay(Engine& e) { return e.waitingForUserPlay; }
};

namespace match_test {

// The ids the match engine pushes or answers to the screens, and the join reply.
inline const std::vector<MessageID>& screenMessageIds() {
    static const std::vector<MessageID> ids = [] {
        std::vector<MessageID> all = {BOT_DATA, RESPONSE_JOIN_GAME, MATCH_INFO,
                                      RESPONSE_TL_QUIT_GAME};
        for (int id = RESPONSE_TL_PLAY_CARD; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
            all.push_back(static_cast<MessageID>(id));
        }
        return all;
    }();
    return ids;
}

// Resets what the match engine and its helpers keep for the process.
inline void resetMatchStatics() {
    SvrBotHelper::listBotJson.clear();
    SvrBotHelper::listName.clear();
    SvrBotHelper::listNickName.clear();
    SvrBotHelper::listAvatar.clear();
    server_test::resetServerStreaks();
}

// A subscriber of the screens' end.
struct Screen : eng::Node {};

class MatchTest : public ::testing::Test, public server_test::ServerState {
  protected:
    using Access = MatchEngineTestAccess;

    void SetUp() override;
    void TearDown() override;
    // Subscribes the screen end to every message of the match on the current bus.
    void listen();

    // Sits the user at a table as the server's join does, and returns the engine.
    TienLenGameMatchManager* joinTable(int city, int table, double bet, int rule);
    static TienLenGameMatchManager& engine() { return *TienLenGameMatchManager::getInstance(); }

    // Requests of the screens.
    static void request(int id);
    // A play of TienLenCardIndex cards (sent as GlobalCardIndex values, in the order given).
    static void play(const std::vector<int>& cards);
    static void pass();
    // A request written as raw JSON text, as a client end could send it.
    static void sendText(const std::string& text);

    // Logged messages "frame text", oldest first; take empties the log.
    std::vector<std::string> take();
    // Messages of one id logged so far (texts only).
    std::vector<std::string> messagesOf(MessageID id) const;
    void stepFrames(int frames) { director->stepFrames(frames); }
    // Steps frames until the predicate holds after a frame; false when it did not within the
    // given seconds of frame time.
    bool stepUntil(const std::function<bool()>& done, double seconds);
    // Steps until a message of the id has been logged.
    bool stepUntilMessage(MessageID id, double seconds = 30.0);

    static void setMoney(double money);

    eng::Director* director = nullptr;
    Screen* screen = nullptr;
    std::vector<std::pair<int, std::string>> log;  // (id, "frame text")
    std::function<void(MessageID, const MessageDocument&)> onScreenMessage;
};

}  // namespace match_test
