#pragma once

#include <string>
#include <vector>

// Process-wide values that several layers share. They live here, below the offline server and the
// screens, so that a lower layer can read what a higher one fills in.

// The frame's width divided by its height, stored once by the application entry before the first
// scene (1.0 until then); the popups and screens scale by it (thresholds 1.4 and 1.6).
extern float s_resolution_ratio;

// The app's version code: 0 until the start-up scene stores the value the host reports.
extern int s_versionCode;

// The client's counts of won and lost matches (its plain keys "wnn" and "lnn"), loaded by the
// client's player model before the server is created; 0 until then.
extern int s_winNumber;
extern int s_loseNumber;

// One money class: the amounts from `min` (included) up to `max` (excluded) carry the name; a
// bound of -1 leaves that side open.
struct MoneyRangeDefine {
    std::string name;
    double min = -1;
    double max = -1;
};

// The money classes in file order, loaded by the offline server when it is created.
extern std::vector<MoneyRangeDefine> s_moneyRangeName;
