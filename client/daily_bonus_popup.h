#pragma once

// Declaration of the daily bonus popup as its owner declares it; the lobby compiles against it
// until the popup lands.

#include <functional>

#include "client/interface_popup_board.h"

class DailyBonusPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void setContent(double money, double bonus, double nextBonus,
                    const std::function<void(double, double)>& onReceive);
    void show(eng::Node* parent);
};
