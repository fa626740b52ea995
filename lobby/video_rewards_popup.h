#pragma once

// Declaration of the video-reward ladder as its owner declares it; the lobby scene compiles
// against it until the popup lands.

#include "client/interface_popup_board.h"
#include "core/message_handler.h"

class VideoRewardsPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void setData(const MessageDocument& info, bool firstShow);
};
