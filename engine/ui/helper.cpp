/*
 * Searches a node tree by name or tag and starts the layout pass. The lookups share one recursive
 * search that stops at the first node its test accepts; for widgets the type check is part of that
 * test, so a plain node with the wanted name does not end the search.
 */
#include "engine/ui/helper.h"

#include "engine/layout_component.h"
#include "engine/node.h"
#include "engine/ui/widget.h"

namespace eng::ui {

namespace {

template <typename Match>
Node* seek(Node* root, const Match& match) {
    if (!root) {
        return nullptr;
    }
    if (match(root)) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Node* found = seek(child, match)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    // The static_cast holds because the test accepts a node only after a dynamic_cast to Widget.
    return static_cast<Widget*>(seek(root, [&name](Node* node) {
        return node->getName() == name && dynamic_cast<Widget*>(node) != nullptr;
    }));
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return static_cast<Widget*>(seek(root, [tag](Node* node) {
        return node->getTag() == tag && dynamic_cast<Widget*>(node) != nullptr;
    }));
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    return seek(root, [&name](Node* node) { return node->getName() == name; });
}

void Helper::doLayout(Node* root) {
    LayoutComponent::doLayout(root);
}

}  // namespace eng::ui
