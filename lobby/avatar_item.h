#pragma once

#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_table.h"

namespace eng::ui {
class CheckBox;
class Layout;
}  // namespace eng::ui

// One picture cell of the avatar board's grid: a controller over a clone of the cell template
// that shows a built-in picture square, marks it with its check box, and reports a tap after a
// short press animation. Created autoreleased; the board's list keeps it, and it keeps its cell.
class AvatarItem : public eng::Ref {
  public:
    static constexpr int kAvatarTag = 0;
    static constexpr int kPressActionTag = 1;

    explicit AvatarItem(eng::ui::Layout* cell);
    ~AvatarItem() override;
    // The widgets of a picture (a clone of the popup's picture template).
    static const eng::ui::WidgetTable<AvatarItem>& widgetTable();

    // Makes the cell report its touches to onClick and keeps the callback.
    void initValue(const std::function<void(AvatarItem*)>& callback);
    // Shows the picture in the cell's "LayoutAvatar".
    void setAvatar(const std::string& path);
    // Nothing when the cell has no check box.
    void setChecked(bool checked);
    void onClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    const std::string& getAvatarPath() const { return _avatarPath; }
    eng::ui::Layout* getCell() const { return _cell; }
    bool isChecked() const;

  private:
    eng::ui::Layout* _cell = nullptr;  // retained
    eng::ui::CheckBox* _checkBox = nullptr;
    eng::ui::Layout* _frame = nullptr;
    float _restScale = 1.0f;
    std::function<void(AvatarItem*)> _callback;
    std::string _avatarPath;
};
