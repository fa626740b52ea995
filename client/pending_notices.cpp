/*
 * Holds texts in posting order until a parent node is there to show them on.
 */
#include "client/pending_notices.h"

#include "client/screen_shortcuts.h"

namespace {

std::vector<std::string>& waiting() {
    static std::vector<std::string> notices;
    return notices;
}

}  // namespace

void PendingNotices::post(const std::string& text) {
    if (!text.empty()) {
        waiting().push_back(text);
    }
}

bool PendingNotices::hasAny() {
    return !waiting().empty();
}

std::vector<std::string> PendingNotices::take() {
    std::vector<std::string> taken;
    // Empties the queue before the first notice is shown, so a text posted meanwhile waits for the
    // next call and leaves the loop in showAll undisturbed.
    taken.swap(waiting());
    return taken;
}

void PendingNotices::showAll(eng::Node* parent) {
    if (parent == nullptr) {
        return;
    }
    for (const std::string& text : take()) {
        ScreenShortcuts::showNotice(parent, text);
    }
}

void PendingNotices::clear() {
    waiting().clear();
}
