// The city panel controller over the lobby layout's panels: states, the buy badge, the press and
// the shake, the ticket of an unlocked city, the guide button, the spin, the fades, the texts, the
// list of controllers, and a panel that outlives its controller.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "core/notification_manager.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using Code = eng::EventTouch::EventCode;
using State = LobbyPlace::State;

// Drives LobbyPlace controllers over the real panels of the lobby layout, without a running lobby.
// SetUp moves the layout's Root into the plain scene, and place() binds a controller to a named
// panel and adds it to the list that getLobbyPlaceByID searches. The tests then touch the panels,
// let time run and read the widgets, the recorded sounds and the requests. The controllers in made
// belong to the fixture, which releases them before the scene goes.
class LobbyPlaceTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        runPlainScene();
        frame();
        eng::Node* top = eng::ui::LayoutLoader::createNode("ui/LobbyScene/LobbyScene");
        ASSERT_NE(top, nullptr);
        root = top->getChildByName("Root");
        // Taking root off its parent drops the parent's reference, which could free it. The extra
        // one holds it until the running scene has its own, and is then given back.
        root->retain();
        root->removeFromParent();
        director->getRunningScene()->addChild(root);
        root->release();
        eng::ui::Helper::doLayout(root);
        // The badge test relies on this amount: prices of 1000 and 1001 lie on either side of the
        // limit.
        UserData::getInstance()->setMoney(1000);
    }
    void TearDown() override {
        // Each controller made with new carries one reference, given back here. A test that
        // releases one itself must take it out of made first, or it would be released twice.
        for (LobbyPlace* place : made) {
            place->release();
        }
        LobbySceneTest::TearDown();
    }
    eng::ui::Layout* panel(const char* name) const {
        return dynamic_cast<eng::ui::Layout*>(eng::ui::Helper::seekWidgetByName(root, name));
    }
    LobbyPlace* place(const char* name, int id, State state, long price) {
        auto* made_ = new LobbyPlace(nullptr, panel(name));
        made_->initValue(id, state, "City", price);
        panel(name)->setVisible(true);
        made.push_back(made_);
        // Set again after each addition, so a lookup by id sees all the controllers the test has
        // made so far.
        LobbyPlace::setListPlace(made);
        return made_;
    }
    static eng::Node* find(LobbyPlace* place, const char* name) {
        return eng::ui::Helper::seekWidgetByName(place->getLayout(), name);
    }
    // The badge sits under the lock panel. isVisible() reports the node's own flag, so it can be
    // true while that panel is hidden.
    static eng::Node* badge(LobbyPlace* place) {
        return find(place, "PanelLock")->getChildByName("ImageNotify");
    }
    eng::Node* root = nullptr;
    std::vector<LobbyPlace*> made;
};

TEST_F(LobbyPlaceTest, TheStateChoosesTheLockOrTheUnlockPanel) {
    LobbyPlace* city = place("PanelRoom4", 3, State::PURCHASABLE, 2000);
    EXPECT_TRUE(find(city, "PanelLock")->isVisible());
    EXPECT_FALSE(find(city, "PanelUnlock")->isVisible());
    auto* price = dynamic_cast<eng::ui::TextBMFont*>(
        eng::ui::Helper::seekWidgetByName(find(city, "PanelLock"), "Label"));
    // The price is shown with a dot between thousands: 2000 becomes "$2.000".
    EXPECT_EQ(price->getString(), "$2.000");
    city->unlock();
    EXPECT_EQ(city->getState(), State::UNLOCKED);
    EXPECT_FALSE(find(city, "PanelLock")->isVisible());
    EXPECT_TRUE(find(city, "PanelUnlock")->isVisible());
    // An unknown state is stored and changes nothing else.
    city->setState(static_cast<State>(5));
    EXPECT_EQ(static_cast<int>(city->getState()), 5);
    EXPECT_TRUE(find(city, "PanelUnlock")->isVisible());
    city->setState(State::CONDITION_NOT_MET);
    EXPECT_TRUE(find(city, "PanelLock")->isVisible());
}

TEST_F(LobbyPlaceTest, TheBuyBadgeShowsExactlyWhenTheMoneyReachesThePrice) {
    // Money of 1000 equals the price, which is enough; the next line, with a price one higher, is
    // not.
    EXPECT_TRUE(badge(place("PanelRoom2", 1, State::PURCHASABLE, 1000))->isVisible());
    EXPECT_FALSE(badge(place("PanelRoom4", 3, State::CONDITION_NOT_MET, 1001))->isVisible());
    LobbyPlace* unlocked = place("PanelRoomJackpot", 4, State::UNLOCKED, 10);
    EXPECT_TRUE(badge(unlocked)->isVisible());  // on the lock panel, which is not shown
    unlocked->showBuyNotify(false);
    EXPECT_FALSE(badge(unlocked)->isVisible());
}

TEST_F(LobbyPlaceTest, ALockedPlaceShakesWithOneClickAndSendsNothing) {
    for (State locked : {State::PURCHASABLE, State::CONDITION_NOT_MET}) {
        LobbyPlace* city = place("PanelRoom4", 3, locked, 5000000);
        eng::Node* picture = find(city, "PanelCity");
        // The picture's resting place in the layout, where each shake has to end.
        const eng::Vec2 centre(105, 160);
        city->touchEnd();
        // The touch takes effect 0.1 s after it ends, so this looks 0.05 s into the shake.
        runFor(0.1 + 0.05);
        EXPECT_GT(picture->getPositionX(), centre.x);  // the first step goes right
        runFor(0.5);
        EXPECT_FLOAT_EQ(picture->getPositionX(), centre.x);
        EXPECT_FLOAT_EQ(picture->getPositionY(), centre.y);
        EXPECT_EQ(clicksIn(takeEffects()), 1);
        EXPECT_TRUE(takeRequests().empty());
        // Stopped part way on purpose: the stop has to put the picture back in the centre and not
        // leave it where the shake had carried it.
        city->playActionVibration();
        runFor(0.1);
        city->stopActionVibration();
        EXPECT_FLOAT_EQ(picture->getPositionX(), centre.x);
    }
}

TEST_F(LobbyPlaceTest, AnUnlockedPlaceAsksForItsTicketATenthOfASecondAfterTheTouchEnds) {
    UserData::getInstance()->setIdTableSelected(6);
    LobbyPlace* city = place("PanelRoom4", 3, State::UNLOCKED, 0);
    city->touchBegin();
    runFor(0.15);
    EXPECT_FLOAT_EQ(city->getLayout()->getScale(), 0.95f);
    city->touchEnd();
    // A single frame of about 0.017 s is well short of the 0.1 s delay, so no request may have
    // gone out yet.
    runFor(1.0 / 60.0);
    EXPECT_TRUE(takeRequests().empty());
    // The city id comes from initValue and the table id from the table stored in UserData above.
    EXPECT_EQ(awaitRequest(REQUEST_OPEN_TICKET, 0.2),
              R"({"message_id":5,"city_id":3,"table_id":6})");
    EXPECT_EQ(UserData::getInstance()->getIdPlaceSelected(), 3);
    EXPECT_FLOAT_EQ(city->getLayout()->getScale(), 1.0f);
    // The action button does the same.
    tap(find(city, "ButtonAction"));
    EXPECT_EQ(awaitRequest(REQUEST_OPEN_TICKET, 0.2),
              R"({"message_id":5,"city_id":3,"table_id":6})");
}

TEST_F(LobbyPlaceTest, TheUnlockButtonAsksToBuyTheCity) {
    // The price of 2000 is above the 1000 the player has, and the request still goes out: the
    // button does not compare money with price.
    LobbyPlace* city = place("PanelRoom4", 3, State::PURCHASABLE, 2000);
    tap(find(city, "ButtonUnlock"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // Awaited with no extra time, since buying has none of the delay that a touch on the panel
    // has.
    EXPECT_EQ(awaitRequest(REQUEST_UNLOCK_CITY, 0.0), R"({"message_id":9,"city_id":3})");
}

// The city panels of a running lobby.
using LobbyPlaceOnSceneTest = LobbySceneTest;

TEST_F(LobbyPlaceOnSceneTest, TheGuideButtonExplainsOnlyTheJackpotTable) {
    LobbyScene* scene = enterWithGift();
    ASSERT_NE(scene, nullptr);
    LobbyPlace* jackpot = LobbyPlace::getLobbyPlaceByID(4);
    ASSERT_NE(jackpot, nullptr);
    tap(eng::ui::Helper::seekWidgetByName(jackpot->getLayout(), "ButtonGuide"));
    eng::Node* notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_THAT(textIn(notice, "TextContent"), HasSubstr("$10M"));
    EXPECT_THAT(noticeOf(notice), EndsWith("|Got it|700x460"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // The same button on another city does nothing.
    closePopups();
    frame();
    // The same panel and button with another id: the notice depends on the controller's id and not
    // on which panel was touched.
    jackpot->setID(1);
    tap(eng::ui::Helper::seekWidgetByName(jackpot->getLayout(), "ButtonGuide"));
    EXPECT_EQ(popup(NOTIFY_POPUP), nullptr);
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    // The controller belongs to the running lobby, so it gets its own id back before the scene is
    // taken down.
    jackpot->setID(4);
}

TEST_F(LobbyPlaceTest, TheSpinStoresTheCityAndLeavesARippleThatGoes) {
    LobbyPlace* city = place("PanelRoom4", 3, State::UNLOCKED, 0);
    // A value other than the city's own 3, so that the store made by the spin can be seen.
    UserData::getInstance()->setIdPlaceSelected(1);
    eng::Node* parent = find(city, "Background")->getParent();
    // Counted before the spin, because the ripple is added beside Background and is recognised
    // only by the count going up by one and back down.
    const std::size_t children = parent->getChildrenCount();
    city->reopenTicket();
    runFor(0.55);
    EXPECT_EQ(UserData::getInstance()->getIdPlaceSelected(), 3);
    runFor(0.1);
    EXPECT_EQ(parent->getChildrenCount(), children + 1);  // the ripple
    // At about 0.65 s the picture has made one whole turn, while the ripple is still there; 0.8 s
    // later the ripple has gone too.
    EXPECT_FLOAT_EQ(find(city, "PanelCity")->getRotation3D().y, 360.0f);
    runFor(0.8);
    EXPECT_EQ(parent->getChildrenCount(), children);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LobbyPlaceTest, FadesTextsAndTheListOfPlaces) {
    LobbyPlace* city = place("PanelRoom2", 1, State::UNLOCKED, 0);
    LobbyPlace* other = place("PanelRoom4", 3, State::UNLOCKED, 0);
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(3), other);
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(2), nullptr);
    EXPECT_TRUE(city->checkTouchCity(panel("PanelRoom2")));
    EXPECT_FALSE(city->checkTouchCity(panel("PanelRoom4")));
    EXPECT_FALSE(city->checkTouchCity(nullptr));

    auto* title = dynamic_cast<eng::ui::TextBMFont*>(find(city, "TextTitle"));
    EXPECT_EQ(title->getString(), "2-player tables");
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    NotificationManager::getInstance()->postNotification(
        CHANGE_LANGUAGE, eng::Value(eng::ValueMap{{"language_type", eng::Value(0)}}));
    // The expected text is written as UTF-8 bytes. A hex escape runs on over any hex digit after
    // it, so these work because the letters that follow, such as n and i, are not hex digits.
    EXPECT_EQ(title->getString(), "B\xC3\xA0n 2 ng\xC6\xB0\xE1\xBB\x9Di");

    city->fadeOut();
    runFor(0.45);
    // Fading out ends by hiding the panel, so fadeIn has to show it at once, before its opacity
    // has climbed back to 255.
    EXPECT_FALSE(city->getLayout()->isVisible());
    city->fadeIn();
    EXPECT_TRUE(city->getLayout()->isVisible());
    runFor(0.45);
    EXPECT_EQ(city->getLayout()->getOpacity(), 255);
}

TEST_F(LobbyPlaceTest, APanelOutlivingItsControllerIsHarmless) {
    LobbyPlace* city = place("PanelRoom4", 3, State::UNLOCKED, 0);
    eng::ui::Layout* layout = panel("PanelRoom4");
    city->touchEnd();  // its select is due in 0.1 s
    // Emptied before the release, because TearDown would otherwise release the same controller
    // again.
    made.clear();
    city->release();
    EXPECT_EQ(LobbyPlace::getLobbyPlaceByID(3), nullptr);
    // Runs past the 0.1 s at which the pending select was due, when its controller is already
    // gone.
    runFor(0.3);
    // The buttons belong to the panel and can still be tapped, so their handlers must do nothing
    // once the controller has gone.
    tap(eng::ui::Helper::seekWidgetByName(layout, "ButtonAction"));
    tap(eng::ui::Helper::seekWidgetByName(layout, "ButtonUnlock"));
    runFor(0.3);
    EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
