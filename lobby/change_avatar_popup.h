#pragma once

// Declaration of the avatar and name board as its owner declares it; the lobby scene compiles
// against it until the board lands.

#include "client/interface_popup_board.h"

class ChangeAvatarPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void initValue();
};
