/*
 * Shows the more-games list and keeps its data. The parsed entries live in statics, so the list,
 * its version and the look-up by package work without an open popup. When the popup opens,
 * initScreen binds the widgets, reads the list and then builds one item for each entry. A tap on
 * an item comes back through its callback, which carries the game's data to the store call. The
 * reading must come before the building, because the items are made from the static list.
 */
#include "lobby/game_center_popup.h"

#include <algorithm>

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "core/json_helper.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "lobby/board_widgets.h"
#include "lobby/game_center_item.h"

std::vector<GameCenterData> GameCenterPopup::_listGameItemsData;
int GameCenterPopup::_versionGameCenter = 0;
std::string GameCenterPopup::_dataGameCenterJson;

namespace {

// The sort is stable, so games with the same status keep the order they had in the list text.
void sortByStatus() {
    std::stable_sort(
        GameCenterPopup::_listGameItemsData.begin(), GameCenterPopup::_listGameItemsData.end(),
        [](const GameCenterData& a, const GameCenterData& b) { return a.status < b.status; });
}

// A localised-text object in the player's language; "" for anything else.
std::string localized(const PoolValue& game, const char* key) {
    const PoolValue& texts = JsonHelper::getValue(game, key);
    return texts.IsObject() ? TextManager::getInstance()->getTextByJson(texts) : std::string();
}

}  // namespace

void GameCenterPopup::loadItemsData() {
    const std::string text = RemoteConfig::getStringData(kRemoteKey, kDataFile);
    _dataGameCenterJson = text;
    // With no text the earlier entries and version stay, though _dataGameCenterJson is already
    // empty by now. Statuses are not worked out again on this path, only sorted.
    if (text.empty()) {
        sortByStatus();
        return;
    }
    const std::int64_t now = GameUtils::getCurrentTime();
    const std::string own = CallToOtherLanguage::getMyPackageName();
    // The old entries go before parsing, so a text without a "games" array leaves the list empty,
    // not stale.
    _listGameItemsData.clear();
    const PoolDocument list = JsonHelper::parseStringToJson(text);
    _versionGameCenter = JsonHelper::getInt(list, "version", 0);
    const PoolValue& games = JsonHelper::getValue(list, "games");
    if (games.IsArray()) {
        for (const PoolValue& game : games.GetArray()) {
            GameCenterData data;
            data.name = localized(game, "nn");
            data.packageId = JsonHelper::getString(game, "pi", "");
            data.icon = localized(game, "nau");
            data.versionCode = JsonHelper::getInt(game, "vc", 0);
            data.price = JsonHelper::getDouble(game, "p", 0);
            data.releaseTime = JsonHelper::getLong(game, "rt", 0);
            data.highlight = JsonHelper::getInt(game, "hl", 0);
            data.link = JsonHelper::getString(game, "l", "");
            // The release time is tested first: an unreleased entry is NOT_RELEASED even when it
            // carries this app's own package id. The host is asked about installation only for
            // entries that pass both earlier tests.
            if (now < data.releaseTime) {
                data.status = NOT_RELEASED;
            } else if (data.packageId == own) {
                data.status = SELF;
            } else {
                data.status = CallToOtherLanguage::isPackageInstalled(data.packageId)
                                  ? INSTALLED
                                  : NOT_INSTALLED;
            }
            _listGameItemsData.push_back(data);
        }
    }
    sortByStatus();
}

bool GameCenterPopup::isNew() {
    return UserData::getInstance()->getGameCenterVersion() < _versionGameCenter;
}

// Returns a copy, so the result stays valid after loadItemsData clears the list. With duplicate
// package ids the first in status order wins.
GameCenterData GameCenterPopup::getGameCenterData(const std::string& packageId) {
    for (const GameCenterData& game : _listGameItemsData) {
        if (game.packageId == packageId) {
            return game;
        }
    }
    GameCenterData only;
    only.packageId = packageId;
    return only;
}

GameCenterPopup::~GameCenterPopup() {
    releaseItems();
}

// Gives back the reference loadItems took on each item. Clearing the vector afterwards makes a
// second call harmless, as when loadItems runs again and the destructor follows.
void GameCenterPopup::releaseItems() {
    for (GameCenterItem* item : _items) {
        item->release();
    }
    _items.clear();
}

bool GameCenterPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<GameCenterPopup>& GameCenterPopup::widgetTable() {
    using Self = GameCenterPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//LabelTitle", &Self::_labelTitle},
                                                   {"//ButtonClose", &Self::_buttonClose},
                                                   {"//ListViewContent", &Self::_listView}});
    return table;
}

void GameCenterPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE);
    BoardWidgets::setText(_labelTitle, text(text_id::kMoreGamesTitle));
    BoardWidgets::onClick(_buttonClose, [this](eng::Ref* sender) { onCloseButtonClick(sender); });
    loadItemsData();
    loadItems();
}

void GameCenterPopup::onEnter() {
    InterfacePopupBoard::onEnter();
    // Storing the version on entry makes isNew false until a list with a higher version is loaded.
    UserData::getInstance()->setGameCenterVersion(_versionGameCenter);
}

void GameCenterPopup::onCloseButtonClick(eng::Ref*) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    close(false);
}

// Rebuilds the grid from nothing, so it can be called again after the data changes. Without a list
// view it stops with no items held.
void GameCenterPopup::loadItems() {
    releaseItems();
    if (_listView == nullptr) {
        return;
    }
    _listView->removeAllItems();
    eng::ui::Layout* line = nullptr;
    for (std::size_t i = 0; i < _listGameItemsData.size(); ++i) {
        auto* row =
            dynamic_cast<eng::ui::Layout*>(eng::ui::LayoutLoader::loadRoot(kItemLayout).root);
        // A row layout that fails to load ends the build; the rows already added stay.
        if (row == nullptr) {
            return;
        }
        const eng::Size rowSize = row->getContentSize();
        // Even indexes open a new line and odd ones join it, so five games give three lines, the
        // last with one row. Index 0 is even, which means line is set before its first use below.
        if (i % 2 == 0) {
            line = eng::ui::Layout::create();
            line->setContentSize(
                eng::Size(_listView->getContentSize().width, rowSize.height + 10.0f));
            line->setCascadeOpacityEnabled(true);
            _listView->pushBackCustomItem(line);
        }
        GameCenterItem* item = GameCenterItem::create(row, _listGameItemsData[i]);
        item->setCallback([this](const GameCenterData& game) { onGameCenterItemClick(game); });
        // create returns an autoreleased item, so the popup needs its own reference to keep the
        // controller alive while its row is on screen.
        item->retain();
        _items.push_back(item);
        // k is the column, 1 or 2. For a row 300 wide, the centres fall at 310 - 150 = 160 and 620
        // - 150 = 470, so the left edges are at 10 and 320, with a gap of 10 before each row.
        const float k = i % 2 == 0 ? 1.0f : 2.0f;
        row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        row->setPosition((rowSize.width + 10.0f) * k - rowSize.width * 0.5f,
                         line->getContentSize().height * 0.5f);
        line->addChild(row);
    }
}

void GameCenterPopup::onGameCenterItemClick(const GameCenterData& game) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    Firebase::logGameCenterAction(game.packageId, game.status);
    // Installation is asked again here because the stored status dates from the last read and may
    // have changed since. The log line above still reports the stored status.
    if (!CallToOtherLanguage::isPackageInstalled(game.packageId) && !game.link.empty()) {
        CallToOtherLanguage::openAnotherAppInStoreByLink(game.link);
    } else {
        CallToOtherLanguage::openAnotherAppInStore(game.packageId);
    }
}
