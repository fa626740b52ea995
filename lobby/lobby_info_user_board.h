#pragma once

// Declaration of the profile board as its owner declares it; the lobby scene compiles against it
// until the board lands.

#include <string>

#include "client/interface_popup_board.h"

class Avatar;

class LobbyInfoUserBoard : public InterfacePopupBoard {
  public:
    bool init() override;
    void initValue(const std::string& name, Avatar* avatar);
};
