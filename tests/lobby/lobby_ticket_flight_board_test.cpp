// The bet board: the bet lists of the money classes and the next level, the preselected point, the
// slider and the bet points, the rule boxes, and the board's buttons and notification.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "core/notification_manager.h"
#include "engine/sprite.h"
#include "engine/ui/check_box.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_ticket_flight_board.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;
using Code = eng::EventTouch::EventCode;
using Bets = std::vector<double>;

class TicketBoardTest : public LobbySceneTest {
  protected:
    // The bet table of these tests, in place of the one the server loads when it starts.
    static void useBetTable() {
        // Rule 0: city 1 and city 3 have tables of their own; rule 1 only city 1; rule 2 none.
        s_betRange.clear();
        s_betRange[0][1] = {{0, {100, 200, 500}},
                            {10000, {500, 1000, 2000}},
                            {100000, {1000, 2000, 5000, 10000}},
                            {1000000, {10000, 20000, 50000, 100000, 200000, 500000}},
                            {5000000, {10000, 20000, 50000, 100000, 200000, 500000}},
                            {10000000, {}},
                            {20000000, {100000, 1000000}}};
        s_betRange[0][3] = {{0, {300}}, {1000, {300, 600}}};
        s_betRange[1][1] = {{0, {1, 2, 3, 4, 5}}};
        s_betRange[2][2] = {{0, {7}}};
    }
    void TearDown() override {
        s_betRange.clear();
        LobbySceneTest::TearDown();
    }
    // A bet board for the city on the lobby scene, opened.
    LobbyTicketFlightBoard* open(int city, double money, double bet = 1234, float lucky = 0.05f) {
        if (lobby() == nullptr) {
            startServer();
            openLobby();
            frame();
            closePopups();
            runFor(0.5);
        }
        useBetTable();
        UserData::getInstance()->setMoney(money);
        auto* board = BoardManager::createLobbyTicketFlightBoard();
        board->initValue(city, bet, lucky);
        board->setColor(eng::Color4B(0, 0, 0, 0));
        board->setLobbyScene(lobby());
        board->attach(lobby(), 300);
        runFor(0.3);
        takeEffects();
        takeRequests();
        return board;
    }
    static eng::ui::Widget* find(eng::Node* board, const char* name) {
        return eng::ui::Helper::seekWidgetByName(board, name);
    }
    // The index of the highlighted point, -1 when none is.
    static int highlighted(LobbyTicketFlightBoard* board) {
        int found = -1;
        const auto& points = board->getBetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i]->getDescendantByName("ImageBetMoney")->isVisible()) {
                EXPECT_EQ(found, -1) << "two points highlighted";
                found = static_cast<int>(i);
            }
        }
        return found;
    }
    // The world point of a slider percent.
    static eng::Vec2 sliderPoint(LobbyTicketFlightBoard* board, float percent) {
        eng::ui::Slider* slider = board->getSlider();
        return slider->convertToWorldSpace(
            eng::Vec2(slider->getContentSize().width * percent / 100.0f,
                      slider->getContentSize().height * 0.5f));
    }
};

TEST_F(TicketBoardTest, TheBetListIsTheLargestThresholdTheMoneyReaches) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    struct Case {
        double money;
        Bets bets;
    };
    for (const Case& c : std::vector<Case>{{0, {100, 200, 500}},
                                           {9999, {100, 200, 500}},
                                           {10000, {500, 1000, 2000}},
                                           {99999, {500, 1000, 2000}},
                                           {100000, {1000, 2000, 5000, 10000}},
                                           {12000000, {}},
                                           {1e12, {100000, 1000000}},
                                           {-1, {}}}) {
        EXPECT_EQ(board->getBetRange(c.money), c.bets) << c.money;
    }
    // A city with its own table uses it; any other falls back to city 1; rules without one give
    // nothing, and so does a rule whose table has neither the city nor city 1.
    board->setCityType(3);
    EXPECT_EQ(board->getBetRange(5000), Bets({300, 600}));
    board->setCityType(4);
    EXPECT_EQ(board->getBetRange(5000), Bets({100, 200, 500}));
    board->set_rule(1);
    EXPECT_EQ(board->getBetRange(5000), Bets({1, 2, 3, 4, 5}));
    board->set_rule(2);
    EXPECT_TRUE(board->getBetRange(5000).empty());
    board->set_rule(5);
    EXPECT_TRUE(board->getBetRange(5000).empty());
}

TEST_F(TicketBoardTest, TheNextLevelIsTheFirstHigherClassWithAnotherTopBet) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    using Next = std::pair<double, Bets>;
    EXPECT_EQ(board->getBetRangeSoFar(0), Next(10000, {500, 1000, 2000}));
    EXPECT_EQ(board->getBetRangeSoFar(100000),
              Next(1000000, {10000, 20000, 50000, 100000, 200000, 500000}));
    // The class at 5,000,000 has the same top bet and the one at 10,000,000 none: skipped.
    EXPECT_EQ(board->getBetRangeSoFar(1000000), Next(20000000, {100000, 1000000}));
    EXPECT_EQ(board->getBetRangeSoFar(1e12), Next(-1, {}));
    EXPECT_EQ(board->getBetRangeSoFar(12000000), Next(-1, {}));  // no current list
    board->set_rule(2);
    EXPECT_EQ(board->getBetRangeSoFar(0), Next(-1, {}));
}

TEST_F(TicketBoardTest, TheStoredBetIsPreselectedElseTheSecondOrThirdPoint) {
    struct Case {
        double money;
        double stored;
        int point;
    };
    for (const Case& c : std::vector<Case>{{100000, 5000, 2},       // stored and listed
                                           {100000, 777, 1},        // 4 bets: the second
                                           {1000000, 777, 2},       // 6 bets: the third
                                           {0, 777, 1},             // 3 bets: the second
                                           {12000000, 777, -1}}) {  // no bets: none
        UserData::getInstance()->setBet(c.stored);
        LobbyTicketFlightBoard* board = open(1, c.money);
        EXPECT_EQ(highlighted(board), c.point) << c.money << " " << c.stored;
        if (c.point >= 0) {
            EXPECT_DOUBLE_EQ(board->getBet(), board->getBetList()[c.point]);
            EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), board->getBet());
            EXPECT_EQ(board->getSlider()->getPercent(),
                      static_cast<int>(c.point * 100.0f / (board->getBetList().size() - 1)));
        } else {
            // Without a list the bet given to the board stays, and fly-now sends it.
            EXPECT_DOUBLE_EQ(board->getBet(), 1234);
            EXPECT_TRUE(board->getBetPoints().empty());
            EXPECT_FALSE(find(board, "PanelSliderBetSoFar")->isVisible());
            UserData::getInstance()->setIdPlaceSelected(3);
            tap(find(board, "ButtonFlightNow"));
            EXPECT_EQ(awaitRequest(REQUEST_FLIGHT_NOW, 0.0),
                      R"({"message_id":7,"city_id":3,"table_id":1,"bet":1234.0,"rule":0})");
        }
        board->close(true);
    }
}

TEST_F(TicketBoardTest, ThePointsSpreadOverTheSliderAndTheLastOneSaysMax) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    const auto& points = board->getBetPoints();
    ASSERT_EQ(points.size(), 4u);
    eng::ui::Slider* slider = board->getSlider();
    const float track = slider->getContentSize().width - 40.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const eng::Vec2 local = slider->convertToNodeSpace(
            points[i]->getParent()->convertToWorldSpace(points[i]->getPosition()));
        EXPECT_NEAR(local.x, 20.0f + track * i / 3.0f, 0.01f) << i;
        EXPECT_EQ(points[i]->getTag(), static_cast<int>(i));
        EXPECT_EQ(points[i]->getDescendantByName("TextNote")->isVisible(), i == 3) << i;
    }
    EXPECT_EQ(textOf(points[0]->getChildByName("Label")), "1K");
    EXPECT_EQ(textOf(points[3]->getDescendantByName("TextNote")), "Max");
    // The highlighted point shows its amount box instead of its label.
    EXPECT_FALSE(points[1]->getChildByName("Label")->isVisible());
    EXPECT_EQ(textOf(points[1]->getDescendantByName("TextBMBetMoney")), "2K");
}

TEST_F(TicketBoardTest, OneKnobShowsOnTheSliderAtEveryPointTheEndsToo) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    const auto& points = board->getBetPoints();
    ASSERT_EQ(points.size(), 4u);
    eng::ui::Slider* slider = board->getSlider();
    eng::Node* marker = find(board, "ImageInnerBar");
    ASSERT_NE(marker, nullptr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        tap(points[i]);
        runFor(0.5);
        // The knobs drawn: the marker, and the slider's own ball when it has a picture.
        std::vector<float> knobs = {
            marker->convertToWorldSpace(eng::Vec2(marker->getContentSize().width / 2, 0)).x};
        const eng::Sprite* ball = slider->getSlidBallRenderer();
        if (ball->isVisible() && ball->getContentSize().width > 0.0f) {
            knobs.push_back(
                ball->convertToWorldSpace(eng::Vec2(ball->getContentSize().width / 2, 0)).x);
        }
        for (float x : knobs) {
            EXPECT_NEAR(x, knobs.front(), 2.0f) << "two knobs apart at point " << i;
        }
    }
}

TEST_F(TicketBoardTest, TheNextLevelSectionShowsTheRequiredMoneyAndPicksTheLastBet) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    eng::Node* section = find(board, "PanelSliderBetSoFar");
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(textOf(find(board, "PanelBetPointSoFar")->getChildByName("Label")), "500K");
    EXPECT_EQ(textOf(find(board, "TextRequire")), "Needs $1M");
    // The slider's panel gives up one step of its width to the section.
    EXPECT_FLOAT_EQ(find(board, "PanelSliderBet")->getContentSize().width, 600.0f - 560.0f / 4);
    tap(find(board, "PanelBetPointSoFar"));
    EXPECT_EQ(highlighted(board), 3);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 10000);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // While its zoom runs a second tap does nothing.
    UserData::getInstance()->setBet(1);
    board->selectBetRange(0);
    tap(find(board, "PanelBetPointSoFar"));
    EXPECT_EQ(highlighted(board), 0);
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    board->close(true);
    // At the top class there is no next level: the slider gets its full width back.
    board = open(1, 1e12);
    EXPECT_FALSE(find(board, "PanelSliderBetSoFar")->isVisible());
    EXPECT_FLOAT_EQ(find(board, "PanelSliderBet")->getContentSize().width, 600.0f);
}

TEST_F(TicketBoardTest, TheSliderHighlightsWhileDraggedAndSelectsWhereReleased) {
    LobbyTicketFlightBoard* board = open(1, 1000000);  // six bets
    UserData::getInstance()->setBet(1);
    board->selectBetRange(0);
    takeEffects();
    // Pressing at 60 % selects the nearest point (index 3 of 0..5) and stores it.
    touchAt(sliderPoint(board, 60), Code::BEGAN);
    EXPECT_EQ(highlighted(board), 3);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 100000);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // Dragging moves the highlight only, one click per change.
    touchAt(sliderPoint(board, 62), Code::MOVED);
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    touchAt(sliderPoint(board, 95), Code::MOVED);
    EXPECT_EQ(highlighted(board), 5);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 100000);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    // Releasing selects the point under the finger; the slider snaps to it.
    touchAt(sliderPoint(board, 95), Code::ENDED);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 500000);
    EXPECT_EQ(board->getSlider()->getPercent(), 100);
    const float x = board->getSlider()->getPositionX() +
                    0.5f * (board->getSlider()->getContentSize().width - 40.0f);
    EXPECT_FLOAT_EQ(board->getMarker()->getPositionX(), x);
}

TEST_F(TicketBoardTest, APercentHalfwayBetweenTwoPointsGoesToTheLaterOne) {
    // Two bets at the two ends of the track: the middle of the slider is as near to either.
    LobbyTicketFlightBoard* board = open(1, 1e12);
    ASSERT_EQ(board->getBetPoints().size(), 2u);
    EXPECT_EQ(board->getBetRangeFromPercent(50), 1);
    EXPECT_EQ(board->getBetRangeFromPercent(49), 0);
    EXPECT_EQ(board->getBetRangeFromPercent(0), 0);
    EXPECT_EQ(board->getBetRangeIndex(1000000), 1);
    EXPECT_EQ(board->getBetRangeIndex(1000001), -1);
}

TEST_F(TicketBoardTest, ATappedPointIsSelectedAndStored) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    tap(board->getBetPoints()[3]);
    EXPECT_EQ(highlighted(board), 3);
    EXPECT_DOUBLE_EQ(board->getBet(), 10000);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getBet(), 10000);
    EXPECT_EQ(board->getBetPoints()[3]->getActionByTag(11) != nullptr, true);
}

TEST_F(TicketBoardTest, TheRuleBoxesSelectTheirRuleAndCannotBeSwitchedOff) {
    UserData::getInstance()->setIdRuleSelected(1);
    LobbyTicketFlightBoard* board = open(1, 100000);
    auto* classic = dynamic_cast<eng::ui::CheckBox*>(find(board, "CheckBoxRule1"));
    auto* flat = dynamic_cast<eng::ui::CheckBox*>(find(board, "CheckBoxRule2"));
    EXPECT_EQ(board->get_rule(), 1);
    EXPECT_TRUE(flat->isSelected());
    EXPECT_FALSE(classic->isSelected());
    EXPECT_THAT(board->getBetList(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(textOf(flat->getChildByName("Label")), "First out, flat");
    // Tapping the selected box keeps it selected; tapping another moves the rule.
    tap(flat);
    EXPECT_TRUE(flat->isSelected());
    EXPECT_EQ(clicksIn(takeEffects()), 0);
    tap(classic);
    EXPECT_TRUE(classic->isSelected());
    EXPECT_FALSE(flat->isSelected());
    EXPECT_EQ(UserData::getInstance()->getIdRuleSelected(), 0);
    EXPECT_THAT(board->getBetList(), ElementsAre(1000, 2000, 5000, 10000));
    // A touch on a box's caption selects its rule with a click.
    touch(find(board, "CheckBoxRule3")->getChildByName("Label"), Code::BEGAN);
    EXPECT_EQ(board->get_rule(), 2);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    touch(find(board, "CheckBoxRule3")->getChildByName("Label"), Code::ENDED);
    // A rule without a box leaves every box unselected but is stored as 0 by the player model.
    board->selectRule(7);
    EXPECT_EQ(board->get_rule(), 7);
    EXPECT_FALSE(classic->isSelected() || flat->isSelected());
    EXPECT_TRUE(board->getBetList().empty());
}

TEST_F(TicketBoardTest, TheBoardShowsTheLuckyValueAndTheStoredTableAndTheJackpotTitle) {
    UserData::getInstance()->setIdTableSelected(4);
    LobbyTicketFlightBoard* board = open(1, 100000, 1234, 0.05f);
    EXPECT_EQ(textOf(find(board, "TextLuckyPercent")), "5.0 %");
    EXPECT_EQ(textOf(find(board, "TextBMTitle")), "Choose your bet");
    EXPECT_EQ(textOf(find(board, "TextBMFilghtNow")), "Play now");
    auto* image = dynamic_cast<eng::ui::ImageView*>(find(board, "ImageTable"));
    EXPECT_EQ(image->getRenderFile().file, "ui/ImageLobbyScene/image_mini_table_4.png");
    EXPECT_FALSE(find(board, "JackpotTitle")->isVisible());
    board->close(true);

    board = open(4, 100000, 1234, 0.125f);
    EXPECT_EQ(textOf(find(board, "TextLuckyPercent")), "12.5 %");
    ASSERT_TRUE(find(board, "JackpotTitle")->isVisible());
    tap(find(board, "JackpotTitle"));
    // The jackpot's notice opens on the lobby.
    EXPECT_THAT(noticeOf(popup(NOTIFY_POPUP)), EndsWith("|Got it|700x460"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
}

TEST_F(TicketBoardTest, TheLuckyPanelExplainsTheBonusAndTheTablePanelOpensTheShop) {
    LobbyTicketFlightBoard* board = open(1, 100000, 1234, 0.15f);
    tap(find(board, "PanelLucky"));
    eng::Node* notice = popup(NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_THAT(noticeOf(notice), StartsWith("A x2/x3 bonus with a 15% chance.|"));
    EXPECT_THAT(noticeOf(notice), EndsWith("|650x450"));
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    closePopups();
    board = open(1, 100000);

    eng::Node* table = find(board, "PanelTouchTable");
    touch(table, Code::BEGAN);
    runFor(0.15);
    EXPECT_FLOAT_EQ(table->getScale(), 0.95f);
    touch(table, Code::ENDED);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_EQ(popup(LOBBY_SHOP_TABLE_BOARD), nullptr);
    runFor(0.15);
    EXPECT_FLOAT_EQ(table->getScale(), 1.0f);
    ASSERT_NE(popup(LOBBY_SHOP_TABLE_BOARD), nullptr);
}

TEST_F(TicketBoardTest, LeavingTheTableShopAsksForTheTicketAgain) {
    UserData::getInstance()->setIdPlaceSelected(3);
    LobbyTicketFlightBoard* board = open(3, 100000);
    NotificationManager::getInstance()->postNotification(SHOP_TABLE_BOARD_EXIT, eng::Value());
    EXPECT_EQ(awaitRequest(REQUEST_OPEN_TICKET, 0.0),
              R"({"message_id":5,"city_id":3,"table_id":1})");
    // The ticket's answer replaces the board with a fresh one for the table now selected.
    EXPECT_EQ(board->getState(), InterfacePopupBoard::State::CLOSED);
    runFor(0.2);
    ASSERT_EQ(popups(LOBBY_TICKET_FLIGHT_BOARD).size(), 1u);
    EXPECT_NE(popup(LOBBY_TICKET_FLIGHT_BOARD), board);
    // Once the boards have left the screen nothing listens.
    closePopups();
    NotificationManager::getInstance()->postNotification(SHOP_TABLE_BOARD_EXIT, eng::Value());
    frame();
    for (const auto& [id, text] : takeRequests()) {
        ADD_FAILURE() << text;
    }
}

TEST_F(TicketBoardTest, TheCloseButtonTheBackKeyAndATapOutsideCloseTheBoard) {
    LobbyTicketFlightBoard* board = open(1, 100000);
    tap(find(board, "ButtonClose"));
    EXPECT_EQ(board->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    runFor(0.2);
    EXPECT_EQ(popup(LOBBY_TICKET_FLIGHT_BOARD), nullptr);

    board = open(1, 100000);
    backKey();
    EXPECT_EQ(board->getState(), InterfacePopupBoard::State::CLOSED);
    runFor(0.2);
    board = open(1, 100000);
    touchAt(eng::Vec2(5, 5), Code::BEGAN);
    touchAt(eng::Vec2(5, 5), Code::ENDED);
    EXPECT_EQ(board->getState(), InterfacePopupBoard::State::CLOSED);
    EXPECT_TRUE(takeRequests().empty());
}

}  // namespace
