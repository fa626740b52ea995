/*
 * Sums money changes per reason in two static maps and, on a flush, turns each usable total into
 * one Firebase event. The flush empties both maps before it sends.
 */
#include "core/svr_log.h"

#include "core/host/firebase.h"

std::map<std::string, double> SvrLog::_mapEarnMoney;
std::map<std::string, double> SvrLog::_mapSpendMoney;

void SvrLog::addEarnMoney(const std::string& reason, double change) {
    _mapEarnMoney[reason] += change;
}

void SvrLog::addSpendMoney(const std::string& reason, double change) {
    // A loss arrives negative: changes of -30 and -20 under one reason give 0 + 30 + 20 = 50.
    _mapSpendMoney[reason] -= change;
}

void SvrLog::logEarnSpendMoney() {
    // Take the books first, so a booking made while an event is sent goes to the next flush.
    std::map<std::string, double> spend;
    std::map<std::string, double> earn;
    spend.swap(_mapSpendMoney);
    earn.swap(_mapEarnMoney);
    for (const auto& [reason, total] : spend) {
        // Bookings that cancel out, such as 5 and -5, leave an entry with total 0.
        if (!reason.empty() && total != 0.0) {
            Firebase::logSpendMoney(reason, total);
        }
    }
    for (const auto& [reason, total] : earn) {
        if (!reason.empty() && total != 0.0) {
            Firebase::logEarnMoney(reason, total);
        }
    }
}

void SvrLog::clearEarnMoney() {
    _mapEarnMoney.clear();
}

void SvrLog::clearSpendMoney() {
    _mapSpendMoney.clear();
}
