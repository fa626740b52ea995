/*
 * Reads and changes widgets found by name, where a null parent, a null node or a node of another
 * kind leads to no action or an empty result instead of a failure.
 */
#include "gameplay/widget_access.h"

#include "engine/ui/helper.h"
#include "engine/ui/text.h"

eng::ui::Widget* seekWidget(eng::Node* parent, const std::string& name) {
    return parent ? eng::ui::Helper::seekWidgetByName(parent, name) : nullptr;
}

void showWidget(eng::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void setWidgetText(eng::Node* node, const std::string& text) {
    // A null node fails both casts, so it needs no check of its own.
    if (auto* plain = dynamic_cast<eng::ui::Text*>(node)) {
        plain->setString(text);
    } else if (auto* bitmap = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        bitmap->setString(text);
    }
}

std::string getWidgetText(const eng::Node* node) {
    if (const auto* plain = dynamic_cast<const eng::ui::Text*>(node)) {
        return plain->getString();
    }
    if (const auto* bitmap = dynamic_cast<const eng::ui::TextBMFont*>(node)) {
        return bitmap->getString();
    }
    return {};
}
