/*
 * Offers a menu whose buttons open leaderboards in the host. After the base class has initialised,
 * initScreen binds the widgets, gives the buttons one shared handler and fills in the texts. The
 * handler tells the buttons apart by comparing the sender with the bound widgets, so nothing works
 * before the binding has run.
 */
#include "lobby/leaderboard_popup.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "core/host/call_to_other_language.h"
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
    // The first texts are set through the same method as a later language switch, so both show the
    // same wording.
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

// The parameter is not used; the strings come from text(). A label added to the layout needs a
// line here, or it keeps the layout's own wording.
void LeaderboardPopup::changeLanguage(Language) {
    BoardWidgets::setText(_textHint, text(text_id::kSignInForLeaderboards));
    BoardWidgets::setText(_textTitle, text(text_id::kLeaderboards));
    BoardWidgets::setText(_labelBillionaireClub, text(text_id::kBillionaireClub));
    BoardWidgets::setText(_labelMillionaireClub, text(text_id::kMillionaireClub));
    BoardWidgets::setText(_labelLevelClub, text(text_id::kLevelClub));
}

void LeaderboardPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    // The widget members start as null, so a null sender could match an unbound button below; it
    // is turned away first.
    if (sender == nullptr) {
        return;
    }
    // Only the close button closes the popup; the club buttons leave it open.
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
