#pragma once

#include "core/message_handler.h"
#include "engine/node.h"
#include "server/game_match_bundle.h"
#include "server/match_engine_port.h"

// The match engine of the one table the player has joined. The offline server's join handler
// creates it (getInstance) and hands it the table (joinGame); from then on the screens reach it
// only through the match requests it subscribes to: start 100, ready 101, play 104 and quit 102
// (and the developer request 34, which it ignores). It is never part of a scene. Leaving the
// table (endGame) ends the engine; the next join creates a new one.
class TienLenGameMatchManager : public eng::Node, public MatchEnginePort {
  public:
    enum State : int { CREATED = 0, JOINED = 1, PLAYING = 2, RESULT = 3 };

    // The engine, created on first use; a new engine starts with no table joined and zeroes
    // the server's per-table counters (_matchCountPerOneTimeEnterRoom, _winJackpotRound).
    static TienLenGameMatchManager* getInstance();
    static bool hasInstance();
    // Releases the engine when it exists.
    static void destroyInstance();

    ~TienLenGameMatchManager() override;
    bool init() override;

    GameMatchBundle* getBundle() override;
    // Copies the table and subscribes to 34, 100, 101, 104 and 102, in this order. Sends
    // nothing: the match starts with the screens' request 100.
    void joinGame(const GameMatchBundle& table) override;
    State getState() const { return state; }

    // The bus callback of the subscribed requests.
    void onMessage(MessageID id, const MessageDocument& request);

    // Leaves the table: unsubscribes (also from inside the dispatch of 102), charges the bet as
    // "EndMatch" when a match is running, queues the quit reply {"message_id":103,"result":1}
    // and gives up the singleton. The engine itself is released after the dispatch that called
    // this has returned, so it never frees itself under its own call-back.
    void endGame();

  private:
    TienLenGameMatchManager() = default;

    State state = CREATED;
    GameMatchBundle bundle;
};

// Installs the match engine as the one the offline server hands joined tables to.
void installMatchEngine();
