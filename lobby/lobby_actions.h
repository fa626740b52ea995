#pragma once

#include <string>

namespace eng {
class ActionInterval;
class Node;
}  // namespace eng

namespace eng::ui {
class Widget;
}  // namespace eng::ui

class InterfacePopupBoard;

// Small animations and look-ups the lobby's screens share. Engine thread only.
class LobbyActions {
  public:
    LobbyActions() = delete;

    // The pulse of a new-item badge: [elastic ease-out (period 0.3) of a scale to 0.8 over 1 s,
    // a scale to 0.4 over 0.1 s] `times` times, then a scale to 0.8 over 0.1 s.
    static eng::ActionInterval* badgePulse(int times);
    // A scale to `scale` over 0.1 s with exponential ease-out (the press feedback of panels).
    static eng::ActionInterval* pressScale(float scale);
    // The badge on a node: hidden, or shown and pulsing (`times` as above). Earlier pulses are
    // not stopped. Nothing for a null badge.
    static void showBadge(eng::Node* badge, bool show, int times);
    // Sets the text of a bitmap-font or plain text widget; nothing for anything else.
    static void setText(eng::Node* node, const std::string& text);

    // The common build of a board: the board dims the window black at alpha 175, the layout's
    // "Root" is detached and added to the board at z-order 100 (keeping the layout's own anchor
    // and position), and the layout pass runs over the board. Returns the root (owned by the
    // board), or null when the layout has none.
    static eng::Node* loadBoardRoot(InterfacePopupBoard* board, const std::string& layout);
};
