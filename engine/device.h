#pragma once

#include <vector>

namespace eng {

// The device the game runs on: what the platform layer offers beyond the window, sound and
// files. Headless, requests are only recorded (the host's window layer carries them out).
// Engine thread only.
class Device {
  public:
    Device() = delete;

    // Asks the device to vibrate for that many seconds (a duration of 0 or less asks nothing).
    static void vibrate(float seconds);
    // The durations asked for so far, oldest first, and a way to start afresh (tests).
    static const std::vector<float>& getVibrations();
    static void clearVibrations();
};

}  // namespace eng
