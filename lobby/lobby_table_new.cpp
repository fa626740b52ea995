/*
 * Controls one row of the table shop as a small state machine over a layout it retains. setState
 * makes the widgets follow the state, while the badge for an affordable table also depends on
 * price and money and is worked out by refreshBuyNotify. select() is the reaction to a tap: OWNED
 * and SELECTED switch at once, whereas a purchase only sends a request, and the row changes when
 * updateDataFromUnlockCityOrTable brings the new status. A static list of retained rows lets other
 * code find a row by its table id.
 */
#include "lobby/lobby_table_new.h"

#include <cstdio>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_scene.h"
#include "protocol/message_sender.h"

namespace {

constexpr int kBadgeRepeats = 1;
constexpr int kPopupZ = 300;
// Added to the popup's own width for the purchase question: a popup 400 wide becomes 440.
constexpr float kConfirmExtraWidth = 40.0f;
const eng::Color3B kGrey(128, 128, 128);

void show(eng::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void enable(eng::ui::Widget* widget, bool enabled) {
    if (widget) {
        widget->setEnabled(enabled);
    }
}

}  // namespace

// Holds a reference to every row in it; change it through setListTable, which keeps the counts
// right.
std::vector<LobbyTableNew*> LobbyTableNew::_listTable;

const eng::ui::WidgetTable<LobbyTableNew>& LobbyTableNew::widgetTable() {
    using Self = LobbyTableNew;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//ImageTable", &Self::imageTable_},
                               {"//TextBMLucky", &Self::textLucky_},
                               {"//ImageCheck", &Self::imageCheck_},
                               {"//ImageBoxCheck", &Self::imageBoxCheck_},
                               {"//ButtonBuy", &Self::buttonBuy_},
                               {"//ButtonListView", &Self::buttonListView_},
                               {"//ButtonBuy//TextBMPrice", &Self::textPrice_},
                               {"//TextBMDescrible", &Self::textDescrible_},
                               {"//TextBMDescribleCannotBuy", &Self::textCannotBuy_},
                               {"//ImageNotify", &Self::imageNotify_}});
    return table;
}

LobbyTableNew::LobbyTableNew(LobbyScene* scene, LobbyShopTableBoard* board, eng::ui::Widget* layout)
    : layout_(layout), scene_(scene), board_(board) {
    // The bound widgets are plain pointers into this layout. Retaining it keeps them valid for the
    // life of the row, even if the list view lets the item go first.
    if (layout_) {
        layout_->retain();
    }
    widgetTable().bind(*this, layout_);
    LobbyActions::setText(textCannotBuy_, text(text_id::kBuyEarlierTableFirst));
}

LobbyTableNew::~LobbyTableNew() {
    eng::safeRelease(layout_);
}

// State and price have to be set before refreshBuyNotify, which reads both.
void LobbyTableNew::initValue(int id, const std::string& name, long price, State state,
                              float luckyPercent) {
    id_ = id;
    // The fixed text takes 40 characters and an int at most 11, so with the terminator 52 of the
    // 64 bytes are used. Id 3 gives "ui/ImageLobbyScene/image_mini_table_3.png".
    char frame[64];
    std::snprintf(frame, sizeof frame, "ui/ImageLobbyScene/image_mini_table_%i.png", id);
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(imageTable_)) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
    name_ = name;
    setPrice(price);
    setState(state);
    setPercentLucky(luckyPercent);
    setTextDescrible();
    refreshBuyNotify();
}

// Each case sets the widgets outright and does not rely on the state before it. OWNED and SELECTED
// also hide the badge; the two unowned states leave it alone, so refreshBuyNotify should follow a
// change to them.
void LobbyTableNew::setState(State state) {
    state_ = state;
    // Null if the widget is missing or not a Button; then tint and enabling are skipped, while
    // visibility still works through buttonBuy_.
    auto* buy = dynamic_cast<eng::ui::Button*>(buttonBuy_);
    switch (state) {
        case State::PURCHASABLE:
            enable(buttonListView_, true);
            show(imageCheck_, false);
            show(imageBoxCheck_, false);
            show(buttonBuy_, true);
            enable(buy, true);
            if (buy) {
                // Takes back the grey that CONDITION_NOT_MET may have left on the button.
                buy->setColor(eng::Color3B::WHITE);
            }
            show(textCannotBuy_, false);
            break;
        case State::OWNED:
            enable(buttonListView_, true);
            show(imageCheck_, false);
            show(imageBoxCheck_, true);
            show(buttonBuy_, false);
            show(textCannotBuy_, false);
            show(imageNotify_, false);
            break;
        case State::SELECTED:
            enable(buttonListView_, false);
            show(imageCheck_, true);
            show(imageBoxCheck_, true);
            show(buttonBuy_, false);
            if (buy) {
                buy->setColor(eng::Color3B::WHITE);
            }
            show(textCannotBuy_, false);
            show(imageNotify_, false);
            break;
        case State::CONDITION_NOT_MET:
            enable(buttonListView_, true);
            show(imageCheck_, false);
            show(imageBoxCheck_, false);
            show(buttonBuy_, true);
            enable(buy, false);
            if (buy) {
                buy->setColor(kGrey);
            }
            show(textCannotBuy_, true);
            break;
        // The status is cast from a number in the server's data, so an unknown value can arrive:
        // state_ holds it, and the widgets stay as they were.
        default:
            break;
    }
}

void LobbyTableNew::setPrice(long price) {
    price_ = price;
    LobbyActions::setText(textPrice_, GameUtils::MoneyFormat(static_cast<double>(price), "$"));
}

void LobbyTableNew::setPercentLucky(float percent) {
    luckyPercent_ = percent;
    char shown[32];
    // One decimal is kept, so 12.34 is shown as "12.3 %"; luckyPercent_ keeps the full value for
    // select().
    std::snprintf(shown, sizeof shown, "%.1f %%", static_cast<double>(percent));
    LobbyActions::setText(textLucky_, shown);
}

void LobbyTableNew::setTextDescrible() {
    LobbyActions::setText(textDescrible_, text(text_id::kLuckyBonusChance));
}

// The parameter hides the helper function of the same name inside this method.
void LobbyTableNew::showBuyNotify(bool show) {
    LobbyActions::showBadge(imageNotify_, show, kBadgeRepeats);
}

void LobbyTableNew::refreshBuyNotify() {
    const bool toBuy = state_ == State::CONDITION_NOT_MET || state_ == State::PURCHASABLE;
    // The price itself is enough: with a price of 5000 the badge appears at 5000 and is hidden at
    // 4999. It also appears on a row whose condition is not met yet.
    if (toBuy && UserData::getInstance()->getMoney() >= static_cast<double>(price_)) {
        showBuyNotify(true);
    } else {
        show(imageNotify_, false);
    }
}

void LobbyTableNew::changeLanguage(Language) {
    setTextDescrible();
}

// What happens depends on the current state, so calling it twice on an owned row selects it and
// then deselects it.
void LobbyTableNew::select() {
    UserData* user = UserData::getInstance();
    switch (state_) {
        case State::PURCHASABLE: {
            if (user->getMoney() < static_cast<double>(price_)) {
                MessageSender::requestUnlockTable(id_);
                return;
            }
            auto* confirm = BoardManager::createYesNoConfirmPopup();
            if (confirm == nullptr) {
                return;
            }
            confirm->setContent(text(text_id::kConfirmBuyTable), "");
            confirm->setButtonLabel(text(text_id::kBuy), text(text_id::kNo));
            const eng::Size size = confirm->getSize();
            confirm->setSize(size.width + kConfirmExtraWidth, size.height);
            // The callback gets a copy of the id and not the row, so the answer still works if the
            // shop and its rows are gone by then.
            const int id = id_;
            confirm->setCallback([confirm, id](YesNoConfirmResult result) {
                if (result == YesNoConfirmResult::YES) {
                    MessageSender::requestUnlockTable(id);
                }
                // Either answer closes the popup; only YES sends the request first.
                confirm->close(false);
            });
            confirm->attach(scene_, kPopupZ);
            break;
        }
        case State::OWNED:
            if (scene_) {
                // The scene is told while state_ is still OWNED; the row turns SELECTED just
                // after.
                scene_->setLobbyTableSelected(this);
            }
            setState(State::SELECTED);
            // The id is what the shop compares on its next opening to find the row to select. The
            // lucky value is stored as a percentage, such as 12.5.
            user->setIdTableSelected(id_);
            user->setLuckyValue(luckyPercent_);
            break;
        case State::SELECTED:
            // Only the look and the state change. The stored id and lucky value stay, since the
            // shop calls this after the newly chosen row has written its own.
            setState(State::OWNED);
            break;
        case State::CONDITION_NOT_MET:
            if (auto* notice = BoardManager::createNotifyPopup()) {
                notice->initValue(text(text_id::kBuyEarlierTableFirst), {});
                notice->attach(scene_, kPopupZ);
            }
            break;
        default:
            break;
    }
}

// Does nothing unless the row is OWNED, so after a purchase the new status must be applied first.
void LobbyTableNew::unlock() {
    if (state_ == State::OWNED) {
        select();
    }
}

void LobbyTableNew::updateDataFromUnlockCityOrTable(const PoolValue& tableEntry) {
    updateDataFromUnlockCityOrTable(decodeEntry<TableEntry>(tableEntry));
}

// Only the status is taken from the entry; price and bonus keep the values of initValue. The badge
// is worked out again because the state may have changed.
void LobbyTableNew::updateDataFromUnlockCityOrTable(const TableEntry& tableEntry) {
    setState(static_cast<State>(tableEntry.tableStatus));
    refreshBuyNotify();
}

void LobbyTableNew::setListTable(const std::vector<LobbyTableNew*>& rows) {
    // The new rows are retained before the old ones are released, so a row present in both lists
    // never drops to zero references in between. An empty vector clears the list.
    for (LobbyTableNew* row : rows) {
        row->retain();
    }
    std::vector<LobbyTableNew*> old;
    old.swap(_listTable);
    _listTable = rows;
    for (LobbyTableNew* row : old) {
        row->release();
    }
}

// Returns a borrowed pointer, valid while the row is still referenced; callers must expect null
// when no listed row has the id, as after the shop is destroyed.
LobbyTableNew* LobbyTableNew::getLobbyTableByID(int id) {
    for (LobbyTableNew* row : _listTable) {
        if (row->id_ == id) {
            return row;
        }
    }
    return nullptr;
}
