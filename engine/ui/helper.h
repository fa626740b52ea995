#pragma once

#include <string>

namespace eng {

class Node;

namespace ui {

class Widget;

// Lookups over widget trees and the layout pass.
class Helper {
  public:
    // Depth-first, `root` first, then each child and its subtree in child order: the first
    // widget with that name (non-widget nodes are searched through but not returned).
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
    // The same for any node.
    static Node* seekNodeByName(Node* root, const std::string& name);
    // The layout pass over a subtree (LayoutComponent::doLayout).
    static void doLayout(Node* root);
};

}  // namespace ui
}  // namespace eng
