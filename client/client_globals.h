#pragma once

#include <string>

// Process-wide values the start-up scene writes once, when its gate opens; every other screen only
// reads them. (The version code is the core's s_versionCode; the switch of the games service is
// the host bridge's s_enableGameService; the switch of the ads is the ads manager's
// s_enableShowAds.)

// The host's version name; "0.0.0" before.
extern std::string s_versionName;
// Whether the screen has a safe-area inset; always false on this platform.
extern bool s_enableSafeArea;
