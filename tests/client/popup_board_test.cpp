// The popup base and the board factory: the opening scale by frame ratio, the open and close
// animations and states, the back key and taps outside, the language notification, the colour,
// attaching, and building popups by id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/interface_popup_board.h"
#include "client/support/client_fixture.h"
#include "engine/event_dispatcher.h"

namespace {

using client_test::ClientTest;
using State = InterfacePopupBoard::State;
using Code = eng::EventTouch::EventCode;

// A popup whose content is a 200 x 100 node at the window's centre; it records its languages.
class TestPopup : public InterfacePopupBoard {
  public:
    // Counts the attempt before it can fail, so inits also covers refused popups. failInit makes
    // init report failure, while noLayout lets it succeed with content still unset; the factory
    // has to catch that second case itself.
    bool init() override {
        ++inits;
        if (failInit || !InterfacePopupBoard::init()) {
            return false;
        }
        if (noLayout) {
            return true;  // as a popup whose layout file is missing: no content
        }
        content = eng::Node::create();
        content->setContentSize(eng::Size(200, 100));
        content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        content->setPosition(480, 320);
        addChild(content, 100);
        return true;
    }
    void changeLanguage(Language language) override { languages.push_back(language); }
    eng::Node* getContent() const { return content; }
    // Both flags take effect on a popup that is already open, which is how the tests use these
    // setters.
    void setCloseOnBackKey(bool on) { closeOnBackKey = on; }
    void setCloseOnTouchOutside(bool on) { closeOnTouchOutside = on; }

    std::vector<Language> languages;
    // Static because a builder makes the popup inside the factory, where a test has no object to
    // set up beforehand. The values outlive a test: TearDown clears the two switches, and inits is
    // zeroed by the test that reads it.
    static inline int inits = 0;
    static inline bool failInit = false;
    static inline bool noLayout = false;
};

// A popup unrelated to TestPopup, for the typed short-cuts. It creates content because the factory
// refuses a popup without it.
class OtherPopup : public InterfacePopupBoard {
  public:
    bool init() override {
        if (!InterfacePopupBoard::init()) {
            return false;
        }
        content = eng::Node::create();
        addChild(content);
        return true;
    }
};

// A listener under the popups that counts what reaches it.
struct Counter {
    int touches = 0;
    int keys = 0;
};

// Fixture that opens popups on the client scene and sends touches and keys straight through the
// dispatcher. Popups from open() share one z-order, so the one attached last is on top.
class PopupBoardTest : public ClientTest {
  protected:
    void TearDown() override {
        // Builders are installed through a static call, so they are cleared here to keep them out
        // of the next test. The range takes in 1050, which is not a BoardID but gets a builder in
        // the factory test.
        for (int id = 1000; id < 1100; ++id) {
            BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
        }
        TestPopup::failInit = false;
        TestPopup::noLayout = false;
        ClientTest::TearDown();
    }

    // Attaching to the scene sets the popup OPEN and starts its animation; the caller steps time
    // when it needs the full size.
    TestPopup* open() {
        auto* popup = eng::createNode<TestPopup>();
        popup->attach(scene, 300);
        return popup;
    }
    // Touch down and up with no frame or move between them. The two points are separate so that a
    // test can tell which one decides.
    void tap(const eng::Vec2& began, const eng::Vec2& ended) {
        director->getEventDispatcher()->dispatchTouch(Code::BEGAN, began);
        director->getEventDispatcher()->dispatchTouch(Code::ENDED, ended);
    }
    // The false sends the release of the key, the event that the counter's onKeyReleased listens
    // for.
    void back() { director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false); }
    // A screen-wide listener below everything attached later.
    Counter* listenUnder() {
        // The listeners below capture the raw pointer. counters_ owns the counter until the
        // fixture is destroyed, and holding it by unique_ptr keeps its address fixed when the
        // vector grows.
        auto* counter = new Counter();
        counters_.emplace_back(counter);
        auto* layer = eng::Layer::create();
        layer->setTouchMode(eng::Layer::TouchMode::ONE_BY_ONE);
        scene->addChild(layer, 0);
        auto* touches = eng::EventListenerTouchOneByOne::create();
        // Runs when nothing above has swallowed the touch, so a zero count shows that a popup
        // stopped it.
        touches->onTouchBegan = [counter](eng::Touch*, eng::Event*) {
            ++counter->touches;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [counter](eng::KeyCode, eng::Event*) { ++counter->keys; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        return counter;
    }

  private:
    std::vector<std::unique_ptr<Counter>> counters_;
};

// The table covers the steps of the scale: ratios up to 1.4 give 0.86, 1.5 and 1.6 give 0.88, and
// 1.61 upwards gives 1. The start scale is 0.25 less in absolute terms, so 0.88 opens from 0.63,
// not from three quarters of 0.88.
TEST_F(PopupBoardTest, TheOpeningScaleFollowsTheFrameRatioAndStartsAQuarterSmaller) {
    const std::pair<float, float> table[] = {
        {1.0f, 0.86f}, {1.3333334f, 0.86f}, {1.4f, 0.86f},      {1.5f, 0.88f},
        {1.6f, 0.88f}, {1.61f, 1.0f},       {1.7777778f, 1.0f}, {2.2f, 1.0f},
    };
    for (const auto& [ratio, scale] : table) {
        EXPECT_FLOAT_EQ(InterfacePopupBoard::openScaleFor(ratio), scale) << ratio;
        // Set before open(), because the popup picks its scale when it opens.
        s_resolution_ratio = ratio;
        TestPopup* popup = open();
        EXPECT_FLOAT_EQ(popup->getContent()->getScale(), scale - 0.25f) << ratio;
        EXPECT_EQ(popup->getContent()->getOpacity(), 0) << ratio;
        EXPECT_EQ(popup->getState(), State::OPEN);  // at once, before the animation
        runFor(0.25);
        EXPECT_FLOAT_EQ(popup->getContent()->getScale(), scale) << ratio;
        EXPECT_EQ(popup->getContent()->getOpacity(), 255) << ratio;
        // Closed in each round so that the popups of earlier ratios do not pile up on the scene.
        popup->close(true);
    }
}

TEST_F(PopupBoardTest, ClosingAnimatesForATenthOfASecondThenRemovesThePopup) {
    TestPopup* popup = open();
    runFor(0.25);
    // Removal drops the scene's reference, so the test holds one of its own to read the parent and
    // the scale afterwards.
    popup->retain();
    popup->close(false);
    // The state changes at once, while the node stays in the scene until the animation is over.
    EXPECT_EQ(popup->getState(), State::CLOSED);
    runFor(0.05);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_LT(popup->getContent()->getOpacity(), 255);
    runFor(0.1);
    EXPECT_EQ(popup->getParent(), nullptr);
    // Closing shrinks the content to 95 percent of its open scale: 0.88 x 0.95 = 0.836.
    EXPECT_NEAR(popup->getContent()->getScale(), 0.88f * 0.95f, 1e-4);
    popup->release();
}

TEST_F(PopupBoardTest, TheBackKeyClosesAnOpenPopupEvenWhileItOpensAndNeverReachesBelow) {
    Counter* below = listenUnder();
    TestPopup* popup = open();
    runFor(0.05);  // the opening animation is still running
    back();
    EXPECT_EQ(popup->getState(), State::CLOSED);
    EXPECT_EQ(below->keys, 0);
    // While it closes the back key does nothing more, but is still stopped.
    back();
    EXPECT_EQ(below->keys, 0);
    runFor(0.2);
    back();
    EXPECT_EQ(below->keys, 1);  // gone: the key reaches the screen again

    TestPopup* kept = open();
    // Switching the flag off stops the closing but not the swallowing, so the count below stays at
    // 1.
    kept->setCloseOnBackKey(false);
    back();
    EXPECT_EQ(kept->getState(), State::OPEN);
    EXPECT_EQ(below->keys, 1);
}

TEST_F(PopupBoardTest, ATouchEndingOutsideTheContentClosesAndOneEndingInsideNever) {
    Counter* below = listenUnder();
    TestPopup* popup = open();
    runFor(0.25);  // content 200 x 100 at 0.88 around (480, 320)
    // The scaled content is 176 x 88, so it spans 392 to 568 across and 276 to 364 up. (470, 330)
    // is inside; (100, 320) and (900, 600) are outside.
    tap({480, 320}, {480, 320});
    tap({100, 320}, {470, 330});  // starts outside, ends inside
    EXPECT_EQ(popup->getState(), State::OPEN);
    tap({480, 320}, {900, 600});  // starts inside, ends outside
    EXPECT_EQ(popup->getState(), State::CLOSED);
    EXPECT_EQ(below->touches, 0);  // the popup claims and swallows every touch

    TestPopup* kept = open();
    // With the flag off a tap outside no longer closes the popup, yet it is still kept from the
    // listener below.
    kept->setCloseOnTouchOutside(false);
    runFor(0.25);
    tap({10, 10}, {10, 10});
    EXPECT_EQ(kept->getState(), State::OPEN);
    EXPECT_EQ(below->touches, 0);
}

TEST_F(PopupBoardTest, OfTwoStackedPopupsOnlyTheTopOneHearsTouchesAndTheFirstStopsTheBackKey) {
    TestPopup* lower = open();
    TestPopup* upper = open();
    runFor(0.25);
    // (10, 10) is outside both contents, so the lower popup would close too if it heard the touch.
    tap({10, 10}, {10, 10});
    EXPECT_EQ(upper->getState(), State::CLOSED);
    EXPECT_EQ(lower->getState(), State::OPEN);
    // Lets the closing popup leave the scene first; until then it would still stop the back key.
    runFor(0.2);
    TestPopup* again = open();
    runFor(0.25);
    back();
    EXPECT_EQ(again->getState(), State::CLOSED);
    EXPECT_EQ(lower->getState(), State::OPEN);
}

TEST_F(PopupBoardTest, TheLanguageNotificationReachesEveryLivePopupUntilItIsDestroyed) {
    TestPopup* first = open();
    TestPopup* second = eng::createNode<TestPopup>();  // alive, not attached
    // With no parent to hold it, the popup would otherwise go when the autorelease pool drains.
    second->retain();
    NotificationManager* bus = NotificationManager::getInstance();
    bus->postNotification(CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", 1}}));
    // A language_type of 1 arrives as ENGLISH and 7 as VIETNAMESE; the money notification after
    // this must add no entry.
    bus->postNotification(CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", 7}}));
    bus->postNotification(MONEY_CHANGED, eng::Value(1.0));
    const std::vector<Language> expected{Language::ENGLISH, Language::VIETNAMESE};
    EXPECT_EQ(first->languages, expected);
    EXPECT_EQ(second->languages, expected);
    const std::size_t before = bus->observerCount();
    second->release();
    frame();  // the autorelease pool lets go of it
    // One observer fewer shows that a popup registers once and unregisters when it is destroyed.
    EXPECT_EQ(bus->observerCount(), before - 1);
    first->close(true);
}

TEST_F(PopupBoardTest, ColourAndAttachment) {
    TestPopup* popup = eng::createNode<TestPopup>();
    // Fully transparent to start with; the opacity follows the alpha of the colour, as 175 shows
    // below.
    EXPECT_EQ(popup->getColor(), eng::Color4B(0, 0, 0, 0));
    EXPECT_EQ(popup->getOpacity(), 0);
    EXPECT_EQ(popup->getContentSize(), director->getWinSize());
    popup->setColor(eng::Color4B(0, 0, 0, 175));
    EXPECT_EQ(popup->getOpacity(), 175);
    EXPECT_EQ(popup->getState(), State::CLOSED);  // until it enters

    eng::Node* first = eng::Node::create();
    eng::Node* second = eng::Node::create();
    scene->addChild(first);
    scene->addChild(second);
    popup->attach(first, 300);
    EXPECT_EQ(popup->getLocalZOrder(), 300);
    EXPECT_EQ(popup->getState(), State::OPEN);
    // The popup still has a parent here, so attach has to take it off the first node before adding
    // it to the second.
    popup->attach(second, 300);  // moves without ending
    EXPECT_EQ(popup->getParent(), second);
    EXPECT_EQ(first->getChildrenCount(), 0u);
}

TEST_F(PopupBoardTest, TheFactoryBuildsInitialisesAndTagsOnlyTheIdsOfItsTable) {
    BoardManager* boards = BoardManager::getInstance();
    EXPECT_EQ(boards->createBoard(NOTIFY_POPUP), nullptr);  // no builder installed
    BoardManager::setBoardBuilder(NOTIFY_POPUP, [] { return new TestPopup(); });
    // A builder alone is not enough: 1050 is outside the id table, so createBoard refuses it
    // below.
    BoardManager::setBoardBuilder(static_cast<BoardID>(1050), [] { return new TestPopup(); });
    BoardManager::setBoardBuilder(RATING_POPUP, [] { return new OtherPopup(); });

    TestPopup::inits = 0;
    InterfacePopupBoard* board = boards->createBoard(NOTIFY_POPUP);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getTag(), NOTIFY_POPUP);
    // The builder just constructs the popup; the factory runs init, and runs it once.
    EXPECT_EQ(TestPopup::inits, 1);
    // The single reference belongs to the pool, so a caller has to attach or retain the board
    // before the pool drains.
    EXPECT_EQ(board->getReferenceCount(), 1u);  // autoreleased
    EXPECT_TRUE(eng::AutoreleasePool::contains(board));
    EXPECT_EQ(boards->createBoard(static_cast<BoardID>(1050)), nullptr);  // not a BoardID

    // The typed short-cut answers the popup's own class; a popup of another class is no answer.
    TestPopup* typed = BoardManager::createNotifyPopup<TestPopup>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getTag(), NOTIFY_POPUP);
    // The builder for this id makes an OtherPopup, so asking for a TestPopup gives null instead of
    // a wrongly typed pointer.
    EXPECT_EQ(BoardManager::createRatingPopup<TestPopup>(), nullptr);
    EXPECT_NE(BoardManager::createRatingPopup<OtherPopup>(), nullptr);

    TestPopup::failInit = true;
    EXPECT_EQ(boards->createBoard(NOTIFY_POPUP), nullptr);
    // Without content (its layout could not be loaded) a popup is not built, and that is logged.
    TestPopup::failInit = false;
    TestPopup::noLayout = true;
    // Capturing starts here so that the log holds just the message of the next call.
    media_test::LogCapture log;
    EXPECT_EQ(boards->createBoard(NOTIFY_POPUP), nullptr);
    EXPECT_EQ(log.take(), "[media] popup 1030 not opened: its layout could not be loaded\n");

    const int ids[] = {1011, 1018, 1019, 1020, 1024, 1027, 1029, 1030, 1031, 1032,
                       1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1064};
    int known = 0;
    // The count and the list together pin the table: 19 ids are known from 1000 to 1099, and the
    // 19 listed are all among them, which leaves no room for another.
    for (int id = 1000; id < 1100; ++id) {
        known += BoardManager::isBoardID(id) ? 1 : 0;
    }
    EXPECT_EQ(known, 19);
    for (int id : ids) {
        EXPECT_TRUE(BoardManager::isBoardID(id)) << id;
    }
}

}  // namespace
