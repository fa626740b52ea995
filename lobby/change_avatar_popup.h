#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/interface_popup_board.h"

class AvatarItem;

namespace eng::ui {
class Button;
class Layout;
class ListView;
class TextField;
class Widget;
}  // namespace eng::ui

// The avatar and name board: the current picture large, the name in an editable field and a
// scrolling grid of the 49 built-in pictures. Tapping a picture previews and marks it; Save sends
// the change-name request (15) when the name was changed and is not empty and the change-avatar
// request (17) when another picture was chosen. Closing with unsaved changes (the close button,
// the back key or a tap outside) asks first whether to save them. The board handles no reply: the
// profile board and the lobby follow replies 16 and 18.
class ChangeAvatarPopup : public InterfacePopupBoard {
  public:
    static constexpr const char* kLayout = "ui/Common/ChangeAvatarPopup";
    // The templates of a row of pictures and of one picture, below "Root".
    static constexpr const char* kRowTemplate = "//LayoutRowTemplate";
    static constexpr const char* kCellTemplate = "//LayoutAvatarTemplate";
    static constexpr int kPreviewTag = 0;

    ChangeAvatarPopup();
    ~ChangeAvatarPopup() override;
    bool init() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void changeLanguage(Language language) override;

    // The widgets the popup takes from its layout, and the slots of a row of pictures (a clone
    // of the row template; a row holds as many pictures as it has slots, in slot order).
    struct AvatarRow {
        std::array<eng::ui::Layout*, 4> slots{};
    };
    static const eng::ui::WidgetTable<ChangeAvatarPopup>& widgetTable();
    static const eng::ui::WidgetTable<AvatarRow>& rowTable();

    void initScreen();
    // Fills the board from the player model and builds the grid; once, before attaching.
    void initValue();
    void initListAvatar();
    // Shows the picture in the preview.
    void changeAvatar(const std::string& path);
    void onAvatarAction(AvatarItem* item);
    void onButtonClick(eng::Ref* sender);
    // Sends what changed; the player model changes when the replies arrive.
    void saveChange();

    // The pictures offered, in display order.
    static const std::vector<std::string>& builtInAvatars();

    const std::vector<AvatarItem*>& getItems() const { return _items; }
    const std::string& getChosenAvatar() const { return _avatarPath; }

  private:
    bool hasChanges() const;
    void onCloseClick();
    void releaseItems();

    eng::Node* _panelContent = nullptr;
    eng::ui::Widget* _panelAvatar = nullptr;
    eng::ui::Button* _buttonSave = nullptr;
    eng::ui::TextField* _textFieldName = nullptr;
    eng::ui::Widget* _buttonClose = nullptr;
    eng::ui::Widget* _buttonDevice = nullptr;
    std::vector<std::string> _avatars;
    std::vector<AvatarItem*> _items;  // retained
    eng::ui::ListView* _listView = nullptr;
    eng::ui::Layout* _rowTemplate = nullptr;
    eng::ui::Layout* _cellTemplate = nullptr;
    eng::Node* _labelSave = nullptr;
    eng::Node* _labelDevice = nullptr;
    eng::Node* _labelTitle = nullptr;
    std::string _name;
    std::string _avatarPath;
};
