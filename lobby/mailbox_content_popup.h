#pragma once

#include <string>

#include "client/interface_popup_board.h"

namespace eng::ui {
class Widget;
}  // namespace eng::ui

// One mail's title and full text, over the mailbox.
class MailboxContentPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/MailboxContentPopup";

    ~MailboxContentPopup() override;
    bool init() override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<MailboxContentPopup>& widgetTable();

    void initScreen();
    void initValue(const std::string& title, const std::string& content);
    void onButtonClick(eng::Ref* sender);

  private:
    eng::Node* _textTitle = nullptr;
    eng::Node* _textContent = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
};
