#pragma once

#include <string>

#include "client/interface_popup_board.h"
#include "core/message_handler.h"

class Avatar;

namespace eng::ui {
class Button;
class Layout;
class Widget;
}  // namespace eng::ui

// The player's profile board: name and round avatar, matches played and won, the win rate, the
// money and the level, and, when the host offers Google Play Games, the sign-in state with its
// sign-in and sign-out buttons. The avatar panel and the edit button open the avatar and name
// board beside it. While on screen it follows the server's answers to a name or avatar change
// (replies 16 and 18) and the host's sign-in and sign-out notices (111 and 112).
class LobbyInfoUserBoard : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/LobbyUserInfoBoard";
    static constexpr int kAvatarTag = 0;

    ~LobbyInfoUserBoard() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void changeLanguage(Language language) override;

    // The widgets the board takes from its layout.
    static const eng::ui::WidgetTable<LobbyInfoUserBoard>& widgetTable();

    void initScreen();
    // Fills the board once, before it is attached; the board takes the avatar node.
    void initValue(const std::string& name, Avatar* avatar);

    void onLayoutClick(eng::Ref* sender);
    void onButtonClick(eng::Ref* sender);
    void onServerResponse(MessageID id, const MessageDocument& doc);
    void onChangeUserName(const MessageDocument& doc);
    void onChangeUserAvatar(const MessageDocument& doc);
    void onReceiveNotificationValue(void* sender, int id, const eng::Value& payload);

  private:
    void openChangeAvatar();
    void showSignedIn(bool signedIn);

    eng::Node* _panelContent = nullptr;
    eng::Node* _textUsername = nullptr;
    eng::ui::Widget* _panelAvatar = nullptr;
    eng::ui::Button* _buttonConfirm = nullptr;
    eng::ui::Widget* _buttonSignOut = nullptr;
    eng::ui::Widget* _buttonSignIn = nullptr;
    eng::ui::Widget* _buttonEdit = nullptr;
    eng::Node* _textTitle = nullptr;
    eng::Node* _labelTotalTitle = nullptr;
    eng::Node* _labelTotalWinTitle = nullptr;
    eng::Node* _labelTotalWinRateTitle = nullptr;
    eng::Node* _labelTotal = nullptr;
    eng::Node* _labelTotalWin = nullptr;
    eng::Node* _labelTotalWinRate = nullptr;
    eng::Node* _labelMoney = nullptr;
    eng::Node* _labelLevel = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    eng::Node* _layoutPlayGameService = nullptr;
    eng::Node* _titleSigned = nullptr;
    eng::Node* _titleNotSign = nullptr;
    eng::Node* _signedIn = nullptr;
    eng::Node* _notSigned = nullptr;
    eng::Node* _labelSignOut = nullptr;
    eng::Node* _labelEdit = nullptr;
    std::string _name;
};
