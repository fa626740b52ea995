#pragma once

#include <string>

#include "engine/ref.h"

class UserData;

// One seat at the table as the gameplay screen sees it. A reference-counted record that can also
// live as a plain value: copying takes the fields, never the reference count, so a caller may
// fill one local record and hand it to SlotManager::addSlot for every seat.
//
// `needUpdate` says the shown data changed: the setters of name, avatar, money and ready raise
// it, copyFrom raises it, binding the record to a seat widget raises it, and nothing lowers it.
class SlotInfo : public eng::Ref {
  public:
    SlotInfo() = default;
    SlotInfo(const SlotInfo& other);
    SlotInfo& operator=(const SlotInfo& other);
    ~SlotInfo() override = default;

    void setUserName(const std::string& name);
    const std::string& getUserName() const { return userName; }
    void setAvatarLink(const std::string& link);
    const std::string& getAvatarLink() const { return avatarLink; }
    void setMoney(double value);
    double getMoney() const { return money; }
    void setReady(bool value);
    bool isReady() const { return ready; }
    void setSlotIdx(int value) { slotIdx = value; }
    int getSlotIdx() const { return slotIdx; }
    void setNeedUpdate(bool value) { _needUpdate = value; }
    bool needUpdate() const { return _needUpdate; }
    void setMain(bool value) { main = value; }
    bool isMain() const { return main; }
    void setDone(bool value) { done = value; }
    bool isDone() const { return done; }
    void setLevel(int value) { level = value; }
    int getLevel() const { return level; }
    void setLevelCurrentExp(int value) { levelCurrentExp = value; }
    int getLevelCurrentExp() const { return levelCurrentExp; }
    void setLevelTotalExp(int value) { levelTotalExp = value; }
    int getLevelTotalExp() const { return levelTotalExp; }

    // Name, avatar, money, level and experience of the local player; ready, slot index, main and
    // done stay as they are.
    void copyFrom(UserData* user);

  private:
    void copyFields(const SlotInfo& other);

    std::string userName;
    std::string avatarLink;
    double money = 0.0;
    bool ready = false;
    int slotIdx = -1;
    bool _needUpdate = false;
    bool main = false;
    bool done = false;
    int level = 0;
    int levelCurrentExp = 0;
    int levelTotalExp = 0;
};
