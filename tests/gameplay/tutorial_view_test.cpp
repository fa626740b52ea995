// The help view: its pages, the page buttons and arrows, swiping, opening and closing with the
// close button or the back key, over the screen beneath.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "engine/event.h"
#include "engine/layer.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/page_view.h"
#include "gameplay/rule_details.h"
#include "gameplay/support/interface_layer_fixture.h"
#include "gameplay/tutorial_view.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

// A screen beneath the view that hears the back key.
class KeyCountingLayer : public eng::Layer {
  public:
    bool init() override {
        if (!eng::Layer::init()) {
            return false;
        }
        // The keyboard is switched on only once the base layer has initialised. Without this the
        // count would stay at zero, and the back-key test could not tell a key kept by the view
        // from a layer that was not listening.
        setKeyboardEnabled(true);
        return true;
    }
    // Counts a release of whichever key, so a test has to know exactly how many it sends.
    void onKeyReleased(eng::KeyCode, eng::Event*) override { ++keys; }
    int keys = 0;
};

// Puts the counting layer into the scene before a test opens its view, so the view is tested over
// a screen that also listens for keys. The static helpers find the view's parts by widget name.
class TutorialViewTest : public InterfaceLayerTest {
  protected:
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        // The same size as the pages built below; the touch points in the tests are chosen for
        // this screen.
        useScreen(1136.0f, 640.0f);
        beneath = eng::createNode<KeyCountingLayer>();
        gameScene->addChild(beneath);
    }

    // The view as the scene opens it, with the given pages.
    TutorialView* open(const std::vector<eng::ui::Widget*>& pages) {
        TutorialView* view = TutorialView::create();
        view->setVisible(true);
        // Order 300 places the view over the layer from SetUp, which was added without an order.
        // The pages are handed over only after the view is in the scene.
        gameScene->addChild(view, 300);
        view->setContent(pages);
        return view;
    }
    // The name matters beyond lookup: the tests expect it as the label of the page's button.
    static eng::ui::Widget* page(const std::string& name) {
        eng::ui::Layout* layout = eng::ui::Layout::create();
        layout->setContentSize(eng::Size(1136, 640));
        layout->setName(name);
        return layout;
    }
    static eng::ui::Widget* seek(eng::Node* parent, const std::string& name) {
        return eng::ui::Helper::seekWidgetByName(parent, name);
    }
    static void expectArrows(TutorialView* view, bool left, bool right) {
        EXPECT_EQ(seek(view, "ButtonMoveLeft")->isVisible(), left);
        EXPECT_EQ(seek(view, "ButtonMoveRight")->isVisible(), right);
    }
    // Only the current page's button is disabled.
    static void expectMarked(TutorialView* view, int page) {
        // Button tags are page indices counted from 0. With page 1 of three current, buttons 0 and
        // 2 must be enabled and button 1 disabled.
        for (eng::ui::Widget* button : view->getPageButtons()) {
            EXPECT_EQ(button->isEnabled(), button->getTag() != page)
                << "button " << button->getTag();
        }
    }

    KeyCountingLayer* beneath = nullptr;
};

TEST_F(TutorialViewTest, TheRulesPageAloneHasNoArrowsAndOneDisabledButton) {
    TutorialView* view = open({RuleDetails::create()});
    frame();
    expectArrows(view, false, false);
    // Stops the test here on a wrong count, because the next line indexes the list.
    ASSERT_EQ(view->getPageButtons().size(), 1u);
    eng::ui::Widget* button = view->getPageButtons()[0];
    EXPECT_EQ(button->getTag(), 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(widget_helper::getText(button->getChildByName("Label")),
              TextManager::getInstance()->getTextById(194));
    // The bar is one button wide and the button stands at its left edge.
    eng::Node* bar = seek(view, "PanelButton");
    const float width = button->getContentSize().width;
    EXPECT_FLOAT_EQ(bar->getContentSize().width, width);
    // Half a width from the bar's left edge, since the position is the button's centre.
    EXPECT_FLOAT_EQ(button->getPositionX(), width / 2);
    // The template stays hidden.
    EXPECT_FALSE(bar->getChildByName("Button") == button);
}

TEST_F(TutorialViewTest, TheArrowsAndButtonsFollowThePagesOfAThreePageView) {
    TutorialView* view = open({page("One"), page("Two"), page("Three")});
    frame();
    expectArrows(view, false, true);
    expectMarked(view, 0);
    ASSERT_EQ(view->getPageButtons().size(), 3u);
    EXPECT_EQ(widget_helper::getText(view->getPageButtons()[2]->getChildByName("Label")), "Three");
    // Buttons 15 apart along a bar that holds exactly them.
    const float width = view->getPageButtons()[0]->getContentSize().width;
    // Three widths and two gaps of 15, cut to a whole number: a width of 100.5 gives 331.5, so the
    // bar is 331.
    EXPECT_FLOAT_EQ(seek(view, "PanelButton")->getContentSize().width, std::trunc(3 * width + 30));
    for (int i = 0; i < 3; ++i) {
        // With a width of 100 the centres fall at 50, 165 and 280.
        EXPECT_FLOAT_EQ(view->getPageButtons()[i]->getPositionX(), i * (width + 15) + width / 2);
    }

    tap(seek(view, "ButtonMoveRight"));
    // Checked before time is run on, so the index, arrows and marks must follow the tap itself and
    // not the end of the page's movement.
    EXPECT_EQ(view->getPageView()->getCurrentPageIndex(), 1);
    expectArrows(view, true, true);
    expectMarked(view, 1);
    runFor(0.5);
    tap(seek(view, "ButtonMoveRight"));
    runFor(0.5);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    expectArrows(view, true, false);
    expectMarked(view, 2);
    // The click count is a running total: the two arrow taps make 2, the page button makes it 3,
    // and the hidden arrow must leave it at 3.
    EXPECT_EQ(clicks(), 2);

    // A page button takes the view straight to its page.
    tap(view->getPageButtons()[0]);
    runFor(0.5);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    expectArrows(view, false, true);
    expectMarked(view, 0);
    EXPECT_EQ(clicks(), 3);
    tap(seek(view, "ButtonMoveLeft"));  // hidden: nothing
    EXPECT_EQ(clicks(), 3);
}

TEST_F(TutorialViewTest, ASwipeTurnsThePageAndTheArrowsFollow) {
    TutorialView* view = open({page("One"), page("Two")});
    // Lets the opening animation end before the finger goes down.
    runFor(0.3);
    eng::EventDispatcher* events = director->getEventDispatcher();
    events->dispatchTouch(eng::EventTouch::EventCode::BEGAN, Vec2(900, 320));
    // Fifteen moves of 40 carry the finger from 900 to 300, more than half the screen width of
    // 1136. A frame after each makes it a drag over time and not a jump.
    for (int x = 860; x >= 300; x -= 40) {
        events->dispatchTouch(eng::EventTouch::EventCode::MOVED, Vec2(x, 320));
        frame();
    }
    events->dispatchTouch(eng::EventTouch::EventCode::ENDED, Vec2(300, 320));
    runFor(1.0);
    EXPECT_EQ(view->getPageView()->getCurrentPageIndex(), 1);
    // No button was pressed here: the page view turned by itself, so the view must have picked up
    // the new index from it.
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    expectArrows(view, true, false);
    expectMarked(view, 1);
}

TEST_F(TutorialViewTest, NewContentReplacesThePagesAndTheButtons) {
    TutorialView* view = open({page("One"), page("Two"), page("Three")});
    // Set on a view that already shows three pages, so the old pages and buttons have to go before
    // the new ones count.
    view->setContent({page("Only")});
    frame();
    EXPECT_EQ(view->getPageView()->getItems().size(), 1u);
    ASSERT_EQ(view->getPageButtons().size(), 1u);
    EXPECT_EQ(widget_helper::getText(view->getPageButtons()[0]->getChildByName("Label")), "Only");
    // One page means no gap, so the bar shrinks from three buttons and 30 to a single button's
    // width.
    EXPECT_FLOAT_EQ(seek(view, "PanelButton")->getContentSize().width,
                    view->getPageButtons()[0]->getContentSize().width);
    // Only the template and the one new button are left in the bar.
    EXPECT_EQ(seek(view, "PanelButton")->getChildrenCount(), 2u);
    // The right arrow was due with three pages; it must be hidden again now.
    expectArrows(view, false, false);
}

TEST_F(TutorialViewTest, ItOpensGrowingAndClosesWithItsButton) {
    TutorialView* view = open({RuleDetails::create()});
    // The animation runs on the view's first child. No frame has passed since opening, so the
    // starting scale and opacity can still be read.
    eng::Node* root = view->getChildren().front();
    EXPECT_FLOAT_EQ(root->getScaleX(), 0.75f);
    EXPECT_EQ(root->getOpacity(), 0);
    runFor(0.25);
    EXPECT_FLOAT_EQ(root->getScaleX(), 1.0f);
    EXPECT_EQ(root->getOpacity(), 255);

    // Closing takes the view out of the scene, which may drop the last reference. This one keeps
    // the object alive for the parent checks and is given back by the release at the end.
    view->retain();
    tap(seek(view, "ButtonClose"));
    EXPECT_EQ(clicks(), 1);
    // Still in the scene right after the tap: the view leaves only when the closing animation is
    // over, within the next 0.15 seconds.
    EXPECT_EQ(view->getParent(), gameScene);
    runFor(0.15);
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

TEST_F(TutorialViewTest, TheBackKeyClosesTheViewAndNothingElse) {
    TutorialView* view = open({RuleDetails::create()});
    runFor(0.3);
    view->retain();
    releaseKey(eng::KeyCode::KEY_BACK);
    // The layer beneath listens too, so zero shows that the view kept the key from it. The single
    // click shows that the key sounds like the close button.
    EXPECT_EQ(beneath->keys, 0);
    EXPECT_EQ(clicks(), 1);
    runFor(0.15);
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
    // With the view gone the screen beneath hears the key again.
    releaseKey(eng::KeyCode::KEY_BACK);
    // One and not two: only the second release arrived.
    EXPECT_EQ(beneath->keys, 1);
}

TEST_F(TutorialViewTest, TheViewTakesTheTouchesOffTheTable) {
    // A button of the screen beneath, under the view's page.
    eng::ui::Widget* under = eng::ui::Layout::create();
    under->setContentSize(eng::Size(200, 200));
    under->setPosition(Vec2(400, 300));
    under->setTouchEnabled(true);
    int taps = 0;
    under->addClickEventListener([&taps](eng::Ref*) { ++taps; });
    gameScene->addChild(under);
    // Proves that this point hits the layout. Without it the last check would also pass for a tap
    // that missed.
    tap(Vec2(500, 400));
    EXPECT_EQ(taps, 1);
    open({RuleDetails::create()});
    runFor(0.3);
    // The same point again, now with the view above; the count must stay at 1.
    tap(Vec2(500, 400));
    EXPECT_EQ(taps, 1);
}

}  // namespace
