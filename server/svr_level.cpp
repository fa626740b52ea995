// The level curve is defined in single precision; this file is built without fused multiply-add
// so that every float step rounds as written.
#include "server/svr_level.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "server/svr_number.h"

std::map<int, LevelExpEntry> SvrLevel::_levelExp;

namespace {

constexpr const char* kLevelKey = "user_level";
constexpr const char* kLevelExpKey = "user_levelexp";
constexpr int kCurveTop = SvrLevel::kMaxLevel + 1;

LevelExpEntry nextEntry(int level, int previousTotal) {
    const float sum =
        static_cast<float>(10 * level) * 0.3f + static_cast<float>(previousTotal + 30);
    const int total = static_cast<int>(std::floor(sum));
    return {total, total - previousTotal};
}

// Raises the level while the experience covers the next level's need and stores the outcome;
// the level is written only when it changed. Returns the level.
int settle(int level, long long exp, bool levelStored) {
    const int start = level;
    while (level < SvrLevel::kMaxLevel) {
        const int need = SvrLevel::getLevelExp(level + 1).needExp;
        if (exp - need < 0) {
            break;
        }
        exp -= need;
        ++level;
    }
    if (level >= SvrLevel::kMaxLevel) {
        exp = std::min<long long>(exp, SvrLevel::getLevelExp(kCurveTop).needExp - 1);
    }
    if (level != start || !levelStored) {
        SvrLevel::setLevel(level);
    }
    SvrLevel::setLevelExp(SvrNumber::toInt(exp));
    return level;
}

}  // namespace

LevelExpEntry SvrLevel::getLevelExp(int level) {
    level = std::min(level, kCurveTop);
    const auto found = _levelExp.find(level);
    if (found != _levelExp.end()) {
        return found->second;
    }
    if (level <= 1) {
        return _levelExp[level] = LevelExpEntry{};
    }
    // The memo holds every level from 1 up to its highest, so the filling starts there.
    auto below = _levelExp.lower_bound(level);
    int known = 0;
    if (below != _levelExp.begin()) {
        known = std::prev(below)->first;
    }
    if (known < 1) {
        known = 1;
        _levelExp[1] = LevelExpEntry{};
    }
    int total = _levelExp[known].totalExp;
    for (int l = known + 1; l <= level; ++l) {
        const LevelExpEntry entry = nextEntry(l, total);
        _levelExp[l] = entry;
        total = entry.totalExp;
    }
    return _levelExp[level];
}

void SvrLevel::initLevelExp() {
    getLevelExp(getLevel() + 100);
}

int SvrLevel::getLevel() {
    const double stored = SvrNumber::readStored(kLevelKey, -1);
    if (stored == -1) {
        const long long exp = 10LL * s_winNumber + 2LL * s_loseNumber;
        return settle(1, std::max(exp, 0LL), false);
    }
    return std::clamp(SvrNumber::toInt(stored), 0, kMaxLevel);
}

int SvrLevel::getLevelExp() {
    return SvrNumber::toInt(SvrNumber::readStored(kLevelExpKey, 0));
}

void SvrLevel::setLevel(int level) {
    GameUtils::setDoubleForKeyUserDefault(kLevelKey, level);
}

void SvrLevel::setLevelExp(int exp) {
    // A match that earns no experience settles the same number again.
    SvrNumber::storeIfChanged(kLevelExpKey, exp);
}

void SvrLevel::setLevelUp() {
    setLevel(getLevel() + 1);
}

void SvrLevel::addLevelExp(int n) {
    const int level = getLevel();
    settle(level, static_cast<long long>(getLevelExp()) + n, true);
}
