#pragma once

// Declaration of the update suggestion as its owner declares it; the lobby compiles against it
// until the popup lands.

#include <string>

#include "client/interface_popup_board.h"

class SuggestUpdatePopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void initValue(const std::string& text);
};
