#pragma once

#include <string>

#include "engine/node.h"
#include "engine/ui/widget_table.h"

class Avatar;
class GPTLInterfaceLayer;
class SlotInfo;

namespace eng {
namespace ui {
class Slider;
class Text;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

// The widget of one seat: avatar, name, money, level with its experience bar, the first-place
// crown and the on-turn pulse. It shows what it is told and reads its bound seat record only
// when asked to refresh money or level. Money and experience count on screen through schedules
// keyed "changeMoney" and "changeLevelExp", so a new count replaces a running one.
//
// Made once per screen position by the interface layer: construction, init(), autorelease, then
// setInterfaceLayer, placement and initLayout(position).
class GPTLUserSlotNode : public eng::Node {
  public:
    static constexpr const char* kMainLayout = "ui/Common/MainUserInfoLayout";
    static constexpr const char* kOtherLayout = "ui/Common/UserInfoLayout";
    // The seat's root in its layout: "Root", or "Root1" for the seat at position 3.
    static constexpr const char* kSeatRoot = "/Root";
    static constexpr const char* kMirroredSeatRoot = "/Root1";
    // The widgets a seat takes from its layout.
    static const eng::ui::WidgetTable<GPTLUserSlotNode>& widgetTable();
    static constexpr const char* kMoneyKey = "changeMoney";
    static constexpr const char* kLevelKey = "changeLevelExp";
    static constexpr float kMoneyTick = 1.0f / 30.0f;
    static constexpr int kMoneySteps = 30;
    static constexpr float kLevelTick = 1.0f / 60.0f;
    static constexpr float kLevelStep = 7.0f;  // thousandths of the bar per tick
    static constexpr int kBarMaximum = 1000;

    static GPTLUserSlotNode* create();
    GPTLUserSlotNode() = default;
    ~GPTLUserSlotNode() override;
    bool init() override;

    virtual GPTLInterfaceLayer* getInterfaceLayer() const { return interfaceLayer; }
    virtual void setInterfaceLayer(GPTLInterfaceLayer* layer) { interfaceLayer = layer; }

    // Builds the seat's look: the player's layout at position 0, the opponents' layout (its
    // right-hand form at position 3) elsewhere.
    void initLayout(int position);
    void setUsername(const std::string& name);
    // At once.
    void setMoney(double value);
    // Counts from the last money set to the value in about a second (the flag is not used).
    void setMoney(double value, bool animated);
    void setAvatarLink(const std::string& link);
    void setLevel(int level);
    void setLevelExp(int level, int currentExp, int totalExp, bool animated);
    // Binds the record (not owned) and marks it for update.
    void setSlotInfo(SlotInfo* info);
    SlotInfo* getSlotInfo() const { return slotInfo; }
    void setActive(bool on);
    bool isActive() const { return active; }
    void setSlotIdx(int index) { slotIdx = index; }
    int getSlotIdx() const { return slotIdx; }
    // Counts the money to the bound record's money (while it needs update).
    void updateMoney();
    // Runs the bar to the bound record's level and experience.
    void updateLevel();
    // Stops the money count and the widget's own actions and hides the seat.
    void reset();
    void resetState();
    void setOnTurn(bool on);
    void setPass(bool passed);
    void setRank1(bool on);
    eng::Vec2 getPositionTextMoneyOnScreen() const;
    void onAvatarClick(eng::Ref* sender);

    // The parts of the loaded layout (null where the layout lacks them).
    eng::ui::Widget* getRoot() const { return root; }
    eng::ui::Widget* getLayoutInfo() const { return layoutInfo; }
    eng::ui::Widget* getLayoutAvatar() const { return layoutAvatar; }
    eng::ui::Text* getTextName() const { return textName; }
    eng::ui::TextBMFont* getTextMoney() const { return textMoney; }
    eng::ui::TextBMFont* getTextLevel() const { return textLevel; }
    eng::ui::Slider* getLevelBar() const { return levelBar; }
    Avatar* getAvatar() const { return avatar; }
    double getMoney() const { return money; }
    double getShownMoney() const { return shownMoney; }
    int getShownLevel() const { return shownLevel; }

  private:
    void tickMoney(double target);
    void tickLevel(int level, int currentExp, int totalExp);
    // The level text and the bar at once.
    void showLevelExp(int level, int currentExp, int totalExp);
    void bounceMoney();

    SlotInfo* slotInfo = nullptr;
    Avatar* avatar = nullptr;
    eng::ui::Widget* root = nullptr;
    eng::ui::Widget* layoutInfo = nullptr;
    eng::ui::Widget* layoutAvatar = nullptr;
    eng::ui::Text* textName = nullptr;
    eng::ui::TextBMFont* textMoney = nullptr;
    eng::ui::TextBMFont* textLevel = nullptr;
    eng::ui::Slider* levelBar = nullptr;
    eng::Node* crown = nullptr;
    bool active = false;
    int slotIdx = -1;
    double money = 0.0;
    double shownMoney = 0.0;
    float moneyStep = 0.0f;
    float rootScale = 1.0f;
    float moneyScale = 1.0f;
    int shownLevel = 0;
    int shownCurrentExp = 0;
    int shownTotalExp = 0;
    float barPosition = 0.0f;
    GPTLInterfaceLayer* interfaceLayer = nullptr;
};
