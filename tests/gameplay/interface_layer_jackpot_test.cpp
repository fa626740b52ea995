// The round-jackpot panel of the interface layer: the pot counting to each new amount, the round,
// the holder of the pot and the crowns of the holder's streak, the panel's background, its flight
// at the end of a round and its tap.

#include <gtest/gtest.h>

#include <string>

#include "client/avatar.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_2d.h"
#include "engine/ui/helper.h"
#include "engine/ui/widget.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/interface_layer_fixture.h"
#include "server/svr_jackpot.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

// Drives the jackpot panel of a real interface layer inside a test scene and reads the results
// back from its widgets. The fixture builds the layer for a jackpot table, notes where the panel
// rests and shows it; a test then calls a setter, lets time pass with runFor and looks again,
// because the effects are spread over time. Two inputs live outside the layer and must be set
// before the call that reads them: gameScene->jackpotMoney, the amount a count starts from, and
// s_jackpotRequire.consecutive, the length of the streak.
class InterfaceLayerJackpotTest : public InterfaceLayerTest {
  protected:
    // The jackpot flag goes on the scene before the layout is built, because the layout depends on
    // it. The resting place is read before the panel can fly, so later checks have a fixed point
    // to compare with. If the panel is missing, the ASSERT leaves SetUp and the test framework
    // skips the test body, which would otherwise use a null panel.
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        useScreen(1136.0f, 640.0f);
        gameScene->jackpot = true;
        hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(gameScene);
        hud->initLayout(director->getVisibleSize());
        gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
        panel = widget("LayoutJackpot");
        ASSERT_NE(panel, nullptr);
        home = panel->getPosition();
        hud->showJackpotRound(true);
    }

    eng::ui::Widget* widget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(hud, name);
    }
    std::string money() const { return widget_helper::getText(widget("TextJackpotMoney")); }
    // Crowns are numbered 1 to 3. The search starts at LayoutCrown rather than at the layer
    // because a seat widget has a child named Rank1 too.
    eng::Node* crown(int i) const {
        return eng::ui::Helper::seekWidgetByName(widget("LayoutCrown"), "Rank" + std::to_string(i));
    }
    static bool partShown(eng::Node* crown, const char* part) {
        return eng::ui::Helper::seekWidgetByName(crown, part)->isVisible();
    }
    // Null until a streak has lit a crown for the first time: the cast of a missing child is null
    // as well, so callers need no separate check for the child.
    eng::ParticleSystem* particle() const {
        return dynamic_cast<eng::ParticleSystem*>(
            widget("LayoutCrown")->getChildByTag(GPTLInterfaceLayer::kTagCrownParticle));
    }
    eng::Node* avatar() const {
        return widget("LayoutAvatar")->getChildByTag(GPTLInterfaceLayer::kTagJackpotAvatar);
    }
    eng::Sprite* background() const {
        return dynamic_cast<eng::Sprite*>(panel->getChildByName("bg"));
    }
    static eng::SpriteFrame* frame(const char* name) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    GPTLInterfaceLayer* hud = nullptr;
    eng::ui::Widget* panel = nullptr;
    // The panel's position straight after the layout is built, in its parent's coordinates.
    // Compare it with getPosition(), not with a world position.
    Vec2 home;
};

// The layer takes the old amount from the scene and the new one from the argument. The checks
// bracket the timing: at 0.2 s the label still shows the old amount, at 0.5 s the count is under
// way, and at 1.5 s it is over and its action is gone.
TEST_F(InterfaceLayerJackpotTest, ThePotShowsTheOldAmountAtOnceAndCountsToTheNewOne) {
    gameScene->jackpotMoney = 4000;
    hud->setRoundJackpot(5000, 3);
    EXPECT_EQ(money(), "$4.000");
    EXPECT_EQ(widget_helper::getText(widget("LabelRoundValue")), "3");
    EXPECT_EQ(GPTLInterfaceLayer::moneyActionStep, 0);
    runFor(0.2);
    EXPECT_EQ(money(), "$4.000");
    // One unit a step, a thousand steps.
    runFor(0.3);
    // The exact step at this moment depends on frame timing, so the test reads the counter and
    // derives the label from it: after 300 steps, for instance, it must read the format of 4300.
    const int steps = GPTLInterfaceLayer::moneyActionStep;
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(money(), GameUtils::MoneyFormat(4000 + steps, "$"));
    runFor(1.0);
    EXPECT_EQ(GPTLInterfaceLayer::moneyActionStep, 1000);
    EXPECT_EQ(money(), "$5.000");
    EXPECT_EQ(widget("TextJackpotMoney")->getActionByTag(1244), nullptr);

    // A smaller pot counts down; a new count replaces the running one.
    gameScene->jackpotMoney = 5000;
    hud->setRoundJackpot(1000, -1);
    runFor(0.5);
    gameScene->jackpotMoney = 8000;
    // The count from 5000 down to 1000 is still running here. The new one must replace it and
    // start the shared step counter again at 0; if both ran on, two counts would write the same
    // label and counter.
    hud->setRoundJackpot(9000, -1);
    EXPECT_EQ(money(), "$8.000");
    EXPECT_EQ(GPTLInterfaceLayer::moneyActionStep, 0);
    runFor(1.5);
    EXPECT_EQ(money(), "$9.000");
    EXPECT_EQ(widget_helper::getText(widget("LabelRoundValue")), "3");

    // -1 leaves both parts; 0 empties the pot at once.
    hud->setRoundJackpot(-1, -1);
    EXPECT_EQ(money(), "$9.000");
    EXPECT_EQ(widget_helper::getText(widget("LabelRoundValue")), "3");
    hud->setRoundJackpot(0, 0);
    EXPECT_EQ(money(), "$0");
    EXPECT_EQ(widget_helper::getText(widget("LabelRoundValue")), "0");
}

// The flight is stopped after it has moved and enlarged the panel. A new amount restores the
// position alone, and showJackpotRound(true) then restores scale, opacity and touch, so a new
// round needs both calls for a complete reset.
TEST_F(InterfaceLayerJackpotTest, ANewAmountPutsThePanelBackInItsPlace) {
    hud->showEffectJackpotEndRound();
    runFor(0.6);
    EXPECT_NE(panel->getPosition(), home);
    hud->setRoundJackpot(2000, 1);
    EXPECT_EQ(panel->getPosition(), home);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.1f);  // only the place comes back
    hud->showJackpotRound(true);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(InterfaceLayerJackpotTest, TheCrownsCountTheStreakTheTableAsksFor) {
    struct Case {
        int consecutive;
        bool shown[3];
    };
    // The required streak decides how many crowns are visible, up to the three the panel has: 2
    // shows crowns 1 and 2, while 5 shows the same three as 3 does. The same layer serves the four
    // cases, so the requirement must be read again at each call.
    for (const Case& c : {Case{1, {true, false, false}}, Case{2, {true, true, false}},
                          Case{3, {true, true, true}}, Case{5, {true, true, true}}}) {
        s_jackpotRequire.consecutive = c.consecutive;
        hud->setRoundJackpotWinConsecutive(0);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(crown(i)->isVisible(), c.shown[i - 1]) << c.consecutive << " crown " << i;
        }
    }
}

TEST_F(InterfaceLayerJackpotTest, AStreakLightsItsOwnCrownAndZeroPutsThemAllOut) {
    s_jackpotRequire.consecutive = 2;
    hud->setRoundJackpotWinConsecutive(0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(partShown(crown(i), "Active"));
        EXPECT_TRUE(partShown(crown(i), "NotActive"));
        EXPECT_FALSE(partShown(crown(i), "glow"));
        EXPECT_EQ(crown(i)->getLocalZOrder(), i);
    }
    EXPECT_EQ(particle(), nullptr);

    // Part of the effect is immediate and part comes later. At once the crown is enlarged to 1.5,
    // raised to order 20 above its neighbours, and given a particle that is still hidden; within
    // 0.3 s it is back at normal size with its lit parts and particle showing.
    hud->setRoundJackpotWinConsecutive(2);
    EXPECT_FLOAT_EQ(crown(2)->getScaleX(), 1.5f);
    EXPECT_EQ(crown(2)->getLocalZOrder(), 20);
    ASSERT_NE(particle(), nullptr);
    EXPECT_EQ(particle()->getPosition(), crown(2)->getPosition());
    EXPECT_FLOAT_EQ(particle()->getScaleX(), 0.75f);
    EXPECT_FALSE(particle()->isVisible());
    runFor(0.3);
    EXPECT_TRUE(partShown(crown(2), "Active"));
    EXPECT_FALSE(partShown(crown(2), "NotActive"));
    EXPECT_TRUE(partShown(crown(2), "glow"));
    EXPECT_TRUE(particle()->isVisible());
    EXPECT_FLOAT_EQ(crown(2)->getScaleX(), 1.0f);
    EXPECT_EQ(plays(SoundEvent::ROUND_JACKPOT_WIN_CONSECUTIVE), 1);
    // The glow turns for ever; the crown below the streak is not touched.
    eng::Node* glow = eng::ui::Helper::seekWidgetByName(crown(2), "glow");
    const float turned = glow->getRotation();
    runFor(1.0);
    EXPECT_NE(glow->getRotation(), turned);
    EXPECT_FALSE(partShown(crown(1), "Active"));

    // A streak beyond the table's, or no crown of that number: nothing changes.
    hud->setRoundJackpotWinConsecutive(3);
    runFor(0.3);
    EXPECT_EQ(plays(SoundEvent::ROUND_JACKPOT_WIN_CONSECUTIVE), 1);
    EXPECT_FALSE(crown(3)->isVisible());

    // The same particle serves every crown.
    eng::ParticleSystem* first = particle();
    // Going from streak 2 to 1 moves the existing particle node to the other crown. Comparing the
    // pointers shows that no second particle is made for it.
    hud->setRoundJackpotWinConsecutive(1);
    EXPECT_EQ(particle(), first);
    EXPECT_EQ(particle()->getPosition(), crown(1)->getPosition());

    hud->setRoundJackpotWinConsecutive(0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(partShown(crown(i), "Active")) << i;
        EXPECT_TRUE(partShown(crown(i), "NotActive")) << i;
        EXPECT_FALSE(partShown(crown(i), "glow")) << i;
        // The glow's rotation has no end of its own, so hiding the glow is not enough: its action
        // has to be stopped too, or it would go on running on an invisible node.
        EXPECT_EQ(eng::ui::Helper::seekWidgetByName(crown(i), "glow")->getNumberOfRunningActions(),
                  0u);
        EXPECT_EQ(crown(i)->getLocalZOrder(), i);
    }
}

TEST_F(InterfaceLayerJackpotTest, TheHolderIsShownOnceAndTheEmptyPanelShowsTheUnknownPlayer) {
    s_jackpotRequire.consecutive = 2;
    SlotInfo holder;
    holder.setSlotIdx(1);
    holder.setAvatarLink("BotAvatar/7.png");
    hud->setRoundJackpotWinConsecutive(1);
    runFor(0.3);
    ASSERT_TRUE(partShown(crown(1), "Active"));

    // Crown 1 was lit before there was a holder. Naming the first holder counts as a change of
    // holder, so it must put that crown out again.
    hud->setRoundJackpotUser(&holder);
    EXPECT_TRUE(widget("Border")->isVisible());
    EXPECT_FALSE(widget("BorderEmpty")->isVisible());
    auto* picture = dynamic_cast<Avatar*>(avatar());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), -1);
    const eng::Size size = widget("LayoutAvatar")->getContentSize();
    EXPECT_EQ(picture->getPosition(), Vec2(size.width / 2, size.height / 2));
    ASSERT_NE(picture->getSprite()->getTexture(), nullptr);
    EXPECT_NE(picture->getSprite()->getTexture()->getPath().find("BotAvatar/7.png"),
              std::string::npos);
    // A new holder starts with no crowns.
    EXPECT_FALSE(partShown(crown(1), "Active"));

    // The same holder again: the same picture, and the crowns it has earned stay.
    hud->setRoundJackpotWinConsecutive(1);
    runFor(0.3);
    hud->setRoundJackpotUser(&holder);
    // The same node is expected, not just an equal picture: a repeated update for the same holder
    // must not rebuild the avatar.
    EXPECT_EQ(avatar(), picture);
    EXPECT_TRUE(partShown(crown(1), "Active"));

    // Nobody: the empty border, the unknown player, the crowns left as they are.
    hud->setRoundJackpotUser(nullptr);
    EXPECT_FALSE(widget("Border")->isVisible());
    EXPECT_TRUE(widget("BorderEmpty")->isVisible());
    auto* unknown = dynamic_cast<Avatar*>(avatar());
    ASSERT_NE(unknown, nullptr);
    ASSERT_NE(unknown->getSprite()->getTexture(), nullptr);
    EXPECT_NE(unknown->getSprite()->getTexture()->getPath().find("BotAvatar/unknown.png"),
              std::string::npos);
    EXPECT_TRUE(partShown(crown(1), "Active"));
    // Three calls have set a holder or nobody by now. One child means that a new avatar takes the
    // place of the old one instead of piling up on it.
    EXPECT_EQ(widget("LayoutAvatar")->getChildrenCount(), 1u);
}

// Separates the two ways of telling holders apart. First the pointer changes while the seat stays
// 1, then the pointer stays while the seat becomes 2. Comparing pointers would give the wrong
// answer both times: crowns lost in the first case and kept in the second.
TEST_F(InterfaceLayerJackpotTest, TheHolderIsKnownByItsSeatNotByTheRecordThatHoldsIt) {
    s_jackpotRequire.consecutive = 2;
    auto* holder = new SlotInfo();
    holder->setSlotIdx(1);
    holder->setAvatarLink("BotAvatar/7.png");
    hud->setRoundJackpotUser(holder);
    hud->setRoundJackpotWinConsecutive(1);
    runFor(0.3);
    ASSERT_TRUE(partShown(crown(1), "Active"));

    // The seat's record replaced by a new one (as the seat list does): the same holder, whose
    // crowns stay.
    auto* replaced = new SlotInfo(*holder);
    holder->release();
    hud->setRoundJackpotUser(replaced);
    EXPECT_TRUE(partShown(crown(1), "Active"));

    // Another seat in the same record: a new holder, its own picture and no crowns yet.
    replaced->setSlotIdx(2);
    replaced->setAvatarLink("BotAvatar/3.png");
    hud->setRoundJackpotUser(replaced);
    EXPECT_FALSE(partShown(crown(1), "Active"));
    auto* picture = dynamic_cast<Avatar*>(avatar());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getSprite()->getTexture(), nullptr);
    EXPECT_NE(picture->getSprite()->getTexture()->getPath().find("BotAvatar/3.png"),
              std::string::npos);
    // The holder is cleared first, so the record is no longer the layer's current holder when the
    // test gives up its reference.
    hud->setRoundJackpotUser(nullptr);
    replaced->release();
}

TEST_F(InterfaceLayerJackpotTest, TheBackgroundBlinksOnlyWhileSwitchedOnAndSpeedsUp) {
    eng::Sprite* lights = background();
    ASSERT_NE(lights, nullptr);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg.png")));
    hud->speedUpJackpotBackgroundAnimation(true);  // not running: nothing
    EXPECT_EQ(lights->getActionByTag(1), nullptr);

    hud->runJackpotBackgroundAnimation(true);
    eng::Action* blinking = lights->getActionByTag(1);
    ASSERT_NE(blinking, nullptr);
    // A second start must leave the running action alone. The same pointer shows that the blinking
    // was neither restarted nor doubled.
    hud->runJackpotBackgroundAnimation(true);
    EXPECT_EQ(lights->getActionByTag(1), blinking);
    runFor(0.1);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg1.png")));
    runFor(0.6);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg2.png")));

    hud->speedUpJackpotBackgroundAnimation(true);
    EXPECT_NE(lights->getActionByTag(1), nullptr);
    // Speeding up begins the cycle again at the first lit frame, although the second was showing.
    // The change to the second is now seen within 0.17 s, whereas the normal pace was given 0.7 s.
    runFor(0.05);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg1.png")));
    runFor(0.12);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg2.png")));

    hud->runJackpotBackgroundAnimation(false);
    EXPECT_EQ(lights->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(lights->isFrameDisplayed(frame("ui/ImagesCommon/jackpot_bg.png")));
}

TEST_F(InterfaceLayerJackpotTest, AtTheEndOfARoundThePanelFliesToTheTableAndTakesNoTaps) {
    tap(panel);
    EXPECT_EQ(gameScene->roundPopups, 1);
    EXPECT_EQ(clicks(), 1);

    hud->showEffectJackpotEndRound();
    EXPECT_FALSE(panel->isEnabled());
    // The samples at 0.45 s and 0.55 s enclose the arrival: no sound before it, and both sounds
    // once the panel is over the table.
    runFor(0.45);
    EXPECT_EQ(plays(SoundEvent::JACKPOT_END_ROUND), 0);
    runFor(0.1);
    const Vec2 world = panel->getParent()->convertToWorldSpace(panel->getPosition());
    EXPECT_NEAR(world.x, hud->getCardsOnTablePosition().x, 0.01f);
    EXPECT_NEAR(world.y, hud->getCardsOnTablePosition().y, 0.01f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.1f);
    EXPECT_EQ(plays(SoundEvent::JACKPOT_END_ROUND), 1);
    EXPECT_EQ(plays(SoundEvent::JACKPOT_END_ROUND_VOICE), 1);
    EXPECT_EQ(hud->getPositionJackpotOnScreen(), world);
    // The tap goes to the place where the panel is now, so the unchanged popup count comes from
    // the panel being disabled and not from a missed target.
    tap(world);
    EXPECT_EQ(gameScene->roundPopups, 1);

    // Shown again for the next round: at home, clickable.
    hud->showJackpotRound(true);
    EXPECT_EQ(panel->getPosition(), home);
    tap(panel);
    EXPECT_EQ(gameScene->roundPopups, 2);
    hud->showJackpotRound(false);
    EXPECT_FALSE(panel->isVisible());
    // Hiding the panel does not disable it. Visibility and touch are separate states here, and
    // just the flight has turned touch off.
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(InterfaceLayerJackpotTest, ThePanelTellsWhereItsMoneyAndCrownsAre) {
    eng::Node* text = widget("TextJackpotMoney");
    const Vec2 textWorld = text->getParent()->convertToWorldSpace(text->getPosition());
    // The reported money point lies one unit below the label's own position, in world coordinates.
    // The crowns have no such offset.
    EXPECT_EQ(hud->getPositionJackpotMoneyOnScreen(), textWorld - Vec2(0.0f, 1.0f));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(hud->getWinConsecutiveIconPosition(i),
                  crown(i)->getParent()->convertToWorldSpace(crown(i)->getPosition()));
    }
    // Numbers on both sides of the valid range 1 to 3 give the zero point instead of failing, so a
    // caller cannot tell such a number from a crown at the origin.
    EXPECT_EQ(hud->getWinConsecutiveIconPosition(4), Vec2::ZERO);
    EXPECT_EQ(hud->getWinConsecutiveIconPosition(0), Vec2::ZERO);
}

}  // namespace
