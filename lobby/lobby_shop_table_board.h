#pragma once

#include <vector>

#include "client/interface_popup_board.h"
#include "core/json_helper.h"
#include "engine/ui/list_view.h"
#include "protocol/server_messages.h"

class LobbyScene;
class LobbyTableNew;

// The table shop (BoardID::LOBBY_SHOP_TABLE_BOARD): a horizontal list of the table catalogue, one
// row (LobbyTableNew) per table entry of the profile reply. Opening it selects the row
// of the stored table; a tap on a row buys, selects or explains (LobbyTableNew::select). Every
// time it leaves the screen it posts notification 110, on which the bet board asks for its ticket
// again. Destroying it empties the list of open rows.
//
// Opened by the lobby scene: create, setLobbyScene, initValue, attach at z-order 300.
class LobbyShopTableBoard : public InterfacePopupBoard {
  public:
    // The widgets the board takes from its layout.
    static const eng::ui::WidgetTable<LobbyShopTableBoard>& widgetTable();
    static constexpr const char* kLayout = "ui/Common/LobbyShopTableBoard";

    ~LobbyShopTableBoard() override;
    void onExit() override;
    bool init() override;
    void changeLanguage(Language language) override;

    void setLobbyScene(LobbyScene* scene) { scene_ = scene; }
    LobbyScene* getLobbyScene() const { return scene_; }
    // One row per table entry, in order; then the stored table's row is selected. The second form
    // reads the entries from their JSON array.
    void initValue(const std::vector<TableEntry>& tables);
    void initValue(const PoolValue& tables);

    void onButtonClick(eng::Ref* sender);
    void selectedItemListViewEvent(eng::Ref* sender, eng::ui::ListView::EventType type);

    const std::vector<LobbyTableNew*>& getRows() const { return rows_; }

  private:
    void initScreen();

    LobbyScene* scene_ = nullptr;
    eng::ui::Widget* title_ = nullptr;
    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* buttonClose_ = nullptr;
    std::vector<LobbyTableNew*> rows_;  // retained
};
