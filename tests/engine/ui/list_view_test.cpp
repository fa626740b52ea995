// Lists and page views: arrangement, scrolling by the finger, selection, snapping and turning.

#include <string>
#include <vector>

#include "engine/asset_scene_support.h"
#include "engine/event_dispatcher.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::ListView;
using eng::ui::PageView;
using Code = eng::EventTouch::EventCode;

// Drives lists and page views with dispatched touches and the director's stepped clock, then
// compares positions, indices and logged events with numbers that can be worked out by hand. The
// fixture's helpers put a list into the scene and send touches in the order begin, move, end, so a
// view has to be in the scene before it is touched. Callbacks append to the shared log, which a
// test clears between its steps. A scroll with a duration needs the clock stepped before its end
// position can be read.
struct ListViewTest : AssetSceneTest {
    std::vector<std::string> log;

    void touch(Code code, Vec2 at) { director->getEventDispatcher()->dispatchTouch(code, at); }
    // The way is split into two equal moves, so scrolling is fed in steps: from y 20 to y 80 the
    // finger passes y 50. It lifts where it last moved, so the end adds no distance of its own.
    void drag(Vec2 from, Vec2 to) {
        touch(Code::BEGAN, from);
        touch(Code::MOVED, from + (to - from) * 0.5f);
        touch(Code::MOVED, to);
        touch(Code::ENDED, to);
    }

    eng::ui::Layout* panel(Size size) {
        auto* item = eng::ui::Layout::create();
        item->setContentSize(size);
        return item;
    }

    // The list stays at its default position, and the touch coordinates in the tests count on its
    // lower left corner being the scene's origin.
    ListView* list(ListView::Direction direction, Size size) {
        auto* view = ListView::create();
        view->setDirection(direction);
        view->setContentSize(size);
        scene->addChild(view);
        return view;
    }
};

// Positions count from the bottom of the inner container, so the first item's y is 200 - 50 = 150
// and each next one lies 50 + 10 lower. Across, the items stand at (300 - 100) / 2 = 100.
TEST_F(ListViewTest, ItemsLieFromTheTopWithTheirMarginAndTheInnerContainerFitsThem) {
    ListView* view = list(ListView::Direction::VERTICAL, {300, 200});
    view->setItemsMargin(10);
    view->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        view->pushBackCustomItem(panel({100, 50}));
    }
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 200));  // never smaller than the view
    EXPECT_EQ(view->getItem(0)->getPosition(), Vec2(100, 150));
    EXPECT_EQ(view->getItem(2)->getPosition(), Vec2(100, 30));
    view->pushBackCustomItem(panel({100, 50}));
    view->pushBackCustomItem(panel({100, 50}));
    // Five items need 5 * 50 + 4 * 10 = 290, as the margin lies between items and not after the
    // last. The container moves to 200 - 290 = -90 to keep its top at the top of the view.
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 290));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -90));  // the top shows
    EXPECT_EQ(view->getItem(0)->getPosition(), Vec2(100, 240));

    eng::ui::Widget* second = view->getItem(1);
    EXPECT_EQ(view->getIndex(second), 1);
    view->removeItem(0);
    EXPECT_EQ(view->getIndex(second), 0);
    // Four items are 230 high, so the new first one lies at 230 - 50 = 180. No frame is stepped in
    // between: the getters have to give the new arrangement at once.
    EXPECT_EQ(second->getPosition(), Vec2(100, 180));
    auto* inserted = panel({100, 20});
    view->insertCustomItem(inserted, 1);
    EXPECT_EQ(view->getItem(1), inserted);
    // Nothing here retains the item, so the pointer is not read again after this line.
    second->removeFromParent();  // leaving by itself leaves the list too
    EXPECT_EQ(view->getItems().size(), 4u);
    EXPECT_EQ(view->getItem(0), inserted);
    // An index past the end is answered with null, and an empty list has the selected index -1, so
    // callers have to check for both.
    EXPECT_EQ(view->getItem(7), nullptr);
    view->removeAllItems();
    EXPECT_TRUE(view->getItems().empty());
    EXPECT_EQ(view->getCurSelectedIndex(), -1);
}

// With no gravity set, the items lie (200 - 40) / 2 = 80 up, and the second starts at 50 + 10 =
// 60.
TEST_F(ListViewTest, ARowCanCentreItsItemsAndPlaceThemAcross) {
    ListView* view = list(ListView::Direction::HORIZONTAL, {300, 200});
    view->setItemsMargin(10);
    view->pushBackCustomItem(panel({50, 40}));
    view->pushBackCustomItem(panel({50, 40}));
    EXPECT_EQ(view->getItem(1)->getPosition(), Vec2(60, 80));  // left, in the middle across
    // Two items and one margin take 110, so the row starts at (300 - 110) / 2 = 95. The new
    // gravity applies to items already in the list.
    view->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    EXPECT_EQ(view->getItem(0)->getPosition(), Vec2(95, 80));
    // The row goes back to the left edge, and across it the items rise to 200 - 40 = 160.
    view->setGravity(ListView::Gravity::TOP);
    EXPECT_EQ(view->getItem(1)->getPosition(), Vec2(60, 160));
    auto* centred = panel({50, 40});
    centred->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->pushBackCustomItem(centred);
    // The third slot starts at 2 * 60 = 120. An item placed by its centre gets half its size
    // added, 120 + 25 and 160 + 20, so that its edges line up with its neighbours'.
    EXPECT_EQ(centred->getPosition(), Vec2(145, 180));

    // clone() returns a Widget, hence the cast. The copy must have three items, with the last in
    // the same place as the original's.
    eng::ui::Widget* copy = view->clone();
    auto* copied = dynamic_cast<ListView*>(copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->getItems().size(), 3u);
    EXPECT_EQ(copied->getItem(2)->getPosition(), Vec2(145, 180));
    EXPECT_EQ(copied->getItemsMargin(), 10.0f);
    EXPECT_EQ(copied->getDirection(), ListView::Direction::HORIZONTAL);
}

// Six rows of 40 make a container of 240 in a view of 120, so it starts at y -120 with rows 3 to 5
// below the view. One tap reaches both the list and the button, and the list tells its start and
// end before the button clicks.
TEST_F(ListViewTest, ATapOnAnItemSelectsItAndADragScrollsInsteadOfTapping) {
    writeSheet("ui/List.plist", 128, 64, "\"row.png\": {\"rect\": [0, 0, 100, 40]}");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/List.plist");
    ListView* view = list(ListView::Direction::VERTICAL, {100, 120});
    for (int i = 0; i < 6; ++i) {
        auto* row = eng::ui::Button::create("row.png", "", "", eng::ui::TextureResType::PLIST);
        row->addClickEventListener(
            [this, i](eng::Ref*) { log.push_back("click " + std::to_string(i)); });
        view->pushBackCustomItem(row);
    }
    view->addEventListener([this, view](eng::Ref*, ListView::EventType type) {
        log.push_back((type == ListView::EventType::ON_SELECTED_ITEM_START ? "start " : "end ") +
                      std::to_string(view->getCurSelectedIndex()));
    });
    // Rows from the top: 0 covers y 80..120, 1 covers 40..80, 2 covers 0..40.
    touch(Code::BEGAN, {50, 60});
    touch(Code::ENDED, {50, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "click 1"}));
    log.clear();
    // The drag goes from -120 to -60, well inside the range of -120 to 0, so no edge shortens it.
    const float top = view->getInnerContainerPosition().y;
    drag({50, 20}, {50, 80});  // begins on row 2, moves 60 up
    EXPECT_EQ(view->getInnerContainerPosition().y, top + 60);
    EXPECT_EQ(log, (std::vector<std::string>{"start 2"}));  // no end, no click
    log.clear();
    // A row scrolled out of the view is clipped away: a touch above the list finds nothing.
    touch(Code::BEGAN, {50, 150});
    touch(Code::ENDED, {50, 150});
    // Row 0 has moved to y 140..180, so the touch was on it but above the view's edge at 120.
    EXPECT_TRUE(log.empty());
}

// Four items of 50 make 200 in a view of 100, so the container's y runs from -100, where the top
// shows, to 0, where the bottom shows.
TEST_F(ListViewTest, WithoutBounceTheContentStopsAtTheEdgesAndWithItSpringsBack) {
    ListView* view = list(ListView::Direction::VERTICAL, {100, 100});
    for (int i = 0; i < 4; ++i) {
        view->pushBackCustomItem(panel({100, 50}));
    }
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -100));
    drag({50, 50}, {50, 10});  // pulling the top down, past the edge
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -100));
    // The pull that the edge stopped is not remembered: the next drag counts in full, -100 + 60 =
    // -40.
    drag({50, 10}, {50, 70});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -40));
    view->jumpToTop();
    view->setBounceEnabled(true);
    drag({50, 50}, {50, 10});
    EXPECT_LT(view->getInnerContainerPosition().y, -100.0f);
    EXPECT_TRUE(view->isAutoScrolling());
    // At release the content is still past the edge. The way back runs on the director's clock and
    // is over after this time.
    director->stepSeconds(ListView::kAutoScrollTime);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -100));
    // Half of the scrolling range of 100 gives -50.
    view->scrollToPercentVertical(50, 0.5f);
    director->stepSeconds(0.5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -50));
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

// Ten items of 100 in a view of 300 let x run from 0 to -700.
TEST_F(ListViewTest, MagneticSnappingAlignsTheNearestItemWithTheNearerEnd) {
    ListView* view = list(ListView::Direction::HORIZONTAL, {300, 100});
    for (int i = 0; i < 10; ++i) {
        view->pushBackCustomItem(panel({100, 100}));
    }
    view->setMagneticType(ListView::MagneticType::BOTH_END);
    view->setMagneticAllowedOutOfBoundary(false);
    // The content stops at -130, which is 130 from its left end and 570 from its right. Item 1
    // begins at 100 and item 2 at 200, so item 1 is aligned with the view's left edge.
    drag({250, 50}, {120, 50});  // 130 to the left: the left end is nearer
    director->stepSeconds(ListView::kAutoScrollTime);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100, 0));
    view->jumpToRight();
    // From -700 back to -560, the view's right edge stands at 860 in the content. The nearest item
    // end is 900, which gives 300 - 900 = -600.
    drag({100, 50}, {240, 50});  // from the right end back 140: the right end is nearer
    director->stepSeconds(ListView::kAutoScrollTime);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
    view->setMagneticType(ListView::MagneticType::CENTER);
    // At -530 the view's middle is at 680 in the content. Item 6 has its centre at 650, nearer
    // than 750, so the content settles at 150 - 650 = -500.
    drag({100, 50}, {170, 50});
    director->stepSeconds(ListView::kAutoScrollTime);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-500, 0));            // an item centred
    // Centring the first item would need x = 150 - 50 = 100, past the left edge, so 0 is the
    // result.
    view->scrollToItem(0, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE, 0.0f);  // kept inside
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

// Page n shows at x = -300 * n, and the current index is the page nearest to the content's
// position, even while the finger is still moving.
TEST_F(ListViewTest, PagesSettleOnTheNearestPageAndTellTurningOnlyAfterTheFinger) {
    auto* pages = PageView::create();
    pages->setContentSize({300, 200});
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) {
        auto* page = panel({300, 200});
        page->setTag(i);
        pages->addPage(page);
    }
    int turns = 0;
    pages->addEventListener([&](eng::Ref*, PageView::EventType type) {
        EXPECT_EQ(type, PageView::EventType::TURNING);
        ++turns;
        // Scrolling from inside the event to the page already current must not tell another turn,
        // or the count below would pass 1.
        pages->scrollToPage(pages->getCurrentPageIndex());  // as the screens do
    });
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);  // at once
    director->stepSeconds(PageView::kAutoScrollTime);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-600, 0));
    // A scroll started by code reaches its end without an event.
    EXPECT_EQ(turns, 0);

    touch(Code::BEGAN, {50, 100});
    // The content is at -600 + 100 = -500, and 500 / 300 = 1.67 is still nearest to page 2. The
    // next move makes it -400, or 1.33, which is page 1.
    touch(Code::MOVED, {150, 100});
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    touch(Code::MOVED, {250, 100});  // 200 to the right: page 1 is nearest now
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    touch(Code::ENDED, {250, 100});
    // The index has changed already, but the event waits until the settling scroll has run.
    EXPECT_EQ(turns, 0);
    director->stepSeconds(PageView::kAutoScrollTime);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-300, 0));
    EXPECT_EQ(pages->getItem(pages->getCurrentPageIndex())->getTag(), 1);

    touch(Code::BEGAN, {150, 100});  // a tap turns nothing
    touch(Code::ENDED, {150, 100});
    director->stepSeconds(PageView::kAutoScrollTime);
    EXPECT_EQ(turns, 1);
    pages->setCurrentPageIndex(9);  // clamped to the last page
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // No time is stepped here: setting the index moves the content at once, unlike scrollToPage.
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-600, 0));
    pages->removeAllPages();
    EXPECT_TRUE(pages->getItems().empty());
    // Without pages the index falls back to 0, so an index of 0 does not prove that there is a
    // page.
    pages->scrollToPage(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

}  // namespace
