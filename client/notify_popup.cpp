/*
 * Shows a message with one button and leads the three ways to dismiss it into answer(), each after
 * checking that the notice is still open. Initialisation binds the widgets first, because the
 * button label and the text wrapping work on the pointers that the binding fills in.
 */
#include "client/notify_popup.h"

#include "client/sound_manager.h"
#include "client/widget_helper.h"
#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"

NotifyPopup::~NotifyPopup() = default;

bool NotifyPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<NotifyPopup>& NotifyPopup::widgetTable() {
    using Self = NotifyPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//ButtonOk", &Self::buttonOk_},
                                                   {"//ButtonOk/Label", &Self::labelOk_},
                                                   {"//TextContent", &Self::textContent_}});
    return table;
}

void NotifyPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);
    if (buttonOk_) {
        buttonOk_->addClickEventListener([this](eng::Ref* sender) {
            // Once closing, a second tap on OK must not run the callback again.
            if (sender == buttonOk_ && state == State::OPEN) {
                answer();
            }
        });
    }
    setButtonLable(kOkLabel);
    wrapContent();
}

void NotifyPopup::answer() {
    // The retain is balanced by the autorelease, which gives the reference back only when the
    // engine empties its pool. The object therefore outlives this method and the input handler
    // that called it.
    retain();  // the callback may take the notice away
    autorelease();
    if (callback_) {
        // Calling a copy keeps the running function intact if it replaces callback_ through
        // initValue.
        const Callback callback = callback_;
        callback();
    }
    close(false);
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

void NotifyPopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (closeOnTouchOutside && state == State::OPEN && isTouchOutsideContent(touch)) {
        answer();
    }
}

void NotifyPopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    if (closeOnBackKey && state == State::OPEN) {
        answer();
    }
    // Reached for every release of the back key, even when closeOnBackKey is off or the notice is
    // already closing, so the key does not go on to listeners behind the notice.
    event->stopPropagation();
}

void NotifyPopup::initValue(const std::string& message, const Callback& callback) {
    if (textContent_) {
        textContent_->setString(message);
    }
    callback_ = callback;
}

void NotifyPopup::setButtonLable(const std::string& text) {
    widget_helper::setText(labelOk_, text);
}

void NotifyPopup::setSize(float width, float height) {
    if (content) {
        content->setContentSize(eng::Size(width, height));
    }
    eng::ui::Helper::doLayout(this);
    // Comes after the resize because the line width is taken from the content's current size.
    wrapContent();
}

void NotifyPopup::wrapContent() {
    if (content) {
        // The margin is taken off on both sides: content 600 wide leaves 600 - 80 = 520 for a
        // line.
        widget_helper::wrapLines(textContent_, content->getContentSize().width - kTextMargin * 2);
    }
}
