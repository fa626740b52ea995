#pragma once

#include <string>

#include "engine/node.h"

class GPTLInterfaceLayer;
class SlotInfo;

// The widget of one seat: avatar, name, counting money, level bar, first-place crown and the
// on-turn pulse.
class GPTLUserSlotNode : public eng::Node {
  public:
    static GPTLUserSlotNode* create();

    virtual GPTLInterfaceLayer* getInterfaceLayer() const;
    virtual void setInterfaceLayer(GPTLInterfaceLayer* layer);

    // Builds the seat's look for a screen position.
    void initLayout(int position);
    void setUsername(const std::string& name);
    void setMoney(double value);
    void setMoney(double value, bool animated);
    void setAvatarLink(const std::string& link);
    void setLevel(int level);
    void setLevelExp(int level, int currentExp, int totalExp, bool animated);
    void setSlotInfo(SlotInfo* info);
    SlotInfo* getSlotInfo() const;
    void setActive(bool on);
    bool isActive() const;
    void updateMoney();
    void updateLevel();
    void reset();
    void resetState();
    void setOnTurn(bool on);
    void setRank1(bool on);
    eng::Vec2 getPositionTextMoneyOnScreen();
};
