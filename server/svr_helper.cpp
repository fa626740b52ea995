/*
 * Turns a table's lucky value into weighted multipliers and draws one of them by laying their
 * chances end to end on a scale of 100.
 */
#include "server/svr_helper.h"

#include "core/game_utils.h"

std::vector<SvrMultiplyBonus> SvrHelper::getMatchBonus(
    const std::vector<SvrMultiplyBonus>& /*cityBonus*/, float lucky) {
    // The chances add up to 1: lucky 0.2 gives 0.8, 0.1 and 0.1, so a draw of 85 falls in the
    // second window and yields 2.
    const float half = lucky * 0.5f;
    return {{1.0f, 1.0f - lucky}, {2.0f, half}, {3.0f, half}};
}

float SvrHelper::getCityTotalMultiplyBonus(const std::vector<SvrMultiplyBonus>& /*cityBonus*/,
                                           float lucky) {
    return lucky;
}

float SvrHelper::randomMultiplyBonus(const std::vector<SvrMultiplyBonus>& table) {
    const double r = GameUtils::randomDoubleInRange(0.0, 100.0);
    double total = 0.0;
    for (const SvrMultiplyBonus& entry : table) {
        const float width = entry.chance * 100.0f;
        const double end = total + static_cast<double>(width);
        if (r >= total && r <= end) {
            return entry.ratio;
        }
        total = end;
    }
    return 1.0f;
}
