#pragma once

#include <vector>

namespace eng::ui {
class LayoutWidgets;
}

// The widget tables of the gameplay screen's layers, seats and help screens, one per layout part
// they bind, for the layout checker.
const std::vector<const eng::ui::LayoutWidgets*>& gameplayWidgetTables();
