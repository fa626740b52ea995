/*
 * Builds one tagged sequence of delays and text updates that moves a money label from one amount
 * to another. Progress is kept outside the sequence, in a counter per label: each update reads it,
 * raises it by one and computes the amount from it, and the last step removes it.
 */
#include "client/my_actions_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/ui/text.h"

namespace {

MyActionsManager* s_myActionsManager = nullptr;

std::string wholeNumberText(const std::string& prefix, double value, const std::string& suffix) {
    // Room for every finite double: the largest has 309 digits before the point, to which a sign
    // and the terminator are added.
    char number[400];
    std::snprintf(number, sizeof number, "%.0lf", value);
    return prefix + number + suffix;
}

}  // namespace

MyActionsManager* MyActionsManager::getInstance() {
    if (s_myActionsManager == nullptr) {
        s_myActionsManager = new MyActionsManager();
    }
    return s_myActionsManager;
}

void MyActionsManager::destroyInstance() {
    delete s_myActionsManager;
    s_myActionsManager = nullptr;
}

void MyActionsManager::setNodeMoneyAction(eng::Node* node, double value) {
    bool found = false;
    for (auto& [kept, counter] : _nodeMoneyActions) {
        if (kept == node) {
            // Kept as an int, so a fraction is cut off: 2.9 is stored as 2.
            counter = static_cast<int>(value);
            found = true;
        }
    }
    if (!found) {
        _nodeMoneyActions.emplace_back(node, static_cast<int>(value));
    }
}

double MyActionsManager::getNodeMoneyAction(eng::Node* node) const {
    for (const auto& [kept, counter] : _nodeMoneyActions) {
        if (kept == node) {
            return counter;
        }
    }
    return 0.0;
}

void MyActionsManager::removeNodeAction(eng::Node* node) {
    _nodeMoneyActions.erase(std::remove_if(_nodeMoneyActions.begin(), _nodeMoneyActions.end(),
                                           [node](const auto& pair) { return pair.first == node; }),
                            _nodeMoneyActions.end());
}

eng::Action* MyActionsManager::createActionMoneyChange(eng::ui::TextBMFont* label, float duration,
                                                       int steps, double from, double to,
                                                       const std::string& prefix,
                                                       const std::string& suffix) {
    if (label == nullptr) {
        return nullptr;
    }
    // Puts the label back to step 0, so progress left by an interrupted count does not shift the
    // new one.
    setNodeMoneyAction(label, 0);
    // A negative number of steps counts as 0. The checks for 0 below then avoid both divisions,
    // and the sequence holds just the starting text and the final one, with no delay between them.
    const int count = std::max(steps, 0);
    // From 100 to 200 in 4 steps gives 25 a step; with a duration of 2 s the updates come 0.5 s
    // apart. At the third, the counter is 3 and the amount 3 * 25 + 100 = 175.
    const double step = count > 0 ? (to - from) / count : 0.0;

    auto* start = eng::CallFunc::create(
        [label, prefix, from, suffix] { label->setString(wholeNumberText(prefix, from, suffix)); });
    std::vector<eng::FiniteTimeAction*> sequence{start};
    const float interval = count > 0 ? duration / static_cast<float>(count) : 0.0f;
    for (int i = 0; i < count; ++i) {
        sequence.push_back(eng::DelayTime::create(interval));
        sequence.push_back(eng::CallFunc::create([label, prefix, suffix, from, to, step] {
            MyActionsManager* manager = MyActionsManager::getInstance();
            const double counter = manager->getNodeMoneyAction(label) + 1;
            manager->setNodeMoneyAction(label, counter);
            const double value = counter * step + from;
            // Skips an amount that rounding has carried past the target, whether counting up or
            // down; the final step writes the target itself.
            if ((from <= to && value <= to) || (from >= to && value >= to)) {
                label->setString(prefix + GameUtils::MoneyFormat(value, "") + suffix);
            }
        }));
    }
    sequence.push_back(eng::CallFunc::create([label, prefix, to] {
        label->setString(GameUtils::MoneyFormat(to, prefix.c_str()));
        MyActionsManager::getInstance()->removeNodeAction(label);
    }));
    // The old sequence must stop before the new one runs, or both would raise the same counter and
    // the amounts would advance too fast.
    label->stopAllActionsByTag(kMoneyActionTag);
    eng::Action* action = eng::Sequence::create(sequence);
    action->setTag(kMoneyActionTag);
    label->runAction(action);
    return action;
}
