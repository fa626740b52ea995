/*
 * Stateless helpers that centre a loaded layout in a parent and let callers treat text widgets as
 * plain nodes. Text is read and written by the node's runtime type, so a caller need not know
 * which kind a layout uses. Null nodes are accepted throughout, so optional widgets can be passed
 * unchecked.
 */
#include "client/widget_helper.h"

#include "client/screen_fit.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace widget_helper {

eng::Node* addCentredRoot(eng::Node* parent, const std::string& layout, bool safeArea) {
    eng::Node* root = eng::ui::LayoutLoader::loadRoot(layout).root;
    if (root == nullptr || parent == nullptr) {
        return nullptr;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // With the anchor at the centre, a visible size of 1280 by 720 puts the middle of the root at
    // (640, 360).
    root->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    parent->addChild(root, 100);
    if (safeArea) {
        widenForSafeArea(root);
    }
    // Comes last because the pass has to find the root attached and its margins already widened.
    eng::ui::Helper::doLayout(parent);
    return root;
}

void setText(eng::Node* widget, const std::string& text) {
    // A dynamic_cast of null gives null, so a null widget falls through each branch and nothing
    // happens.
    if (auto* bitmap = dynamic_cast<eng::ui::TextBMFont*>(widget)) {
        bitmap->setString(text);
    } else if (auto* plain = dynamic_cast<eng::ui::Text*>(widget)) {
        plain->setString(text);
    } else if (auto* field = dynamic_cast<eng::ui::TextField*>(widget)) {
        field->setString(text);
    } else if (auto* run = dynamic_cast<eng::Label*>(widget)) {
        run->setString(text);
    }
}

std::string getText(const eng::Node* widget) {
    if (auto* bitmap = dynamic_cast<const eng::ui::TextBMFont*>(widget)) {
        return bitmap->getString();
    }
    if (auto* plain = dynamic_cast<const eng::ui::Text*>(widget)) {
        return plain->getString();
    }
    if (auto* field = dynamic_cast<const eng::ui::TextField*>(widget)) {
        return field->getString();
    }
    if (auto* run = dynamic_cast<const eng::Label*>(widget)) {
        return run->getString();
    }
    return "";
}

void wrapLines(eng::ui::TextBMFont* text, float width) {
    if (text == nullptr) {
        return;
    }
    eng::Label* renderer = text->getVirtualRenderer();
    renderer->setAlignment(eng::TextAlignment::CENTER);
    // The limit must be on the renderer before the text is set again below; a negative width is
    // passed on as 0.
    renderer->setMaxLineWidth(width > 0.0f ? width : 0.0f);
    text->setString(text->getString());  // the widget takes the wrapped size
}

void setVisible(std::initializer_list<eng::Node*> nodes, bool visible) {
    for (eng::Node* node : nodes) {
        if (node) {
            node->setVisible(visible);
        }
    }
}

}  // namespace widget_helper
