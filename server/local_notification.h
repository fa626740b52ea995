#pragma once

#include <cstdint>
#include <string>

// One planned local notification, as the host's scheduler gets it.
struct LocalNotification {
    int id = -1;
    std::string name;
    std::string type;
    std::string title;    // localised-text JSON text
    std::string message;  // localised-text JSON text
    std::string image;
    std::int64_t delayTime = 0;   // seconds from now until it fires
    std::int64_t periodTime = 0;  // the moment it fires, epoch seconds
};
