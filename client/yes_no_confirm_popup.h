#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

// The answer of the yes/no dialog: the yes button, or the no button, the back key or a tap
// outside.
enum class YesNoConfirmResult : int { YES = 0, NO = 1 };

// The yes/no dialog (BoardID 1018). It never closes itself: its call-back closes it.
class YesNoConfirmPopup : public InterfacePopupBoard {
  public:
    // The second line is hidden when empty.
    void setContent(const std::string& line1, const std::string& line2);
    void setButtonLabel(const std::string& yes, const std::string& no);
    void setSize(float width, float height);
    void setCallback(std::function<void(YesNoConfirmResult)> callback);
};
