#pragma once

// Declaration of the mailbox as its owner declares it; the lobby scene compiles against it until
// the popup lands.

#include <string>
#include <utility>
#include <vector>

#include "client/interface_popup_board.h"
#include "core/json_helper.h"

class LobbyScene;

class MailboxPopup : public InterfacePopupBoard {
  public:
    bool init() override;
    void initValue(const PoolValue& mails, LobbyScene* lobby);
    void removeMailboxItems(const std::vector<std::pair<std::string, std::string>>& mails);
};
