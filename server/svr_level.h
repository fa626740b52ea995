#pragma once

#include <map>

// One point of the experience curve.
struct LevelExpEntry {
    int totalExp = 0;  // experience from level 1 to reach the level
    int needExp = 0;   // experience from the previous level to this one
};

// The player's level and the experience gathered inside it ("user_level", "user_levelexp"), and
// the experience curve. For level L >= 2 the curve is, in single precision,
//   totalExp(L) = floor(F(10 * L) * 0.3f + F(totalExp(L - 1) + 30)),
// which gives needExp = 3L + 30 up to level 3334 and loses units above. Engine thread only.
class SvrLevel {
  public:
    SvrLevel() = delete;

    // The highest level a player can hold: the curve is computed up to the level above it, the
    // last one whose total experience fits an int.
    static constexpr int kMaxLevel = 37830;

    // The curve's entry of the level, computed and kept on first use (every lower level with
    // it). Levels up to 1 are {0, 0}; a level above the top of the curve answers the top.
    static LevelExpEntry getLevelExp(int level);
    // Fills the curve up to 100 levels above the player's.
    static void initLevelExp();

    // The stored level, 0..kMaxLevel (a stored text that is not a number reads as 0). When no
    // level is stored it is derived once from the client's win and loss counts (10 experience
    // per won, 2 per lost match) and stored with its experience.
    static int getLevel();
    // The stored experience inside the level (0 when absent).
    static int getLevelExp();
    static void setLevel(int level);
    static void setLevelExp(int exp);
    static void setLevelUp();
    // Adds experience and raises the level while the experience covers the next level's need,
    // carrying the rest over; a negative amount lowers the experience, never the level. At
    // kMaxLevel the experience stops one short of the next need.
    static void addLevelExp(int n);

    // The memo of the curve; it only grows.
    static std::map<int, LevelExpEntry> _levelExp;
};
