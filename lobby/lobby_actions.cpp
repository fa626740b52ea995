/*
 * Provides the badge and press animations, text setting and board loading used by lobby screens.
 * The animation builders only return actions, which do nothing until a node runs them, as
 * showBadge does.
 */
#include "lobby/lobby_actions.h"

#include "client/interface_popup_board.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/node.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace {

constexpr float kBadgeTop = 0.8f;
constexpr float kBadgeLow = 0.4f;
constexpr float kBadgeSwell = 1.0f;
constexpr float kBadgeStep = 0.1f;
// Period of the elastic swing, not a duration; the swell lasts kBadgeSwell seconds.
constexpr float kBadgePeriod = 0.3f;
constexpr float kPressSeconds = 0.1f;
constexpr int kBoardRootZ = 100;

}  // namespace

// One pulse takes 1.0 + 0.1 s, so three take 3.3 s and the closing step makes 3.4 s. That step is
// needed because each pulse ends at the small scale, 0.4.
eng::ActionInterval* LobbyActions::badgePulse(int times) {
    auto* once = eng::Sequence::create(
        {eng::EaseElasticOut::create(eng::ScaleTo::create(kBadgeSwell, kBadgeTop), kBadgePeriod),
         eng::ScaleTo::create(kBadgeStep, kBadgeLow)});
    return eng::Sequence::create({eng::Repeat::create(once, static_cast<unsigned>(times)),
                                  eng::ScaleTo::create(kBadgeStep, kBadgeTop)});
}

eng::ActionInterval* LobbyActions::pressScale(float scale) {
    return eng::EaseExponentialOut::create(eng::ScaleTo::create(kPressSeconds, scale));
}

void LobbyActions::showBadge(eng::Node* badge, bool show, int times) {
    if (badge == nullptr) {
        return;
    }
    badge->setVisible(show);
    if (show) {
        badge->runAction(badgePulse(times));
    }
}

void LobbyActions::setText(eng::Node* node, const std::string& text) {
    // A null node fails both casts, so it is ignored too.
    if (auto* bm = dynamic_cast<eng::ui::TextBMFont*>(node)) {
        bm->setString(text);
    } else if (auto* plain = dynamic_cast<eng::ui::Text*>(node)) {
        plain->setString(text);
    }
}

eng::Node* LobbyActions::loadBoardRoot(InterfacePopupBoard* board, const std::string& layout) {
    board->setColor(eng::Color4B(0, 0, 0, InterfacePopupBoard::kDimAlpha));
    eng::Node* root = eng::ui::LayoutLoader::loadRoot(layout).root;
    if (root) {
        board->addChild(root, kBoardRootZ);
    }
    // Runs after the root is added, so that the pass covers it. The board itself must not be null.
    eng::ui::Helper::doLayout(board);
    return root;
}
