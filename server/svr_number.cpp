/*
 * Reads stored numbers without letting not-a-number through, narrows wide values to int by
 * clamping, and skips writes that would leave the stored text as it is.
 */
#include "server/svr_number.h"

#include <climits>
#include <cmath>

#include "core/game_utils.h"

double SvrNumber::readStored(const std::string& key, double defaultValue) {
    const double value = GameUtils::getDoubleForKeyUserDefault(key, defaultValue);
    return std::isnan(value) ? 0.0 : value;
}

int SvrNumber::toInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The range is tested before the cast, since converting a double outside it is undefined: 3e9
    // gives INT_MAX, -2.7 gives -2.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int SvrNumber::toInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool SvrNumber::storeIfChanged(const std::string& key, double value) {
    // Texts are compared, not numbers: 2.4 formats as "2", so over a stored "2" nothing is
    // written.
    if (GameUtils::decodeUserDefault(key) == GameUtils::doubleUserDefaultText(value)) {
        return false;
    }
    GameUtils::setDoubleForKeyUserDefault(key, value);
    return true;
}

bool SvrNumber::storeIntegerIfChanged(const std::string& key, int value) {
    if (GameUtils::decodeUserDefault(key) == GameUtils::integerUserDefaultText(value)) {
        return false;
    }
    GameUtils::setIntegerForKeyUserDefault(key, value);
    return true;
}
