#pragma once

// Declaration of the settings board as its owner declares it; the lobby scene compiles against it
// until the board lands.

#include "client/interface_popup_board.h"

class LobbySettingBoard : public InterfacePopupBoard {
  public:
    bool init() override;
    void initValue(int mode);
};
