// The daily bonus popup: its texts, its timed entrance and sound, the receive button (click at
// once, the receive step 0.4 s after the finger is lifted, once), the exit and removal, the title
// by language, the closing flags that are off, and the event decoration outside its window.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/daily_bonus_popup.h"
#include "client/support/dialog_fixture.h"
#include "engine/event_dispatcher.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"

namespace {

using client_test::DialogTest;
using Code = eng::EventTouch::EventCode;

// The popup is built with fixed amounts, and received gets one pair for each time it hands the
// money back, so both the values and the number of calls can be checked.
class DailyBonusPopupTest : public DialogTest {
  protected:
    DailyBonusPopup* build(bool withCallback = true) {
        DailyBonusPopup* popup = DailyBonusPopup::create();
        // Without a listener the callback stays empty, which is the case the receive step has to
        // survive.
        DailyBonusPopup::ReceiveCallback callback;
        if (withCallback) {
            callback = [this](double money, double bonus) { received.emplace_back(money, bonus); };
        }
        // 250000 and 5000 are the pair the callback must return. 5000 is also shown as today's
        // bonus and 7500 as tomorrow's.
        popup->setContent(250000, 5000, 7500, callback);
        return popup;
    }
    // Sends a single phase of a touch at the button's centre, converted to world coordinates, so a
    // test can look at the state between finger down and finger up.
    void press(eng::Node* button, Code code) {
        const eng::Size size = button->getContentSize();
        director->getEventDispatcher()->dispatchTouch(
            code, button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }
    static std::string titleFrame(eng::Node* popup) {
        return find<eng::ui::ImageView>(popup, "daily_bonus_title")->getRenderFile().file;
    }

    std::vector<std::pair<double, double>> received;
};

TEST_F(DailyBonusPopupTest, ItShowsTheBonusAndTomorrowsBonusAndPicksTheTitleByLanguage) {
    DailyBonusPopup* popup = build();
    // Thousands are grouped with a dot, so 5000 reads "+5.000".
    EXPECT_EQ(textOf(popup, "text_money"), "+5.000");
    EXPECT_EQ(textOf(popup, "text_next_money"), text(13) + " +7.500");
    EXPECT_EQ(titleFrame(popup), "ui/ImagesCommon/daily_bonus_title_V.png");
    popup->show(scene);
    switchLanguage(Language::ENGLISH);
    EXPECT_EQ(titleFrame(popup), "ui/ImagesCommon/daily_bonus_title_E.png");
    switchLanguage(Language::VIETNAMESE);
    EXPECT_EQ(titleFrame(popup), "ui/ImagesCommon/daily_bonus_title_V.png");
    popup->changeLanguage(static_cast<Language>(7));  // neither language: unchanged
    EXPECT_EQ(titleFrame(popup), "ui/ImagesCommon/daily_bonus_title_V.png");

    // Outside an event the decoration is hidden and no timeline runs.
    EXPECT_FALSE(find(popup, "PanelEventBackground")->isVisible());
    // No action under this tag means that the decoration's timeline was never started, not just
    // that its panel is hidden.
    EXPECT_EQ(find(popup, "Root")->getActionByTag(DailyBonusPopup::kDecorationTag), nullptr);
}

TEST_F(DailyBonusPopupTest,
       TheEntranceGrowsThePopupThenTheTitleThenTheButtonsAndSoundsAtOneSecond) {
    DailyBonusPopup* popup = build();
    popup->show(scene);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), 300);
    EXPECT_EQ(find(popup, "Root")->getLocalZOrder(), 300);
    eng::Node* title = find(popup, "daily_bonus_title");
    eng::Node* buttons = find(popup, "panel_button");
    // Each row lists the scales expected at that time. At 0.70 s all three are still 0, then
    // popup, title and buttons reach 1 by 1.00, 1.25 and 1.50 s.
    const struct {
        double at;  // seconds since show
        float popup, title, buttons;
    } steps[] = {{0.70, 0, 0, 0}, {1.00, 1, 0, 0}, {1.25, 1, 1, 0}, {1.50, 1, 1, 1}};
    double now = 0;
    for (const auto& step : steps) {
        // runFor takes a duration, so only the difference to the previous row is run: 0.70, 0.30,
        // 0.25 and 0.25 s.
        runFor(step.at - now);
        now = step.at;
        EXPECT_NEAR(popup->getScale(), step.popup, 0.02) << step.at;
        EXPECT_NEAR(title->getScale(), step.title, 0.02) << step.at;
        EXPECT_NEAR(buttons->getScale(), step.buttons, 0.02) << step.at;
        // Nothing heard at 0.70 s and one effect by 1.00 s pins the opening sound to the moment
        // the popup grows.
        if (step.at == 0.70) {
            EXPECT_TRUE(takeEffects().empty());
        } else if (step.at == 1.00) {
            EXPECT_EQ(takeEffects(),
                      std::vector<std::string>{effect(SoundEvent::DAILY_BONUS_OPEN)});
        }
    }
    // Neither the back key nor a tap outside closes it.
    back();
    tapOutside();
    // Half a second would let a shrinking exit take visible effect, so a popup still in the scene
    // was not closed by either input.
    runFor(0.5);
    EXPECT_EQ(popup->getParent(), scene);
}

TEST_F(DailyBonusPopupTest, ReceivingClicksAtOnceHandsTheMoneyBackAfterTheWaitAndRemovesThePopup) {
    DailyBonusPopup* popup = build();
    popup->show(scene);
    // The entrance is over by 1.50 s, so the button has its full size when pressed. Its sounds are
    // then taken away to leave only those of the touch.
    runFor(1.6);
    takeEffects();
    // Leaving the scene drops the parent's reference. This one keeps the popup alive for the
    // checks after its removal and is given back at the end.
    popup->retain();
    eng::Node* button = find(popup, "ButtonReceive");
    press(button, Code::BEGAN);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    press(button, Code::ENDED);
    runFor(0.1);
    // The wait runs from the first lift. 0.1 and 0.25 s make 0.35 s, still short of 0.4 s, and the
    // next 0.1 s passes it.
    tap(button);  // a second touch during the wait starts no other receive step
    runFor(0.25);
    EXPECT_TRUE(received.empty());
    takeEffects();
    runFor(0.1);
    EXPECT_EQ(received, (std::vector<std::pair<double, double>>{{250000, 5000}}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::RECEIVE_MONEY)});
    runFor(0.15);
    EXPECT_EQ(popup->getParent(), scene);  // shrinking
    // About 0.8 s after the lift the exit is finished; at 0.6 s the popup was still in the scene.
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_NEAR(find(popup, "Root")->getScale(), 0.0f, 1e-3);
    // A receive step started by the second touch would have run by now and added a second pair.
    runFor(1.0);
    EXPECT_EQ(received.size(), 1u);
    popup->release();
}

TEST_F(DailyBonusPopupTest,
       WithoutACallbackTheReceiveStepPlaysNoMoneySoundButStillRemovesThePopup) {
    DailyBonusPopup* popup = build(false);
    popup->show(scene);
    runFor(1.6);
    popup->retain();
    tap(find(popup, "ButtonReceive"));
    // Takes the click away first, so that a sound found afterwards could only come from the
    // receive step or the exit.
    takeEffects();
    runFor(1.0);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

}  // namespace
