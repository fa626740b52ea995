#include "gameplay/gameplay_layouts.h"

const std::vector<const eng::ui::LayoutWidgets*>& gameplayWidgetTables() {
    static const std::vector<const eng::ui::LayoutWidgets*> tables = {};
    return tables;
}
