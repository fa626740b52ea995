/*
 * Keeps the list of seat records and translates slot indexes into screen positions. The list owns
 * one reference on each record, so whatever leaves it by replacement, removal or clearing is
 * released here. Lookups scan the list in order and the first match wins; positions are worked out
 * from the current seat count on every call, so that count has to be set before positions are
 * asked for.
 */
#include "gameplay/slot_manager.h"

#include <array>

namespace {

SlotManager* s_slotManager = nullptr;

// Screen positions by seat count (rows 1 to 4) and slot index (columns 0 to 3).
constexpr std::array<std::array<int, 4>, 4> kOrderTable = {{
    {-1, -1, -1, -1},
    {0, 2, 1, 3},
    {0, 1, 2, 3},
    {0, 1, 2, 3},
}};

}  // namespace

SlotManager* SlotManager::getInstance() {
    if (s_slotManager == nullptr) {
        s_slotManager = new SlotManager();
    }
    return s_slotManager;
}

void SlotManager::destroyInstance() {
    delete s_slotManager;
    s_slotManager = nullptr;
}

SlotManager::~SlotManager() {
    clearAllSlot();
}

// The heap copy's initial reference becomes the list's own. A replaced seat keeps its place in the
// list, so the list order does not change.
void SlotManager::addSlot(SlotInfo info) {
    auto* copy = new SlotInfo(info);
    for (SlotInfo*& seat : seats) {
        if (seat->getSlotIdx() == copy->getSlotIdx()) {
            SlotInfo* replaced = seat;
            seat = copy;
            replaced->release();
            return;
        }
    }
    seats.push_back(copy);
}

void SlotManager::removeSlot(int slotIdx) {
    for (auto it = seats.begin(); it != seats.end(); ++it) {
        if ((*it)->getSlotIdx() == slotIdx) {
            SlotInfo* removed = *it;
            seats.erase(it);
            removed->release();
            return;
        }
    }
}

// The list is emptied before the first release, so it holds no pointer to a record that is already
// gone.
void SlotManager::clearAllSlot() {
    std::vector<SlotInfo*> removed;
    removed.swap(seats);
    for (SlotInfo* seat : removed) {
        seat->release();
    }
}

SlotInfo* SlotManager::getSlotInfo(int slotIdx) const {
    for (SlotInfo* seat : seats) {
        if (seat->getSlotIdx() == slotIdx) {
            return seat;
        }
    }
    return nullptr;
}

int SlotManager::getSlotOrderIdx(int slotIdx) const {
    if (numSlot < 1 || numSlot > 4 || slotIdx < 0 || slotIdx > 3) {
        return 0;
    }
    // With two seats, slot 1 reads row 1, column 1 and gets 2, the top; with three seats the same
    // slot gets 1, the left.
    return kOrderTable[numSlot - 1][slotIdx];
}

SlotInfo* SlotManager::getSlotInfoByOrderIdx(int position) const {
    for (SlotInfo* seat : seats) {
        if (getSlotOrderIdx(seat->getSlotIdx()) == position) {
            return seat;
        }
    }
    return nullptr;
}

std::vector<int> SlotManager::getListReadySlotIdx() const {
    std::vector<int> ready;
    for (SlotInfo* seat : seats) {
        if (seat->isReady()) {
            ready.push_back(seat->getSlotIdx());
        }
    }
    return ready;
}

std::vector<int> SlotManager::getListReadySlotOrderIdx(const std::vector<int>& slotIdxs) const {
    std::vector<int> positions;
    for (int slotIdx : slotIdxs) {
        if (const SlotInfo* seat = getSlotInfo(slotIdx)) {
            positions.push_back(getSlotOrderIdx(seat->getSlotIdx()));
        }
    }
    return positions;
}

std::vector<int> SlotManager::getListReadySlotOrderIdx() const {
    return getListReadySlotOrderIdx(getListReadySlotIdx());
}
