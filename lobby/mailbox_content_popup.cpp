#include "lobby/mailbox_content_popup.h"

#include "client/sound_manager.h"
#include "engine/ui/helper.h"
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

void MailboxContentPopup::initScreen() {
    initContentFromLayout(kLayout, ContentPlacement::LAYOUT);
    _textTitle = BoardWidgets::below(content, "TextTitle");
    _textContent = BoardWidgets::below(content, "TextContent");
    _buttonClose = BoardWidgets::below<eng::ui::Widget>(content, "ButtonClose");
    BoardWidgets::onClick(_buttonClose, [this](eng::Ref* sender) { onButtonClick(sender); });
}

void MailboxContentPopup::initValue(const std::string& title, const std::string& text) {
    BoardWidgets::setText(_textTitle, title);
    BoardWidgets::setText(_textContent, text);
}

void MailboxContentPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender != nullptr && sender == _buttonClose) {
        close(false);
    }
}
