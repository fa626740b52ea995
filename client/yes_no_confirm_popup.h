#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class TextBMFont;
}  // namespace eng::ui

// The answer of a yes/no question: the yes button, or the no button, the back key or a tap
// outside the dialog.
enum class YesNoConfirmResult : int {
    YES = 0,
    NO = 1,
};

// A two-button question. It only reports the answer (each answer plays the click sound first);
// closing it, normally from the callback, is left to its owner, so it stays on screen after an
// answer. Built by BoardManager::createYesNoConfirmPopup (tag 1018), filled by the opener and
// attached at z-order 300.
class YesNoConfirmPopup : public InterfacePopupBoard {
  public:
    using Callback = std::function<void(YesNoConfirmResult)>;
    static constexpr const char* kLayout = "ui/Common/YesNoConfirmPopup";

    YesNoConfirmPopup() = default;
    ~YesNoConfirmPopup() override;
    bool init() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // The widgets the dialog takes from its layout.
    static const eng::ui::WidgetTable<YesNoConfirmPopup>& widgetTable();

    void initScreen();
    void setCallback(const Callback& callback) { callback_ = callback; }
    // The first line; the second line is shown only when it is not empty.
    void setContent(const std::string& first, const std::string& second);
    void setButtonLabel(const std::string& yes, const std::string& no);
    // Resizes the dialog's content and lays it out again.
    void setSize(float width, float height);
    eng::Size getSize() const;

  private:
    // The content texts wrap inside the dialog, this far from its sides.
    static constexpr float kTextMargin = 40.0f;

    void answer(YesNoConfirmResult result);
    void wrapContent();

    eng::ui::TextBMFont* textContent1_ = nullptr;
    eng::ui::TextBMFont* textContent2_ = nullptr;
    eng::ui::Button* buttonYes_ = nullptr;
    eng::ui::Button* buttonNo_ = nullptr;
    eng::Node* labelYes_ = nullptr;
    eng::Node* labelNo_ = nullptr;
    Callback callback_;
};
