/*
 * Thanks the player after a rating and waits for OK. Building it fills in the title and the
 * store-review text, which matches the default type; setType then swaps the text when the rating
 * was low. OK runs the owner's callback before closing, so the callback still finds the dialog
 * open.
 */
#include "client/rating_popup_thank.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

RatingPopupThank::~RatingPopupThank() = default;

bool RatingPopupThank::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<RatingPopupThank>& RatingPopupThank::widgetTable() {
    using Self = RatingPopupThank;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//TextTitle", &Self::textTitle_},
                                                   {"//TextContent", &Self::textContent_},
                                                   {"//ButtonOK", &Self::buttonOK_}});
    return table;
}

void RatingPopupThank::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    widget_helper::setText(textTitle_, text(text_id::kThankYou));
    if (textContent_ && content) {
        // Sets the wrap width before the text goes in: 80 units less than the panel, so 520 for a
        // panel of 600.
        widget_helper::wrapLines(textContent_, content->getContentSize().width - 80.0f);
    }
    widget_helper::setText(textContent_, text(text_id::kThanksForRating));
    if (buttonOK_) {
        buttonOK_->addClickEventListener([this](eng::Ref*) { onOk(); });
    }
}

void RatingPopupThank::setType(Type type) {
    type_ = type;
    if (type == Type::STORE_REVIEW) {
        widget_helper::setText(textContent_, text(text_id::kThanksForRating));
    } else if (type == Type::LOW_RATING) {
        widget_helper::setText(textContent_, text(text_id::kThanksForFeedback));
    }
}

void RatingPopupThank::onOk() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    retain();  // the callback may take the dialog away
    autorelease();
    // Works on a copy, so the callback may call setCallbackOK without destroying the function that
    // is running.
    if (const Callback callback = getCallbackOK()) {
        callback();
    }
    close(false);
}
