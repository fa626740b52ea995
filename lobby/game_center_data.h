#pragma once

#include <cstdint>
#include <string>

// What a game of the more-games list is to this app.
enum GameCenterStatus : int {
    NOT_INSTALLED = 0,
    NOT_RELEASED = 1,
    INSTALLED = 2,
    SELF = 3,
};

// One game of the more-games list ("list_games_data.json" or its remote text): its name and icon
// in the player's language, its store package id and link, its price (0 free), its release time
// and whether the lobby may promote it, and its status as the list was last read.
struct GameCenterData {
    std::string name;
    std::string packageId;
    std::string icon;  // a picture URL or a sprite-frame name
    int versionCode = 0;
    double price = 0.0;
    std::int64_t releaseTime = 0;
    int highlight = 0;
    std::string link;
    int status = NOT_INSTALLED;
};
