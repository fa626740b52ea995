#pragma once

#include <vector>

#include "gameplay/slot_info.h"

// The people at the table: one SlotInfo per occupied seat, and where on the screen each seat is
// drawn.
//
// A seat has two numbers. Its slot index is the client's seat number: 0 the local player, a bot
// of ServerSlotId k has k + 1, -1 means no seat. Its screen position (order index) is where the
// seat is drawn: 0 bottom (the local player), 1 left, 2 top, 3 right.
//
// A process-wide singleton without a base class; it outlives the scenes and is freed at
// application shutdown. It holds one reference on every listed record. Engine thread only.
class SlotManager {
  public:
    static SlotManager* getInstance();
    // Releases every record and frees the manager; the next getInstance makes a fresh one.
    static void destroyInstance();

    void init() {}
    void setNumSlot(int n) { numSlot = n; }
    int getNumSlot() const { return numSlot; }

    // Stores a new copy of the record: in the place of the first listed seat with the same slot
    // index (which is released), else at the end.
    void addSlot(SlotInfo info);
    // Releases and removes the first seat with that slot index; nothing when there is none.
    void removeSlot(int slotIdx);
    void clearAllSlot();

    const std::vector<SlotInfo*>& getSlotInfo() const { return seats; }
    // The first seat with that slot index; null when none.
    SlotInfo* getSlotInfo(int slotIdx) const;
    // The screen position of a slot index by the seat count: two seats put the bot at the top,
    // three leave the right empty, four fill left, top and right. One seat gives -1 for slot
    // indexes 0..3; anything else that cannot be placed gives 0.
    int getSlotOrderIdx(int slotIdx) const;
    // The first seat, in list order, drawn at the screen position; null when none.
    SlotInfo* getSlotInfoByOrderIdx(int position) const;
    // The slot indexes of the ready seats, in list order.
    std::vector<int> getListReadySlotIdx() const;
    // The screen positions of the first listed seats of the given slot indexes, in their order;
    // slot indexes without a seat are skipped.
    std::vector<int> getListReadySlotOrderIdx(const std::vector<int>& slotIdxs) const;
    // The screen positions of the ready seats, in list order.
    std::vector<int> getListReadySlotOrderIdx() const;

  private:
    SlotManager() = default;
    ~SlotManager();
    SlotManager(const SlotManager&) = delete;
    SlotManager& operator=(const SlotManager&) = delete;

    int numSlot = 0;
    std::vector<SlotInfo*> seats;  // retained
};
