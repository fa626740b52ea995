#pragma once

// Whether the texts of a screen fit where the screen puts them. For every text drawn on a screen
// (a label with a text, visible, not transparent), its measured box (the ink of its lines, as
// the font lays them out) must
//   - lie inside its own box (the text widget's box, or the label's own size when it has one),
//   - lie inside its parent's box (the nearest ancestor with a size) and inside the window,
//   - not be covered by a button, picture or text drawn after it, and not lie across a text, a
//     button, or a sibling picture drawn before it unless it lies wholly on it (a text placed on
//     a plate or a button).
// A text in a clipping panel (a list) that is not wholly in view is not judged. Each screen is
// judged on its own: the popups over a scene are screens of their own, left out of the scene's.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace layout_fit {

// Sub-pixel slack: rounding of glyph boxes and of positions.
inline constexpr float kSlack = 1.0f;

struct Box {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    float width() const { return right - left; }
    float height() const { return top - bottom; }
    bool empty() const { return !(width() > 0.0f) || !(height() > 0.0f); }
    bool inside(const Box& outer, float slack = kSlack) const {
        return left >= outer.left - slack && right <= outer.right + slack &&
               bottom >= outer.bottom - slack && top <= outer.top + slack;
    }
    // Overlap beyond the slack on both axes.
    bool overlaps(const Box& other, float slack = kSlack) const {
        return std::min(right, other.right) - std::max(left, other.left) > slack &&
               std::min(top, other.top) - std::max(bottom, other.bottom) > slack;
    }
    std::string str() const {
        std::ostringstream out;
        out << "[" << std::lround(left) << "," << std::lround(bottom) << " - " << std::lround(right)
            << "," << std::lround(top) << "]";
        return out.str();
    }
};

// A node-space box in world space (the bounds of its four corners).
inline Box toWorld(const eng::Node* node, float left, float bottom, float right, float top) {
    const eng::AffineTransform toWorld = node->getNodeToWorldTransform();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const eng::Vec2& corner : {eng::Vec2(left, bottom), eng::Vec2(right, bottom),
                                    eng::Vec2(left, top), eng::Vec2(right, top)}) {
        const eng::Vec2 p = toWorld.apply(corner);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

inline Box contentBox(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return toWorld(node, 0.0f, 0.0f, size.width, size.height);
}

// The ink box of a label's lines in world space, placed in the label's box as it is drawn.
inline Box measuredBox(const eng::Label* label) {
    const eng::TextMetrics& metrics = label->getMetrics();
    if (metrics.lines.empty()) {
        return {};
    }
    float left = metrics.lines.front().x;
    float right = left;
    for (const eng::TextLineMetrics& line : metrics.lines) {
        left = std::min(left, line.x);
        right = std::max(right, line.x + line.width);
    }
    float shift = 0.0f;
    if (label->getDimensions().width <= 0.0f) {
        shift = -std::floor(metrics.lines.front().x);
        for (const eng::TextLineMetrics& line : metrics.lines) {
            shift = std::max(shift, -std::floor(line.x));
        }
    }
    const float boxHeight = label->getContentSize().height;
    const float inkHeight = std::ceil(metrics.height);
    float bottom = boxHeight - inkHeight;  // top aligned
    if (label->getVerticalAlignment() == eng::TextVAlignment::CENTER) {
        bottom = std::floor((boxHeight - inkHeight) * 0.5f);
    } else if (label->getVerticalAlignment() == eng::TextVAlignment::BOTTOM) {
        bottom = 0.0f;
    }
    return toWorld(label, left + shift, bottom, right + shift, bottom + metrics.height);
}

inline bool isProtectedChild(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    if (parent == nullptr) {
        return false;
    }
    const auto& list = parent->getProtectedChildren();
    return std::find(list.begin(), list.end(), node) != list.end();
}

inline bool isAncestor(const eng::Node* ancestor, const eng::Node* node) {
    for (const eng::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// The widget that shows the label as its text, or the label itself.
inline const eng::Node* hostOf(const eng::Label* label) {
    const auto* widget = dynamic_cast<const eng::ui::TextWidget*>(label->getParent());
    if (widget && widget->getVirtualRenderer() == label) {
        return widget;
    }
    return label;
}

// A readable name: the names from the screen's top down to the node.
inline std::string pathOf(const eng::Node* node, const eng::Node* top) {
    std::vector<std::string> names;
    for (const eng::Node* n = node; n && n != top; n = n->getParent()) {
        if (!n->getName().empty()) {
            names.push_back(n->getName());
        } else if (n == node) {
            names.push_back(dynamic_cast<const eng::Label*>(n) ? "(label)" : "(node)");
        }
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += (path.empty() ? "" : "/") + *it;
    }
    return path;
}

// The last name of a path.
inline std::string leafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Finding {
    std::string text;    // the text's path
    std::string shown;   // what it shows
    std::string fault;   // "own box", "parent box", "window", "covered by", "lies across"
    std::string other;   // the box or node it fails against
    std::string detail;  // boxes
    std::string str() const {
        return text + " \"" + shown + "\": " + fault + (other.empty() ? "" : " " + other) + " " +
               detail;
    }
};

// What a screen shows, judged on its own.
class Screen {
  public:
    // `top` is the screen's node; `skip` tells the nodes whose subtrees are other screens.
    Screen(const eng::Node* top, eng::Size window, std::function<bool(const eng::Node*)> skip)
        : top_(top), window_(window), skip_(std::move(skip)) {}

    std::vector<Finding> check() {
        collect();
        std::vector<Finding> findings;
        for (const Drawn& text : drawn_) {
            if (text.label) {
                checkText(text, findings);
            }
        }
        return findings;
    }

  private:
    enum class Kind { TEXT, BUTTON, PICTURE };
    struct Drawn {
        const eng::Node* node = nullptr;
        const eng::Label* label = nullptr;  // texts
        const eng::Node* host = nullptr;    // texts: the widget showing the label
        Kind kind = Kind::PICTURE;
        Box box;  // texts: the measured box
        int order = 0;
    };

    bool skipped(const eng::Node* node) const {
        for (const eng::Node* n = node; n && n != top_; n = n->getParent()) {
            if (skip_ && skip_(n)) {
                return true;
            }
        }
        return false;
    }

    // The clipping box a node is drawn through, or an empty box when nothing clips it.
    static bool clipOf(const eng::Node* node, Box& clip) {
        bool clipped = false;
        for (const eng::Node* n = node->getParent(); n; n = n->getParent()) {
            const auto* widget = dynamic_cast<const eng::ui::Widget*>(n);
            if (widget && widget->isClippingEnabled()) {
                const Box box = contentBox(n);
                if (!clipped) {
                    clip = box;
                    clipped = true;
                } else {
                    clip = {std::max(clip.left, box.left), std::max(clip.bottom, box.bottom),
                            std::min(clip.right, box.right), std::min(clip.top, box.top)};
                }
            }
        }
        return clipped;
    }

    void collect() {
        int order = 0;
        top_->visitInDrawOrder(
            [&](eng::Node* node) {
                ++order;
                if (skipped(node) || node->getDisplayedOpacity() == 0) {
                    return;
                }
                Drawn drawn;
                drawn.node = node;
                drawn.order = order;
                if (const auto* label = dynamic_cast<const eng::Label*>(node)) {
                    if (label->getString().empty() || label->getTextColor().a == 0 ||
                        label->getMetrics().lines.empty()) {
                        return;
                    }
                    drawn.kind = Kind::TEXT;
                    drawn.label = label;
                    drawn.host = hostOf(label);
                    drawn.box = measuredBox(label);
                } else if (isProtectedChild(node) &&
                           dynamic_cast<const eng::ui::Widget*>(node->getParent())) {
                    return;  // a widget's own picture: the widget stands for it
                } else if (dynamic_cast<const eng::ui::Button*>(node) ||
                           dynamic_cast<const eng::ui::CheckBox*>(node) ||
                           dynamic_cast<const eng::ui::Slider*>(node)) {
                    drawn.kind = Kind::BUTTON;
                    drawn.box = contentBox(node);
                } else if (dynamic_cast<const eng::ui::ImageView*>(node) ||
                           dynamic_cast<const eng::Sprite*>(node)) {
                    drawn.kind = Kind::PICTURE;
                    drawn.box = contentBox(node);
                } else {
                    return;
                }
                if (!drawn.box.empty()) {
                    drawn_.push_back(drawn);
                }
            },
            true);
    }

    void checkText(const Drawn& text, std::vector<Finding>& findings) const {
        Box clip;
        if (clipOf(text.node, clip) && !text.box.inside(clip, 0.0f)) {
            return;  // scrolled partly out of view
        }
        const std::string path = pathOf(text.host, top_);
        auto add = [&](const std::string& fault, const std::string& other,
                       const std::string& detail) {
            findings.push_back({path, text.label->getString(), fault, other, detail});
        };
        // Its own box.
        const Box own = contentBox(text.host);
        if (!text.box.inside(own)) {
            add("own box", "", text.box.str() + " not in " + own.str());
        }
        // Its parent's box: the nearest ancestor with a size.
        const eng::Node* parent = text.host->getParent();
        while (parent && parent != top_ &&
               !(parent->getContentSize().width > 0.0f && parent->getContentSize().height > 0.0f)) {
            parent = parent->getParent();
        }
        if (parent && parent->getContentSize().width > 0.0f &&
            parent->getContentSize().height > 0.0f) {
            const Box box = contentBox(parent);
            if (!text.box.inside(box)) {
                add("parent box", pathOf(parent, top_), text.box.str() + " not in " + box.str());
            }
        }
        const Box window{0.0f, 0.0f, window_.width, window_.height};
        if (!text.box.inside(window, 0.0f)) {
            add("window", "", text.box.str());
        }
        // Covering and crossing.
        for (const Drawn& other : drawn_) {
            if (other.node == text.node || other.node == text.host ||
                isAncestor(other.node, text.node) || isAncestor(text.host, other.node) ||
                !text.box.overlaps(other.box)) {
                continue;
            }
            const std::string name =
                pathOf(other.label ? other.host : other.node, top_) + " " + other.box.str();
            if (other.order > text.order) {
                add("covered by", name, text.box.str());
            } else if (other.kind == Kind::TEXT) {
                add("lies across", name, text.box.str());
            } else if (!text.box.inside(other.box)) {
                const bool sibling = other.node->getParent() == text.host->getParent();
                if (other.kind == Kind::BUTTON || sibling) {
                    add("lies across", name, text.box.str());
                }
            }
        }
    }

    const eng::Node* top_;
    eng::Size window_;
    std::function<bool(const eng::Node*)> skip_;
    std::vector<Drawn> drawn_;
};

}  // namespace layout_fit
