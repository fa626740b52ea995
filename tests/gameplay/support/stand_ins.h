#pragma once

// Test stand-ins of the classes the interface layer works with but does not own: the seats model
// and the seat widget of the gameplay screen, and the notice, yes/no, reward and settings popups.
// They keep what they are told in side tables, so the tests can read it back. Their owners' real
// classes replace them (and this file and stand_ins.cpp go) once those are in the tree.

#include <functional>
#include <string>

#include "client/yes_no_confirm_popup.h"

class GPTLUserSlotNode;
class InterfacePopupBoard;

namespace gameplay_test {

// What a seat widget was last told.
struct SeatRecord {
    int layoutPosition = -1;  // initLayout's argument
    std::string name;
    double money = 0.0;
    int moneyUpdates = 0;  // updateMoney calls that counted
    std::string avatar;
    int level = 0;
    int levelExp = 0;
    int levelTotal = 0;
    int levelUpdates = 0;
    bool active = false;
    int resets = 0;
    int resetStates = 0;
    bool onTurn = false;
    bool rank1 = false;
};
const SeatRecord& seatRecord(const GPTLUserSlotNode* seat);

// What a popup was filled with.
struct PopupRecord {
    std::string content;
    std::string content2;
    std::string reward;
    float width = 0.0f;
    float height = 0.0f;
    int settingMode = -1;
    std::function<void()> onOk;
    std::function<void()> onClaim;
    std::function<void(YesNoConfirmResult)> onAnswer;
};
const PopupRecord& popupRecord(const InterfacePopupBoard* popup);

// Installs the builders of the stand-in popups (notice, yes/no, reward, settings), or removes them.
void installPopupBuilders();
void removePopupBuilders();
// Forgets every side table.
void clearStandIns();

}  // namespace gameplay_test
