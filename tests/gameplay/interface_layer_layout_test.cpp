// The interface layer's layout: the per-seat geometry for every table size and screen ratio, the
// seats, the table picture, the templates and the layer's behaviour without its layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/avatar.h"
#include "core/game_utils.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/ui/helper.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/interface_layer_fixture.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

// Builds the interface layer on screens of different shapes and compares its seat positions,
// scales and parents with values worked out independently. The parameterised tests take the 1136
// by 640 screen as the unscaled design and predict other screens from it with fitAxis; the
// remaining tests cover seating, refreshing, table pictures, templates, the safe area and a layer
// whose layout cannot be loaded. Seats have two numberings that must not be mixed: the slot index
// of a record in SlotManager and the screen position, 0 to 3 for bottom, left, top and right.
// setNumSlot decides how one maps to the other, so it comes before seats are added.
constexpr float kNear = 0.01f;

// One screen of the ratio table: the frame, and what the layer must do on it.
struct Screen {
    // Also becomes the last part of the test's name, which may hold just letters, digits and
    // underscores and must be unique; hence ratio_1_33 and not 1.33.
    const char* name;
    float frameWidth;
    float frameHeight;
    float contentScale;   // of "LayoutContent"
    float opponentScale;  // of the opponents' seat widgets
    float mainScale;      // of the local player's seat widget
    // Measured in content units, before scaling: 35 at a content scale of 0.86 moves a side seat
    // about 30 units on the screen.
    float sideShift;      // how much further out the side seats sit
};

// The test framework finds this overload by argument type and uses it when it prints a parameter.
// Without it a failure would show the struct as raw bytes. It must stay in the same namespace as
// Screen to be found.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The names give width divided by height: 1024 / 768 is 1.33 and 1136 / 640 is 1.78. The scales
// change between 1.4 and 1.5 and again between 1.6 and 1.78, so there are rows on both sides of
// each change. In the narrower rows opponents are scaled down further than the content, while the
// local seat has the content's own scale.
const Screen kScreens[] = {
    {"ratio_1_33", 1024.0f, 768.0f, 0.86f, 0.79f, 0.86f, 35.0f},
    {"ratio_1_4", 896.0f, 640.0f, 0.86f, 0.79f, 0.86f, 35.0f},
    {"ratio_1_5", 960.0f, 640.0f, 0.88f, 0.81f, 0.88f, 35.0f},
    {"ratio_1_6", 1024.0f, 640.0f, 0.88f, 0.81f, 0.88f, 35.0f},
    {"ratio_1_78", 1136.0f, 640.0f, 1.0f, 1.0f, 1.0f, 0.0f},
};

// How a seat's layout is pinned to the screen's edges, by screen position: the local player to the
// lower left corner, the side seats to their side and the middle, the top seat to the top and the
// middle.
enum class Pin { START, MIDDLE, END };
// Read the two arrays together, by screen position: entry 2, the top seat, is MIDDLE across and
// END upwards. The y axis points up, so END is the upper edge.
constexpr Pin kPinX[] = {Pin::START, Pin::START, Pin::MIDDLE, Pin::END};
constexpr Pin kPinY[] = {Pin::START, Pin::MIDDLE, Pin::END, Pin::MIDDLE};

// Where a point of the unscaled, widest screen (width `wideWidth`) lands on a screen `width`
// wide whose content is scaled by `scale`: the content is stretched to width / scale and shrunk
// by scale about the screen's centre, the seats keeping their margins to the edges they are
// pinned to.
float fitAxis(float wide, float wideExtent, float extent, float scale, Pin pin, float shift) {
    // The size the content needs before scaling so that it fills the screen afterwards: 960 at
    // scale 0.88 gives about 1090.9.
    const float stretched = extent / scale;
    // START needs no adjustment, since a distance from the left or lower edge is the coordinate
    // itself.
    float content = wide;
    if (pin == Pin::MIDDLE) {
        // Keeps the distance from the centre: a point 50 to the right of the design's middle ends
        // up 44 to the right of the screen's middle at scale 0.88.
        content = stretched / 2.0f + (wide - wideExtent / 2.0f);
    } else if (pin == Pin::END) {
        // Keeps the distance from the far edge. With a design 1136 wide, a point at 1036 has a
        // margin of 100, so on a stretched width of 1090.9 it lands at 990.9.
        content = stretched - (wideExtent - wide);
    }
    // Added before the scaling below, so the shift shrinks with the content.
    content += shift;
    // Scales about the centre, which sends the edges of the stretched content to the edges of the
    // screen. In the example, 990.9 becomes 480 + (990.9 - 545.45) * 0.88 = 872, a margin of 88,
    // which is 100 * 0.88. With scale 1 and equal extents the function returns its input, so the
    // widest row must reproduce the design exactly.
    return extent / 2.0f + (content - stretched / 2.0f) * scale;
}

class InterfaceLayerLayoutTest : public InterfaceLayerTest {
  protected:
    // The scene is set before the layout is built, because the place of the room information
    // depends on the scene's jackpot flag. Switches such as the screen size, the asset root and
    // the safe area also have to be set before this call.
    GPTLInterfaceLayer* buildHud(int tableType = 1) {
        GPTLInterfaceLayer* hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(gameScene);
        hud->initLayout(director->getVisibleSize());
        hud->initTable(tableType);
        gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
        return hud;
    }

    // The seven marker lists, in the layer's order.
    static std::vector<std::vector<Vec2>> markerLists(const GPTLInterfaceLayer* hud) {
        // Both sides of a comparison must come from here, since lists are matched by index and a
        // failure names just that index: "list 3" is the start positions for showing cards. Each
        // list has one point per screen position.
        return {hud->getListCardHandPosition(),      hud->getListDealCardPosition(),
                hud->getListRankEffectPosition(),    hud->getListShowCardStartPosition(),
                hud->getListUserEffectPosition(),    hud->getListRemainCardPosition(),
                hud->getListWinConsecutivePosition()};
    }

    // Derives distinct values from the slot index so that mixed-up seats are noticed: slot 1 gets
    // picture 2.png, level 4 and 10 of 100 experience. The result is a loose record; it belongs to
    // a table once it is passed to SlotManager.
    SlotInfo seat(int slotIdx, const std::string& name, double money) {
        SlotInfo info;
        info.setSlotIdx(slotIdx);
        info.setUserName(name);
        info.setMoney(money);
        info.setAvatarLink("BotAvatar/" + std::to_string(slotIdx + 1) + ".png");
        info.setLevel(3 + slotIdx);
        info.setLevelCurrentExp(10 * slotIdx);
        info.setLevelTotalExp(100);
        info.setReady(true);
        return info;
    }
};

// Adds the screen parameter to the common fixture, so these tests use the same helpers as the
// plain ones below.
class ScreenFitTest : public InterfaceLayerLayoutTest,
                      public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenFitTest, EverySeatMarkerFollowsItsSeatToTheEdgesOfTheFittedScreen) {
    // The widest screen first: nothing scaled, nothing shifted; the design as it is.
    useScreen(1136.0f, 640.0f);
    const float wideWidth = director->getVisibleSize().width;
    GPTLInterfaceLayer* wide = buildHud();
    const std::vector<std::vector<Vec2>> designed = markerLists(wide);
    const Vec2 designedCards = wide->getCardsOnTablePosition();
    // The points were copied into vectors, so the first layer can go before the screen changes.
    // Two layers in the scene at once would not be a fair picture of either screen.
    wide->removeFromParent();

    const Screen& screen = GetParam();
    useScreen(screen.frameWidth, screen.frameHeight);
    const eng::Size visible = director->getVisibleSize();
    GPTLInterfaceLayer* hud = buildHud();
    ASSERT_NE(hud->getLayoutContent(), nullptr);
    EXPECT_NEAR(hud->getLayoutContent()->getScaleX(), screen.contentScale, kNear);

    const std::vector<std::vector<Vec2>> fitted = markerLists(hud);
    ASSERT_EQ(fitted.size(), designed.size());
    for (std::size_t list = 0; list < fitted.size(); ++list) {
        // Fatal on purpose: the loop below indexes four entries without a further check.
        ASSERT_EQ(fitted[list].size(), 4u) << "list " << list;
        for (int position = 0; position < 4; ++position) {
            const Vec2 from = designed[list][position];
            // Outward means a smaller x for the left seat and a larger x for the right one, hence
            // the opposite signs. The bottom and top seats are not shifted, and no seat is shifted
            // vertically.
            const float shift = position == 1   ? -screen.sideShift
                                : position == 3 ? screen.sideShift
                                                : 0.0f;
            const Vec2 expected(fitAxis(from.x, wideWidth, visible.width, screen.contentScale,
                                        kPinX[position], shift),
                                fitAxis(from.y, 640.0f, visible.height, screen.contentScale,
                                        kPinY[position], 0.0f));
            EXPECT_NEAR(fitted[list][position].x, expected.x, 0.05f)
                << "list " << list << " position " << position;
            EXPECT_NEAR(fitted[list][position].y, expected.y, 0.05f)
                << "list " << list << " position " << position;
        }
    }
    // Played cards gather in the middle of every screen.
    EXPECT_NEAR(hud->getCardsOnTablePosition().x, visible.width / 2.0f, kNear);
    // The height is compared with the design directly, without fitAxis: the gathering point of the
    // cards is expected at the same height on each screen.
    EXPECT_NEAR(hud->getCardsOnTablePosition().y, designedCards.y, kNear);
}

TEST_P(ScreenFitTest, SeatWidgetsAreScaledForTheScreenAndTheLocalSeatGoesToTheScene) {
    const Screen& screen = GetParam();
    useScreen(screen.frameWidth, screen.frameHeight);
    // With four seats, slot 1 sits at screen position 1, on the left. With two seats it would sit
    // at the top, and getUserSlot(1) below would be the wrong widget.
    SlotManager::getInstance()->setNumSlot(4);
    GPTLInterfaceLayer* hud = buildHud();
    SlotManager::getInstance()->addSlot(seat(0, "Me", 5000));
    SlotManager::getInstance()->addSlot(seat(1, "Bot A", 7000));
    // The record is added to SlotManager first and then fetched from it, because the seat widget
    // holds a pointer to the manager's record and not to the temporary one made by seat().
    hud->setMainSlot(SlotManager::getInstance()->getSlotInfo(0));
    hud->addSlot(SlotManager::getInstance()->getSlotInfo(1));

    GPTLUserSlotNode* mine = hud->getMainUserSlot();
    GPTLUserSlotNode* left = hud->getUserSlot(1);
    EXPECT_NEAR(mine->getScaleX(), screen.mainScale, kNear);
    EXPECT_NEAR(left->getScaleX(), screen.opponentScale, kNear);
    EXPECT_EQ(mine->getParent(), gameScene);
    EXPECT_EQ(mine->getLocalZOrder(), 100);
    EXPECT_EQ(left->getParent(), hud->getRoot());
    EXPECT_EQ(left->getLocalZOrder(), 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Uses the row's name instead of a running number, so a failing
                             // screen can be recognised and run on its own.
                             return std::string(info.param.name);
                         });

TEST_F(InterfaceLayerLayoutTest, TheSeatsMakeATableForTwoThreeAndFourPlayers) {
    useScreen(960.0f, 640.0f);
    GPTLInterfaceLayer* hud = buildHud();
    const std::vector<Vec2> deal = hud->getListDealCardPosition();
    ASSERT_EQ(deal.size(), 4u);
    const eng::Size visible = director->getVisibleSize();
    for (const std::vector<Vec2>& list : markerLists(hud)) {
        // Strict limits on both axes: a marker left at the origin because its widget was not found
        // would fail here.
        for (const Vec2& point : list) {
            EXPECT_GT(point.x, 0.0f);
            EXPECT_LT(point.x, visible.width);
            EXPECT_GT(point.y, 0.0f);
            EXPECT_LT(point.y, visible.height);
        }
    }
    // Bottom, left, top, right, around the cards on the table.
    const Vec2 centre = hud->getCardsOnTablePosition();
    EXPECT_LT(deal[0].y, centre.y);
    EXPECT_LT(deal[1].x, centre.x);
    EXPECT_GT(deal[2].y, centre.y);
    EXPECT_GT(deal[3].x, centre.x);

    // The deal order of each table size: the ready seats' screen positions, the player first.
    struct Table {
        int seats;
        std::vector<int> positions;  // of slot indexes 0, 1, ... seats - 1
    };
    // Slot indexes are turned into screen positions by getSlotOrderIdx. Two players sit opposite
    // each other, so slot 1 goes to position 2; from three seats on, slot and position agree.
    for (const Table& table : {Table{2, {0, 2}}, Table{3, {0, 1, 2}}, Table{4, {0, 1, 2, 3}}}) {
        SlotManager::getInstance()->setNumSlot(table.seats);
        std::vector<int> positions;
        for (int slot = 0; slot < table.seats; ++slot) {
            positions.push_back(SlotManager::getInstance()->getSlotOrderIdx(slot));
        }
        ASSERT_EQ(positions, table.positions);
        const std::vector<Vec2> targets = hud->getListSlotDealHandPosition(positions);
        ASSERT_EQ(targets.size(), positions.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // For two seats the positions are {0, 2}, so the second target must be deal[2], the
            // top seat, and not deal[1].
            EXPECT_EQ(targets[i], deal[positions[i]]) << table.seats << " seats, entry " << i;
            EXPECT_EQ(hud->getDealHandPosition(positions[i]), deal[positions[i]]);
        }
    }
    // A position that names no seat gives (0, 0) and keeps its place in the list.
    const std::vector<Vec2> odd = hud->getListSlotDealHandPosition({0, 7, -1, 3});
    // Keeping the size at 4 matters because callers match results to their input by index;
    // dropping the entries for 7 and -1 would move the right seat from entry 3 to entry 1.
    ASSERT_EQ(odd.size(), 4u);
    EXPECT_EQ(odd[1], Vec2::ZERO);
    EXPECT_EQ(odd[2], Vec2::ZERO);
    EXPECT_EQ(odd[3], deal[3]);
    EXPECT_TRUE(hud->getListResultPointPosition().empty());
}

TEST_F(InterfaceLayerLayoutTest, OpponentsFillTheirSeatsAndFlyInFromTheirSide) {
    useScreen(1136.0f, 640.0f);
    SlotManager::getInstance()->setNumSlot(2);
    GPTLInterfaceLayer* hud = buildHud();
    GPTLUserSlotNode* top = hud->getUserSlot(2);
    const Vec2 home = top->getPosition();
    // The widget exists from the start but has no parent until a player is seated, so its resting
    // place can be read before it is shown.
    EXPECT_FALSE(top->getParent());

    SlotManager::getInstance()->addSlot(seat(1, "Bot A", 7000));
    SlotInfo* bot = SlotManager::getInstance()->getSlotInfo(1);
    hud->addSlot(bot);
    // At a two-seat table the only bot sits at the top.
    EXPECT_EQ(hud->getSlotNode(1), top);
    EXPECT_TRUE(top->isActive());
    EXPECT_EQ(top->getSlotInfo(), bot);
    EXPECT_TRUE(top->isVisible());
    ASSERT_NE(top->getTextName(), nullptr);
    EXPECT_EQ(top->getTextName()->getString(), "Bot A");
    EXPECT_EQ(top->getMoney(), 7000);
    EXPECT_EQ(top->getTextMoney()->getString(), GameUtils::MoneyFormat(7000, "$"));
    eng::Sprite* picture = eng::Sprite::create("BotAvatar/2.png");
    ASSERT_NE(picture, nullptr);
    // Slot 1 uses 2.png, and loading the same file again yields the same texture object, so
    // comparing pointers identifies the picture.
    EXPECT_EQ(top->getAvatar()->getSprite()->getTexture(), picture->getTexture());
    // The join animation: from 100 above, transparent, to its place in 0.4 s.
    EXPECT_EQ(top->getPosition(), home + Vec2(0.0f, 100.0f));
    EXPECT_EQ(top->getOpacity(), 0);
    runFor(0.2);
    EXPECT_GT(top->getOpacity(), 0);
    EXPECT_LT(top->getOpacity(), 255);
    // Seated again halfway through: it is filled again and flies in again, attached once, and
    // still comes to rest at its own place.
    bot->setUserName("Bot A2");
    // The widget is partway home at this point. The new flight must start and end relative to the
    // stored home; measured from the current position it would come to rest too high.
    hud->addSlot(bot);
    EXPECT_EQ(top->getTextName()->getString(), "Bot A2");
    EXPECT_EQ(top->getPosition(), home + Vec2(0.0f, 100.0f));
    EXPECT_EQ(top->getOpacity(), 0);
    runFor(0.5);
    EXPECT_EQ(top->getPosition(), home);
    EXPECT_EQ(top->getOpacity(), 255);
    // Counts the appearances among the root's children, because the parent pointer alone could not
    // reveal a second attachment.
    int attached = 0;
    for (eng::Node* child : hud->getRoot()->getChildren()) {
        attached += child == top ? 1 : 0;
    }
    EXPECT_EQ(attached, 1);
}

TEST_F(InterfaceLayerLayoutTest, EachSideSeatFliesInFromItsOwnSideAndTheLocalSeatOnlyFadesIn) {
    useScreen(1136.0f, 640.0f);
    SlotManager::getInstance()->setNumSlot(4);
    GPTLInterfaceLayer* hud = buildHud();
    for (int slot = 0; slot < 4; ++slot) {
        SlotManager::getInstance()->addSlot(seat(slot, "Seat", 1000));
    }
    hud->setMainSlot(SlotManager::getInstance()->getSlotInfo(0));
    for (int slot = 1; slot < 4; ++slot) {
        hud->addSlot(SlotManager::getInstance()->getSlotInfo(slot));
    }
    // Lets the flights begun by seating finish. Otherwise the positions read as home below would
    // be points on the way.
    runFor(0.5);
    // Indexed by slot, which equals the screen position at a four-seat table: the left seat starts
    // 100 further left, the top one 100 higher, the right one 100 further right. The local seat
    // has no offset and so changes in opacity alone.
    const Vec2 offsets[] = {Vec2(0, 0), Vec2(-100, 0), Vec2(0, 100), Vec2(100, 0)};
    for (int slot = 0; slot < 4; ++slot) {
        GPTLUserSlotNode* widget = hud->getUserSlot(slot);
        const Vec2 home = widget->getPosition();
        hud->runUserJoinRoomAnimation(slot);
        EXPECT_EQ(widget->getPosition(), home + offsets[slot]) << slot;
        EXPECT_EQ(widget->getOpacity(), 0) << slot;
    }
    runFor(0.5);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(hud->getUserSlot(slot)->getOpacity(), 255) << slot;
    }
}

TEST_F(InterfaceLayerLayoutTest, SeatsWithoutAPlaceAreIgnored) {
    SlotManager::getInstance()->setNumSlot(3);
    GPTLInterfaceLayer* hud = buildHud();
    SlotInfo nobody = seat(-1, "Nobody", 1);
    // Slot index -1 has no screen position. This call and the two null ones must leave the four
    // widgets inactive, without a record and unattached, which the loop checks.
    hud->addSlot(&nobody);
    hud->addSlot(nullptr);
    hud->setMainSlot(nullptr);
    for (int position = 0; position < 4; ++position) {
        GPTLUserSlotNode* widget = hud->getUserSlot(position);
        EXPECT_FALSE(widget->isActive()) << position;
        EXPECT_EQ(widget->getSlotInfo(), nullptr) << position;
        EXPECT_EQ(widget->getParent(), nullptr) << position;
        ASSERT_NE(widget->getTextName(), nullptr);
        EXPECT_EQ(widget->getTextName()->getString(), "") << position;
    }
    EXPECT_EQ(hud->getUserSlot(4), nullptr);
    EXPECT_EQ(hud->getUserSlot(-1), nullptr);
    // A one-seat table has no screen positions.
    SlotManager::getInstance()->setNumSlot(1);
    EXPECT_EQ(hud->getSlotNode(0), nullptr);
    EXPECT_EQ(hud->getPositionTextMoneyOnScreen(2), Vec2::ZERO);
    // No expectation follows these calls: the test is that positions outside 0 to 3 are ignored
    // without a crash.
    hud->setUserOnTurn(7, true);
    hud->setUserRank1(-1, true);
    hud->updateMoney(9);
    hud->updateLevel(-3);
}

TEST_F(InterfaceLayerLayoutTest, OnlyActiveSeatsRefreshAndTheEmptySeatIsFoundTopFirst) {
    SlotManager::getInstance()->setNumSlot(4);
    GPTLInterfaceLayer* hud = buildHud();
    SlotManager::getInstance()->addSlot(seat(0, "Me", 5000));
    SlotManager::getInstance()->addSlot(seat(2, "Bot B", 6000));
    hud->setMainSlot(SlotManager::getInstance()->getSlotInfo(0));
    // Slot 2 already has a record in SlotManager, yet it is reported as empty. The layer judges by
    // its own seat widgets, and so the answer changes to 1 after addSlot fills the top seat.
    EXPECT_EQ(hud->getEmptySlotIdx(), 2);
    hud->addSlot(SlotManager::getInstance()->getSlotInfo(2));
    EXPECT_EQ(hud->getEmptySlotIdx(), 1);

    SlotManager::getInstance()->addSlot(seat(3, "Bot C", 8000));
    hud->addSlot(SlotManager::getInstance()->getSlotInfo(3));
    runFor(0.5);
    // The right seat leaves the table: it keeps what it showed.
    hud->getUserSlot(3)->setActive(false);

    // New money and experience on every record: only the active seats follow.
    for (int slot : {0, 2, 3}) {
        SlotInfo* info = SlotManager::getInstance()->getSlotInfo(slot);
        info->setMoney(info->getMoney() + 500);
        info->setLevelCurrentExp(60);
    }
    hud->updateMoney();
    hud->updateLevel();
    // Money and experience may move to their new values gradually, so the results are read after a
    // pause long enough for that.
    runFor(1.5);
    EXPECT_EQ(hud->getUserSlot(0)->getMoney(), 5500);
    EXPECT_EQ(hud->getUserSlot(2)->getMoney(), 6500);
    EXPECT_EQ(hud->getUserSlot(2)->getTextMoney()->getString(), GameUtils::MoneyFormat(6500, "$"));
    // The bar counts in thousandths: 60 of 100 experience is 600, and 80 of 100 further down is
    // 800.
    EXPECT_EQ(hud->getUserSlot(0)->getLevelBar()->getPercent(), 600);
    // The record now says 8500, but the inactive seat keeps the 8000 it showed. Activity decides
    // about the refresh, not the presence of a record.
    EXPECT_EQ(hud->getUserSlot(3)->getMoney(), 8000);
    // One seat at a time, by screen position.
    SlotManager::getInstance()->getSlotInfo(2)->setMoney(9000);
    SlotManager::getInstance()->getSlotInfo(0)->setLevelCurrentExp(80);
    SlotManager::getInstance()->getSlotInfo(3)->setMoney(9000);
    hud->updateMoney(2);
    hud->updateLevel(0);
    // Position 3 is still inactive, so naming it directly does not bypass the activity check.
    // Position 0 has no new money in its record and must stay at 5500.
    hud->updateMoney(3);
    hud->updateMoney(0);
    runFor(1.5);
    EXPECT_EQ(hud->getUserSlot(2)->getMoney(), 9000);
    EXPECT_EQ(hud->getUserSlot(0)->getLevelBar()->getPercent(), 800);
    EXPECT_EQ(hud->getUserSlot(3)->getMoney(), 8000);
    EXPECT_EQ(hud->getUserSlot(0)->getMoney(), 5500);

    // The crown shows on the seat it is given; the turn pulses that seat alone.
    hud->setUserOnTurn(2, true);
    hud->setUserRank1(2, true);
    eng::Node* crown = hud->getUserSlot(2)->getRoot()->getChildByName("Rank1");
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(crown->isVisible());
    EXPECT_FALSE(hud->getUserSlot(1)->getRoot()->getChildByName("Rank1")->isVisible());
    // The pulse is the one action on the seat's root, which is why the count of running actions
    // tells whose turn is shown.
    EXPECT_EQ(hud->getUserSlot(2)->getRoot()->getNumberOfRunningActions(), 1);
    EXPECT_EQ(hud->getUserSlot(1)->getRoot()->getNumberOfRunningActions(), 0);
    hud->setUserRank1(2, false);
    EXPECT_FALSE(crown->isVisible());
    // The reset takes every seat's tint away.
    for (int position = 0; position < 4; ++position) {
        // Tints the seats by hand first, since seats that were white already would pass the check
        // without reset() doing anything.
        hud->getUserSlot(position)->setColor(eng::Color3B(90, 90, 90));
    }
    hud->reset();
    for (int position = 0; position < 4; ++position) {
        EXPECT_EQ(hud->getUserSlot(position)->getColor(), eng::Color3B::WHITE) << position;
    }
    // The money label points are the seat widgets' own.
    EXPECT_EQ(hud->getPositionTextMoneyOnScreen(2),
              hud->getUserSlot(2)->getPositionTextMoneyOnScreen());
    EXPECT_EQ(hud->getPositionTextMoneyOfMainUserOnScreen(),
              hud->getMainUserSlot()->getPositionTextMoneyOnScreen());
    // Each seat widget is laid out for its own screen position.
    for (int position = 0; position < 4; ++position) {
        // The right-hand form of the opponents' layout on the right.
        GPTLUserSlotNode* widget = hud->getUserSlot(position);
        ASSERT_NE(widget->getRoot(), nullptr) << position;
        EXPECT_EQ(widget->getRoot()->getName(), position == 3 ? "Root1" : "Root") << position;
        EXPECT_EQ(hud->getUserSlot(position)->getInterfaceLayer(), hud);
    }
}

TEST_F(InterfaceLayerLayoutTest, OpponentHandsKeepTheirScreenPlaceUnderTheSeats) {
    // On this screen the content is scaled by 0.86, so local and screen coordinates differ, and a
    // hand attached without converting its position would land in the wrong place.
    useScreen(1024.0f, 768.0f);
    GPTLInterfaceLayer* hud = buildHud();
    std::vector<GPTLUserHandNode*> hands;
    const std::vector<Vec2> points = hud->getListCardHandPosition();
    for (const Vec2& point : points) {
        auto* hand = eng::createNode<GPTLUserHandNode>();
        hand->setPosition(point);
        hands.push_back(hand);
    }
    hud->addUserHandNode(hands);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        EXPECT_EQ(hands[i]->getParent(), hud->getRoot());
        // One below the seat widgets, which are attached to the same root with order 100, so a
        // hand is drawn beneath its seat.
        EXPECT_EQ(hands[i]->getLocalZOrder(), 99);
        const Vec2 world = hud->getRoot()->convertToWorldSpace(hands[i]->getPosition());
        EXPECT_NEAR(world.x, points[i].x, kNear);
        EXPECT_NEAR(world.y, points[i].y, kNear);
    }
}

TEST_F(InterfaceLayerLayoutTest, TheTablePictureFollowsTheTableTypeAndFallsBackToTheFirst) {
    struct Case {
        int type;
        const char* picture;
    };
    for (const Case& c :
         {Case{0, "background/table/table_1.png"}, Case{1, "background/table/table_1.png"},
          Case{5, "background/table/table_5.png"}, Case{9, "background/table/table_9.png"},
          Case{10, "background/table/table_1.png"}}) {
        // Types 1, 5 and 9 select the picture of the same number. 0 and 10 lie just outside that
        // range and fall back to picture 1.
        GPTLInterfaceLayer* hud = buildHud(c.type);
        ASSERT_NE(hud->getNodeTable(), nullptr);
        ASSERT_EQ(hud->getNodeTable()->getChildrenCount(), 1u);
        eng::Node* table = hud->getNodeTable()->getChildren().front();
        EXPECT_EQ(table->getName(), "Table");
        EXPECT_FLOAT_EQ(table->getScaleX(), 1.1f);
        EXPECT_EQ(table->getPosition(), Vec2::ZERO);
        EXPECT_EQ(table->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        // The name NodeTable occurs twice: getNodeTable() is the holder in the layer, and its
        // child Table contains another node of that name, whose first child is the image.
        auto* image = dynamic_cast<eng::ui::ImageView*>(
            table->getChildByName("NodeTable")->getChildren().front());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getRenderFile().file, c.picture) << c.type;
        EXPECT_EQ(image->getRenderFile().type, eng::ui::TextureResType::LOCAL);
        EXPECT_GT(image->getContentSize().width, 0.0f) << c.picture;
        hud->removeFromParent();
    }
    GPTLInterfaceLayer* hud = buildHud();
    EXPECT_EQ(hud->loadTableLayout("ui/GameplayScene/TableLayout/Missing"), nullptr);
}

TEST_F(InterfaceLayerLayoutTest, TheTemplatesAreCutOutOfTheLayoutAndKept) {
    GPTLInterfaceLayer* hud = buildHud();
    for (const char* name : {"LayoutPass", "LayoutInstance", "LayoutJail", "LayoutStartRound",
                             "LayoutWinConsecutive"}) {
        eng::ui::Layout* kept = hud->getLayoutTemplate(name);
        ASSERT_NE(kept, nullptr) << name;
        // A template has no parent but is still alive, so the layer itself must keep hold of it.
        // Being detached, it is not found by a search from the layer, as the list further down
        // confirms.
        EXPECT_EQ(kept->getParent(), nullptr) << name;
    }
    // The named getters hand out the same object as the lookup by name, not a copy, so a change
    // made to one is seen through the other.
    EXPECT_EQ(hud->getLayoutPassTemplate(), hud->getLayoutTemplate("LayoutPass"));
    EXPECT_EQ(hud->getLayoutStartRound(), hud->getLayoutTemplate("LayoutStartRound"));
    EXPECT_EQ(hud->getLayoutWinConsecutiveTemplate(),
              hud->getLayoutTemplate("LayoutWinConsecutive"));
    EXPECT_EQ(hud->getLayoutTemplate("LayoutMissing"), nullptr);
    // The seat markers, the tutorial panel and the templates are out of the display.
    for (const char* name : {"LayoutUserSlot4", "LayoutTutorial", "LayoutPass"}) {
        EXPECT_EQ(eng::ui::Helper::seekWidgetByName(hud, name), nullptr) << name;
    }
    // The layer starts with the rewards column, the after-match panel, the bonus panel, the
    // jackpot panel and the combination frame hidden.
    for (const char* name :
         {"LayoutRewards", "LayoutContinue", "LayoutBonus", "LayoutJackpot", "TLCombine"}) {
        eng::ui::Widget* widget = eng::ui::Helper::seekWidgetByName(hud, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isVisible()) << name;
    }
}

TEST_F(InterfaceLayerLayoutTest, OnTheJackpotTableTheRoomInformationMovesBesideTheJackpotPanel) {
    useScreen(1136.0f, 640.0f);
    for (bool jackpot : {false, true}) {
        gameScene->jackpot = jackpot;
        GPTLInterfaceLayer* hud = buildHud();
        eng::Node* room = eng::ui::Helper::seekWidgetByName(hud, "RoomInfoLayout");
        ASSERT_NE(room, nullptr);
        // Computes the left edge, whatever the anchor is: with x 110, anchor 0.5 and width 200 it
        // is 110 - 100 = 10.
        const float left =
            room->getPositionX() - room->getAnchorPoint().x * room->getContentSize().width;
        EXPECT_FLOAT_EQ(left, jackpot ? 240.0f : 10.0f);
        hud->removeFromParent();
    }
}

TEST_F(InterfaceLayerLayoutTest, WithTheSafeAreaTheContentKeepsClearOfBothSides) {
    useScreen(1136.0f, 640.0f);
    const float width = director->getVisibleSize().width;
    GPTLInterfaceLayer* plain = buildHud();
    const std::vector<Vec2> before = plain->getListDealCardPosition();
    plain->removeFromParent();
    // Switched on after the plain layer has been measured and before the second is built. The
    // content then loses 90 units of width, 45 on each side, which is why the side seats move in
    // by 45 and the centred top seat stays.
    s_enableSafeArea = true;
    GPTLInterfaceLayer* hud = buildHud();
    EXPECT_FLOAT_EQ(hud->getLayoutContent()->getContentSize().width, width - 90.0f);
    const std::vector<Vec2> after = hud->getListDealCardPosition();
    EXPECT_FLOAT_EQ(after[1].x, before[1].x + 45.0f);  // the left seat
    EXPECT_FLOAT_EQ(after[3].x, before[3].x - 45.0f);  // the right seat
    EXPECT_FLOAT_EQ(after[2].x, before[2].x);          // the top seat, in the middle
}

TEST_F(InterfaceLayerLayoutTest, WithoutItsLayoutTheLayerStillAnswersEveryCall) {
    // Points the loader at a folder without the layout files. This has to come before buildHud(),
    // which does the loading; the null root below confirms that the layout is missing.
    eng::FileUtils::getInstance()->setAssetRoot(root());
    GPTLInterfaceLayer* hud = buildHud();
    EXPECT_EQ(hud->getRoot(), nullptr);
    for (const std::vector<Vec2>& list : markerLists(hud)) {
        // The lists still hold four zero points rather than being empty, so code that indexes them
        // by screen position keeps working.
        EXPECT_EQ(list, std::vector<Vec2>(4, Vec2::ZERO));
    }
    EXPECT_EQ(hud->getLayoutPassTemplate(), nullptr);
    SlotManager::getInstance()->setNumSlot(2);
    SlotManager::getInstance()->addSlot(seat(1, "Bot", 1));
    hud->addSlot(SlotManager::getInstance()->getSlotInfo(1));
    hud->setBetMoney(1000);
    hud->setRule(1);
    hud->setBonusRate(2.0f);
    hud->showLayoutRewards(true);
    hud->showLayoutContinue(true);
    hud->showNotifyBack(true);
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::COUNTING, 10, 100);
    hud->showFrame({0, 1}, 2, 1);
    hud->hideFrame();
    hud->setRoundJackpot(5000, 2);
    hud->setRoundJackpotWinConsecutive(1);
    hud->showJackpotRound(true);
    hud->runJackpotBackgroundAnimation(true);
    hud->showEffectJackpotEndRound();
    hud->changeLanguage(Language::ENGLISH);
    hud->hideLayerForQuit();
    hud->setQuitState(true);
    EXPECT_TRUE(hud->getQuitState());
    EXPECT_EQ(hud->getPositionJackpotOnScreen(), Vec2::ZERO);
    EXPECT_EQ(hud->getWinConsecutiveIconPosition(1), Vec2::ZERO);
    // Gives delayed effects started by the calls above time to run, because a callback that
    // touches a missing widget would fail here and not at the call that scheduled it.
    runFor(1.5);
}

}  // namespace
