// The after-match chooser: its own bet (stored only on Continue), its buttons and call-backs, the
// rule boxes' click and bounce, and the force-continue lock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/ui/check_box.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "lobby/continue_to_play_confirm_popup.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using Code = eng::EventTouch::EventCode;

// Runs the popup on a plain scene against bet ranges seeded in SetUp, and records what its
// call-backs receive. A test opens it through open(), taps its widgets and then compares three
// places: the popup's own bet, the recorded call-backs and the bet kept in UserData. Keeping these
// apart is what shows when a choice stays inside the popup and when it is stored.
class ContinueBoardTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        runPlainScene();
        frame();
        // The outer index is the rule, and each pair holds a money threshold with the bets offered
        // from there on. With 100000 money the second entry of rule 0 applies, the threshold
        // itself included, so the popup lists 1000 to 10000 and not 100 to 500.
        s_betRange[0][1] = {{0, {100, 200, 500}}, {100000, {1000, 2000, 5000, 10000}}};
        s_betRange[1][1] = {{0, {10, 20}}};
        UserData::getInstance()->setMoney(100000);
        // A stored bet of 0 equals none of the seeded bets, so the popup has to fall back on its
        // preselection, and a later non-zero value shows that something was stored.
        UserData::getInstance()->setBet(0);
    }
    void TearDown() override {
        // s_betRange lives outside the fixture, so the seeded ranges would otherwise reach the
        // tests that follow.
        s_betRange.clear();
        LobbySceneTest::TearDown();
    }
    ContinueToPlayConfirmPopup* open(bool forceContinue) {
        auto* popup = BoardManager::createContinueToPlayConfirmPopup();
        popup->initValue(1, forceContinue, 1);
        popup->setQuitCallback([this] { quits.push_back("quit"); });
        popup->setContinueCallback([this](double bet, int rule) {
            continues.push_back({bet, rule});
            // Reads the stored bet while the call-back is still running; afterwards it could no
            // longer be told whether the store came before or after it.
            storedAtCallback = UserData::getInstance()->getBet();
        });
        popup->attach(director->getRunningScene(), 300);
        runFor(0.3);
        // Throws away the effects recorded so far, so that a test's click count holds its own taps
        // alone.
        takeEffects();
        return popup;
    }
    static eng::ui::Widget* find(eng::Node* popup, const char* name) {
        return eng::ui::Helper::seekWidgetByName(popup, name);
    }
    std::vector<std::string> quits;
    std::vector<std::pair<double, int>> continues;
    // Starts at -1 because 0 is a real stored bet here: a 0 read later proves that the call-back
    // ran.
    double storedAtCallback = -1;
};

TEST_F(ContinueBoardTest, ContinueHandsOverTheChosenBetAndRuleAndStoresTheBet) {
    ContinueToPlayConfirmPopup* popup = open(false);
    EXPECT_EQ(popup->getTag(), CONTINUE_TO_PLAY_CONFIRM_POPUP);
    EXPECT_THAT(popup->getBetList(), ElementsAre(1000, 2000, 5000, 10000));
    EXPECT_DOUBLE_EQ(popup->getBet(), 2000);  // the second point preselected
    // Choosing a point changes only the popup's bet.
    tap(popup->getBetPoints()[3]);
    EXPECT_DOUBLE_EQ(popup->getBet(), 10000);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 0);
    // Drops the effects of the tap on the bet point, so the single click counted further down
    // belongs to the Continue button.
    takeEffects();
    auto* label =
        dynamic_cast<eng::ui::TextBMFont*>(find(popup, "ButtonContinue")->getChildByName("Label"));
    EXPECT_EQ(label->getString(), "Play on");
    tap(find(popup, "ButtonContinue"));
    // 10000 is the fourth point, chosen above, and 0 is the rule the popup opened with.
    EXPECT_THAT(continues, ElementsAre(std::make_pair(10000.0, 0)));
    EXPECT_DOUBLE_EQ(storedAtCallback, 0);  // the call-back comes first
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 10000);
    EXPECT_FALSE(find(popup, "ButtonContinue")->isEnabled());
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // A second tap while it closes does nothing.
    tap(find(popup, "ButtonContinue"));
    EXPECT_EQ(continues.size(), 1u);
    EXPECT_TRUE(quits.empty());
}

TEST_F(ContinueBoardTest, QuitRunsTheQuitCallBackAndCloseOnlyCloses) {
    ContinueToPlayConfirmPopup* popup = open(false);
    auto* label =
        dynamic_cast<eng::ui::TextBMFont*>(find(popup, "ButtonQuit")->getChildByName("Label"));
    EXPECT_EQ(label->getString(), "Leave");
    tap(find(popup, "ButtonQuit"));
    EXPECT_THAT(quits, ElementsAre("quit"));
    EXPECT_FALSE(find(popup, "ButtonQuit")->isEnabled());
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
    // The state turns CLOSED at the tap itself; the extra time lets the first popup finish closing
    // before the second is attached to the same scene.
    runFor(0.2);
    popup = open(false);
    tap(find(popup, "ButtonClose"));
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // Still the one entry from the first popup: the close button of the second added none.
    EXPECT_THAT(quits, ElementsAre("quit"));
    EXPECT_TRUE(continues.empty());
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 0);
    // Without call-backs the buttons still store and close.
    runFor(0.2);
    // Built by hand because open() sets both call-backs.
    auto* bare = BoardManager::createContinueToPlayConfirmPopup();
    bare->initValue(1, false, 1);
    bare->attach(director->getRunningScene(), 300);
    runFor(0.3);
    tap(find(bare, "ButtonContinue"));
    // 2000 is the preselected second point, stored although no call-back was there to receive it.
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 2000);
    EXPECT_EQ(bare->getState(), InterfacePopupBoard::State::CLOSED);
}

TEST_F(ContinueBoardTest, ForceContinueLocksTheWayOut) {
    ContinueToPlayConfirmPopup* popup = open(true);
    EXPECT_FALSE(find(popup, "ButtonClose")->isVisible());
    // The back key and a touch near the screen's corner are both tried before the state is read,
    // so either one getting through would fail the check.
    backKey();
    touchAt(eng::Vec2(3, 3), Code::BEGAN);
    touchAt(eng::Vec2(3, 3), Code::ENDED);
    runFor(0.2);
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::OPEN);
    // Closed by a direct call, since the player's ways out have just been shown to leave it open.
    popup->close(true);
    // Without it the back key closes the popup.
    popup = open(false);
    EXPECT_TRUE(find(popup, "ButtonClose")->isVisible());
    backKey();
    EXPECT_EQ(popup->getState(), InterfacePopupBoard::State::CLOSED);
}

TEST_F(ContinueBoardTest, EveryRuleBoxEventClicksAndBouncesTheSelectedBox) {
    ContinueToPlayConfirmPopup* popup = open(false);
    auto* classic = dynamic_cast<eng::ui::CheckBox*>(find(popup, "CheckBoxRule1"));
    auto* flat = dynamic_cast<eng::ui::CheckBox*>(find(popup, "CheckBoxRule2"));
    tap(classic);  // already selected: still one click and the bounce
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_TRUE(classic->isSelected());
    EXPECT_GT(classic->getNumberOfRunningActions(), 0u);
    tap(flat);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_TRUE(flat->isSelected());
    EXPECT_FALSE(classic->isSelected());
    // The first box was bouncing when the second was tapped; it must be back at full size and not
    // stay at a scale from the middle of its bounce.
    EXPECT_FLOAT_EQ(classic->getScale(), 1.0f);
    // The box names count from 1 and the rules from 0, so CheckBoxRule2 stands for rule 1.
    EXPECT_EQ(popup->get_rule(), 1);
    // Unlike the bet, the rule is stored as soon as its box is chosen, without waiting for
    // Continue.
    EXPECT_EQ(UserData::getInstance()->getIdRuleSelected(), 1);
    EXPECT_THAT(popup->getBetList(), ElementsAre(10, 20));
    // Two bets: neither is the stored one, so the second is chosen.
    EXPECT_DOUBLE_EQ(popup->getBet(), 20);
    runFor(0.2);
    EXPECT_FLOAT_EQ(flat->getScale(), 1.0f);
    tap(find(popup, "ButtonContinue"));
    EXPECT_THAT(continues, ElementsAre(std::make_pair(20.0, 1)));
}

TEST_F(ContinueBoardTest, AnEmptyBetListHandsOverTheBetItWasGiven) {
    // Set before open(), because the popup takes its starting rule from UserData.
    UserData::getInstance()->setIdRuleSelected(2);  // rule 2 has no bets
    ContinueToPlayConfirmPopup* popup = open(false);
    EXPECT_TRUE(popup->getBetPoints().empty());
    tap(find(popup, "ButtonContinue"));
    // The 1 handed to initValue comes back as the bet: with no points there is nothing to replace
    // it.
    EXPECT_THAT(continues, ElementsAre(std::make_pair(1.0, 2)));
}

}  // namespace
