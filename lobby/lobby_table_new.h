#pragma once

#include <string>
#include <vector>

#include "client/text_manager.h"
#include "core/json_helper.h"
#include "engine/ref.h"
#include "engine/ui/widget_table.h"
#include "protocol/server_messages.h"

namespace eng::ui {
class Widget;
}  // namespace eng::ui

class LobbyScene;
class LobbyShopTableBoard;

// The controller of one row of the table shop: one table of the catalogue with its picture, its
// lucky bonus, its price and its state. Tapping the row buys the table (at once when the money is
// short, so that the server's refusal tells the player, else after a confirmation), selects an
// owned table as the one to play at ("IdTableSelected" and the lucky value), or explains why the
// table cannot be bought yet. Rows exist only while the shop is open: the process-wide list of
// the open shop's rows finds them by table id for the lobby's purchase and money replies.
//
// The row keeps its layout alive. Engine thread only.
class LobbyTableNew : public eng::Ref {
  public:
    enum class State : int {
        CONDITION_NOT_MET = -1,  // cannot be bought yet
        PURCHASABLE = 0,
        OWNED = 1,
        SELECTED = 2,  // owned and chosen; only the client sets it
    };

    static constexpr const char* kLayout = "ui/Common/LobbyShopTableItem";

    LobbyTableNew(LobbyScene* scene, LobbyShopTableBoard* board, eng::ui::Widget* layout);
    ~LobbyTableNew() override;
    // The widgets of a row (a "Root" of its own layout file).
    static const eng::ui::WidgetTable<LobbyTableNew>& widgetTable();

    virtual LobbyScene* getLobbyScene() const { return scene_; }
    virtual void setLobbyScene(LobbyScene* scene) { scene_ = scene; }
    virtual LobbyShopTableBoard* getLobbyShopTableBoard() const { return board_; }
    virtual void setLobbyShopTableBoard(LobbyShopTableBoard* board) { board_ = board; }

    void initValue(int id, const std::string& name, long price, State state, float luckyPercent);
    void setState(State state);
    void setPrice(long price);
    void setName(const std::string& name) { name_ = name; }
    void setPercentLucky(float percent);
    void setTextDescrible();
    void showBuyNotify(bool show);
    void changeLanguage(Language language);
    // The action of a tap on the row, by state.
    void select();
    // Selects the row when it is owned; nothing otherwise.
    void unlock();
    // The row's state from the table entry's status (absent: purchasable), then its badge; the
    // second form reads the entry from its JSON object.
    void updateDataFromUnlockCityOrTable(const TableEntry& tableEntry);
    void updateDataFromUnlockCityOrTable(const PoolValue& tableEntry);

    int getId() const { return id_; }
    const std::string& getName() const { return name_; }
    long getPrice() const { return price_; }
    State getState() const { return state_; }
    float getPercentLucky() const { return luckyPercent_; }
    eng::ui::Widget* getLayout() const { return layout_; }

    // The rows of the open shop, each retained by the list (the old ones released).
    static void setListTable(const std::vector<LobbyTableNew*>& rows);
    // The first row with that table id; null when none.
    static LobbyTableNew* getLobbyTableByID(int id);
    static const std::vector<LobbyTableNew*>& getListTable() { return _listTable; }

  private:
    // The badge rule of a filled row: shown for a table still to buy that the money reaches.
    void refreshBuyNotify();

    eng::ui::Widget* layout_;  // retained
    eng::ui::Widget* imageTable_ = nullptr;
    eng::ui::Widget* textLucky_ = nullptr;
    eng::ui::Widget* imageCheck_ = nullptr;
    eng::ui::Widget* imageBoxCheck_ = nullptr;
    eng::ui::Widget* buttonBuy_ = nullptr;
    eng::ui::Widget* buttonListView_ = nullptr;
    eng::ui::Widget* textPrice_ = nullptr;
    eng::ui::Widget* textDescrible_ = nullptr;
    eng::ui::Widget* textCannotBuy_ = nullptr;
    eng::ui::Widget* imageNotify_ = nullptr;
    int id_ = 0;
    std::string name_;
    long price_ = 0;
    State state_ = State::OWNED;
    float luckyPercent_ = 0.0f;
    LobbyScene* scene_;
    LobbyShopTableBoard* board_;

    static std::vector<LobbyTableNew*> _listTable;  // retained
};
