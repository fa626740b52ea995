#pragma once

#include <initializer_list>
#include <string>

#include "engine/ui/widget.h"

namespace eng::ui {
class TextBMFont;
}

// Small helpers the screens share for the widgets their tables bind.
namespace widget_helper {

// Adds the layout's "Root" to the parent at z-order 100, anchored at its centre in the middle of
// the visible size; on a screen with a safe-area inset its left and right layout margins widen by
// the inset (client/screen_fit.h) and its layout is refreshed; then the layout pass runs over the
// parent. The root, or null when the layout has none.
eng::Node* addCentredRoot(eng::Node* parent, const std::string& layout, bool safeArea);

// Shows the text on a text widget of any kind (plain, bitmap-font, editable) or on a label;
// nothing for null or a node of another kind.
void setText(eng::Node* widget, const std::string& text);
// The text a text widget or label shows; "" for null or a node of another kind.
std::string getText(const eng::Node* widget);

// Lets a bitmap-font text wrap its lines at that width, each line centred.
void wrapLines(eng::ui::TextBMFont* text, float width);

// Shows or hides each node of the list that is not null.
void setVisible(std::initializer_list<eng::Node*> nodes, bool visible);

}  // namespace widget_helper
