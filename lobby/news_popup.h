#pragma once

// Declaration of the news popup as its owner declares it; the lobby scene compiles against it
// until the popup lands.

#include "client/interface_popup_board.h"

class NewsPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    static bool showNewsPopup(eng::Node* parent, bool resetCounters);
};
