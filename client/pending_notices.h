#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
}

// Notices for the player that wait for the lobby. A screen that cannot show a notice itself (the
// start-up scene, which gives way to the lobby; a table the player is being taken from) posts it
// here, and the lobby shows each waiting notice once, oldest first, when it opens. Nothing is
// stored: a notice not shown before the program ends is gone. Engine thread only.
class PendingNotices {
  public:
    PendingNotices() = delete;

    // Adds a notice with that text; an empty text is ignored.
    static void post(const std::string& text);
    // Whether a notice waits.
    static bool hasAny();
    // The waiting notices, oldest first; afterwards none waits.
    static std::vector<std::string> take();
    // Shows every waiting notice on the parent as a plain notice (ScreenShortcuts::showNotice),
    // each once. Nothing without a parent: the notices keep waiting.
    static void showAll(eng::Node* parent);
    // Forgets every waiting notice.
    static void clear();
};
