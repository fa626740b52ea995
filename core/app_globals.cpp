/*
 * Defines the shared globals with the values readers see before loading.
 */
#include "core/app_globals.h"

float s_resolution_ratio = 1.0f;
int s_versionCode = 0;
int s_winNumber = 0;
int s_loseNumber = 0;
std::vector<MoneyRangeDefine> s_moneyRangeName;
