// The screen short-cuts of the core: the rating request without a host, layout templates and
// marker positions cut from a widget tree, and bounding boxes between spaces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {

class LayoutHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Any director left by an earlier test is dropped first, so the scene made below is the
        // only one running.
        eng::Director::destroyInstance();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        parent = eng::Node::create();
        // The offset is not zero, so a result in the parent's own space cannot be mistaken for one
        // in world space.
        parent->setPosition(100, 50);
        scene->addChild(parent);
    }
    void TearDown() override {
        // Handlers registered by a test capture its local variables by reference, so the manager
        // must not outlive the test.
        NotificationManager::destroyInstance();
        eng::Director::destroyInstance();
    }
    // TearDown does not release these two pointers; they must not be used once the director is
    // destroyed.
    eng::Scene* scene = nullptr;
    eng::Node* parent = nullptr;
};

TEST_F(LayoutHelpersTest, WithoutAHostTheRatingRequestBecomesNotification115) {
    std::vector<std::string> seen;
    NotificationManager::getInstance()->registerNotificationWithData(
        this, SHOW_RATING_AND_REVIEW, [&seen](void*, int, const eng::Value& value) {
            const eng::ValueMap& map = value.asValueMap();
            seen.push_back(std::to_string(map.at("state").asInt()) + " " +
                           map.at("condition").asString());
        });
    // Without a host to show the dialog, the two arguments travel as the "state" and "condition"
    // entries of one map.
    GameUtils::showRatingAndReview(2, "ws");
    EXPECT_EQ(seen, std::vector<std::string>{"2 ws"});
}

TEST_F(LayoutHelpersTest, ATemplateIsThePanelChildCutOutAndKeptUntilReleased) {
    auto* pass = eng::ui::Layout::create();
    pass->setName("LayoutPass");
    parent->addChild(pass);
    auto* button = eng::ui::Button::create();
    button->setName("ButtonPass");
    parent->addChild(button);
    eng::Node* deep = eng::Node::create();
    auto* hidden = eng::ui::Layout::create();
    hidden->setName("LayoutDeep");
    deep->addChild(hidden);
    parent->addChild(deep);

    GameUtils::LayoutTemplates templates;
    for (const char* name : {"LayoutPass", "ButtonPass", "LayoutDeep", "LayoutNone"}) {
        GameUtils::setLayoutTemplate(templates, name, parent);
    }
    // A name that gives no template still gets its own entry, so all four names are in the map
    // even though three of them hold null.
    EXPECT_EQ(templates.size(), 4u);
    EXPECT_EQ(GameUtils::getLayoutTemplate(templates, "LayoutPass"), pass);
    EXPECT_EQ(pass->getParent(), nullptr);
    // References waiting in the autorelease pool are let go here. Without this the count below
    // could include them and would not show what the map holds.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(pass->getReferenceCount(), 1u);  // kept alive by the map alone
    EXPECT_EQ(GameUtils::getLayoutTemplate(templates, "ButtonPass"), nullptr);  // no panel
    EXPECT_EQ(button->getParent(), parent);
    EXPECT_EQ(GameUtils::getLayoutTemplate(templates, "LayoutDeep"), nullptr);  // not direct
    EXPECT_EQ(GameUtils::getLayoutTemplate(templates, "LayoutNone"), nullptr);
    EXPECT_EQ(GameUtils::getLayoutTemplate(templates, "Absent"), nullptr);
    // This gives up the map's reference, the last one to the panel, so pass must not be used after
    // it.
    GameUtils::releaseTemplate(templates);
    EXPECT_TRUE(templates.empty());
}

TEST_F(LayoutHelpersTest, EachPositionCallAppendsTheWorldPositionOrTheOrigin) {
    eng::Node* marker = eng::Node::create();
    marker->setName("MarkerHandPos");
    marker->setPosition(10, 20);
    parent->addChild(marker);
    GameUtils::LayoutPositions positions;
    GameUtils::setLayoutPosition(positions, "MarkerHandPos", parent);
    // Positions are stored as values at the time of the call, so moving the marker leaves the
    // first entry at (110, 70), from (100 + 10, 50 + 20). The second call under the same name adds
    // (130, 90).
    marker->setPosition(30, 40);
    GameUtils::setLayoutPosition(positions, "MarkerHandPos", parent);
    // A marker that is not found still records the origin under its name. A name that was not
    // asked for has no entry and gives an empty list.
    GameUtils::setLayoutPosition(positions, "MarkerNone", parent);
    EXPECT_EQ(GameUtils::getLayoutPosition(positions, "MarkerHandPos"),
              (std::vector<eng::Vec2>{{110, 70}, {130, 90}}));
    EXPECT_EQ(GameUtils::getLayoutPosition(positions, "MarkerNone"),
              std::vector<eng::Vec2>{eng::Vec2::ZERO});
    EXPECT_TRUE(GameUtils::getLayoutPosition(positions, "Absent").empty());
}

TEST_F(LayoutHelpersTest, BoundingBoxesConvertTheCornersBetweenSpaces) {
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(40, 20));
    node->setPosition(60, 30);
    node->setScale(3.0f);  // scale and anchor are not part of the box
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    parent->addChild(node);
    parent->setScale(2.0f);
    // The node's position is (60, 30) and its anchor is the middle of 40 x 20, so its lower left
    // corner is (40, 20) in the parent. Scaled by 2 and moved by (100, 50), that is (180, 90) with
    // size 80 x 40. The node's own scale of 3 does not enter.
    EXPECT_EQ(GameUtils::convertToWorldSpaceBoundingBox(parent, node),
              eng::Rect(100 + 40 * 2, 50 + 20 * 2, 80, 40));
    // With no parent the box stays in the space it is given in; with no node there is no box, so
    // the result is zero.
    EXPECT_EQ(GameUtils::convertToWorldSpaceBoundingBox(nullptr, node), eng::Rect(40, 20, 40, 20));
    EXPECT_EQ(GameUtils::convertToWorldSpaceBoundingBox(parent, nullptr), eng::Rect::ZERO);

    // The way back: (180 - 100) / 2 = 40 and (90 - 50) / 2 = 20, with the size halved as well.
    EXPECT_EQ(GameUtils::convertToNodeBoundingBox(parent, eng::Rect(180, 90, 80, 40)),
              eng::Rect(40, 20, 40, 20));
    EXPECT_EQ(GameUtils::convertToNodeBoundingBox(nullptr, eng::Rect(1, 2, 3, 4)),
              eng::Rect(1, 2, 3, 4));
    // A turned parent still gives non-negative extents.
    parent->setScale(1.0f);
    // Half a turn swaps the corners, so subtracting the converted corners in their old order would
    // give -40 and -20. The tolerance allows for the rounding of the rotation.
    parent->setRotation(180.0f);
    const eng::Rect turned = GameUtils::convertToWorldSpaceBoundingBox(parent, node);
    EXPECT_NEAR(turned.size.width, 40.0f, 1e-3);
    EXPECT_NEAR(turned.size.height, 20.0f, 1e-3);
}

}  // namespace
