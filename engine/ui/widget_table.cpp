/*
 * Walks a slash-separated path of names one step per loop turn, moving from node to node until the
 * path runs out or a step yields null.
 */
#include "engine/ui/widget_table.h"

#include "engine/node.h"

namespace eng::ui {

Node* followPath(Node* from, std::string_view path) {
    Node* node = from;
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    bool anywhere = false;
    while (node && start <= path.size() && !path.empty()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // In "//Name" the search from index 1 finds the second slash at once, so the name is empty
        // and only the flag is set; the next turn reads "Name".
        if (name.empty()) {
            anywhere = true;  // "//": the next name may lie at any depth
        } else if (name == "..") {
            node = node->getParent();
            anywhere = false;
        } else {
            const std::string key(name);
            node = anywhere ? node->getDescendantByName(key) : node->getChildByName(key);
            anywhere = false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return node;
}

}  // namespace eng::ui
