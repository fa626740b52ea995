/*
 * Records each requested vibration longer than zero seconds in one process-wide list, which
 * callers read back in order or empty.
 */
#include "engine/device.h"

namespace eng {

namespace {

std::vector<float>& vibrations() {
    static std::vector<float> requested;
    return requested;
}

}  // namespace

void Device::vibrate(float seconds) {
    if (seconds > 0.0f) {
        vibrations().push_back(seconds);
    }
}

const std::vector<float>& Device::getVibrations() {
    return vibrations();
}

void Device::clearVibrations() {
    vibrations().clear();
}

}  // namespace eng
