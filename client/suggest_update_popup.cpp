/*
 * Runs the update prompt: init lets the base board set itself up, then initScreen fills the widget
 * pointers from the layout, hooks both buttons to onButton and writes the texts by calling
 * changeLanguage. The pointers are null until that has happened, so initValue has an effect only
 * after init. A caller's own text lasts until the next changeLanguage, which puts the default
 * suggestion back.
 */
#include "client/suggest_update_popup.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/widget_helper.h"
#include "core/host/call_to_other_language.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

SuggestUpdatePopup::~SuggestUpdatePopup() = default;

bool SuggestUpdatePopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<SuggestUpdatePopup>& SuggestUpdatePopup::widgetTable() {
    using Self = SuggestUpdatePopup;
    // Built once and shared by all popups: the table holds member pointers, not widgets, so each
    // instance fills its own fields from it.
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//ButtonUpdate", &Self::buttonUpdate_},
                                                   {"//ButtonUpdate/Label", &Self::labelUpdate_},
                                                   {"//ButtonLater", &Self::buttonLater_},
                                                   {"//ButtonLater/Label", &Self::labelLater_},
                                                   {"//TextContent", &Self::textContent_}});
    return table;
}

void SuggestUpdatePopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);
    for (eng::ui::Button* button : {buttonUpdate_, buttonLater_}) {
        if (button) {
            button->addClickEventListener([this](eng::Ref* sender) { onButton(sender); });
        }
    }
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

// The argument is ignored because text() reads the language held by TextManager, so that must be
// switched before this is called.
void SuggestUpdatePopup::changeLanguage(Language) {
    if (textContent_) {
        textContent_->setString(text(text_id::kUpdateContent));
    }
    widget_helper::setText(labelLater_, text(text_id::kUpdateLater));
    widget_helper::setText(labelUpdate_, text(text_id::kUpdate));
}

void SuggestUpdatePopup::initValue(const std::string& text) {
    if (!text.empty() && textContent_) {
        textContent_->setString(text);
    }
}

void SuggestUpdatePopup::onButton(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    // Both buttons share this handler and are told apart by pointer.
    if (sender == buttonLater_) {
        close(false);
    } else if (sender == buttonUpdate_) {
        CallToOtherLanguage::openAppInStore();
        close(false);
    }
}
