/*
 * Gives the start-up values the defaults that hold until they are written.
 */
#include "client/client_globals.h"

std::string s_versionName = "0.0.0";
bool s_enableSafeArea = false;
