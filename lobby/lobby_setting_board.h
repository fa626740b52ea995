#pragma once

#include "client/interface_popup_board.h"

// The settings board (BoardID 1019): language, sounds, links and the exit button.
class LobbySettingBoard : public InterfacePopupBoard {
  public:
    // 0 opened from the lobby, 1 opened from a match (its exit button is then disabled).
    void initValue(int mode);
};
