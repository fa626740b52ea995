#pragma once

// Declaration of the notice dialog as its owner declares it; the lobby compiles against it until
// the dialog lands.

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

class NotifyPopup : public InterfacePopupBoard {
  public:
    ~NotifyPopup() override;
    bool init() override;
    void initScreen();
    void initValue(const std::string& text, const std::function<void()>& onOk);
    void setButtonLable(const std::string& label);
    void setSize(float width, float height);
};
