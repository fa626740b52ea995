// The out-of-money popup: its texts, the free-gold and close buttons (request 21), the video
// button's enabling and tint, the ladder's gift and its pulse in place of the video button
// (request 48), the watch-video button without a host, and the closing flags that are off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/support/dialog_fixture.h"
#include "core/game_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"

namespace {

using client_test::DialogTest;
using State = InterfacePopupBoard::State;

class GetMoneyPopupTest : public DialogTest {
  protected:
    void TearDown() override {
        ServerOffline::destroyInstance();
        DialogTest::TearDown();
    }
    GetMoneyToPlayPopup* open() {
        GetMoneyToPlayPopup* popup = BoardManager::createGetMoneyToPlayPopupBoard();
        popup->attach(scene, 300);
        runFor(0.3);
        takeEffects();
        return popup;
    }
    // Fills the popup as its owners do from the savior reply's two entries.
    static void fillAsReply24(GetMoneyToPlayPopup* popup, bool freeGold, bool video) {
        popup->setEnableFreeGold(freeGold);
        popup->setTextOfGetGold(GameUtils::MoneyFormat(10000, "+"));
        popup->setEnableViewAds(video);
        popup->setTextOfViewAds(GameUtils::MoneyFormat(3000, "+"));
    }
};

TEST_F(GetMoneyPopupTest, ItOpensWithItsTextsTheVideoButtonAndTheLadderHidden) {
    GetMoneyToPlayPopup* popup = open();
    EXPECT_EQ(popup->getTag(), GET_MONEY_TO_PLAY_POPUP);
    EXPECT_EQ(textOf(popup, "TextContent"), text(7));
    EXPECT_EQ(textOf(popup, "TextVideoHint"), text(27));
    EXPECT_EQ(textOf(popup, "TextBMMesage"), text(83));
    EXPECT_TRUE(find(popup, "ButtonViewAds")->isVisible());
    EXPECT_FALSE(find(popup, "ButtonVideoBonusReward")->isVisible());

    // The back key and taps outside leave it open.
    back();
    tapOutside();
    runFor(0.3);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getState(), State::OPEN);

    // A language change re-reads its texts.
    switchLanguage(Language::ENGLISH);
    EXPECT_EQ(textOf(popup, "TextContent"), "You are out of money! Get some more to keep playing.");
    EXPECT_EQ(textOf(popup, "TextVideoHint"), text(27));
}

TEST_F(GetMoneyPopupTest, FreeGoldAndTheCloseButtonBothAskForTheGoldAndShowItsAmount) {
    GetMoneyToPlayPopup* popup = open();
    fillAsReply24(popup, false, true);
    auto* gold = find<eng::ui::Button>(popup, "ButtonGetGold");
    auto* close = find<eng::ui::Button>(popup, "ButtonClose");
    EXPECT_FALSE(gold->isEnabled());
    EXPECT_EQ(textOf(gold, "LabelGold"), "+10.000");
    EXPECT_EQ(textOf(close, "LabelGold"), "+10.000");

    // With the free-gold button off, the close button still takes the gold and closes.
    popup->retain();
    tap(gold);
    EXPECT_TRUE(pendingRequests().empty());
    tap(close);
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":21})"});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    runFor(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    frame();

    GetMoneyToPlayPopup* again = open();
    fillAsReply24(again, true, true);
    again->setEnableFreeGold(true);  // writes the kept amount again
    EXPECT_EQ(textOf(find(again, "ButtonClose"), "LabelGold"), "+10.000");
    tap(find(again, "ButtonGetGold"));
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":21})"});
    EXPECT_EQ(again->getState(), State::CLOSED);
}

TEST_F(GetMoneyPopupTest, AClosingPopupTakesNoSecondTapSoTheGiftIsBookedOnce) {
    ServerOffline::getInstance();
    for (const char* first : {"ButtonGetGold", "ButtonClose"}) {
        const double before = SvrUserProfile::getMoney();
        GetMoneyToPlayPopup* popup = open();
        fillAsReply24(popup, true, true);
        popup->retain();
        tap(find(popup, first));
        // Within the 0.1 s closing animation every button is still under the finger.
        tap(find(popup, "ButtonGetGold"));
        tap(find(popup, "ButtonClose"));
        tap(find(popup, "ButtonViewAds"));
        EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":21})"}) << first;
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
        runFor(0.2);
        EXPECT_EQ(popup->getParent(), nullptr) << first;
        popup->release();
        EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney() - before, 10000.0) << first;
    }
}

TEST_F(GetMoneyPopupTest, DisablingTheVideoButtonTintsItGreyAndEnablingItMakesItWhiteAndOpaque) {
    GetMoneyToPlayPopup* popup = open();
    auto* video = find<eng::ui::Button>(popup, "ButtonViewAds");
    auto* amount = find(popup, "LabelViewAds");
    video->setOpacity(120);
    popup->setEnableViewAds(false);
    EXPECT_FALSE(video->isEnabled());
    EXPECT_EQ(video->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(amount->getColor(), eng::Color3B(100, 100, 100));
    popup->setEnableViewAds(true);
    EXPECT_TRUE(video->isEnabled());
    for (eng::Node* node : std::initializer_list<eng::Node*>{video, amount}) {
        EXPECT_EQ(node->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(node->getOpacity(), 255);
    }
    popup->setTextOfViewAds("+3.000");
    EXPECT_EQ(textOf(popup, "LabelViewAds"), "+3.000");
}

TEST_F(GetMoneyPopupTest,
       TheLadderGiftPulsesFromItsTimeStaysStillWithoutOneAndStopsWhenSwitchedOff) {
    GetMoneyToPlayPopup* popup = open();
    eng::Node* box = find(popup, "ImageBox");
    eng::Node* glow = find(popup, "ImageGlow0");
    const float restX = box->getScaleX();
    const float restY = box->getScaleY();
    const double now = static_cast<double>(GameUtils::getCurrentTime());

    // A time in the past: the pulse starts at once.
    popup->onVideoRewardEnable(true, now - 100);
    EXPECT_FALSE(find(popup, "ButtonViewAds")->isVisible());
    EXPECT_TRUE(find(popup, "ButtonVideoBonusReward")->isVisible());
    frame();  // the wait of 0 s ends with the next frame
    EXPECT_TRUE(glow->isVisible());
    runFor(0.4);
    EXPECT_NEAR(box->getScaleX(), restX * 1.1f, 1e-3);
    EXPECT_NEAR(box->getScaleY(), restY * 0.9f, 1e-3);
    runFor(0.4);
    EXPECT_NEAR(box->getScaleX(), restX * 0.9f, 1e-3);
    EXPECT_TRUE(glow->isVisible());
    const float turned = glow->getRotation();
    runFor(1.0);
    EXPECT_NEAR(glow->getRotation() - turned, 18.0f, 0.5f);  // 360 degrees in 20 s

    // Switched off: the box and glows stop and the video button is back.
    popup->onVideoRewardEnable(false, 0);
    EXPECT_TRUE(find(popup, "ButtonViewAds")->isVisible());
    EXPECT_FALSE(find(popup, "ButtonVideoBonusReward")->isVisible());
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(glow->getNumberOfRunningActions(), 0u);

    // No time (-1): the gift shows at rest, without glow.
    popup->onVideoRewardEnable(true, -1);
    EXPECT_FLOAT_EQ(box->getScaleX(), restX);
    EXPECT_FLOAT_EQ(box->getScaleY(), restY);
    runFor(2.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(glow->isVisible());
}

TEST_F(GetMoneyPopupTest, AFutureGiftWaitsForItsTimeAndASwitchOffCancelsTheWait) {
    GetMoneyToPlayPopup* popup = open();
    eng::Node* box = find(popup, "ImageBox");
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    popup->onVideoRewardEnable(true, now + 5);
    runFor(4.5);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    runFor(1.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);

    // Off before the time, then on again for later: the first wait must not start the pulse early.
    popup->onVideoRewardEnable(true, now + 20);
    popup->onVideoRewardEnable(false, 0);
    popup->onVideoRewardEnable(true, GameUtils::getCurrentTime() + 30.0);
    runFor(25.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    runFor(6.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);
}

TEST_F(GetMoneyPopupTest, TheLadderButtonAsksForTheLadderAndTheVideoButtonWithoutAHostOnlyClicks) {
    GetMoneyToPlayPopup* popup = open();
    popup->onVideoRewardEnable(true, -1);
    tap(find(popup, "ButtonVideoBonusReward"));
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{R"({"message_id":48})"});
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    frame();

    popup->onVideoRewardEnable(false, 0);
    tap(find(popup, "ButtonViewAds"));  // no host: no video and no connection
    EXPECT_TRUE(pendingRequests().empty());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    runFor(0.3);
    EXPECT_EQ(popup->getState(), State::OPEN);
    EXPECT_EQ(popup->getParent(), scene);
}

}  // namespace
