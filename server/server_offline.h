#pragma once

#include "server/match_engine_port.h"

// The offline server's process-wide match statistics (zero at program start, never stored).
class ServerOffline {
  public:
    static void setMatchEngineProvider(MatchEngineProvider provider);
    static MatchEngineProvider _provider;

    static int _consecutiveWin;
    static int _consecutiveLose;
    static float _winBetMultiple;
    static int _matchCountPerOneTimeEnterRoom;
    static int _winJackpotRound;
    static bool _getBonusGold;
};
