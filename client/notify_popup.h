#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

// The notice dialog (BoardID 1030): one text and an OK button.
class NotifyPopup : public InterfacePopupBoard {
  public:
    // The text and the call-back of OK, the back key and a tap outside (may be empty); each runs
    // it and then closes the popup.
    void initValue(const std::string& text, const std::function<void()>& onOk);
    void setSize(float width, float height);
};
