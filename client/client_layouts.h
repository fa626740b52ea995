#pragma once

#include <vector>

namespace eng::ui {
class LayoutWidgets;
}

// The widget tables of the client framework's screens (the overlays and the common dialogs), one
// per layout part they bind, for the layout checker.
const std::vector<const eng::ui::LayoutWidgets*>& clientWidgetTables();
