#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

// The reward dialog (BoardID 1035): a message, the amount and a collect button.
class RewardPopup : public InterfacePopupBoard {
  public:
    void setContent(const std::string& message);
    void setRewardContent(const std::string& amount);
    // Run when the player collects.
    void setClaimRewardCallback(const std::function<void()>& callback);
};
