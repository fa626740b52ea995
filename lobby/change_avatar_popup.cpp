/*
 * Lets the player choose a picture and edit the name, and sends requests only for what differs
 * from the player model. init binds the widgets and hides the two templates; initValue then copies
 * in the current name and picture and clones the templates into a grid. A tap in the grid reaches
 * onAvatarAction, which moves the preview, the check mark and _avatarPath together. hasChanges and
 * saveChange compare _avatarPath and the text field with UserData, and the ways of closing without
 * Save meet in onCloseClick.
 */
#include "lobby/change_avatar_popup.h"

#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/host/firebase.h"
#include "engine/event.h"
#include "engine/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_field.h"
#include "lobby/avatar_item.h"
#include "lobby/board_widgets.h"
#include "protocol/message_sender.h"

const std::vector<std::string>& ChangeAvatarPopup::builtInAvatars() {
    // Built once, on the first call, and shared by later popups. The number 54 becomes
    // "BotAvatar/54.png", and the order of the numbers is the order in the grid.
    static const std::vector<std::string> paths = [] {
        const int numbers[] = {54, 2,  1,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                               21, 22, 23, 24, 25, 26, 27, 28, 3,  33, 34, 35, 36, 37, 38, 39, 4,
                               40, 42, 43, 45, 46, 47, 48, 49, 5,  50, 52, 53, 55, 56, 58};
        std::vector<std::string> list;
        for (int number : numbers) {
            list.push_back("BotAvatar/" + std::to_string(number) + ".png");
        }
        return list;
    }();
    return paths;
}

ChangeAvatarPopup::ChangeAvatarPopup() : _avatars(builtInAvatars()) {}

ChangeAvatarPopup::~ChangeAvatarPopup() {
    releaseItems();
}

// Gives back the references initListAvatar took with retain. The list is emptied as well, so a
// rebuild followed by the destructor does not release an item twice.
void ChangeAvatarPopup::releaseItems() {
    for (AvatarItem* item : _items) {
        item->release();
    }
    _items.clear();
}

bool ChangeAvatarPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<ChangeAvatarPopup>& ChangeAvatarPopup::widgetTable() {
    using Self = ChangeAvatarPopup;
    // The table maps layout paths to member pointers, so it belongs to no single popup and one
    // static copy serves them all. The row and cell templates are bound like ordinary widgets,
    // which gives initListAvatar something to clone.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{"//PanelContent", &Self::_panelContent},
                               {"//PanelContent//PanelAvatar", &Self::_panelAvatar},
                               {"//PanelContent//ButtonSave", &Self::_buttonSave},
                               {"//PanelContent//ButtonSave/Label", &Self::_labelSave},
                               {"//ButtonClose", &Self::_buttonClose},
                               {"//ButtonDevice", &Self::_buttonDevice},
                               {"//ButtonDevice/Label", &Self::_labelDevice},
                               {"//PanelContent//TextFieldName", &Self::_textFieldName},
                               {kRowTemplate, &Self::_rowTemplate},
                               {kCellTemplate, &Self::_cellTemplate},
                               {"//ListViewContent", &Self::_listView},
                               {"//LabelTitle", &Self::_labelTitle}});
    return table;
}

const eng::ui::WidgetTable<ChangeAvatarPopup::AvatarRow>& ChangeAvatarPopup::rowTable() {
    // The base path becomes "/Root//LayoutRowTemplate", so the slot names are relative to a row
    // and the same table can be bound to each clone of the template.
    static const eng::ui::WidgetTable<AvatarRow> table(
        {{kLayout, std::string("/Root") + kRowTemplate}},
        {{{"//LayoutSlot1", "//LayoutSlot2", "//LayoutSlot3", "//LayoutSlot4"},
          &AvatarRow::slots}});
    return table;
}

void ChangeAvatarPopup::initScreen() {
    // Comes first because the code below reads the widget members. Those absent from the layout
    // stay null, hence the checks.
    initContentFromLayout(widgetTable(), ContentPlacement::LAYOUT);

    const auto click = [this](eng::Ref* sender) { onButtonClick(sender); };
    if (_buttonSave) {
        _buttonSave->setPressedActionEnabled(false);
        _buttonSave->addClickEventListener(click);
    }
    BoardWidgets::onClick(_buttonClose, click);
    BoardWidgets::onClick(_buttonDevice, click);
    if (_textFieldName) {
        _textFieldName->setTextHorizontalAlignment(eng::TextAlignment::LEFT);
        _textFieldName->setTextVerticalAlignment(eng::TextVAlignment::CENTER);
    }
    // The templates serve only as sources for clones. Because they are hidden here, initListAvatar
    // has to make its clones visible again.
    BoardWidgets::setVisible(_rowTemplate, false);
    BoardWidgets::setVisible(_cellTemplate, false);
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void ChangeAvatarPopup::changeLanguage(Language) {
    BoardWidgets::setText(_labelTitle, text(text_id::kChoosePicture));
    BoardWidgets::setText(_labelSave, text(text_id::kSave));
    BoardWidgets::setText(_labelDevice, text(text_id::kDevice));
}

void ChangeAvatarPopup::initValue() {
    const UserData* user = UserData::getInstance();
    _name = user->getShownUserName();
    if (_textFieldName) {
        _textFieldName->setString(_name);
    }
    // Set directly, since changeAvatar only redraws the preview and does not record a choice.
    _avatarPath = user->getAvatarLink();
    changeAvatar(user->getAvatarLink());
    initListAvatar();
    // Runs after the grid is built, as new items start unchecked. If the player's picture is not
    // one of the built-in ones, no item gets a mark.
    for (AvatarItem* item : _items) {
        item->setChecked(item->getAvatarPath() == user->getAvatarLink());
    }
}

// Fills the list row by row: a clone of the row template is added, its slots are bound, and a
// clone of the cell template goes into each slot until slots or pictures run out. With four slots
// to a row the 49 pictures make 12 full rows and a 13th holding one. The old items are released
// even when a missing widget then prevents a new grid.
void ChangeAvatarPopup::initListAvatar() {
    releaseItems();
    if (_listView == nullptr || _rowTemplate == nullptr || _cellTemplate == nullptr) {
        return;
    }
    _listView->removeAllItems();
    std::size_t next = 0;
    while (next < _avatars.size()) {
        auto* row = dynamic_cast<eng::ui::Layout*>(_rowTemplate->clone());
        if (row == nullptr) {
            return;
        }
        row->setVisible(true);
        _listView->pushBackCustomItem(row);
        AvatarRow slots;
        rowTable().bind(slots, row);
        int placed = 0;
        // next counts pictures across all rows, while slotIndex starts again in each row. The
        // first null slot ends the row, even if a later one is bound, and the remaining pictures
        // go on to the next row.
        for (std::size_t slotIndex = 0; next < _avatars.size(); ++slotIndex) {
            eng::ui::Layout* slot =
                slotIndex < slots.slots.size() ? slots.slots[slotIndex] : nullptr;
            if (slot == nullptr) {
                break;
            }
            slot->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::NONE);
            auto* cell = dynamic_cast<eng::ui::Layout*>(_cellTemplate->clone());
            if (cell == nullptr) {
                return;
            }
            cell->setVisible(true);
            cell->setPosition(BoardWidgets::centreOf(slot));
            cell->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::NONE);
            const float cellWidth = cell->getContentSize().width;
            // One factor for both axes fits the cell to the slot's width and keeps its
            // proportions: a cell 150 wide in a slot 120 wide is scaled by 0.8. The check avoids
            // dividing by zero.
            if (cellWidth > 0.0f) {
                cell->setScale(slot->getContentSize().width / cellWidth);
            }
            auto* item = new AvatarItem(cell);
            item->initValue([this](AvatarItem* tapped) { onAvatarAction(tapped); });
            item->setAvatar(_avatars[next]);
            item->setChecked(false);
            // This reference belongs to _items and is given back in releaseItems.
            item->retain();
            _items.push_back(item);
            slot->addChild(cell);
            ++next;
            ++placed;
        }
        // next has not moved in this pass, so carrying on would add empty rows without end.
        if (placed == 0) {
            return;  // a row template without slots would never hold a picture
        }
    }
}

void ChangeAvatarPopup::changeAvatar(const std::string& path) {
    if (_panelAvatar == nullptr) {
        return;
    }
    // The old preview is found by its tag, so previews do not pile up with each tap.
    _panelAvatar->removeChildByTag(kPreviewTag, true);
    Avatar* avatar = eng::createNode<Avatar>();
    if (avatar == nullptr) {
        return;
    }
    avatar->setFrameUrl(path, _panelAvatar->getContentSize());
    avatar->setPosition(BoardWidgets::centreOf(_panelAvatar));
    avatar->setTag(kPreviewTag);
    // The negative z-order draws the picture beneath the panel's ordinary children.
    _panelAvatar->addChild(avatar, -1);
}

void ChangeAvatarPopup::onAvatarAction(AvatarItem* item) {
    if (item == nullptr) {
        return;
    }
    changeAvatar(item->getAvatarPath());
    _avatarPath = item->getAvatarPath();
    // Clearing every mark before setting one leaves exactly one picture checked, without having to
    // remember the previous choice. Nothing is sent yet; the choice waits in _avatarPath for
    // saveChange.
    for (AvatarItem* other : _items) {
        other->setChecked(false);
    }
    item->setChecked(true);
    Firebase::logChangeAvatar(item->getAvatarPath());
}

bool ChangeAvatarPopup::hasChanges() const {
    const UserData* user = UserData::getInstance();
    // Without a text field the name counts as unchanged, so only the picture can make a
    // difference.
    const std::string name =
        _textFieldName ? _textFieldName->getString() : user->getShownUserName();
    return name != user->getShownUserName() || _avatarPath != user->getAvatarLink();
}

void ChangeAvatarPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    // A button missing from the layout is a null member, so a null sender would match it below and
    // save or close the board.
    if (sender == nullptr) {
        return;
    }
    if (sender == _buttonSave) {
        saveChange();
        close(false);
    } else if (sender == _buttonClose) {
        onCloseClick();
    }
}

void ChangeAvatarPopup::onCloseClick() {
    if (!hasChanges()) {
        close(false);
        return;
    }
    YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
    if (question == nullptr) {
        close(false);  // no question can be asked: the board closes without saving
        return;
    }
    question->setContent(text(text_id::kSaveChanges), "");
    question->attach(this, 300);
    // The question closes whatever the answer. YES saves before the board closes; another answer
    // drops the edits.
    question->setCallback([this, question](YesNoConfirmResult result) {
        question->close(false);
        if (result == YesNoConfirmResult::YES) {
            saveChange();
        }
        close(false);
    });
}

// The two requests are independent, so one, both or neither may go out. Comparing with the model
// rather than noting taps means that choosing another picture and then going back to the first
// sends nothing.
void ChangeAvatarPopup::saveChange() {
    const UserData* user = UserData::getInstance();
    if (_textFieldName) {
        const std::string name = _textFieldName->getString();
        if (name != user->getShownUserName() && !name.empty()) {
            MessageSender::requestChangeName(name);
        }
    }
    if (_avatarPath != user->getAvatarLink()) {
        MessageSender::requestChangeProfilePicture(_avatarPath);
    }
}

void ChangeAvatarPopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // The state check ignores taps while the board is not fully open, for example during its
    // closing.
    if (!closeOnTouchOutside || state != State::OPEN || content == nullptr || touch == nullptr) {
        return;
    }
    // A bounding box is expressed in the parent's coordinates, so the touch is converted to this
    // node's space and not to that of content.
    if (!content->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
        onCloseClick();
    }
}

void ChangeAvatarPopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    if (closeOnBackKey && state == State::OPEN) {
        SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
        onCloseClick();
    }
    // The back key stops here even when the board may not be closed by it or is not open, so
    // listeners further down do not act on the same press. Other keys returned above and travel
    // on.
    event->stopPropagation();
}
