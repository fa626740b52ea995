#pragma once

// Stand-ins for the dialogs and boards that the lobby opens but other parts of the program build
// (the common dialogs of the client framework, the lobby's profile, settings, leaderboards,
// avatar, news, video-ladder, mailbox and more-games boards, the jackpot and rating short-cuts).
// Each records what the lobby asked of it, so the tests can check the calls and play the
// player's answers; their builders are installed into BoardManager by installStandIns().

#include <functional>
#include <string>
#include <vector>

#include "client/yes_no_confirm_popup.h"
#include "engine/base/geometry.h"

namespace eng {
class Node;
}

namespace stand_in {

// What one stand-in popup was told, keyed by the popup.
struct Record {
    std::string kind;                                // the class, as "NotifyPopup"
    std::vector<std::string> calls;                  // "method(argument|argument)", in order
    eng::Size size;                                  // the last setSize
    std::function<void(YesNoConfirmResult)> answer;  // yes/no call-back
    std::function<void()> ok;                        // OK, claim or thank-you call-back
    std::function<void(double, double)> receive;     // the daily bonus's receive call-back
};

// The record of a stand-in popup (an empty one for anything else).
Record& of(const eng::Node* popup);
// Every call to a stand-in or short-cut, "Class.method(arguments)", oldest first.
std::vector<std::string>& log();
// The calls of the log that begin with the text.
std::vector<std::string> callsStartingWith(const std::string& prefix);
// Forgets every record and call, and resets the knobs below.
void reset();

// Installs the stand-ins' builders into BoardManager (the ids the lobby does not own).
void installStandIns();
void removeStandIns();

// Knobs: what NewsPopup::showNewsPopup answers, and GameCenterPopup::isNew.
extern bool newsShown;
extern bool gameCenterNew;

// The answers a player gives. Each runs the popup's call-back as the real dialog does (the notice
// then closes itself).
void answer(eng::Node* yesNo, YesNoConfirmResult result);
void pressOk(eng::Node* notice);
void claim(eng::Node* reward);

}  // namespace stand_in
