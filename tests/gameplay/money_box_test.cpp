// The money box: the plus or minus panel with the amount, sized to its text, the sign rule, and
// the bonus multiplier's bounce and rising label on the virtual clock.

#include <gtest/gtest.h>

#include <string>

#include "client/sound_manager.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/label.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gameplay/money_box_node.h"
#include "gameplay/support/gameplay_fixture.h"

namespace {

using gameplay_test::GameplayTest;

// box() puts a node into the fixture's scene, and the other helpers read it through its root:
// panel() picks one of the two named panels, text() the amount inside it, labels() the bonus
// labels. They need a box whose layout has loaded, so the missing-layout test checks getRoot()
// instead.
class MoneyBoxTest : public GameplayTest {
  protected:
    MoneyBoxNode* box() {
        MoneyBoxNode* made = MoneyBoxNode::create();
        made->setPosition(480, 320);
        scene->addChild(made);
        return made;
    }
    static eng::ui::Widget* panel(MoneyBoxNode* b, const char* name) {
        return eng::ui::Helper::seekWidgetByName(b->getRoot(), name);
    }
    static eng::ui::TextBMFont* text(MoneyBoxNode* b, const char* name) {
        // Both panels are searched for the same child name, so the search has to start at the
        // panel and not at the root. The cast is unchecked: the layout must declare this child as
        // a TextBMFont.
        return static_cast<eng::ui::TextBMFont*>(
            eng::ui::Helper::seekWidgetByName(panel(b, name), "TextMoney"));
    }
    // The labels the bonus multiplier added to the root.
    static std::vector<eng::Label*> labels(MoneyBoxNode* b) {
        std::vector<eng::Label*> found;
        for (eng::Node* child : b->getRoot()->getChildren()) {
            // The cast skips the root's other children. Child order is kept, and the bonus test
            // relies on it when it takes index 1 as the newer label.
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                found.push_back(label);
            }
        }
        return found;
    }
};

TEST_F(MoneyBoxTest, AGainShowsThePlusPanelWithASignedAmountSizedToItsText) {
    MoneyBoxNode* b = box();
    ASSERT_NE(b->getRoot(), nullptr);
    EXPECT_EQ(b->getRoot()->getParent(), b);
    EXPECT_EQ(b->getRoot()->getPosition(), eng::Vec2::ZERO);
    EXPECT_TRUE(b->isCascadeOpacityEnabled());
    EXPECT_TRUE(b->isMinus());
    b->setMoney(1500000);
    EXPECT_TRUE(panel(b, "Positive")->isVisible());
    EXPECT_FALSE(panel(b, "Negative")->isVisible());
    eng::ui::TextBMFont* shown = text(b, "Positive");
    EXPECT_EQ(shown->getString(), "+" + GameUtils::MoneyFormat(1500000, ""));
    const float wide = b->getRoot()->getContentSize().width;
    // The content size is unscaled, so the text's scale has to be multiplied in: a text 120 wide
    // at scale 0.5 would need 60 + 50 = 110.
    EXPECT_FLOAT_EQ(wide, shown->getContentSize().width * shown->getScaleX() + 50);
    EXPECT_FLOAT_EQ(panel(b, "Positive")->getContentSize().width, wide);  // the panel follows
    // A shorter amount must shrink the box again, which shows that the width is worked out afresh
    // and doesn't just grow.
    b->setMoney(5);
    EXPECT_LT(b->getRoot()->getContentSize().width, wide);
    EXPECT_FLOAT_EQ(b->getRoot()->getContentSize().height, 48);
}

TEST_F(MoneyBoxTest, ALossShowsTheMinusPanelWithOrWithoutItsSignAndZeroCountsAsALoss) {
    MoneyBoxNode* b = box();
    b->setMoney(-2000);
    EXPECT_FALSE(panel(b, "Positive")->isVisible());
    EXPECT_TRUE(panel(b, "Negative")->isVisible());
    EXPECT_EQ(text(b, "Negative")->getString(), GameUtils::MoneyFormat(-2000, ""));
    // The flag is set before the amount is given again, so the new text comes from setMoney() and
    // nothing is assumed about setMinus() redrawing it.
    b->setMinus(false);
    b->setMoney(-2000);
    EXPECT_EQ(text(b, "Negative")->getString(), GameUtils::MoneyFormat(2000, ""));
    b->setMoney(0);
    EXPECT_TRUE(panel(b, "Negative")->isVisible());
    EXPECT_EQ(text(b, "Negative")->getString(), GameUtils::MoneyFormat(0, ""));
    b->show(false);
    EXPECT_FALSE(b->isVisible());
    b->show(true);
    EXPECT_TRUE(b->isVisible());
}

TEST_F(MoneyBoxTest, TheBonusRateBouncesTheBoxAndSendsUpAFadingLabelWithItsSound) {
    MoneyBoxNode* b = box();
    b->setMoney(3000);
    // The result is dropped on purpose: the call empties the record, so the next one returns just
    // the bonus sound.
    playedEffects();
    b->playBonusRate(1.5f);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{SoundManager::getInstance()->getMaps().at(
                                   SoundEvent::BONUS_RATE)});
    ASSERT_EQ(labels(b).size(), 1u);
    eng::Label* label = labels(b)[0];
    char expected[16];
    // 1.5 lies exactly between two whole numbers, so the same format call builds the expected text
    // and the tie is left to the C library.
    std::snprintf(expected, sizeof(expected), "x%.0f", 1.5);
    EXPECT_EQ(label->getString(), expected);
    EXPECT_EQ(label->getColor(), eng::Color3B(255, 195, 81));
    const eng::Size size = b->getRoot()->getContentSize();
    // With the height of 48 the label starts at 48 / 2.5 = 19.2, a little under the middle.
    EXPECT_EQ(label->getPosition(), eng::Vec2(size.width / 2, size.height / 2.5f));
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2::ANCHOR_MIDDLE);
    runFor(0.1);
    EXPECT_GT(b->getScale(), 1.05f);
    runFor(0.25);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-3);
    b->playBonusRate(3.0f);  // a second label rises alongside the first
    ASSERT_EQ(labels(b).size(), 2u);
    EXPECT_EQ(labels(b)[1]->getString(), "x3");
    // The first label is now 0.1 + 0.25 + 0.4 = 0.75 s old, so it has risen 75 * 0.75 = 56.25 and
    // is less than half opaque. The tolerance of 2 allows for the frame step.
    runFor(0.4);
    EXPECT_NEAR(label->getPositionY(), size.height / 2.5f + 75 * 0.75f, 2.0f);
    EXPECT_LT(label->getOpacity(), 128);
    // This brings the first label to 1.05 s and the second to 0.7 s; the last wait takes the
    // second to 1.1 s.
    runFor(0.3);
    EXPECT_EQ(labels(b).size(), 1u);  // the first is gone after its second
    runFor(0.4);
    EXPECT_TRUE(labels(b).empty());

    b->setScale(2.5f);
    b->reset();
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
}

TEST_F(MoneyBoxTest, ABoxWhoseLayoutIsMissingStillTakesItsCalls) {
    // The asset root has to change before box() creates the node, because the root is already
    // expected to be null right after creation.
    eng::FileUtils::getInstance()->setAssetRoot(root());
    MoneyBoxNode* b = box();
    EXPECT_EQ(b->getRoot(), nullptr);
    b->setMoney(100);
    b->playBonusRate(2);
    // Waiting longer than a label's one second gives a delayed action time to run against the
    // absent root.
    runFor(1.1);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

}  // namespace
