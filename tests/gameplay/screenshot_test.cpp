// A screenshot of the widgets of this screen laid out as at a four-seat table on the player's
// turn: the fanned hand with two cards raised, Fight, Pass and Sort, the four seat widgets, the
// opponents' fans and a money box, compared with the stored picture in tests/gameplay/golden/
// (tests/engine/render/support/golden.h says how it is written again on purpose).

#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"
#include "gameplay/gptl_user_hand_node.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/money_box_node.h"
#include "gameplay/support/hand_layer_fixture.h"

namespace {

using gameplay_test::HandLayerTest;

class ScreenshotTest : public HandLayerTest {};

TEST_F(ScreenshotTest, TheHandTheSeatsAndAMoneyBoxOnThePlayersTurn) {
    auto* cloth = eng::LayerColor::create(eng::Color4B(22, 92, 58, 255));
    scene->addChild(cloth, -1);

    struct Seat {
        int position;
        eng::Vec2 place;
        const char* name;
        const char* avatar;
        double money;
    };
    const Seat seats[] = {{0, {150, 255}, "Lan", "BotAvatar/54.png", 1250000},
                          {1, {120, 400}, "Tuấn", "BotAvatar/7.png", 830000},
                          {2, {480, 575}, "Mai", "BotAvatar/21.png", 2400000},
                          {3, {840, 400}, "Hùng", "BotAvatar/36.png", 96500}};
    for (const Seat& seat : seats) {
        GPTLUserSlotNode* widget = GPTLUserSlotNode::create();
        widget->setPosition(seat.place);
        widget->initLayout(seat.position);
        widget->setUsername(seat.name);
        widget->setMoney(seat.money);
        widget->setAvatarLink(seat.avatar);
        widget->setLevelExp(12, 340, 1000, false);
        widget->setActive(true);
        scene->addChild(widget, 100);
        if (seat.position != 0) {
            GPTLUserHandNode* fan = GPTLUserHandNode::create();
            fan->setPosition(seat.position == 1   ? seat.place + eng::Vec2(150, -10)
                             : seat.position == 2 ? seat.place + eng::Vec2(0, -90)
                                                  : seat.place + eng::Vec2(-150, -10));
            scene->addChild(fan, 99);
            fan->showHand(13, true);
            if (seat.position == 2) {
                fan->relignHand(9);
            }
        }
        if (seat.position == 3) {
            widget->setRank1(true);
        }
    }
    MoneyBoxNode* box = MoneyBoxNode::create();
    box->setPosition(480, 440);
    box->setMoney(25000);
    scene->addChild(box, 103);

    deal({4, 9, 14, 19, 22, 27, 30, 35, 38, 43, 46, 49, 1});
    layer->sortCardOnHand();
    tableScene.table = {20, 23};  // a pair of 7s
    layer->setMainUserOnTurn(true, {}, 1, 1);
    tapCard(30);
    runFor(1.0);
    eng::Renderer renderer;
    EXPECT_TRUE(
        golden::matches(renderer.captureFrame(), "hand_and_seats", "tests/gameplay/golden"));
}

}  // namespace
