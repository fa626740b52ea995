// The interface layer's rewards column: the free-gold and video-reward buttons, the hourly bonus
// button with its count-down on the virtual clock and its claim through the real offline server,
// and the combination frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/reward_popup.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/action.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/gptl_user_slot_node.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/interface_layer_fixture.h"
#include "protocol/message_sender.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

// Each test runs a real layer inside a scene. SetUp builds it, reply() and hourly() make the
// documents that are handed to it, runFor moves the virtual clock, and the outcome is read back
// from widgets looked up by name. expectCounting and expectReady hold the full picture of the
// hourly button's two main states, so a test only names the state it expects. Tests that watch the
// message bus register handlers under the shared listener node, and TearDown removes them again.
class InterfaceLayerRewardsTest : public InterfaceLayerTest {
  protected:
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        // The screen size has to be set before initLayout, which is given the director's visible
        // size.
        useScreen(1136.0f, 640.0f);
        listener = eng::Node::create();
        // The listener never gets a parent, so this reference is what keeps it alive until
        // TearDown releases it.
        listener->retain();
        hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(gameScene);
        hud->initLayout(director->getVisibleSize());
        gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
        button = dynamic_cast<eng::ui::Button*>(widget("ButtonHourlyBonus"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use button without
        // checking it. TearDown still runs.
        ASSERT_NE(button, nullptr);
    }
    void TearDown() override {
        // The handlers capture this fixture and are registered under the listener, so they go
        // before the listener is released. The offline server is destroyed after that, so its
        // state does not pass to the next test, and the base class is torn down last.
        MessageHandler::unregisterHandleMessage(listener);
        listener->release();
        ServerOffline::destroyInstance();
        InterfaceLayerTest::TearDown();
    }

    eng::ui::Widget* widget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(hud, name);
    }
    std::string textOf(const std::string& name) const {
        return widget_helper::getText(widget(name));
    }
    // Reads the widget's own flag, not whether it can be seen on screen: a label inside the hidden
    // hourly button can still count as shown. The name must exist in the layout.
    bool shown(const std::string& name) const { return widget(name)->isVisible(); }

    static double now() { return static_cast<double>(GameUtils::getCurrentTime()); }

    // A reply as the server writes it, parsed.
    static MessageDocument reply(const std::string& text) {
        return JsonHelper::parseStringToJson(text);
    }
    // countDown is the moment of the next claim on the game clock, not a length: now() + 10 shows
    // as 00:00:10. freeMoney is the amount the button's label shows, while money does not appear
    // on it.
    static MessageDocument hourly(double money, double countDown, double freeMoney, int result) {
        MessageDocument document = reply("{}");
        auto& allocator = document.GetAllocator();
        document.AddMember("message_id", 33, allocator);
        document.AddMember("money", money, allocator);
        document.AddMember("count_down_time", countDown, allocator);
        document.AddMember("free_money", freeMoney, allocator);
        document.AddMember("result", result, allocator);
        return document;
    }

    // The screen's end of the bus, as the scene is: hands every reply 33 to the layer and counts
    // the requests of the given ids that reach the server's end.
    void forwardHourlyReplies() {
        MessageHandler::getInstance()->registerHandleMessage(
            listener, MessageID::RESPONSE_HOURLY_BONUS,
            [this](MessageID, const MessageDocument& document) {
                hud->onHourlyBonusData(document);
            });
    }
    // Can be called for several ids on the one listener, since each handler adds to the entry of
    // the id it receives.
    void countRequests(MessageID id) {
        MessageHandler::getInstance()->registerHandleMessage(
            listener, id, [this](MessageID got, const MessageDocument&) { ++requests[got]; });
    }

    // An empty countdown skips the text check, for callers that cannot know the exact second.
    void expectCounting(const std::string& countdown) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(shown("BMLabelTitle"));
        EXPECT_TRUE(shown("BMLabelMoney"));
        EXPECT_TRUE(shown("BMLabelCountDown"));
        EXPECT_FALSE(shown("BMLabelGetNow"));
        EXPECT_FALSE(shown("ImgGet"));
        EXPECT_FALSE(shown("PanelParticle"));
        if (!countdown.empty()) {
            EXPECT_EQ(textOf("BMLabelCountDown"), countdown);
        }
    }
    void expectReady() {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(shown("BMLabelTitle"));
        EXPECT_TRUE(shown("BMLabelMoney"));
        EXPECT_FALSE(shown("BMLabelCountDown"));
        EXPECT_TRUE(shown("BMLabelGetNow"));
        EXPECT_TRUE(shown("ImgGet"));
        EXPECT_TRUE(shown("PanelParticle"));
        // A count-down action left running would go on ticking behind a button that is already
        // ready.
        EXPECT_EQ(hud->getActionByTag(GPTLInterfaceLayer::kTagHourlyCountdown), nullptr);
    }

    eng::Node* listener = nullptr;
    GPTLInterfaceLayer* hud = nullptr;
    eng::ui::Button* button = nullptr;
    // An id that never arrived reads as 0, because operator[] creates a missing entry with a zero
    // count.
    std::map<MessageID, int> requests;
};

TEST_F(InterfaceLayerRewardsTest, TheCountDownTicksOnTheClockAndTurnsTheButtonReady) {
    // The 20000 must not turn up on the label: the text comes from free_money, with a dot between
    // thousands.
    hud->onHourlyBonusData(hourly(20000, now() + 10, 50000, 0));
    expectCounting("00:00:10");
    EXPECT_EQ(textOf("BMLabelMoney"), "+50.000");
    runFor(1.0);
    EXPECT_EQ(textOf("BMLabelCountDown"), "00:00:09");
    runFor(9.0);
    // After 1 + 9 seconds the text has reached zero, but the button is still counting and
    // disabled. It turns ready during the following second, not at the moment zero appears.
    expectCounting("00:00:00");
    runFor(1.0);
    expectReady();
    EXPECT_EQ(textOf("BMLabelMoney"), "+50.000");
    // The button bounces once and comes back to its size.
    runFor(0.5);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(InterfaceLayerRewardsTest, AClaimTimeThatHasComeIsReadyAtOnce) {
    // The boundary case: a claim time equal to the current time leaves nothing to count, so the
    // button skips the counting state.
    hud->onHourlyBonusData(hourly(20000, now(), 100000, 0));
    expectReady();
    EXPECT_EQ(textOf("BMLabelMoney"), "+100.000");
    // A reply missing every member reads as zeros: ready, for nothing.
    hud->onHourlyBonusData(reply(R"({"message_id": 33, "result": "yes", "money": "lots"})"));
    expectReady();
    EXPECT_EQ(textOf("BMLabelMoney"), "+0");
}

TEST_F(InterfaceLayerRewardsTest, TheStatesOfTheButton) {
    // 3725 seconds is 1 × 3600 + 2 × 60 + 5, so hours, minutes and seconds each get a different
    // value.
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::COUNTING, 3725, 50000);
    expectCounting("01:02:05");
    // Hiding still writes both texts, 70000 and 60 seconds, although the money label itself is
    // hidden along with the button.
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::HIDDEN, 60, 70000);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isCascadeColorEnabled());
    EXPECT_TRUE(shown("BMLabelTitle"));
    EXPECT_FALSE(shown("BMLabelMoney"));
    EXPECT_EQ(textOf("BMLabelMoney"), "+70.000");
    EXPECT_EQ(textOf("BMLabelCountDown"), "00:01:00");
    EXPECT_EQ(hud->getActionByTag(GPTLInterfaceLayer::kTagHourlyCountdown), nullptr);

    // Any other state only stops the count-down and hides the particles.
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::READY, 0, 50000);
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::COUNTING, 30, 50000);
    // Counting hides the particles, so they are shown by hand here. Otherwise the check that the
    // next call hides them would pass without it doing anything.
    widget("PanelParticle")->setVisible(true);
    // The time 0 and the amount 1 passed with this state must be ignored: the texts stay at the 30
    // seconds and 50000 set before.
    hud->setHourlyBonusButtonState(5, 0, 1);
    EXPECT_EQ(hud->getActionByTag(GPTLInterfaceLayer::kTagHourlyCountdown), nullptr);
    EXPECT_FALSE(shown("PanelParticle"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(textOf("BMLabelCountDown"), "00:00:30");
    EXPECT_EQ(textOf("BMLabelMoney"), "+50.000");
    // Two seconds without a change in the text show that the ticking has really stopped, not just
    // that its action cannot be found by tag.
    runFor(2.0);
    EXPECT_EQ(textOf("BMLabelCountDown"), "00:00:30");
}

TEST_F(InterfaceLayerRewardsTest, TheHourlyBonusIsClaimedThroughTheServer) {
    ServerOffline::getInstance()->resetUserData();
    double money = SvrUserProfile::getMoney();
    // The balance lives in three places: the server's profile, UserData and the player's slot. All
    // start from the same amount, so the checks below can tell which of them a step has changed.
    UserData::getInstance()->setMoney(money);
    SlotManager::getInstance()->setNumSlot(2);
    SlotInfo mine;
    mine.setSlotIdx(0);
    mine.setMoney(money);
    SlotManager::getInstance()->addSlot(mine);
    // The layer is given the manager's entry for seat 0, not the local mine, so the seat it shows
    // and the slot checked later come from the same place.
    hud->setMainSlot(SlotManager::getInstance()->getSlotInfo(0));
    hud->showLayoutRewards(true);
    forwardHourlyReplies();
    countRequests(MessageID::REQUEST_LOCAL_NOTIFICATION_DATA);
    const Vec2 home = button->getPosition();
    const Vec2 away = home + Vec2(button->getContentSize().width + 100, 0);

    // A fresh ladder pays its first step at once; each later step comes 15 minutes after.
    MessageSender::requestHourlyBonus();
    // The first claim is requested directly, the second by the tap that ends the first turn. The
    // tap ending the second turn sends one more request, whose reply is not looked at.
    for (int claim = 0; claim < 2; ++claim) {
        runFor(0.1);
        const std::vector<InterfacePopupBoard*> rewards = gameScene->popupsWithTag(REWARD_POPUP);
        ASSERT_EQ(rewards.size(), 1u) << claim;
        EXPECT_EQ(rewards[0]->getLocalZOrder(), 300);
        ASSERT_NE(dynamic_cast<RewardPopup*>(rewards[0]), nullptr);
        EXPECT_EQ(textIn(rewards[0], "TextContent"), TextManager::getInstance()->getTextById(88));
        eng::ui::Widget* collect = widgetIn(rewards[0], "ButtonGetGold");
        ASSERT_NE(collect, nullptr);
        EXPECT_EQ(widget_helper::getText(collect->getChildByName("Label")), "+50.000");
        // The server books the reward as soon as it is claimed, while UserData keeps the old
        // amount until the player collects. Until then the two differ by 50000.
        EXPECT_EQ(SvrUserProfile::getMoney(), money + 50000);
        // The button slides out while the reward is shown; nothing is booked on screen yet.
        runFor(0.8);
        EXPECT_EQ(button->getPosition(), away);
        EXPECT_EQ(button->getOpacity(), 0);
        EXPECT_EQ(UserData::getInstance()->getMoney(), money);

        // Collecting books the money on the player's seat and brings the button back, counting
        // down to the next step.
        tap(collect);
        // The expected balance moves on with each turn, so the second turn compares with the start
        // plus 50000, and its own claim brings the server to the start plus 100000.
        money += 50000;
        EXPECT_EQ(UserData::getInstance()->getMoney(), money);
        EXPECT_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(), money);
        frame();
        // Fifteen minutes from the claim, of which up to a second has gone.
        expectCounting("");
        EXPECT_THAT(textOf("BMLabelCountDown"),
                    ::testing::AnyOf(::testing::Eq("00:15:00"), ::testing::Eq("00:14:59")));
        runFor(2.0);
        // Two seconds after collecting, the button is still fully transparent, and 0.8 s later it
        // is home and opaque. The 0.7 s slide back therefore begins only after a wait of about two
        // seconds.
        EXPECT_EQ(button->getOpacity(), 0);
        // The player's seat has counted up to the booked money, and the reward has closed.
        EXPECT_EQ(hud->getMainUserSlot()->getMoney(), money);
        EXPECT_TRUE(gameScene->popupsWithTag(REWARD_POPUP).empty());
        runFor(0.8);
        EXPECT_EQ(button->getPosition(), home);
        EXPECT_EQ(button->getOpacity(), 255);

        // Fifteen minutes later the next step is ready, and the player takes it.
        advanceClock(15 * 60);
        // The jump of 900 seconds comes on top of the nearly three already run since collecting,
        // so the claim time has passed and the button must turn ready within these two seconds.
        runFor(2.0);
        expectReady();
        tap(button);
    }
    // Local notifications are off by default: no plan is asked for.
    EXPECT_EQ(requests[MessageID::REQUEST_LOCAL_NOTIFICATION_DATA], 0);
}

TEST_F(InterfaceLayerRewardsTest, TheSlideOfTheHourlyButtonIsBuiltWithoutRunning) {
    const Vec2 home = button->getPosition();
    // 0 builds the slide out and 1 the slide back. Both are built while the button is at home, yet
    // the second must still bring it back from the far position.
    eng::FiniteTimeAction* out = hud->createMoveHourlyBonusButton(0);
    eng::FiniteTimeAction* back = hud->createMoveHourlyBonusButton(1);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(out->getDuration(), 0.7f);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.7f);
    // Nothing is running these actions yet, so they need a reference of their own to outlive the
    // frames of the next runFor. Once runAction has taken an action, that reference is given back.
    out->retain();
    back->retain();
    runFor(1.0);
    EXPECT_EQ(button->getPosition(), home);
    button->runAction(out);
    out->release();
    runFor(0.8);
    EXPECT_EQ(button->getPosition(), home + Vec2(button->getContentSize().width + 100, 0));
    button->runAction(back);
    back->release();
    runFor(0.8);
    EXPECT_EQ(button->getPosition(), home);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(InterfaceLayerRewardsTest, TheFreeGoldButtonShowsTheNextVideosAmount) {
    for (const char* text : {R"({"ads_money": 2000})", R"({"ads_money": 2000.0})"}) {
        hud->onVideoAdsMoney(reply(text));
        EXPECT_EQ(textOf("TextBMFreeGold"), "+2.000") << text;
    }
    // Whole and decimal numbers are both accepted above, but a number written as a string is not
    // converted and counts as zero.
    hud->onVideoAdsMoney(reply(R"({"ads_money": "2000"})"));
    EXPECT_EQ(textOf("TextBMFreeGold"), "+0");
}

TEST_F(InterfaceLayerRewardsTest, TheVideoRewardButtonTakesTheFreeGoldsPlaceAndItsBoxWakesOnTime) {
    eng::ui::Widget* box = widget("ImageBox");
    const float boxScale = box->getScaleX();
    // animatedAtOnce is checked 0.1 s after the reply and animatedLater another 6 s on, so a wait
    // of 5 s falls between the two checks.
    struct Case {
        const char* name;
        double availableIn;  // from now; negative values are absolute times before the epoch
        bool absoluteNegative;
        bool animatedAtOnce;
        bool animatedLater;
    };
    for (const Case& c :
         {Case{"in the past", -30, false, true, true}, Case{"in 5 s", 5, false, false, true},
          Case{"a negative time", -1, true, false, false}}) {
        // Clears whatever the previous case left scheduled on the layer. It does not reach actions
        // running on the box itself, so stopping those is up to updateLayoutRewards.
        hud->stopAllActions();
        MessageDocument document = reply(R"({"message_id": 47, "result": true})");
        document.AddMember("video_reward_available_at",
                           c.absoluteNegative ? c.availableIn : now() + c.availableIn,
                           document.GetAllocator());
        hud->updateLayoutRewards(document);
        EXPECT_TRUE(shown("LayoutRewards")) << c.name;
        EXPECT_FALSE(shown("ButtonFreeGold")) << c.name;
        EXPECT_TRUE(shown("ButtonVideoBonusReward")) << c.name;
        // The previous case may have left the box in mid-animation. Its scale must be back at the
        // start value, or repeated replies would make the size drift.
        EXPECT_FLOAT_EQ(box->getScaleX(), boxScale) << c.name;
        runFor(0.1);
        EXPECT_EQ(box->getNumberOfRunningActions() > 0, c.animatedAtOnce) << c.name;
        EXPECT_EQ(shown("ImageGlow0"), c.animatedAtOnce) << c.name;
        runFor(6.0);
        EXPECT_EQ(box->getNumberOfRunningActions() > 0, c.animatedLater) << c.name;
        EXPECT_EQ(shown("ImageGlow1"), c.animatedLater) << c.name;
        // A restarted glow must replace the running one, not stack a second action on it.
        EXPECT_LE(widget("ImageGlow0")->getNumberOfRunningActions(), 1u) << c.name;
    }
    hud->updateLayoutRewards(reply(R"({"message_id": 47, "result": false})"));
    EXPECT_TRUE(shown("ButtonFreeGold"));
    EXPECT_FALSE(shown("ButtonVideoBonusReward"));
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(shown("LayoutRewards"));
    // A reply only swaps the two buttons and leaves the column visible; hiding the whole column is
    // a separate call.
    hud->showLayoutRewards(false);
    EXPECT_FALSE(shown("LayoutRewards"));
}

TEST_F(InterfaceLayerRewardsTest, ASwitchOffCancelsTheBoxsWaitAndAnotherTimeReplacesIt) {
    eng::ui::Widget* box = widget("ImageBox");
    auto enable = [this](double at) {
        MessageDocument document = reply(R"({"message_id": 47, "result": true})");
        document.AddMember("video_reward_available_at", at, document.GetAllocator());
        hud->updateLayoutRewards(document);
    };
    enable(now() + 5);
    hud->updateLayoutRewards(reply(R"({"message_id": 47, "result": false})"));
    // Six seconds go past the cancelled wait of five, so a wait that had survived would have woken
    // the box by now.
    runFor(6.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(widget("ImageGlow0")->isVisible());

    // On for 5 s from now, then on again for 30 s: the first wait must not wake the box early.
    enable(now() + 5);
    enable(now() + 30);
    // 25 seconds is well past the first wait of 5 and still short of the second of 30. The 6
    // seconds after that bring the total to 31, where exactly one action must be running.
    runFor(25.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    runFor(6.0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);
}

TEST_F(InterfaceLayerRewardsTest, TheRewardButtonsSendTheirRequests) {
    countRequests(MessageID::REQUEST_VIDEO_REWARD_INFO);
    // The hourly replies are not forwarded to the layer in this test, so the button keeps the
    // state set by hand.
    countRequests(MessageID::REQUEST_HOURLY_BONUS);
    hud->showLayoutRewards(true);
    hud->updateLayoutRewards(reply(R"({"result": true, "video_reward_available_at": 0})"));
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::READY, 0, 50000);
    // Gives the bounce of a button that has just turned ready time to finish before it is tapped.
    runFor(0.5);
    tap(widget("ButtonVideoBonusReward"));
    tap(button);
    runFor(0.1);
    EXPECT_EQ(requests[MessageID::REQUEST_VIDEO_REWARD_INFO], 1);
    EXPECT_EQ(requests[MessageID::REQUEST_HOURLY_BONUS], 1);
    EXPECT_EQ(clicks(), 2);
    // While counting the hourly button takes no taps.
    hud->setHourlyBonusButtonState(HourlyBonusButtonState::COUNTING, 60, 50000);
    tap(button);
    runFor(0.1);
    EXPECT_EQ(requests[MessageID::REQUEST_HOURLY_BONUS], 1);
    // Without a host there is no video and no connection: the free-gold button only clicks.
    hud->updateLayoutRewards(reply(R"({"result": false})"));
    tap(widget("ButtonFreeGold"));
    // Two clicks from before plus this one: the tap on the counting button must not have clicked
    // either.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(InterfaceLayerRewardsTest, TheCombinationFrameNamesThePlayBelowTheTableCentre) {
    eng::ui::Widget* frame = widget("TLCombine");
    eng::ui::Widget* name = widget("txt_combine");
    const std::vector<int> pair = {8, 9};  // two 4s
    hud->showFrame(pair, 2, 1);
    EXPECT_EQ(widget_helper::getText(name), GameUtils::getPokerHandTableName(2, 1, pair));
    EXPECT_FALSE(widget_helper::getText(name).empty());
    // The frame's position is relative to its parent, so it is converted to world space before
    // being compared with the table centre.
    const Vec2 world = frame->getParent()->convertToWorldSpace(frame->getPosition());
    const Vec2 centre = hud->getCardsOnTablePosition();
    EXPECT_NEAR(world.x, centre.x, 0.01f);
    EXPECT_NEAR(world.y, centre.y - 100.0f, 0.01f);
    // The frame fits its text: the name's width after scaling, plus 70 for both sides together.
    EXPECT_FLOAT_EQ(frame->getContentSize().width,
                    name->getContentSize().width * name->getScaleX() + 70.0f);
    EXPECT_EQ(frame->getOpacity(), 0);
    runFor(0.3);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->getOpacity(), 255);

    // The same name again does not fade in again; another name does.
    hud->showFrame(pair, 2, 1);
    EXPECT_EQ(frame->getOpacity(), 255);
    // Each rank takes four numbers in a row, so 8 and 9 are 4s and 0 and 1 are twos. The kind of
    // hand is the same as before, but the name differs, and that is enough for a new fade.
    const std::vector<int> twos = {0, 1};
    hud->showFrame(twos, 2, 1);
    EXPECT_EQ(frame->getOpacity(), 0);
    EXPECT_EQ(widget_helper::getText(name), GameUtils::getPokerHandTableName(2, 1, twos));
    runFor(0.3);

    hud->hideFrame();
    EXPECT_NE(frame->getActionByTag(GPTLInterfaceLayer::kTagCombineHide), nullptr);
    // Shown while it fades out: it comes back.
    hud->showFrame(twos, 2, 1);
    // The name has not changed, yet the fade starts again from zero: the shortcut for a repeated
    // name must not apply while the frame is being hidden.
    EXPECT_EQ(frame->getOpacity(), 0);
    runFor(0.3);
    // Hiding takes no more than 0.2 s, as the last step shows, so a frame still visible after 0.3
    // s means the pending hide was cancelled.
    EXPECT_TRUE(frame->isVisible());
    hud->hideFrame();
    runFor(0.2);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(InterfaceLayerRewardsTest, TheCombinationFrameTakesTheNewLanguageAtOnce) {
    eng::ui::Widget* frame = widget("TLCombine");
    eng::ui::Widget* name = widget("txt_combine");
    const std::vector<int> single = {20};
    TextManager::getInstance()->setLanguageType(Language::VIETNAMESE);
    hud->showFrame(single, 1, 1);
    // The fade-in has to finish first, so that full opacity at the end can prove that no new fade
    // was started.
    runFor(0.3);
    const std::string vietnamese = widget_helper::getText(name);
    TextManager::getInstance()->setLanguageType(Language::ENGLISH);
    const std::string english = GameUtils::getPokerHandTableName(1, 1, single);
    // If both languages gave the same name, the text check below would pass even without the label
    // being rewritten.
    ASSERT_NE(vietnamese, english);
    hud->changeLanguage(Language::ENGLISH);
    EXPECT_EQ(widget_helper::getText(name), english);
    EXPECT_FLOAT_EQ(frame->getContentSize().width,
                    name->getContentSize().width * name->getScaleX() + 70.0f);
    EXPECT_EQ(frame->getOpacity(), 255);  // re-texted in place, not shown again
}

}  // namespace
