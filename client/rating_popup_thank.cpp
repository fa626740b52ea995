#include "client/rating_popup_thank.h"

#include "client/sound_manager.h"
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

void RatingPopupThank::initScreen() {
    initContentFromLayout(kLayout, ContentPlacement::CENTRE);
    using widget_helper::find;
    const TextManager* texts = TextManager::getInstance();
    textTitle_ = find<eng::ui::TextBMFont>(content, "TextTitle");
    textContent_ = find<eng::ui::TextBMFont>(content, "TextContent");
    buttonOK_ = find<eng::ui::Button>(content, "ButtonOK");
    widget_helper::setText(textTitle_, texts->getTextById(kTitleTextId));
    if (textContent_ && content) {
        widget_helper::wrapLines(textContent_, content->getContentSize().width - 80.0f);
    }
    widget_helper::setText(textContent_, texts->getTextById(kStoreReviewTextId));
    if (buttonOK_) {
        buttonOK_->addClickEventListener([this](eng::Ref*) { onOk(); });
    }
}

void RatingPopupThank::setType(Type type) {
    type_ = type;
    if (type == Type::STORE_REVIEW) {
        widget_helper::setText(textContent_,
                               TextManager::getInstance()->getTextById(kStoreReviewTextId));
    } else if (type == Type::LOW_RATING) {
        widget_helper::setText(textContent_,
                               TextManager::getInstance()->getTextById(kLowRatingTextId));
    }
}

void RatingPopupThank::onOk() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    retain();  // the callback may take the dialog away
    autorelease();
    if (const Callback callback = getCallbackOK()) {
        callback();
    }
    close(false);
}
