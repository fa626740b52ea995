/*
 * Test doubles for the seat model, the seat widget and the popups: their methods write what they
 * are told into tables keyed by the object's address, and tests read the result back through
 * seatRecord and popupRecord. The tables lie outside the objects, so const getters can use them
 * too. A lookup of an unknown address adds an entry with default values instead of failing.
 * Entries are not erased along with their object, so creation overwrites what an earlier object
 * left at the same address, and clearStandIns empties everything between tests.
 */
#include "gameplay/support/stand_ins.h"

#include <map>
#include <vector>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/reward_popup.h"
#include "engine/base/color.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"
#include "lobby/lobby_setting_board.h"

namespace gameplay_test {

// A slotIdx of -1 marks a seat that has not been given a place yet.
struct SlotData {
    std::string userName;
    std::string avatarLink;
    double money = 0.0;
    bool ready = false;
    int slotIdx = -1;
    bool main = false;
    int level = 0;
    int levelCurrentExp = 0;
    int levelTotalExp = 0;
};

// Only the record part is handed to tests; info and layer just back the widget's own getters.
struct SeatData {
    SeatRecord record;
    SlotInfo* info = nullptr;
    GPTLInterfaceLayer* layer = nullptr;
};

namespace {

std::map<const SlotInfo*, SlotData>& slots() {
    static std::map<const SlotInfo*, SlotData> table;
    return table;
}

std::map<const GPTLUserSlotNode*, SeatData>& seats() {
    static std::map<const GPTLUserSlotNode*, SeatData> table;
    return table;
}

std::map<const InterfacePopupBoard*, PopupRecord>& popups() {
    static std::map<const InterfacePopupBoard*, PopupRecord> table;
    return table;
}

SlotManager* s_slotManager = nullptr;
// Holds one reference to each seat, given up in addSlot on replacement or in clearAllSlot.
std::vector<SlotInfo*> s_seats;

template <typename Board>
void installBuilder(BoardID id) {
    // The record is assigned after the constructor has run, so anything recorded during
    // construction is discarded along with a stale entry at that address.
    BoardManager::setBoardBuilder(id, [] {
        Board* board = new Board();
        popups()[board] = PopupRecord{};
        return board;
    });
}

}  // namespace

// The reference is live: it shows later changes to the seat and stays valid until clearStandIns,
// because a map does not move its entries.
const SeatRecord& seatRecord(const GPTLUserSlotNode* seat) {
    return seats()[seat].record;
}

const PopupRecord& popupRecord(const InterfacePopupBoard* popup) {
    return popups()[popup];
}

void installPopupBuilders() {
    installBuilder<NotifyPopup>(BoardID::NOTIFY_POPUP);
    installBuilder<YesNoConfirmPopup>(BoardID::YES_NO_CONFIRM_POPUP);
    installBuilder<RewardPopup>(BoardID::REWARD_POPUP);
    installBuilder<LobbySettingBoard>(BoardID::LOBBY_SETTING_BOARD);
}

// The ids mirror installPopupBuilders; one added there has to be added here too, or its builder
// outlives the test.
void removePopupBuilders() {
    for (BoardID id : {BoardID::NOTIFY_POPUP, BoardID::YES_NO_CONFIRM_POPUP, BoardID::REWARD_POPUP,
                       BoardID::LOBBY_SETTING_BOARD}) {
        BoardManager::setBoardBuilder(id, {});
    }
}

// An object that survives this call reads as default values afterwards, since its next access
// creates a new entry.
void clearStandIns() {
    SlotManager::destroyInstance();
    slots().clear();
    seats().clear();
    popups().clear();
}

}  // namespace gameplay_test

using gameplay_test::popups;
using gameplay_test::seats;
using gameplay_test::slots;

// ----- Seats model -----

SlotInfo::SlotInfo() {
    slots()[this] = {};
}
// The base is constructed afresh, so the copy starts with its own reference count. Adding the new
// entry cannot disturb the one being read, as map insertion leaves existing references valid.
SlotInfo::SlotInfo(const SlotInfo& other) : eng::Ref() {
    slots()[this] = slots()[&other];
}
void SlotInfo::setUserName(const std::string& name) {
    slots()[this].userName = name;
}
const std::string& SlotInfo::getUserName() const {
    return slots()[this].userName;
}
void SlotInfo::setAvatarLink(const std::string& link) {
    slots()[this].avatarLink = link;
}
const std::string& SlotInfo::getAvatarLink() const {
    return slots()[this].avatarLink;
}
void SlotInfo::setMoney(double money) {
    slots()[this].money = money;
}
double SlotInfo::getMoney() const {
    return slots()[this].money;
}
void SlotInfo::setReady(bool ready) {
    slots()[this].ready = ready;
}
bool SlotInfo::isReady() const {
    return slots()[this].ready;
}
void SlotInfo::setSlotIdx(int slotIdx) {
    slots()[this].slotIdx = slotIdx;
}
int SlotInfo::getSlotIdx() const {
    return slots()[this].slotIdx;
}
void SlotInfo::setMain(bool main) {
    slots()[this].main = main;
}
bool SlotInfo::isMain() const {
    return slots()[this].main;
}
void SlotInfo::setLevel(int level) {
    slots()[this].level = level;
}
int SlotInfo::getLevel() const {
    return slots()[this].level;
}
void SlotInfo::setLevelCurrentExp(int exp) {
    slots()[this].levelCurrentExp = exp;
}
int SlotInfo::getLevelCurrentExp() const {
    return slots()[this].levelCurrentExp;
}
void SlotInfo::setLevelTotalExp(int exp) {
    slots()[this].levelTotalExp = exp;
}
int SlotInfo::getLevelTotalExp() const {
    return slots()[this].levelTotalExp;
}

namespace {
int s_numSlot = 0;
}

SlotManager* SlotManager::getInstance() {
    if (!gameplay_test::s_slotManager) {
        gameplay_test::s_slotManager = new SlotManager();
        // The count is a file static and would otherwise carry over from the previous manager.
        s_numSlot = 0;
    }
    return gameplay_test::s_slotManager;
}

void SlotManager::destroyInstance() {
    if (gameplay_test::s_slotManager) {
        // The seats are held outside the manager, so deleting it alone would not release them.
        gameplay_test::s_slotManager->clearAllSlot();
    }
    delete gameplay_test::s_slotManager;
    gameplay_test::s_slotManager = nullptr;
}

void SlotManager::setNumSlot(int count) {
    s_numSlot = count;
}

// Stores a heap copy, so later changes to the caller's info do not reach the seat. A seat with the
// same index is replaced in place: adding index 2 twice leaves one seat, at its old position in
// the list, and pointers to the former one must no longer be used.
void SlotManager::addSlot(SlotInfo info) {
    auto* copy = new SlotInfo(info);
    for (SlotInfo*& seat : gameplay_test::s_seats) {
        if (seat->getSlotIdx() == copy->getSlotIdx()) {
            seat->release();
            seat = copy;
            return;
        }
    }
    gameplay_test::s_seats.push_back(copy);
}

void SlotManager::clearAllSlot() {
    for (SlotInfo* seat : gameplay_test::s_seats) {
        seat->release();
    }
    gameplay_test::s_seats.clear();
}

// Seats come in the order their indices were first added, not sorted by index.
const std::vector<SlotInfo*>& SlotManager::getSlotInfo() const {
    return gameplay_test::s_seats;
}

SlotInfo* SlotManager::getSlotInfo(int slotIdx) const {
    for (SlotInfo* seat : gameplay_test::s_seats) {
        if (seat->getSlotIdx() == slotIdx) {
            return seat;
        }
    }
    return nullptr;
}

// Maps a slot to its order for the current seat count, the row number being that count. Slot 1
// gives 2 with two seats but 1 with three; with one seat each valid slot gives -1. A count outside
// 1 to 4 or a slot outside 0 to 3 gives 0, so row 0 is just padding.
int SlotManager::getSlotOrderIdx(int slotIdx) const {
    static const int kTables[5][4] = {
        {0, 0, 0, 0}, {-1, -1, -1, -1}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    if (s_numSlot < 1 || s_numSlot > 4 || slotIdx < 0 || slotIdx > 3) {
        return 0;
    }
    return kTables[s_numSlot][slotIdx];
}

// ----- Seat widget -----

GPTLUserSlotNode* GPTLUserSlotNode::create() {
    auto* seat = new GPTLUserSlotNode();
    // Done before init so that whatever init records is kept.
    seats()[seat] = {};
    seat->init();
    // The caller owns no reference and must attach or retain the seat before the pool drains.
    seat->autorelease();
    return seat;
}

GPTLInterfaceLayer* GPTLUserSlotNode::getInterfaceLayer() const {
    return seats()[this].layer;
}
void GPTLUserSlotNode::setInterfaceLayer(GPTLInterfaceLayer* layer) {
    seats()[this].layer = layer;
}
void GPTLUserSlotNode::initLayout(int position) {
    seats()[this].record.layoutPosition = position;
}
void GPTLUserSlotNode::setUsername(const std::string& name) {
    seats()[this].record.name = name;
}
void GPTLUserSlotNode::setMoney(double value) {
    seats()[this].record.money = value;
}
// The flag is ignored, so both overloads leave the same record.
void GPTLUserSlotNode::setMoney(double value, bool) {
    seats()[this].record.money = value;
}
void GPTLUserSlotNode::setAvatarLink(const std::string& link) {
    seats()[this].record.avatar = link;
}
void GPTLUserSlotNode::setLevel(int level) {
    seats()[this].record.level = level;
}
void GPTLUserSlotNode::setLevelExp(int level, int currentExp, int totalExp, bool) {
    gameplay_test::SeatRecord& record = seats()[this].record;
    record.level = level;
    record.levelExp = currentExp;
    record.levelTotal = totalExp;
}
// Copies nothing from the info and does not retain it: the record's money changes only at
// updateMoney, and the info must still be alive then.
void GPTLUserSlotNode::setSlotInfo(SlotInfo* info) {
    seats()[this].info = info;
}
SlotInfo* GPTLUserSlotNode::getSlotInfo() const {
    return seats()[this].info;
}
void GPTLUserSlotNode::setActive(bool on) {
    seats()[this].record.active = on;
    // Keeps the node's visibility in step with the recorded state.
    setVisible(on);
}
bool GPTLUserSlotNode::isActive() const {
    return seats()[this].record.active;
}
// Pulls the amount from the attached info; without one, neither the money nor the counter changes.
void GPTLUserSlotNode::updateMoney() {
    gameplay_test::SeatData& data = seats()[this];
    if (data.info) {
        data.record.money = data.info->getMoney();
        ++data.record.moneyUpdates;
    }
}
// Only counts the call; the recorded level still comes from setLevel or setLevelExp.
void GPTLUserSlotNode::updateLevel() {
    gameplay_test::SeatData& data = seats()[this];
    if (data.info) {
        ++data.record.levelUpdates;
    }
}
// Name, money, turn mark and attached info survive; only the active state and visibility are
// cleared.
void GPTLUserSlotNode::reset() {
    stopAllActions();
    seats()[this].record.active = false;
    ++seats()[this].record.resets;
    setVisible(false);
}
void GPTLUserSlotNode::resetState() {
    setColor(eng::Color3B::WHITE);
    ++seats()[this].record.resetStates;
}
void GPTLUserSlotNode::setOnTurn(bool on) {
    seats()[this].record.onTurn = on;
}
void GPTLUserSlotNode::setRank1(bool on) {
    seats()[this].record.rank1 = on;
}
eng::Vec2 GPTLUserSlotNode::getPositionTextMoneyOnScreen() {
    // The stand-in's money text lies 30 below the seat's origin.
    return convertToWorldSpace(eng::Vec2(0.0f, -30.0f));
}

// ----- Popups -----

void NotifyPopup::initValue(const std::string& text, const std::function<void()>& onOk) {
    popups()[this].content = text;
    // Kept but not called here; a test plays the OK press by invoking it from the record.
    popups()[this].onOk = onOk;
}
void NotifyPopup::setSize(float width, float height) {
    popups()[this].width = width;
    popups()[this].height = height;
}

void YesNoConfirmPopup::setContent(const std::string& line1, const std::string& line2) {
    popups()[this].content = line1;
    popups()[this].content2 = line2;
}
// Labels are dropped, so a test cannot check them through the record.
void YesNoConfirmPopup::setButtonLabel(const std::string&, const std::string&) {}
void YesNoConfirmPopup::setSize(float width, float height) {
    popups()[this].width = width;
    popups()[this].height = height;
}
void YesNoConfirmPopup::setCallback(std::function<void(YesNoConfirmResult)> callback) {
    popups()[this].onAnswer = std::move(callback);
}

// Shares the content field with the other popups; fields a popup class does not set keep their
// defaults.
void RewardPopup::setContent(const std::string& message) {
    popups()[this].content = message;
}
void RewardPopup::setRewardContent(const std::string& amount) {
    popups()[this].reward = amount;
}
void RewardPopup::setClaimRewardCallback(const std::function<void()>& callback) {
    popups()[this].onClaim = callback;
}

void LobbySettingBoard::initValue(int mode) {
    popups()[this].settingMode = mode;
}
