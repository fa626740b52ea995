/*
 * Shows a question with two buttons and turns a button click, the back key or an outside tap into
 * one result for the owner's callback. Setup binds the layout's widgets to the fields, hooks up
 * the buttons, then sets wrap width and default labels. The four inputs meet in answer(), so sound
 * and callback behave alike whichever was used. Bound widgets are checked for null before use,
 * here or in the shared helpers.
 */
#include "client/yes_no_confirm_popup.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"

YesNoConfirmPopup::~YesNoConfirmPopup() = default;

bool YesNoConfirmPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<YesNoConfirmPopup>& YesNoConfirmPopup::widgetTable() {
    using Self = YesNoConfirmPopup;
    // Built on the first call and shared by all dialogs: it holds pointers to members, not
    // widgets, so one table can bind each instance.
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//TextContent1", &Self::textContent1_},
                                                   {"//TextContent2", &Self::textContent2_},
                                                   {"//ButtonYes", &Self::buttonYes_},
                                                   {"//ButtonYes/Label", &Self::labelYes_},
                                                   {"//ButtonNo", &Self::buttonNo_},
                                                   {"//ButtonNo/Label", &Self::labelNo_}});
    return table;
}

void YesNoConfirmPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    if (buttonYes_) {
        buttonYes_->addClickEventListener([this](eng::Ref*) { answer(YesNoConfirmResult::YES); });
    }
    if (buttonNo_) {
        buttonNo_->addClickEventListener([this](eng::Ref*) { answer(YesNoConfirmResult::NO); });
    }
    // setContent sets no width of its own, so the wrap limit has to be in place before an opener
    // fills in the texts.
    wrapContent();
    setButtonLabel(text(text_id::kYes), text(text_id::kNo));
}

void YesNoConfirmPopup::answer(YesNoConfirmResult result) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (callback_) {
        // The retain paired with autorelease puts the final release off until after the callback,
        // so removing the dialog there does not destroy it in mid-call.
        retain();  // the owner may close the dialog from its callback
        autorelease();
        // Runs a copy, so a callback that calls setCallback does not replace the function being
        // executed.
        const Callback callback = callback_;
        callback(result);
    }
}

void YesNoConfirmPopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (closeOnTouchOutside && state == State::OPEN && isTouchOutsideContent(touch)) {
        answer(YesNoConfirmResult::NO);
    }
}

void YesNoConfirmPopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    if (closeOnBackKey && state == State::OPEN) {
        answer(YesNoConfirmResult::NO);
    }
    // The back key is consumed even when it gives no answer, so listeners further on do not act on
    // it while the dialog is up.
    event->stopPropagation();
}

void YesNoConfirmPopup::setContent(const std::string& first, const std::string& second) {
    if (textContent1_) {
        textContent1_->setString(first);
    }
    if (textContent2_) {
        if (second.empty()) {
            // The old second text stays in the hidden widget; the next non-empty one overwrites it
            // before it is shown.
            textContent2_->setVisible(false);
        } else {
            textContent2_->setString(second);
            textContent2_->setVisible(true);
        }
    }
}

void YesNoConfirmPopup::setButtonLabel(const std::string& yes, const std::string& no) {
    widget_helper::setText(labelYes_, yes);
    widget_helper::setText(labelNo_, no);
}

void YesNoConfirmPopup::setSize(float width, float height) {
    if (content) {
        content->setContentSize(eng::Size(width, height));
    }
    eng::ui::Helper::doLayout(this);
    // The wrap width derives from the content size, so it is computed again after the resize.
    wrapContent();
}

void YesNoConfirmPopup::wrapContent() {
    // The margin is taken off both sides: a dialog 600 wide wraps at 600 - 80 = 520. One 60 wide
    // gives -20, which wrapLines turns into 0.
    const float width = getSize().width - kTextMargin * 2.0f;
    widget_helper::wrapLines(textContent1_, width);
    widget_helper::wrapLines(textContent2_, width);
}

eng::Size YesNoConfirmPopup::getSize() const {
    return content ? content->getContentSize() : eng::Size();
}
