#pragma once

// Declaration of the reward popup as its owner declares it; the lobby compiles against it until
// the popup lands.

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

class RewardPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void setContent(const std::string& text);
    void setRewardContent(const std::string& text);
    void setClaimRewardCallback(const std::function<void()>& callback);
};
