#pragma once

// What the offline server keeps for the process outside the stored record (the money book, the
// tables read from its data files, the run's streaks and counters), emptied as at program start.
// Shared by the server tests and the fuzz targets that drive the server, so both start every
// case from the same ground; no test framework is needed here.

#include "core/app_globals.h"
#include "core/svr_log.h"
#include "server/server_offline.h"
#include "server/svr_hourly_bonus.h"
#include "server/svr_jackpot.h"
#include "server/svr_mailbox.h"
#include "server/svr_rating.h"
#include "server/svr_user_profile.h"

namespace server_test {

// The money book and the tables the server reads once from its data files.
inline void resetServerStatics() {
    SvrLog::clearEarnMoney();
    SvrLog::clearSpendMoney();
    s_betRange.clear();
    s_jackpotRequire = JackpotRequire{};
    s_moneyRangeName.clear();
    s_versionCode = 0;
    s_winNumber = 0;
    s_loseNumber = 0;
    SvrHourlyBonus::initHourlyBonus();
}

// The run's win and loss streaks and the counters that go with them.
inline void resetServerStreaks() {
    ServerOffline::_consecutiveWin = 0;
    ServerOffline::_consecutiveLose = 0;
    ServerOffline::_winBetMultiple = 0;
    ServerOffline::_matchCountPerOneTimeEnterRoom = 0;
    ServerOffline::_winJackpotRound = 0;
    ServerOffline::_getBonusGold = false;
}

// The run's streaks, counters, ratings and mailbox, and the match engine's provider.
inline void resetServerRunStatics() {
    resetServerStreaks();
    SvrRating::_dataRatingJson.clear();
    SvrRating::_ratingStateNeverShow = 100;
    SvrRating::_listRatingCondition.clear();
    SvrMailbox::_listMailbox.clear();
    SvrMailbox::_mailBoxChecked.clear();
    ServerOffline::setMatchEngineProvider({});
}

// What the money book holds: every gain less every spending since it was last emptied.
inline double moneyBookTotal() {
    double total = 0.0;
    for (const auto& [reason, amount] : SvrLog::_mapEarnMoney) {
        total += amount;
    }
    for (const auto& [reason, amount] : SvrLog::_mapSpendMoney) {
        total -= amount;
    }
    return total;
}

}  // namespace server_test
