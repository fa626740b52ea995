#pragma once

#include <string>

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

// Null-safe access to the widgets of a loaded layout, for the layers that look their widgets up
// by name and must do nothing (rather than fail) where a layout lacks one.

// The first widget of that name at any depth below the parent (the parent included); null for a
// null parent or when there is none.
eng::ui::Widget* seekWidget(eng::Node* parent, const std::string& name);
// Shows or hides the node; nothing for null.
void showWidget(eng::Node* node, bool visible);
// The text of a text widget, whichever kind the layout uses (plain or bitmap-font); nothing
// happens, and the empty text is read, for a null node or one that shows no text.
void setWidgetText(eng::Node* node, const std::string& text);
std::string getWidgetText(const eng::Node* node);
