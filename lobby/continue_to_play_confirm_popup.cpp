/*
 * Puts continue, quit and close buttons around the inherited bet and rule chooser and hands the
 * player's answer to two call-backs. init loads and binds the layout and sets up the chooser;
 * initValue then supplies the city, the starting bet and the selected rule. onButtonClick passes
 * on bet_ and rule_ as they stand at the moment of the tap.
 */
#include "lobby/continue_to_play_confirm_popup.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "lobby/lobby_actions.h"

namespace {

void click() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

}  // namespace

ContinueToPlayConfirmPopup::ContinueToPlayConfirmPopup()
    : BetChooserBoard(Options{/*cascadePoints=*/false, /*storeBetOnSelect=*/false,
                              /*clickOnBoxEvent=*/true, /*bounceSelectedBox=*/true}) {}

ContinueToPlayConfirmPopup::~ContinueToPlayConfirmPopup() = default;

bool ContinueToPlayConfirmPopup::init() {
    if (!BetChooserBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<ContinueToPlayConfirmPopup>& ContinueToPlayConfirmPopup::widgetTable() {
    using Self = ContinueToPlayConfirmPopup;
    // chooserTable() brings in the chooser's own entries, so a single bind fills those widgets
    // along with the five declared in this class.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{chooserTable()},
                               {"//ButtonContinue", &Self::buttonContinue_},
                               {"//ButtonContinue/Label", &Self::labelContinue_},
                               {"//ButtonQuit", &Self::buttonQuit_},
                               {"//ButtonQuit/Label", &Self::labelQuit_},
                               {"//ButtonClose", &Self::buttonClose_}});
    return table;
}

void ContinueToPlayConfirmPopup::initScreen() {
    content = LobbyActions::loadBoardRoot(this, kLayout);
    // Has to follow the loading of content and precede the rest, which works on the bound widgets.
    widgetTable().bind(*this, content);
    initChooser();
    const auto onClick = [this](eng::Ref* sender) { onButtonClick(sender); };
    for (eng::ui::Widget* button : {buttonContinue_, buttonQuit_, buttonClose_}) {
        if (button) {
            button->addClickEventListener(onClick);
        }
    }
    initRuleBoxes();
    initBetPointTemplate();
    initSoFarPanel();
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void ContinueToPlayConfirmPopup::changeLanguage(Language) {
    LobbyActions::setText(labelContinue_, text(text_id::kContinue));
    LobbyActions::setText(labelQuit_, text(text_id::kLeave));
    applyRuleLabels();
}

void ContinueToPlayConfirmPopup::initValue(int city, bool forceContinue, int bet) {
    city_ = city;
    bet_ = static_cast<double>(bet);
    // onButtonClick disables the button that was tapped, so both are enabled again for a new
    // question.
    for (eng::ui::Widget* button : {buttonContinue_, buttonQuit_}) {
        if (button) {
            button->setEnabled(true);
        }
    }
    if (buttonClose_) {
        buttonClose_->setVisible(true);
    }
    // A forced question loses its three ways out without an answer together: the close button, the
    // back key and the tap outside. Quit remains available.
    if (forceContinue) {
        if (buttonClose_) {
            buttonClose_->setVisible(false);
        }
        closeOnBackKey = false;
        closeOnTouchOutside = false;
    }
    selectRule(UserData::getInstance()->getIdRuleSelected());
}

void ContinueToPlayConfirmPopup::onButtonClick(eng::Ref* sender) {
    // A button missing from the layout is null too. Without the null check a null sender would
    // match it, and the next line would dereference a null pointer.
    if (sender != nullptr && sender == buttonContinue_) {
        // Disabled before the call-back runs, so a second tap while the popup closes does not
        // continue twice. Quit does the same.
        buttonContinue_->setEnabled(false);
        if (continueCallback_) {
            continueCallback_(bet_, rule_);
        }
        // Only Continue stores the bet; quitting or closing leaves the player's bet as it was.
        UserData::getInstance()->setBet(bet_);
        close(false);
    } else if (sender != nullptr && sender == buttonQuit_) {
        buttonQuit_->setEnabled(false);
        if (quitCallback_) {
            quitCallback_();
        }
        close(false);
    } else if (sender != nullptr && sender == buttonClose_) {
        close(false);
    }
    click();
}
