#pragma once

#include <functional>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class TextBMFont;
}  // namespace eng::ui

// The thank-you dialog after a rating: for a low rating (text 55) or for the store review
// (text 56). OK runs its callback and closes it; the back key and a tap outside close it without
// the callback. Built by BoardManager::createRatingThankPopup (tag 1034).
class RatingPopupThank : public InterfacePopupBoard {
  public:
    enum class Type : int {
        LOW_RATING = 0,
        STORE_REVIEW = 1,
    };
    using Callback = std::function<void()>;
    static constexpr const char* kLayout = "ui/Common/RatingPopupThank";

    RatingPopupThank() = default;
    ~RatingPopupThank() override;
    bool init() override;
    virtual const Callback& getCallbackOK() const { return callbackOK_; }
    virtual void setCallbackOK(const Callback& callback) { callbackOK_ = callback; }

    // The widgets the dialog takes from its layout.
    static const eng::ui::WidgetTable<RatingPopupThank>& widgetTable();

    void initScreen();
    // Keeps the type and shows its text; a value of neither type changes no text.
    void setType(Type type);
    Type getType() const { return type_; }

  private:
    void onOk();

    eng::ui::TextBMFont* textTitle_ = nullptr;
    eng::ui::TextBMFont* textContent_ = nullptr;
    eng::ui::Button* buttonOK_ = nullptr;
    Type type_ = Type::STORE_REVIEW;
    Callback callbackOK_;
};
