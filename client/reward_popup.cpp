/*
 * Shows a reward and waits for the player to collect it. Building the popup binds the layout and
 * plays the opening sound; the owner then fills in the texts and the callback, and pressing the
 * button runs that callback before the popup closes. The popup itself books no money.
 */
#include "client/reward_popup.h"

#include "client/sound_manager.h"
#include "client/widget_helper.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

RewardPopup::RewardPopup() {
    closeOnBackKey = false;
    closeOnTouchOutside = false;
}

RewardPopup::~RewardPopup() = default;

bool RewardPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<RewardPopup>& RewardPopup::widgetTable() {
    using Self = RewardPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//TextContent", &Self::textContent_},
                                                   {"//ButtonGetGold", &Self::buttonGetGold_},
                                                   {"//ButtonGetGold/Label", &Self::label_}});
    return table;
}

void RewardPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    if (buttonGetGold_) {
        buttonGetGold_->addClickEventListener([this](eng::Ref*) { onCollect(); });
    }
    // The wrap width is fixed here, before the owner supplies the text through setContent.
    if (textContent_ && content) {
        widget_helper::wrapLines(textContent_, content->getContentSize().width - 80.0f);
    }
    SoundManager::playSoundEffect(SoundEvent::REWARD_POPUP_OPEN, false, 1.0f);
}

void RewardPopup::setContent(const std::string& text) {
    widget_helper::setText(textContent_, text);
}

void RewardPopup::setRewardContent(const std::string& text) {
    widget_helper::setText(label_, text);
    if (buttonGetGold_) {
        buttonGetGold_->setEnabled(true);
    }
}

void RewardPopup::onCollect() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    SoundManager::playSoundEffect(SoundEvent::RECEIVE_MONEY, false, 1.0f);
    retain();  // the owner may take the popup away from its callback
    autorelease();
    if (callback_) {
        // Copied so that the callback may set another one without destroying the function that is
        // running.
        const Callback callback = callback_;
        callback();
    }
    if (buttonGetGold_) {
        // Disabled after the callback, so the button ends up off even if the callback called
        // setRewardContent, which enables it; a further tap while closing then collects nothing.
        buttonGetGold_->setEnabled(false);
    }
    close(false);
}
