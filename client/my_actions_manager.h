#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {
class Action;
class Node;
namespace ui {
class TextBMFont;
}  // namespace ui
}  // namespace eng

// The animation the screens share: a money label that counts from the old amount to the new one
// instead of jumping. The manager keeps, per label, the number of count steps shown so far, so a
// new count on the same label restarts cleanly. A process-wide singleton. Engine thread only.
class MyActionsManager {
  public:
    static constexpr int kMoneyActionTag = 1244;

    static MyActionsManager* getInstance();
    static void destroyInstance();

    // Shows `from`, then `steps` intermediate amounts duration / steps seconds apart, then exactly
    // `to` (GameUtils::MoneyFormat with the prefix); stops a count already running on the label.
    // Returns the running sequence (null without a label).
    eng::Action* createActionMoneyChange(eng::ui::TextBMFont* label, float duration, int steps,
                                         double from, double to, const std::string& prefix,
                                         const std::string& suffix);

    // The node's step counter (every pair of the node), or a new pair.
    void setNodeMoneyAction(eng::Node* node, double value);
    // The node's counter; 0 when it has none.
    double getNodeMoneyAction(eng::Node* node) const;
    void removeNodeAction(eng::Node* node);

  private:
    MyActionsManager() = default;

    // Node pointers are only compared, never followed.
    std::vector<std::pair<eng::Node*, int>> _nodeMoneyActions;
};
