#pragma once

// Declaration of the out-of-money popup as its owner declares it; the lobby compiles against it
// until the popup lands.

#include <string>

#include "client/interface_popup_board.h"

class GetMoneyToPlayPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void setContent(const std::string& text);
    void setEnableFreeGold(bool enable);
    void setTextOfGetGold(const std::string& text);
    void setEnableViewAds(bool enable);
    void setTextOfViewAds(const std::string& text);
    void onVideoRewardEnable(bool enabled, double availableAt);
};
