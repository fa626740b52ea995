#pragma once

// Process-wide values that the lobby and the gameplay screen share. They live with the lobby, the
// lower of the two screens, so that both can reach them.

// Finished matches between two in-game interstitials: 2 at program start, then the remote number
// "function_ads_show_ingame_frequency" (default 3) from every lobby entry on (the gameplay screen
// reads it again when it prepares a table).
extern int s_showInterstitial;
// Rewarded-video bonuses credited in this run.
extern int s_watchVideoCount;
