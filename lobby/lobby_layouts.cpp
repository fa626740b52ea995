#include "lobby/lobby_layouts.h"

const std::vector<const eng::ui::LayoutWidgets*>& lobbyWidgetTables() {
    static const std::vector<const eng::ui::LayoutWidgets*> tables = {};
    return tables;
}
