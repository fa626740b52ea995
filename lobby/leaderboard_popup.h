#pragma once

// Declaration of the leaderboards popup as its owner declares it; the lobby scene compiles against
// it until the popup lands.

#include "client/interface_popup_board.h"

class LeaderboardPopup : public InterfacePopupBoard {
  public:
    bool init() override;
};
