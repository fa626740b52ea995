#pragma once

// Declaration of the more-games popup and its list entry as their owner declares them; the lobby
// scene compiles against them until the popup lands.

#include <cstdint>
#include <string>
#include <vector>

#include "client/interface_popup_board.h"

struct GameCenterData {
    std::string name;
    std::string packageId;
    std::string icon;
    int versionCode = 0;
    double price = 0.0;
    std::int64_t releaseTime = 0;
    int highlight = 0;
    std::string link;
    int status = 0;
};

class GameCenterPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void onEnter() override;
    static void loadItemsData();
    static bool isNew();
    static GameCenterData getGameCenterData(const std::string& packageId);

    static std::vector<GameCenterData> _listGameItemsData;
};
