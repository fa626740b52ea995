#include "lobby/leaderboard_popup.h"

#include "client/sound_manager.h"
#include "core/host/call_to_other_language.h"
#include "engine/ui/helper.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"

LeaderboardPopup::~LeaderboardPopup() = default;

bool LeaderboardPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

void LeaderboardPopup::initScreen() {
    initContentFromLayout(kLayout, ContentPlacement::CENTRE);

    using W = eng::ui::Widget;
    _buttonClose = BoardWidgets::below<W>(content, "ButtonClose");
    _buttonBillionaireClub = BoardWidgets::below<W>(content, "ButtonBillionaireClub");
    _buttonMillionaireClub = BoardWidgets::below<W>(content, "ButtonMillionaireClub");
    _buttonLevelClub = BoardWidgets::below<W>(content, "ButtonLevelClub");
    for (W* button :
         {_buttonClose, _buttonBillionaireClub, _buttonMillionaireClub, _buttonLevelClub}) {
        BoardWidgets::onClick(button, [this](eng::Ref* sender) { onButtonClick(sender); });
    }
    _textHint = BoardWidgets::below(content, "TextHint");
    _textTitle = BoardWidgets::below(content, "TextTitle");
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void LeaderboardPopup::changeLanguage(Language) {
    const TextManager* texts = TextManager::getInstance();
    BoardWidgets::setText(_textHint, texts->getTextById(37));
    BoardWidgets::setText(_textTitle, texts->getTextById(42));
    BoardWidgets::setLabel(_buttonBillionaireClub, texts->getTextById(43));
    BoardWidgets::setLabel(_buttonMillionaireClub, texts->getTextById(44));
    BoardWidgets::setLabel(_buttonLevelClub, texts->getTextById(45));
}

void LeaderboardPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == nullptr) {
        return;
    }
    if (sender == _buttonClose) {
        close(false);
    } else if (sender == _buttonBillionaireClub) {
        CallToOtherLanguage::showLeaderBoardBillionaireClub();
    } else if (sender == _buttonMillionaireClub) {
        CallToOtherLanguage::showLeaderBoardMillionaireClub();
    } else if (sender == _buttonLevelClub) {
        CallToOtherLanguage::showLeaderBoardLevel();
    }
}
