#include "lobby/continue_to_play_confirm_popup.h"

#include "client/sound_manager.h"
#include "client/user_data.h"
#include "lobby/lobby_actions.h"

namespace {

constexpr int kTextContinue = 11;
constexpr int kTextQuit = 3;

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

void ContinueToPlayConfirmPopup::initScreen() {
    content = LobbyActions::loadBoardRoot(this, kLayout);
    initChooser(content);
    const auto onClick = [this](eng::Ref* sender) { onButtonClick(sender); };
    buttonContinue_ = LobbyActions::seek(content, "ButtonContinue");
    buttonQuit_ = LobbyActions::seek(content, "ButtonQuit");
    buttonClose_ = LobbyActions::seek(content, "ButtonClose");
    for (eng::ui::Widget* button : {buttonContinue_, buttonQuit_, buttonClose_}) {
        if (button) {
            button->addClickEventListener(onClick);
        }
    }
    labelContinue_ = buttonContinue_
                         ? dynamic_cast<eng::ui::Widget*>(buttonContinue_->getChildByName("Label"))
                         : nullptr;
    labelQuit_ = buttonQuit_ ? dynamic_cast<eng::ui::Widget*>(buttonQuit_->getChildByName("Label"))
                             : nullptr;
    initRuleBoxes(content);
    initBetPointTemplate();
    initSoFarPanel(content);
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void ContinueToPlayConfirmPopup::changeLanguage(Language) {
    TextManager* texts = TextManager::getInstance();
    LobbyActions::setText(labelContinue_, texts->getTextById(kTextContinue));
    LobbyActions::setText(labelQuit_, texts->getTextById(kTextQuit));
    applyRuleLabels();
}

void ContinueToPlayConfirmPopup::initValue(int city, bool forceContinue, int bet) {
    city_ = city;
    bet_ = static_cast<double>(bet);
    for (eng::ui::Widget* button : {buttonContinue_, buttonQuit_}) {
        if (button) {
            button->setEnabled(true);
        }
    }
    if (buttonClose_) {
        buttonClose_->setVisible(true);
    }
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
    if (sender != nullptr && sender == buttonContinue_) {
        buttonContinue_->setEnabled(false);
        if (continueCallback_) {
            continueCallback_(bet_, rule_);
        }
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
