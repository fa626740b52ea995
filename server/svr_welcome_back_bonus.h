#pragma once

#include <utility>
#include <vector>

// The one-time sum for a player who comes back after three or more days away, by level and days
// away, from remote configuration only: the switch "function_welcomeback_enable" (default off)
// and the tiers "function_welcomeback_data" (default "[]"), a JSON array in ascending order of
// level of {"lv": level, "data": [[days, money], ...]} with the entries in ascending order of
// days. Both are read at every call; nothing is stored.
class SvrWelcomeBackBonus {
  public:
    SvrWelcomeBackBonus() = delete;

    // A payout: the days of the entry that applies (not the days away) and its money; (0, 0)
    // for none.
    using Payout = std::pair<int, double>;

    static bool isWelcomeBackEnable();
    // The payout of the last entry whose days are at most daysAway, in the tier of the level
    // (the last tier whose "lv" is at most the level); (0, 0) below 3 days, with the switch off,
    // or when no tier or entry applies. Entries that are not arrays starting with an integer are
    // passed over.
    static Payout getWelcomeBackBonus(int level, double daysAway);
    // Every entry of the level's tier in document order, whatever the switch; entries that are
    // not a pair of integers are left out.
    static std::vector<Payout> getWelcomeBackBonus(int level);
};
