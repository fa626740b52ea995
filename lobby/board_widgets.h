#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/node.h"

namespace eng::ui {
class Widget;
}  // namespace eng::ui

// What the lobby's boards do with the widgets their tables bind: set the texts and pictures of
// widgets whatever kind of text or picture widget the layout uses, wire clicks and states. Every
// function takes null (a layout without the widget) and then does nothing, so a board built from
// an incomplete layout still works with the widgets it has.
class BoardWidgets {
  public:
    BoardWidgets() = delete;

    // The text of a text widget (plain, bitmap-font or editable) or a label.
    static void setText(eng::Node* node, const std::string& text);
    static std::string getText(const eng::Node* node);

    // Shows a sprite frame on a picture widget or a sprite.
    static void setFrame(eng::Node* node, const std::string& frame);

    // Click and enabled state of a widget.
    static void onClick(eng::ui::Widget* widget, std::function<void(eng::Ref*)> callback);
    static void setEnabled(eng::Node* node, bool enabled);
    static void setVisible(eng::Node* node, bool visible);
    static void setColor(eng::Node* node, const eng::Color3B& color);
    static void setOpacity(eng::Node* node, std::uint8_t opacity);
    static eng::Size sizeOf(const eng::Node* node);
    // The centre of the node's content box, in its own space.
    static eng::Vec2 centreOf(const eng::Node* node);
    // Sets a widget's own size (a picture stops following its picture).
    static void resize(eng::Node* node, const eng::Size& size);

    // A number of seconds as a whole int, clamped into the int range (NaN gives 0): the count of
    // seconds left of a countdown, however far off the time a data file or reply gives.
    static int wholeSeconds(double seconds);
};
