#include "server/server_offline.h"

#include <utility>

int ServerOffline::_consecutiveWin = 0;
int ServerOffline::_consecutiveLose = 0;
float ServerOffline::_winBetMultiple = 0.0f;
int ServerOffline::_matchCountPerOneTimeEnterRoom = 0;
int ServerOffline::_winJackpotRound = 0;
bool ServerOffline::_getBonusGold = false;
MatchEngineProvider ServerOffline::_provider;

void ServerOffline::setMatchEngineProvider(MatchEngineProvider provider) {
    _provider = std::move(provider);
}
