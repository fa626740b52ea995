#pragma once

#include <functional>

#include "server/game_match_bundle.h"

// The match engine as the offline server sees it. The engine lives above the server (it books its
// results through the player record), so the server reaches it only through this interface and a
// provider that the program installs (ServerOffline::setMatchEngineProvider).
class MatchEnginePort {
  public:
    virtual ~MatchEnginePort() = default;

    // The engine's own bundle; its `joined` is set from joinGame until the engine is gone.
    virtual GameMatchBundle* getBundle() = 0;
    // Copies the bundle and subscribes the engine to the match requests.
    virtual void joinGame(const GameMatchBundle& bundle) = 0;
};

// Gives the match engine for a join request (creating it when none exists); null when there is
// none to give.
using MatchEngineProvider = std::function<MatchEnginePort*()>;
