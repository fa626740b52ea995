#pragma once

#include <functional>

// The percent draws of the bot AI and of the deal re-ordering. A draw is a number 0..99 taken as
// rand() % 100 from the C library generator; a chance of p percent is accepted when the draw is
// at most p, so p gives p + 1 chances in 100.
//
// The draw source can be replaced, so that tests script the draws without touching rand().
class AiChance {
  public:
    using DrawFunction = std::function<int()>;

    // One draw 0..99 from the current source (rand() % 100 unless replaced).
    static int draw();

    // True when a draw is at most percent.
    static bool accept(int percent);

    // Replaces the draw source; an empty function restores rand() % 100.
    static void setDrawFunction(DrawFunction function);
    static void resetDrawFunction();
};
