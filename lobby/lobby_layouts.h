#pragma once

#include <vector>

namespace eng::ui {
class LayoutWidgets;
}

// The widget tables of the lobby's scene, boards and rows, one per layout part they bind, for
// the layout checker.
const std::vector<const eng::ui::LayoutWidgets*>& lobbyWidgetTables();
