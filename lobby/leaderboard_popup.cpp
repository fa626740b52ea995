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

const eng::ui::WidgetTable<LeaderboardPopup>& LeaderboardPopup::widgetTable() {
    using Self = LeaderboardPopup;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//ButtonClose", &Self::_buttonClose},
                               {"//ButtonBillionaireClub", &Self::_buttonBillionaireClub},
                               {"//ButtonBillionaireClub/Label", &Self::_labelBillionaireClub},
                               {"//ButtonMillionaireClub", &Self::_buttonMillionaireClub},
                               {"//ButtonMillionaireClub/Label", &Self::_labelMillionaireClub},
                               {"//ButtonLevelClub", &Self::_buttonLevelClub},
                               {"//ButtonLevelClub/Label", &Self::_labelLevelClub},
                               {"//TextHint", &Self::_textHint},
                               {"//TextTitle", &Self::_textTitle}});
    return table;
}

void LeaderboardPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    using W = eng::ui::Widget;
    for (W* button :
         {_buttonClose, _buttonBillionaireClub, _buttonMillionaireClub, _buttonLevelClub}) {
        BoardWidgets::onClick(button, [this](eng::Ref* sender) { onButtonClick(sender); });
    }
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void LeaderboardPopup::changeLanguage(Language) {
    const TextManager* texts = TextManager::getInstance();
    BoardWidgets::setText(_textHint, texts->getTextById(37));
    BoardWidgets::setText(_textTitle, texts->getTextById(42));
    BoardWidgets::setText(_labelBillionaireClub, texts->getTextById(43));
    BoardWidgets::setText(_labelMillionaireClub, texts->getTextById(44));
    BoardWidgets::setText(_labelLevelClub, texts->getTextById(45));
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
