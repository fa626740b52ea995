#pragma once

#include <functional>
#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Button;
class TextBMFont;
}  // namespace eng::ui

// A one-button notice. Its OK button, the back key and a tap outside it each run the callback
// first, then close the notice with the animated close and play the click sound; the closing
// notice is no longer OPEN, so a second answer while it closes (OK included) does nothing. Built by
// BoardManager::createNotifyPopup (tag 1030), filled by the opener and attached at z-order 300.
class NotifyPopup : public InterfacePopupBoard {
  public:
    using Callback = std::function<void()>;
    static constexpr const char* kLayout = "ui/Common/NotifyPopup";
    static constexpr const char* kOkLabel = "OK";

    NotifyPopup() = default;
    ~NotifyPopup() override;
    bool init() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // The widgets the notice takes from its layout.
    static const eng::ui::WidgetTable<NotifyPopup>& widgetTable();

    void initScreen();
    // The message and the function run on the answer, before the notice closes.
    void initValue(const std::string& message, const Callback& callback);
    void setButtonLable(const std::string& text);
    // Resizes the notice's content and lays it out again.
    void setSize(float width, float height);

  private:
    static constexpr float kTextMargin = 40.0f;

    void answer();
    void wrapContent();

    eng::ui::Button* buttonOk_ = nullptr;
    eng::ui::TextBMFont* textContent_ = nullptr;
    eng::Node* labelOk_ = nullptr;
    Callback callback_;
};
