/*
 * Defines the shared counters with their values at program start.
 */
#include "lobby/lobby_globals.h"

int s_showInterstitial = 2;
int s_watchVideoCount = 0;
