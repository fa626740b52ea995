#pragma once

#include <string>
#include <vector>

#include "client/interface_popup_board.h"
#include "lobby/game_center_data.h"

class GameCenterItem;

namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

// The more-games popup: the maker's other apps in a scrolling grid of lines of two rows, each
// with its icon, name, price and status button; a tap opens the game's store page (by its link
// when the game is not installed and has one). The list is data: the remote JSON text
// "function_game_center_data" or else the asset "list_games_data.json", parsed into the statics
// below, which also feed the lobby's new-list badge and its promoted-game buttons. Opening the
// popup marks the list's version as seen.
class GameCenterPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/GameCenterPopup";
    static constexpr const char* kItemLayout = "ui/Common/GameCenterItem";
    static constexpr const char* kRemoteKey = "function_game_center_data";
    static constexpr const char* kDataFile = "list_games_data.json";

    // The parsed list, sorted by status; its "version"; the last list text read.
    static std::vector<GameCenterData> _listGameItemsData;
    static int _versionGameCenter;
    static std::string _dataGameCenterJson;

    // Reads and parses the list again (statuses included). An empty text keeps the list and the
    // version of an earlier read.
    static void loadItemsData();
    // Whether the list is newer than the one the player has seen.
    static bool isNew();
    // The first entry of that package, or an entry holding only the package id.
    static GameCenterData getGameCenterData(const std::string& packageId);

    ~GameCenterPopup() override;
    void onEnter() override;
    bool init() override;

    // The widgets the popup takes from its layout.
    static const eng::ui::WidgetTable<GameCenterPopup>& widgetTable();

    void initScreen();
    void loadItems();
    void onCloseButtonClick(eng::Ref* sender);
    void onGameCenterItemClick(const GameCenterData& game);

    const std::vector<GameCenterItem*>& getItems() const { return _items; }

  private:
    void releaseItems();

    eng::Node* _labelTitle = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    eng::ui::ListView* _listView = nullptr;
    std::vector<GameCenterItem*> _items;  // retained
};
