#pragma once

#include "engine/node.h"
#include "engine/ui/widget_table.h"

namespace eng {
namespace ui {
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

// The signed-amount box of the gameplay screen: the layout's plus or minus panel with the amount,
// sized to the text; it can also play the table's bonus multiplier. Where it is shown, how it
// moves and when it goes are its users' business.
class MoneyBoxNode : public eng::Node {
  public:
    static constexpr const char* kLayoutFile = "ui/GameplayScene/TienLen/MoneyBox";
    static constexpr const char* kBonusFont = "ui/fonts/font_normal.fnt";
    static constexpr float kTextMargin = 50.0f;  // design px of panel around the text, in all
    static constexpr float kBonusRise = 75.0f;

    // The plus or the minus panel and its amount.
    struct Panel {
        eng::ui::Widget* panel = nullptr;
        eng::ui::TextBMFont* money = nullptr;
    };
    // The widgets the box takes from its layout.
    static const eng::ui::WidgetTable<MoneyBoxNode>& widgetTable();
    static const eng::ui::WidgetTable<Panel>& panelTable();

    static MoneyBoxNode* create();
    MoneyBoxNode() = default;
    ~MoneyBoxNode() override;
    bool init() override;

    // The plus panel for an amount above 0, the minus panel otherwise, with the amount's text.
    void setMoney(double amount);
    // Off: a negative amount is shown without its sign.
    void setMinus(bool on) { showMinus = on; }
    bool isMinus() const { return showMinus; }
    void show(bool visible) { setVisible(visible); }
    // Back to scale 1.
    void reset() { setScale(1.0f); }
    // A bounce and a rising "x<rate>" label.
    void playBonusRate(float rate);

    eng::ui::Widget* getRoot() const { return root; }

  private:
    eng::ui::Widget* root = nullptr;
    Panel positive;
    Panel negative;
    bool showMinus = true;
};
