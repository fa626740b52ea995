/*
 * Loads one layout and shows the title and text it is given; initValue() has to come after init(),
 * which fills the widget pointers the texts are written to.
 */
#include "lobby/mailbox_content_popup.h"

#include "client/sound_manager.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"

MailboxContentPopup::~MailboxContentPopup() = default;

bool MailboxContentPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<MailboxContentPopup>& MailboxContentPopup::widgetTable() {
    using Self = MailboxContentPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//TextTitle", &Self::_textTitle},
                                                   {"//TextContent", &Self::_textContent},
                                                   {"//ButtonClose", &Self::_buttonClose}});
    return table;
}

void MailboxContentPopup::initScreen() {
    // Binding comes first because onClick() is handed the pointer it fills.
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);
    BoardWidgets::onClick(_buttonClose, [this](eng::Ref* sender) { onButtonClick(sender); });
}

void MailboxContentPopup::initValue(const std::string& title, const std::string& text) {
    BoardWidgets::setText(_textTitle, title);
    BoardWidgets::setText(_textContent, text);
}

void MailboxContentPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    // Without the null test, a null sender would match a close button missing from the layout,
    // since both pointers would be null.
    if (sender != nullptr && sender == _buttonClose) {
        close(false);
    }
}
