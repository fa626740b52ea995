/*
 * Shows the table catalogue as rows and turns taps on the list into actions of the tapped row.
 * Each entry gets a layout, pushed into the list view, and a LobbyTableNew that controls it; the
 * two are matched again by layout pointer when a tap arrives. The rows are held twice, by rows_
 * and by the static list of LobbyTableNew, and the destructor gives up both. A row's select()
 * changes only that row, so it falls to this board to clear the one selected before.
 */
#include "lobby/lobby_shop_table_board.h"

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/notification_manager.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_table_new.h"
#include "protocol/server_messages.h"

namespace {

void click() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

}  // namespace

LobbyShopTableBoard::~LobbyShopTableBoard() {
    // Drops the reference each row got from its construction. The static list still holds a second
    // one, so the rows survive this loop and go with the setListTable call below, unless someone
    // else retains them.
    for (LobbyTableNew* row : rows_) {
        row->release();
    }
    rows_.clear();
    LobbyTableNew::setListTable({});
}

bool LobbyShopTableBoard::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<LobbyShopTableBoard>& LobbyShopTableBoard::widgetTable() {
    using Self = LobbyShopTableBoard;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//TextBMTitle", &Self::title_},
                                                   {"//ButtonClose", &Self::buttonClose_},
                                                   {"//ListViewContent", &Self::list_}});
    return table;
}

// Loads and binds the layout before it touches any widget; the title, the close button and the
// list all come from widgetTable().
void LobbyShopTableBoard::initScreen() {
    content = LobbyActions::loadBoardRoot(this, kLayout);
    widgetTable().bind(*this, content);
    LobbyActions::setText(title_, text(text_id::kTableShop));
    if (buttonClose_) {
        buttonClose_->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    if (list_) {
        list_->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
        list_->setTouchEnabled(true);
        list_->setBounceEnabled(true);
        list_->setClippingEnabled(true);
        list_->addEventListener([this](eng::Ref* sender, eng::ui::ListView::EventType type) {
            selectedItemListViewEvent(sender, type);
        });
    }
}

void LobbyShopTableBoard::initValue(const PoolValue& tables) {
    initValue(decodeEntries<TableEntry>(tables));
}

// The scene must be set beforehand, because each row receives scene_ in its constructor and keeps
// it for selecting and for its popups.
void LobbyShopTableBoard::initValue(const std::vector<TableEntry>& tables) {
    for (const TableEntry& entry : tables) {
        auto* item = dynamic_cast<eng::ui::Widget*>(
            eng::ui::LayoutLoader::loadRoot(LobbyTableNew::kLayout).root);
        // An entry whose layout cannot be loaded is skipped, so rows_ may be shorter than tables.
        if (item == nullptr || list_ == nullptr) {
            continue;
        }
        list_->pushBackCustomItem(item);
        auto* row = new LobbyTableNew(scene_, this, item);
        // The bonus is a fraction and the row wants a percentage: 0.125 becomes 12.5, shown as
        // "12.5 %".
        row->initValue(entry.tableId, "", entry.tablePrice,
                       static_cast<LobbyTableNew::State>(entry.tableStatus),
                       static_cast<float>(entry.bonus * 100));
        rows_.push_back(row);  // the construction's reference
    }
    // Publishes the rows for lookup by id; the static list takes its own reference to each.
    LobbyTableNew::setListTable(rows_);
    const int stored = UserData::getInstance()->getIdTableSelected();
    for (LobbyTableNew* row : rows_) {
        // If no row has the stored id, all rows keep the states of their entries.
        if (row->getId() == stored) {
            row->select();
            break;
        }
    }
}

void LobbyShopTableBoard::onButtonClick(eng::Ref* sender) {
    click();
    if (sender != nullptr && sender == buttonClose_) {
        close(false);
    }
}

void LobbyShopTableBoard::selectedItemListViewEvent(eng::Ref*, eng::ui::ListView::EventType type) {
    // Acts when the touch on an item ends, so one tap is handled once.
    if (type != eng::ui::ListView::EventType::ON_SELECTED_ITEM_END || list_ == nullptr) {
        return;
    }
    click();
    eng::ui::Widget* item = list_->getItem(list_->getCurSelectedIndex());
    LobbyTableNew* row = nullptr;
    for (LobbyTableNew* candidate : rows_) {
        // A null item is ruled out first, so it can't match a row that has no layout.
        if (item != nullptr && candidate->getLayout() == item) {
            row = candidate;
        }
    }
    if (row == nullptr) {
        return;
    }
    switch (row->getState()) {
        case LobbyTableNew::State::OWNED:
            row->select();
            // Suppose row 1 is selected and row 2 is tapped: row 2 becomes SELECTED and its id is
            // stored, then the loop finds row 1, whose select() turns it back to OWNED. The new
            // row is excluded by the pointer test, or it could undo itself.
            if (row->getState() == LobbyTableNew::State::SELECTED) {
                for (LobbyTableNew* other : rows_) {
                    if (other != row && other->getState() == LobbyTableNew::State::SELECTED) {
                        other->select();
                        break;
                    }
                }
            }
            break;
        case LobbyTableNew::State::PURCHASABLE:
        case LobbyTableNew::State::CONDITION_NOT_MET:
            row->select();
            break;
        // A tap on the selected row ends here on purpose: its select() would switch it back to
        // OWNED and leave no row selected.
        default:
            break;
    }
}

void LobbyShopTableBoard::onExit() {
    InterfacePopupBoard::onExit();
    NotificationManager::getInstance()->postNotification(SHOP_TABLE_BOARD_EXIT, eng::Value());
}

void LobbyShopTableBoard::changeLanguage(Language) {
    LobbyActions::setText(title_, text(text_id::kTableShop));
    if (scene_ == nullptr) {
        return;
    }
    for (LobbyTableNew* row : rows_) {
        row->changeLanguage(TextManager::getInstance()->getLanguageType());
    }
}
