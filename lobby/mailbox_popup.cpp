/*
 * Builds the mail list by cloning one row template per mail and carries out the action of a tapped
 * row. initScreen() binds the widgets and sets the template aside, so it must run before
 * initValue() can create rows. Each row has a MailboxItem controller in _items, which holds one
 * reference to it until removeMailboxItems() or releaseItems() gives it back. Leaving the screen
 * stores the listed mails as read and has the lobby check for new mail again.
 */
#include "lobby/mailbox_popup.h"

#include <algorithm>

#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/host/call_to_other_language.h"
#include "core/notification_manager.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "lobby/board_widgets.h"
#include "lobby/game_share.h"
#include "lobby/lobby_scene.h"
#include "lobby/mailbox_content_popup.h"
#include "lobby/mailbox_item.h"
#include "protocol/message_sender.h"

MailboxPopup::~MailboxPopup() {
    NotificationManager::unregisterNotification(this);
    eng::safeRelease(_rowTemplate);
    releaseItems();
}

// Gives back the reference initValue() took on each item. The list is emptied afterwards so that
// no released pointer stays in it.
void MailboxPopup::releaseItems() {
    for (MailboxItem* item : _items) {
        item->release();
    }
    _items.clear();
}

bool MailboxPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<MailboxPopup>& MailboxPopup::widgetTable() {
    using Self = MailboxPopup;
    static const eng::ui::WidgetTable<Self> table({{kLayout, "/Root"}},
                                                  {{"//LabelTitle", &Self::_labelTitle},
                                                   {"//LabelEmpty", &Self::_labelEmpty},
                                                   {"//ButtonClose", &Self::_buttonClose},
                                                   {"//ListViewContent", &Self::_listView}});
    return table;
}

void MailboxPopup::initScreen() {
    setContentSize(size);
    setColor(eng::Color4B(0, 0, 0, kDimAlpha));
    const eng::ui::LayoutLoader::Loaded loaded = eng::ui::LayoutLoader::loadRoot(kLayout);
    content = loaded.root;
    if (content) {
        addChild(content, 100);
    }
    eng::ui::Helper::doLayout(this);
    widgetTable().bind(*this, content);
    BoardWidgets::onClick(_buttonClose, [this](eng::Ref* sender) { onButtonClick(sender); });
    // The template is looked up from the loaded top node, not from content. The popup keeps its
    // own reference because initValue() clones it after this method has returned.
    if (auto* row = dynamic_cast<eng::ui::Layout*>(
            eng::ui::LayoutLoader::takeNode(loaded.top, kRowTemplate))) {
        row->retain();
        _rowTemplate = row;
    }
    // Comes last because the labels it writes are set only by bind().
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void MailboxPopup::changeLanguage(Language) {
    BoardWidgets::setText(_labelTitle, text(text_id::kMailbox));
    BoardWidgets::setText(_labelEmpty, text(text_id::kNoMail));
}

void MailboxPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender != nullptr && sender == _buttonClose) {
        close(false);
    }
}

void MailboxPopup::initValue(const PoolValue& mails, LobbyScene* lobby) {
    initValue(decodeEntries<MailEntry>(mails), lobby);
}

void MailboxPopup::initValue(const std::vector<MailEntry>& mails, LobbyScene* lobby) {
    _lobbyScene = lobby;
    if (_rowTemplate && _listView) {
        for (const MailEntry& mail : mails) {
            auto* row = dynamic_cast<eng::ui::Layout*>(_rowTemplate->clone());
            // A row that cannot be cloned is skipped, and the remaining mails are still listed.
            if (row == nullptr) {
                continue;
            }
            _listView->pushBackCustomItem(row);
            auto* item = new MailboxItem(row);
            item->initValue(mail, [this](MailboxItem* tapped) { onMailboxAction(tapped); });
            // The item's constructor leaves it to the autorelease pool; without this reference the
            // pointer stored in _items would dangle once the pool is drained.
            item->retain();
            _items.push_back(item);
        }
    }
    BoardWidgets::setVisible(_labelEmpty, false);
    // Tests the rows built, not the mails received, so the label also appears when the template or
    // the list is missing.
    BoardWidgets::setVisible(_labelEmpty, _items.empty());
}

bool MailboxPopup::isValidMailboxItem(const PoolValue&) const {
    return true;
}

// Reward mails have no branch here, as their claim button sends its request from the row itself.
void MailboxPopup::onMailboxAction(MailboxItem* mail) {
    if (mail == nullptr) {
        return;
    }
    const std::string type = mail->getType();
    if (type == "read") {
        if (MailboxContentPopup* text = BoardManager::createMailboxContentPopup()) {
            text->initValue(mail->getTitle(), mail->getFullContent());
            text->attach(this, 300);
        }
    } else if (type == "share") {
        GameShare::shareToMessenger();
    } else if (type == "update") {
        close(true);  // may end the popup: nothing of it is used after this
        CallToOtherLanguage::openAppInStore();
    } else if (type == "function") {
        const std::string data = mail->getData();
        // A function mail without data leaves the mailbox open, whereas one with an unknown value
        // opens nothing but still closes it below.
        if (data.empty()) {
            return;
        }
        LobbyScene* lobby = _lobbyScene;
        // Both values ask for a ticket for the stored place and table, and unlike the targets
        // below they need no lobby.
        if (data == "play" || data == "quick_play") {
            const UserData* user = UserData::getInstance();
            MessageSender::requestOpenTicket(user->getIdPlaceSelected(),
                                             user->getIdTableSelected());
        } else if (lobby && data == "shop_table") {
            lobby->openShopTable();
        } else if (lobby && data == "game_center") {
            lobby->openGameCenter();
        } else if (lobby && data == "leader_board") {
            lobby->openLeaderboard();
        }
        close(true);
    }
}

void MailboxPopup::removeMailboxItems(
    const std::vector<std::pair<std::string, std::string>>& mails) {
    for (const auto& [type, id] : mails) {
        // Type and id must both match, so a mail of another type with the same id stays.
        const auto found = std::find_if(_items.begin(), _items.end(), [&](MailboxItem* item) {
            return item->getType() == type && item->getId() == id;
        });
        if (found == _items.end()) {
            continue;
        }
        // Copied out first because erase() invalidates the iterator. The release comes last
        // because the item is still needed to find its row in the list.
        MailboxItem* item = *found;
        if (_listView && item->getLayout()) {
            _listView->removeChild(item->getLayout(), true);
            _listView->doLayout();
        }
        _items.erase(found);
        item->release();
    }
}

// Covers every mail still listed, whether it was opened or not, using the same keys that
// MailboxItem::initValue() looks up for the dot.
void MailboxPopup::setMailboxRead() {
    std::vector<std::string> keys;
    keys.reserve(_items.size());
    for (const MailboxItem* item : _items) {
        keys.push_back(item->getKey());
    }
    UserData::getInstance()->setMailRead(keys);
}

void MailboxPopup::onExit() {
    InterfacePopupBoard::onExit();
    // The keys are stored before checkNewMail() runs, so the lobby's check comes after these mails
    // have been marked as read.
    setMailboxRead();
    if (_lobbyScene) {
        _lobbyScene->checkNewMail();
    }
}
