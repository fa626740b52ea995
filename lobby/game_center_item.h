#pragma once

#include <functional>

#include "engine/node.h"
#include "engine/ui/widget_table.h"
#include "lobby/game_center_data.h"

namespace eng {
class Sprite;
namespace ui {
class Button;
class Layout;
class Widget;
}  // namespace ui
}  // namespace eng

// One game of the more-games popup: a controller over a fresh copy of the row layout that shows
// the game's icon (downloaded when it is a URL), name, price and a status button, and reports a
// tap on the row or its button with the game's data (not for a game that is not released yet or
// is this app).
class GameCenterItem : public eng::Ref {
  public:
    static constexpr const char* kDefaultIcon = "ui/ImageGameIcon/ic_default.png";
    using Callback = std::function<void(const GameCenterData&)>;

    // Autoreleased, over the row layout (retained).
    static GameCenterItem* create(eng::ui::Layout* layout, const GameCenterData& game);

    explicit GameCenterItem(const GameCenterData& game);
    ~GameCenterItem() override;
    virtual const Callback& getCallback() const { return _callback; }
    virtual void setCallback(Callback callback) { _callback = std::move(callback); }

    // The widgets of a row (a "Root" of its own layout file).
    static const eng::ui::WidgetTable<GameCenterItem>& widgetTable();

    void initLayout(eng::ui::Layout* layout);
    void onButtonClick(eng::Ref* sender);

    eng::ui::Layout* getLayout() const { return _layout; }
    const GameCenterData& getData() const { return _data; }

  private:
    eng::ui::Layout* _layout = nullptr;  // retained
    eng::ui::Widget* _layoutAvatar = nullptr;
    eng::Sprite* _spriteAvatar = nullptr;
    eng::Node* _labelName = nullptr;
    eng::Node* _labelPrice = nullptr;
    eng::ui::Button* _btnStatus = nullptr;
    eng::Node* _labelStatus = nullptr;
    eng::Node* _imageIconNew = nullptr;
    eng::ui::Widget* _buttonListView = nullptr;
    GameCenterData _data;
    Callback _callback;
};
