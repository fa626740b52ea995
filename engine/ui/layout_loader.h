#pragma once

#include <string>
#include <string_view>

namespace eng {

class Node;

namespace ui {

class ActionTimeline;

// Reads layout files: JSON trees of nodes and widgets with an optional timeline, in our own
// format (docs/layout_format.md). A layout is named by its path without the extension, as the
// screens name it ("ui/Common/YesNoConfirmPopup"); the file is that path plus ".layout.json",
// found through the asset search paths.
//
// A file that is missing, is not JSON, or does not have the documented shape (an unknown type or
// member, a member of the wrong type or out of range, nesting deeper than kMaxDepth) gives
// nothing: null, and one log line naming the file and the place in it. Pictures and fonts a valid
// layout names but the caches do not have leave those widgets empty (the media log says which).
class LayoutLoader {
  public:
    static constexpr const char* kExtension = ".layout.json";
    static constexpr int kMaxDepth = 64;

    // The layout's top node (autoreleased), its widgets found by name; null on failure.
    static Node* createNode(const std::string& path);
    // The timeline stored in the layout (autoreleased), to be run on a node of the loaded tree;
    // null when the file has none or cannot be read.
    static ActionTimeline* createTimeline(const std::string& path);
    // The same from layout text; `label` names it in log lines.
    static Node* createNodeFromText(const std::string& text, const std::string& label);
    static ActionTimeline* createTimelineFromText(const std::string& text,
                                                  const std::string& label);

    static std::string fileNameFor(const std::string& path) { return path + kExtension; }

    // A screen's layout as loaded: the file's top node and its child "Root" taken out of it.
    struct Loaded {
        Node* top = nullptr;
        Node* root = nullptr;
    };
    // Loads the layout and takes its child "Root" out of the top node. Both are autoreleased:
    // the caller adds the root somewhere (or retains it) in this frame, and the top, which keeps
    // the other children (the templates beside "Root"), lasts to the end of the frame unless it
    // is retained. Both null when the layout does not load; the root null when it has no "Root".
    static Loaded loadRoot(const std::string& path);
    // Takes the node at the path below `from` (followPath) out of its parent (autoreleased); null
    // when there is none.
    static Node* takeNode(Node* from, std::string_view path);
};

}  // namespace ui
}  // namespace eng
