#include "server/svr_helper.h"

std::vector<SvrMultiplyBonus> SvrHelper::getMatchBonus(
    const std::vector<SvrMultiplyBonus>& /*cityBonus*/, float lucky) {
    const float half = lucky * 0.5f;
    return {{1.0f, 1.0f - lucky}, {2.0f, half}, {3.0f, half}};
}

float SvrHelper::getCityTotalMultiplyBonus(const std::vector<SvrMultiplyBonus>& /*cityBonus*/,
                                           float lucky) {
    return lucky;
}
