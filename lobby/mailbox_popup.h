#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/interface_popup_board.h"
#include "core/json_helper.h"
#include "protocol/server_messages.h"

class LobbyScene;
class MailboxItem;

namespace eng::ui {
class Layout;
class ListView;
class Widget;
}  // namespace eng::ui

// The mailbox: the mails the offline server publishes (reply 43), one row each: plain notes,
// notes with a longer text, rewards to claim (request 44 from the row), an invitation to share
// the game, a suggestion to update, and shortcuts into the lobby (play, table shop, more games,
// leaderboards). When it leaves the screen it stores every listed mail as read and has the lobby
// re-check its new-mail badge. The lobby removes the rows of claimed rewards.
class MailboxPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/MailboxPopup";
    // The row template beside "Root", from the layout's top node.
    static constexpr const char* kRowTemplate = "/LayoutMailBoxItem";
    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<MailboxPopup>& widgetTable();

    ~MailboxPopup() override;
    void onExit() override;
    bool init() override;
    void changeLanguage(Language language) override;

    void initScreen();
    // Appends one row per mail of the mailbox reply (rows already listed stay).
    void initValue(const std::vector<MailEntry>& mails, LobbyScene* lobby);
    // The mails read from their JSON array.
    void initValue(const PoolValue& mails, LobbyScene* lobby);
    void onMailboxAction(MailboxItem* mail);
    // Removes the first row of each (type, id) pair.
    void removeMailboxItems(const std::vector<std::pair<std::string, std::string>>& mails);
    // Adds the keys of every listed mail to the read list.
    void setMailboxRead();
    // Every mail is listed: always true.
    bool isValidMailboxItem(const PoolValue& mail) const;
    void onButtonClick(eng::Ref* sender);

    const std::vector<MailboxItem*>& getItems() const { return _items; }

  private:
    void releaseItems();

    eng::ui::Layout* _rowTemplate = nullptr;  // retained
    eng::ui::ListView* _listView = nullptr;
    eng::Node* _labelTitle = nullptr;
    eng::Node* _labelEmpty = nullptr;
    LobbyScene* _lobbyScene = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    std::vector<MailboxItem*> _items;  // retained, in list order
};
