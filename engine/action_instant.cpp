/*
 * Instant actions that show, hide or detach their target node in their single step, and do nothing
 * without a target.
 */
#include "engine/action_instant.h"

#include "engine/node.h"

namespace eng {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    action->autorelease();
    return action;
}

void RemoveSelf::update(float) {
    if (target_) {
        // Detaching can drop a reference to the node; ActionManager::update retains node and
        // action during the step, so both outlast this call.
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

}  // namespace eng
