/*
 * Shows the player's profile: name, avatar, match statistics, money, level and the Play Games
 * sign-in state. initScreen binds the widgets and click handlers, and initValue then fills in the
 * player's values, so it has to come second. While the board is on stage it listens for server
 * replies and sign-in notices, which update the shown name, avatar and state. Editing happens in a
 * separate popup; its results reach this board only as those server replies.
 */
#include "lobby/lobby_info_user_board.h"

#include <cstdio>

#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/notification_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "lobby/board_widgets.h"
#include "lobby/change_avatar_popup.h"
#include "protocol/catalogue.h"
#include "protocol/server_messages.h"

namespace {

const eng::Color3B kGrey(100, 100, 100);

void playClick() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

// The win rate as the board shows it: computed in single precision, "%.2f%%".
std::string winRateText(int wins, int losses) {
    // The rate stays 0 when no match was played, which avoids dividing by zero and shows "0.00%".
    // With 7 wins and 5 losses it is 700 / 12, shown as "58.33%".
    float rate = 0.0f;
    if (wins + losses != 0) {
        rate = static_cast<float>(wins) * 100.0f /
               (static_cast<float>(wins) + static_cast<float>(losses));
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f%%", static_cast<double>(rate));
    return text;
}

}  // namespace

LobbyInfoUserBoard::~LobbyInfoUserBoard() {
    // The notice handlers capture this, so no registration may outlive the board, even if it is
    // destroyed without onExit.
    NotificationManager::unregisterNotification(this);
}

bool LobbyInfoUserBoard::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<LobbyInfoUserBoard>& LobbyInfoUserBoard::widgetTable() {
    using Self = LobbyInfoUserBoard;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}},
        {{"//PanelContent", &Self::_panelContent},
         {"//PanelContent//TextUsername", &Self::_textUsername},
         {"//PanelContent//PanelAvatar", &Self::_panelAvatar},
         {"//PanelContent//ButtonConfirm", &Self::_buttonConfirm},
         {"//PanelContent//ButtonSignOut", &Self::_buttonSignOut},
         {"//PanelContent//ButtonSignIn", &Self::_buttonSignIn},
         {"//PanelContent//LayoutPlayGameService", &Self::_layoutPlayGameService},
         {"//PanelContent//TitleSigned", &Self::_titleSigned},
         {"//PanelContent//TitleNotSign", &Self::_titleNotSign},
         {"//PanelContent//SignedIn", &Self::_signedIn},
         {"//PanelContent//NotSigned", &Self::_notSigned},
         {"//PanelContent//ButtonSignOut/Label", &Self::_labelSignOut},
         {"//ButtonClose", &Self::_buttonClose},
         {"//ButtonEdit", &Self::_buttonEdit},
         {"//ButtonEdit/Label", &Self::_labelEdit},
         {"//TextTitle", &Self::_textTitle},
         {"//LabelTotalTitle", &Self::_labelTotalTitle},
         {"//LabelTotalWinTitle", &Self::_labelTotalWinTitle},
         {"//LabelTotalWinRateTitle", &Self::_labelTotalWinRateTitle},
         {"//LabelTotal", &Self::_labelTotal},
         {"//LabelTotalWin", &Self::_labelTotalWin},
         {"//LabelTotalWinRate", &Self::_labelTotalWinRate},
         {"//LabelMoney", &Self::_labelMoney},
         {"//LabelLevel", &Self::_labelLevel}});
    return table;
}

void LobbyInfoUserBoard::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);

    // Shared by the confirm, close and edit buttons; onButtonClick tells them apart by the sender.
    const auto click = [this](eng::Ref* sender) { onButtonClick(sender); };
    if (_panelAvatar) {
        // The avatar area is a plain panel, not a button, so touch is switched on explicitly for
        // its click listener.
        _panelAvatar->setTouchEnabled(true);
        _panelAvatar->addClickEventListener([this](eng::Ref* sender) { onLayoutClick(sender); });
    }
    if (_buttonConfirm) {
        _buttonConfirm->setPressedActionEnabled(false);
        _buttonConfirm->addClickEventListener(click);
    }

    BoardWidgets::onClick(_buttonClose, click);
    BoardWidgets::onClick(_buttonEdit, click);

    // Sign-out and sign-in bypass onButtonClick, so they play the click sound themselves. They
    // only ask the host; the shown state changes when the matching notice arrives.
    BoardWidgets::onClick(_buttonSignOut, [](eng::Ref*) {
        playClick();
        CallToOtherLanguage::signoutPlayGameService();
    });
    BoardWidgets::onClick(_buttonSignIn, [](eng::Ref*) {
        playClick();
        CallToOtherLanguage::signinPlayGameService();
    });

    // Hidden first and shown only when the host has the service, whatever visibility the layout
    // file gives it.
    BoardWidgets::setVisible(_layoutPlayGameService, false);
    if (CallToOtherLanguage::havePlayGameService()) {
        BoardWidgets::setVisible(_layoutPlayGameService, true);
    }
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void LobbyInfoUserBoard::changeLanguage(Language) {
    BoardWidgets::setText(_textTitle, text(text_id::kProfile));
    BoardWidgets::setText(_labelTotalTitle, text(text_id::kMatchesPlayed));
    BoardWidgets::setText(_labelTotalWinTitle, text(text_id::kMatchesWon));
    BoardWidgets::setText(_labelTotalWinRateTitle, text(text_id::kWinRate));
    BoardWidgets::setText(_labelSignOut, text(text_id::kSignOut));
    BoardWidgets::setText(_titleSigned, text(text_id::kSignedIn));
    BoardWidgets::setText(_titleNotSign, text(text_id::kNotSignedIn));
    BoardWidgets::setText(_labelEdit, text(text_id::kEdit));
}

// Fills the board for the current player and takes over the given avatar node. A null avatar
// leaves the panel without one. It can be called again, since the earlier avatar is removed by its
// tag.
void LobbyInfoUserBoard::initValue(const std::string& name, Avatar* avatar) {
    _name = name;
    BoardWidgets::setText(_textUsername, _name);

    if (_panelAvatar) {
        _panelAvatar->removeChildByTag(kAvatarTag, true);
        if (avatar) {
            avatar->setFrameUrl(UserData::getInstance()->getAvatarLink(),
                                _panelAvatar->getContentSize());
            // A node can have only one parent, so the avatar leaves its old one before it joins
            // this panel.
            avatar->removeFromParentAndCleanup(false);
            avatar->setPosition(BoardWidgets::centreOf(_panelAvatar));
            // The tag is how onChangeUserAvatar and the next initValue find this node again.
            avatar->setTag(kAvatarTag);
            // The order of -1 draws the avatar behind the panel's children of order zero or
            // higher, such as a frame would be.
            _panelAvatar->addChild(avatar, -1);
        }
    }

    if (_buttonConfirm) {
        _buttonConfirm->setEnabled(false);
        _buttonConfirm->setColor(kGrey);
    }

    const int wins = s_winNumber;
    const int losses = s_loseNumber;
    // The total is the sum of wins and losses, not a counter of its own: 7 and 5 show "12".
    BoardWidgets::setText(_labelTotal, std::to_string(wins + losses));
    BoardWidgets::setText(_labelTotalWin, std::to_string(wins));
    BoardWidgets::setText(_labelTotalWinRate, winRateText(wins, losses));
    BoardWidgets::setText(_labelMoney,
                          GameUtils::MoneyFormat(UserData::getInstance()->getMoney(), "$"));
    BoardWidgets::setText(_labelLevel,
                          "Lv. " + std::to_string(UserData::getInstance()->getLevel()));

    // Without the service its panel stays hidden from initScreen, so the state is not asked for.
    if (CallToOtherLanguage::havePlayGameService()) {
        showSignedIn(CallToOtherLanguage::isPlayGameServiceSignedIn());
    }
}

// Exactly one of the two views is visible after each call.
void LobbyInfoUserBoard::showSignedIn(bool signedIn) {
    BoardWidgets::setVisible(_signedIn, signedIn);
    BoardWidgets::setVisible(_notSigned, !signedIn);
}

void LobbyInfoUserBoard::onEnter() {
    InterfacePopupBoard::onEnter();
    const auto replies = [this](MessageID id, const MessageDocument& doc) {
        onServerResponse(id, doc);
    };
    MessageHandler* bus = MessageHandler::getInstance();
    // The subscription list comes from the protocol catalogue, so a further reply needs an entry
    // there as well as a case in onServerResponse.
    for (MessageID id : messagesHeardBy(kProfileBoard)) {
        bus->registerHandleMessage(this, id, replies);
    }
    const auto notices = [this](void* sender, int id, const eng::Value& payload) {
        onReceiveNotificationValue(sender, id, payload);
    };
    NotificationManager* notifications = NotificationManager::getInstance();
    notifications->registerNotificationWithData(this, PLAY_GAME_SERVICE_SIGNED_IN, notices);
    notifications->registerNotificationWithData(this, PLAY_GAME_SERVICE_SIGNED_OUT, notices);
}

void LobbyInfoUserBoard::onExit() {
    // Undoes what onEnter registered. Both sides must stay matched, because the handlers capture
    // this and onEnter registers again each time the board comes on stage.
    InterfacePopupBoard::onExit();
    NotificationManager::unregisterNotification(this, PLAY_GAME_SERVICE_SIGNED_IN);
    NotificationManager::unregisterNotification(this, PLAY_GAME_SERVICE_SIGNED_OUT);
    MessageHandler::unregisterHandleMessage(this);
}

void LobbyInfoUserBoard::onLayoutClick(eng::Ref*) {
    playClick();
    openChangeAvatar();
}

void LobbyInfoUserBoard::onButtonClick(eng::Ref* sender) {
    playClick();
    // The sound has already played by now, so even a null sender or the confirm button, which has
    // no case below, gives a click.
    if (sender == nullptr) {
        return;
    }
    if (sender == _buttonEdit) {
        openChangeAvatar();
    } else if (sender == _buttonClose) {
        close(false);
    }
}

void LobbyInfoUserBoard::openChangeAvatar() {
    ChangeAvatarPopup* board = BoardManager::createChangeAvatarPopup();
    // The popup is attached to this board's parent, as a sibling and not a child, so without a
    // parent there is nowhere to put it.
    if (board == nullptr || getParent() == nullptr) {
        return;
    }
    // The popup gets its values before it is attached, so it appears already filled.
    board->initValue();
    board->attach(getParent(), 300);
}

void LobbyInfoUserBoard::onServerResponse(MessageID id, const MessageDocument& doc) {
    if (id == RESPONSE_CHANGE_NAME) {
        onChangeUserName(doc);
    } else if (id == RESPONSE_CHANGE_AVATAR) {
        onChangeUserAvatar(doc);
    }
}

void LobbyInfoUserBoard::onChangeUserName(const MessageDocument& doc) {
    const auto reply = decodeMessage<ChangeNameReply>(doc);
    // Only result 1 counts as success; any other leaves the stored and shown names as they are.
    if (reply.result != 1) {
        return;
    }
    UserData::getInstance()->setUserName(reply.name);
    // The label takes the name back from UserData in its display form, so the new name must be
    // stored first.
    BoardWidgets::setText(_textUsername, UserData::getInstance()->getShownUserName());
}

void LobbyInfoUserBoard::onChangeUserAvatar(const MessageDocument& doc) {
    const auto reply = decodeMessage<ChangeAvatarReply>(doc);
    if (reply.result != 1) {
        return;
    }
    // Stored before the panel is checked, so the player's data is updated even when there is no
    // panel to redraw.
    UserData::getInstance()->setAvatarLink(reply.imagePath);
    if (_panelAvatar == nullptr) {
        return;
    }
    // The existing avatar node is kept and only given the new link. If initValue placed none, the
    // cast yields null and nothing is drawn.
    if (auto* avatar = dynamic_cast<Avatar*>(_panelAvatar->getChildByTag(kAvatarTag))) {
        avatar->setFrameUrl(UserData::getInstance()->getAvatarLink(),
                            _panelAvatar->getContentSize());
    }
}

// The notice id alone decides the view; the sender and payload are ignored.
void LobbyInfoUserBoard::onReceiveNotificationValue(void*, int id, const eng::Value&) {
    if (id == PLAY_GAME_SERVICE_SIGNED_IN) {
        showSignedIn(true);
    } else if (id == PLAY_GAME_SERVICE_SIGNED_OUT) {
        showSignedIn(false);
    }
}
