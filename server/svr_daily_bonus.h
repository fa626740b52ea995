#pragma once

// The daily log-in streak: a step 1..7 ("log_in_bonus_counter") that pays step * 100000, so
// 100000 on the first day, 700000 from the seventh on. Engine thread only.
class SvrDailyBonus {
  public:
    SvrDailyBonus() = delete;

    static constexpr int kFirstStep = 1;
    static constexpr int kLastStep = 7;

    // Stores step 1.
    static void resetLogInBonusCounter();
    // The stored step, 1 when absent; a stored value outside 1..7 reads as 1.
    static int getLogInBonusCounter();
    // Step min(step, 6) + 1: 7 stays 7.
    static void toNextLogInBonusCounter();
    // step * 100000.
    static double getLogInBonusMoney();
};
