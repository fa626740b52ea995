#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"

// One seat at the table as the screens see it: who sits there, their money and level.
class SlotInfo : public eng::Ref {
  public:
    SlotInfo();
    SlotInfo(const SlotInfo& other);

    void setUserName(const std::string& name);
    const std::string& getUserName() const;
    void setAvatarLink(const std::string& link);
    const std::string& getAvatarLink() const;
    void setMoney(double money);
    double getMoney() const;
    void setReady(bool ready);
    bool isReady() const;
    void setSlotIdx(int slotIdx);
    int getSlotIdx() const;
    void setMain(bool main);
    bool isMain() const;
    void setLevel(int level);
    int getLevel() const;
    void setLevelCurrentExp(int exp);
    int getLevelCurrentExp() const;
    void setLevelTotalExp(int exp);
    int getLevelTotalExp() const;
};

// The seats of the table and where each seat is drawn. A process-wide singleton.
class SlotManager {
  public:
    static SlotManager* getInstance();
    static void destroyInstance();

    void setNumSlot(int count);
    // Stores a copy of the record; a seat of the same slot index is replaced in place.
    void addSlot(SlotInfo info);
    void clearAllSlot();
    // The occupied seats, in list order (the local player first).
    const std::vector<SlotInfo*>& getSlotInfo() const;
    // The first seat with that slot index, or null.
    SlotInfo* getSlotInfo(int slotIdx) const;
    // The screen position (0 bottom, 1 left, 2 top, 3 right) of a slot index.
    int getSlotOrderIdx(int slotIdx) const;
};
