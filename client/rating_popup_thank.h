#pragma once

// Declaration of the rating thank-you dialog as its owner declares it; the lobby compiles against
// it until the dialog lands.

#include <functional>

#include "client/interface_popup_board.h"

class RatingPopupThank : public InterfacePopupBoard {
  public:
    enum class Type : int {
        LOW_RATING = 0,
        STORE_REVIEW = 1,
    };
    bool init() override;
    void setType(Type type);
    void setCallbackOK(const std::function<void()>& callback);
};
