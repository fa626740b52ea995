// The screen short-cuts that need no screen class: the rating request, layout templates and
// marker positions, and bounding boxes between spaces.
#include <cmath>

#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/remote_config.h"
#include "core/notification_manager.h"
#include "engine/node.h"
#include "engine/ui/layout.h"

void GameUtils::showRatingAndReview(int state, const std::string& condition) {
    if (RemoteConfig::getBoolean("function_rating_in_app_review_enable", false)) {
        CallToOtherLanguage::showInAppReview(state, condition);
        return;
    }
    eng::ValueMap payload;
    payload["state"] = eng::Value(state);
    payload["condition"] = eng::Value(condition);
    // The map is moved into the value, so payload must not be read after this.
    NotificationManager::getInstance()->postNotification(SHOW_RATING_AND_REVIEW,
                                                         eng::Value(std::move(payload)));
}

void GameUtils::setLayoutTemplate(LayoutTemplates& templates, const std::string& name,
                                  eng::Node* parent) {
    // Looking the name up creates a null entry when it is new, so every early return below leaves
    // the name present with null. The reference lets the later lines change the entry in place.
    eng::ui::Layout*& slot = templates[name];
    if (slot) {
        slot->release();  // a template cut again replaces the one kept before
    }
    // Cleared before the early returns; otherwise the map would keep a pointer it has already
    // released, and releaseTemplate would release it again.
    slot = nullptr;
    if (!parent) {
        return;
    }
    // The cast of a null child is null too, so a missing child and one that is not a panel end the
    // same way.
    auto* layout = dynamic_cast<eng::ui::Layout*>(parent->getChildByName(name));
    if (!layout) {
        return;
    }
    // Retain must come before removal: the parent's reference may be the last one, and dropping it
    // first could destroy the panel. The map owns this reference until releaseTemplate or another
    // cut under the same name.
    layout->retain();
    layout->removeFromParent();
    slot = layout;
}

eng::ui::Layout* GameUtils::getLayoutTemplate(const LayoutTemplates& templates,
                                              const std::string& name) {
    const auto found = templates.find(name);
    // The caller borrows the pointer without an extra reference, so it must retain the panel to
    // use it beyond releaseTemplate.
    return found == templates.end() ? nullptr : found->second;
}

void GameUtils::releaseTemplate(LayoutTemplates& templates) {
    for (auto& [name, layout] : templates) {
        if (layout) {
            layout->release();
        }
    }
    // Emptying the map drops the released pointers, so a second call finds nothing to release.
    templates.clear();
}

void GameUtils::setLayoutPosition(LayoutPositions& positions, const std::string& name,
                                  eng::Node* parent) {
    std::vector<eng::Vec2>& list = positions[name];
    eng::Node* marker = parent ? parent->getChildByName(name) : nullptr;
    // Every call appends one entry, even without a marker, so list indexes keep matching the order
    // of the calls. The position is a snapshot: moving the marker later does not change it.
    list.push_back(marker ? parent->convertToWorldSpace(marker->getPosition()) : eng::Vec2::ZERO);
}

std::vector<eng::Vec2> GameUtils::getLayoutPosition(const LayoutPositions& positions,
                                                    const std::string& name) {
    const auto found = positions.find(name);
    return found == positions.end() ? std::vector<eng::Vec2>{} : found->second;
}

namespace {

// The rectangle spanned by four corners mapped through `convert`.
template <typename Convert>
eng::Rect convertCorners(const eng::Vec2& bottomLeft, const eng::Vec2& topRight,
                         const Convert& convert) {
    const eng::Vec2 bl = convert(bottomLeft);
    const eng::Vec2 tr = convert(topRight);
    const eng::Vec2 tl = convert(eng::Vec2(bottomLeft.x, topRight.y));
    const eng::Vec2 br = convert(eng::Vec2(topRight.x, bottomLeft.y));
    // The width is taken along the top edge and the height along the right edge; the absolute
    // values keep both from going negative when the conversion flips an axis.
    return eng::Rect(bl, eng::Size(std::abs(tr.x - tl.x), std::abs(tr.y - br.y)));
}

}  // namespace

eng::Rect GameUtils::convertToWorldSpaceBoundingBox(eng::Node* parent, eng::Node* node) {
    if (!node) {
        return eng::Rect::ZERO;
    }
    // The position is taken as the centre: (100, 50) with size 40 by 20 gives the corners (80, 40)
    // and (120, 60).
    const eng::Vec2 half(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f);
    const eng::Vec2 position = node->getPosition();
    return convertCorners(position - half, position + half, [parent](const eng::Vec2& point) {
        // A node's position is expressed in its parent's space, so the parent does the conversion.
        return parent ? parent->convertToWorldSpace(point) : point;
    });
}

eng::Rect GameUtils::convertToNodeBoundingBox(eng::Node* node, const eng::Rect& rect) {
    const eng::Vec2 topRight(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height);
    return convertCorners(rect.origin, topRight, [node](const eng::Vec2& point) {
        return node ? node->convertToNodeSpace(point) : point;
    });
}
