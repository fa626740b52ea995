/*
 * Thin helpers between the lobby boards and the engine's node classes. Where an operation suits
 * only certain kinds of node, dynamic_cast finds the kind at run time, and a node of another kind
 * is left alone. No state is kept here, so the calls may come in any order.
 */
#include "lobby/board_widgets.h"

#include <cmath>
#include <limits>

#include "client/widget_helper.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"

void BoardWidgets::setText(eng::Node* node, const std::string& text) {
    widget_helper::setText(node, text);
}

std::string BoardWidgets::getText(const eng::Node* node) {
    return widget_helper::getText(node);
}

void BoardWidgets::setFrame(eng::Node* node, const std::string& frame) {
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(node)) {
        // PLIST makes the engine look the name up among the loaded sprite frames instead of
        // opening a file of that name.
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    } else if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        if (eng::SpriteFrame* found =
                eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            // A name the cache does not know leaves the sprite with the picture it had.
            sprite->setSpriteFrame(found);
        }
    }
}

void BoardWidgets::onClick(eng::ui::Widget* widget, std::function<void(eng::Ref*)> callback) {
    if (widget) {
        widget->addClickEventListener(std::move(callback));
    }
}

void BoardWidgets::setEnabled(eng::Node* node, bool enabled) {
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) {
        widget->setEnabled(enabled);
    }
}

void BoardWidgets::setVisible(eng::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void BoardWidgets::setColor(eng::Node* node, const eng::Color3B& color) {
    if (node) {
        node->setColor(color);
    }
}

void BoardWidgets::setOpacity(eng::Node* node, std::uint8_t opacity) {
    if (node) {
        node->setOpacity(opacity);
    }
}

eng::Size BoardWidgets::sizeOf(const eng::Node* node) {
    return node ? node->getContentSize() : eng::Size();
}

eng::Vec2 BoardWidgets::centreOf(const eng::Node* node) {
    const eng::Size size = sizeOf(node);
    return eng::Vec2(size.width * 0.5f, size.height * 0.5f);
}

void BoardWidgets::resize(eng::Node* node, const eng::Size& size) {
    if (node == nullptr) {
        return;
    }
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) {
        // A widget that adapts to its content would go back to its natural size, so this is
        // switched off before the size is set.
        widget->ignoreContentAdaptWithSize(false);
    }
    node->setContentSize(size);
}

int BoardWidgets::wholeSeconds(double seconds) {
    // NaN fails both range checks below, and converting it to int is undefined, so it is handled
    // first.
    if (std::isnan(seconds)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (seconds <= lowest) {
        return std::numeric_limits<int>::min();
    }
    if (seconds >= highest) {
        return std::numeric_limits<int>::max();
    }
    // In range by now, so the cast is defined. It cuts towards zero: 59.9 gives 59 and -0.5 gives
    // 0, while 3e9 was already clamped to 2147483647.
    return static_cast<int>(seconds);
}
