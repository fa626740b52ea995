// The money counter: the amounts a label shows step by step, the exact end amount, counting down,
// no change at all, a new count on a running one, and the step counters per label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/my_actions_manager.h"
#include "client/support/client_fixture.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/ui/text.h"

namespace {

using client_test::ClientTest;

// Checks the money counter by recording the texts a label goes through while the director is
// stepped. A count is an action on the label, found by its tag, and its progress is a step number
// the shared manager keeps per node. The label first shows the start as a plain whole number, then
// formatted amounts, and the closing step writes the target itself. Expected amounts follow from
// start + n x (end - start) / steps.
class MyActionsManagerTest : public ClientTest {
  protected:
    // The label joins the scene so that its actions run when the director steps; the scene then
    // holds it for the rest of the test.
    eng::ui::TextBMFont* label() {
        auto* made = eng::ui::TextBMFont::create();
        scene->addChild(made);
        return made;
    }
    // The texts the label shows, in short frames of 1/400 s so that no step is missed (each
    // change once).
    std::vector<std::string> watch(eng::ui::TextBMFont* target, double seconds) {
        // The first entry is the text before any frame, so a count's own texts begin at index 1.
        // Repeats are dropped: two steps with the same text give one entry.
        std::vector<std::string> texts{target->getString()};
        // A count of 100 steps in 1 s changes every 0.01 s, which is four of these frames.
        // Watching 1.5 s takes 600 frames and so runs past the end of the count.
        const int frames = static_cast<int>(seconds * 400.0);
        for (int i = 0; i < frames; ++i) {
            director->step(1.0f / 400.0f);
            if (target->getString() != texts.back()) {
                texts.push_back(target->getString());
            }
        }
        return texts;
    }
};

TEST_F(MyActionsManagerTest, ACountUpShowsTheStartThenEachStepAndEndsOnExactlyTheTarget) {
    eng::ui::TextBMFont* money = label();
    money->setString("old");
    eng::Action* action = MyActionsManager::getInstance()->createActionMoneyChange(
        money, 1.0f, 100, 1000, 2000, "", "");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getTag(), MyActionsManager::kMoneyActionTag);
    EXPECT_EQ(money->getActionByTag(MyActionsManager::kMoneyActionTag), action);
    const std::vector<std::string> texts = watch(money, 1.5);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "1000");  // the plain whole number first
    EXPECT_EQ(texts[2], GameUtils::MoneyFormat(1010, ""));
    EXPECT_EQ(texts.back(), GameUtils::MoneyFormat(2000, ""));
    // In between: the money texts of 1010, 1020, ... in order.
    int previous = 1000;
    // Dots are the thousands separators of the money format, so they are removed before parsing.
    // With 100 steps from 1000 to 2000 each text must be 10 above the last, which shows that no
    // step was skipped or doubled.
    for (std::size_t i = 2; i < texts.size(); ++i) {
        std::string digits;
        for (char c : texts[i]) {
            if (c != '.') {
                digits += c;
            }
        }
        const int value = GameUtils::parseInteger(digits);
        EXPECT_EQ(texts[i], GameUtils::MoneyFormat(value, "")) << i;
        EXPECT_EQ(value, previous + 10) << texts[i];
        previous = value;
    }
    // A finished count leaves nothing behind: the node's step number reads 0 again and the action
    // is gone from the label.
    EXPECT_EQ(MyActionsManager::getInstance()->getNodeMoneyAction(money), 0.0);
    EXPECT_EQ(money->getNumberOfRunningActions(), 0u);
}

TEST_F(MyActionsManagerTest, AStepThatRoundsPastTheTargetLeavesTheTextAndTheEndWritesIt) {
    eng::ui::TextBMFont* money = label();
    // 0.7 + 2 x 1.6 comes out as 3.9000000000000004, past 3.9: that step shows nothing new.
    MyActionsManager::getInstance()->createActionMoneyChange(money, 0.2f, 2, 0.7, 3.9, "$", "!");
    // The start 0.7 is shown rounded, as 1. The first step gives 0.7 + 1.6 = 2.3 with prefix and
    // suffix, and the closing text has the prefix alone.
    EXPECT_EQ(watch(money, 0.4),
              (std::vector<std::string>{"", "$1!", "$" + GameUtils::MoneyFormat(2.3, "") + "!",
                                        GameUtils::MoneyFormat(3.9, "$")}));
}

TEST_F(MyActionsManagerTest, CountingDownAndNotChangingAtAll) {
    eng::ui::TextBMFont* down = label();
    // The step is (0 - 5000) / 100 = -50, so the first amount after the start is 4950.
    MyActionsManager::getInstance()->createActionMoneyChange(down, 1.0f, 100, 5000, 0, "", "");
    std::vector<std::string> texts = watch(down, 1.5);
    EXPECT_EQ(texts[1], "5000");
    EXPECT_EQ(texts[2], GameUtils::MoneyFormat(4950, ""));
    EXPECT_EQ(texts.back(), "0");

    eng::ui::TextBMFont* same = label();
    MyActionsManager::getInstance()->createActionMoneyChange(same, 1.0f, 100, 7000, 7000, "", "");
    texts = watch(same, 1.5);
    // Each step yields the same amount, so the only change seen is from the plain start text to
    // the formatted one.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "7000", GameUtils::MoneyFormat(7000, "")}));
}

TEST_F(MyActionsManagerTest, ANewCountStopsTheRunningOneAndStartsFromItsOwnFirstStep) {
    eng::ui::TextBMFont* money = label();
    MyActionsManager* manager = MyActionsManager::getInstance();
    manager->createActionMoneyChange(money, 1.0f, 100, 0, 10000, "", "");
    runFor(0.5);
    // Half of a 100-step second is about 50 steps; 20 is a loose lower bound.
    EXPECT_GT(manager->getNodeMoneyAction(money), 20.0);
    manager->createActionMoneyChange(money, 1.0f, 100, 50000, 60000, "", "");
    EXPECT_EQ(money->getNumberOfRunningActionsByTag(MyActionsManager::kMoneyActionTag), 1u);
    // The step number must be back at 0 as soon as the new count is made. Otherwise it would carry
    // on from about step 50 instead of showing 50000 + 100 = 50100 first.
    EXPECT_EQ(manager->getNodeMoneyAction(money), 0.0);
    const std::vector<std::string> texts = watch(money, 1.5);
    EXPECT_EQ(texts[1], "50000");
    EXPECT_EQ(texts[2], GameUtils::MoneyFormat(50100, ""));
    EXPECT_EQ(texts.back(), GameUtils::MoneyFormat(60000, ""));
}

TEST_F(MyActionsManagerTest, CountersAreKeptPerNode) {
    MyActionsManager* manager = MyActionsManager::getInstance();
    eng::Node* a = eng::Node::create();
    eng::Node* b = eng::Node::create();
    EXPECT_EQ(manager->getNodeMoneyAction(a), 0.0);
    // Only the whole part of a step number is read back, so 3.9 gives 3. Removing one node's entry
    // leaves the other's alone, and a node without an entry reads as 0.
    manager->setNodeMoneyAction(a, 3.9);
    manager->setNodeMoneyAction(b, 7);
    EXPECT_EQ(manager->getNodeMoneyAction(a), 3.0);
    EXPECT_EQ(manager->getNodeMoneyAction(b), 7.0);
    manager->removeNodeAction(a);
    EXPECT_EQ(manager->getNodeMoneyAction(a), 0.0);
    EXPECT_EQ(manager->getNodeMoneyAction(b), 7.0);
    EXPECT_EQ(manager->createActionMoneyChange(nullptr, 1.0f, 10, 0, 1, "", ""), nullptr);
    // No steps at all: the start, then at once the end.
    eng::ui::TextBMFont* money = label();
    manager->createActionMoneyChange(money, 1.0f, 0, 10, 20, "", "");
    // Watching just 0.2 s of a 1 s count proves that zero steps do not wait out the duration.
    EXPECT_EQ(watch(money, 0.2).back(), GameUtils::MoneyFormat(20, ""));
}

}  // namespace
