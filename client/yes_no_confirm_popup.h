#pragma once

// Declaration of the yes/no dialog as its owner declares it; the lobby compiles against it until
// the dialog lands.

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

enum class YesNoConfirmResult : int {
    YES = 0,
    NO = 1,
};

class YesNoConfirmPopup : public InterfacePopupBoard {
  public:
    ~YesNoConfirmPopup() override;
    bool init() override;
    void initScreen();
    void setCallback(const std::function<void(YesNoConfirmResult)>& callback);
    void setContent(const std::string& line1, const std::string& line2);
    void setButtonLabel(const std::string& yes, const std::string& no);
    void setSize(float width, float height);
    eng::Size getSize() const;
};
