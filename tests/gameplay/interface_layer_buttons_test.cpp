// The interface layer's room information, bonus panel, buttons, quit toggle, after-match panel,
// badge, texts and its hiding before the scene is left, driven through taps where a player taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/interface_popup_board.h"
#include "client/notify_popup.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "engine/ui/helper.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/support/interface_layer_fixture.h"
#include "lobby/lobby_setting_board.h"

namespace {

using eng::Vec2;
using gameplay_test::InterfaceLayerTest;

// Puts an interface layer on the fixture's scene for each test and counts how often its quit
// callback runs. Tests find widgets by name, tap them or call the handlers directly, and then read
// the scene's records, the popups and the counter.
class InterfaceLayerButtonsTest : public InterfaceLayerTest {
  protected:
    void SetUp() override {
        InterfaceLayerTest::SetUp();
        // The screen is chosen first because the layout below is built from the director's visible
        // size.
        useScreen(1136.0f, 640.0f);
        hud = GPTLInterfaceLayer::create();
        hud->setGPTLScene(gameScene);
        hud->initLayout(director->getVisibleSize());
        hud->initTable(1);
        hud->setQuitCallback([this] { ++quits; });
        gameScene->addChild(hud, GPTLInterfaceLayer::kZOrderLayer);
    }

    // The name is searched through the layer's whole widget tree. A wrong name shows up as null,
    // so tests assert on the result where a missing widget would hide the real failure.
    eng::ui::Widget* widget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(hud, name);
    }
    std::string textOf(const std::string& name) const {
        return widget_helper::getText(widget(name));
    }
    // Reads the text in the language set at the time of the call, so expected values follow a
    // language switch.
    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }

    // The grow-and-fade copies of the bonus text on the layer.
    int bonusCopies() const {
        int count = 0;
        for (eng::Node* child : hud->getChildren()) {
            // Only direct children of the layer are counted. The original bonus text sits deeper,
            // inside the panel, and so never adds to the number.
            count += dynamic_cast<eng::ui::TextBMFont*>(child) ? 1 : 0;
        }
        return count;
    }

    GPTLInterfaceLayer* hud = nullptr;
    int quits = 0;
};

TEST_F(InterfaceLayerButtonsTest, TheRoomInformationShowsBetAndRule) {
    hud->setBetMoney(12500);
    hud->setRule(1);
    // Thousands are separated by a dot: 12500 becomes $12.500.
    EXPECT_EQ(textOf("TextBet"), "$12.500");
    EXPECT_EQ(textOf("TextRule"), text(178));
    hud->setRule(7);
    // A rule number without a text of its own falls back to a fixed string instead of leaving the
    // previous rule on screen.
    EXPECT_EQ(textOf("TextRule"), "Unknown rule");
}

// Rates above 1 show the panel and a rate of 1 puts it away. The slide and its sound belong to the
// panel's appearance, while the growing copy belongs to every rate that is set.
TEST_F(InterfaceLayerButtonsTest, ABonusRateSlidesThePanelInOnceAndGrowsACopyOfTheRateEachTime) {
    eng::ui::Widget* panel = widget("LayoutBonus");
    ASSERT_NE(panel, nullptr);
    const Vec2 home = panel->getPosition();
    hud->setBonusRate(2.0f);
    EXPECT_DOUBLE_EQ(hud->getBonusRate(), 2.0);
    EXPECT_TRUE(panel->isVisible());
    // The panel jumps 150 to the left within the call and then slides back to its home place.
    EXPECT_EQ(panel->getPosition(), home + Vec2(-150.0f, 0.0f));
    EXPECT_EQ(textOf("TextBonus"), " x2");
    EXPECT_EQ(plays(SoundEvent::LAYOUT_BONUS), 1);
    EXPECT_EQ(bonusCopies(), 1);
    runFor(0.45);
    EXPECT_EQ(panel->getPosition(), home);

    hud->setBonusRate(2.0f);
    // The panel is already out, so the same rate moves nothing and plays no second sound.
    EXPECT_EQ(plays(SoundEvent::LAYOUT_BONUS), 1);
    EXPECT_EQ(panel->getPosition(), home);
    // The first copy may still be fading when the second one starts, so the exact number is left
    // open here.
    EXPECT_GE(bonusCopies(), 1);
    runFor(0.6);
    EXPECT_EQ(bonusCopies(), 0);  // each copy removes itself

    hud->setBonusRate(1.0f);
    EXPECT_TRUE(panel->isVisible());  // still sliding out
    runFor(0.45);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getPosition(), home + Vec2(-150.0f, 0.0f));
    // The old rate stays on the panel while it slides out. A rate of 1 writes no text, grows no
    // copy and plays no sound.
    EXPECT_EQ(textOf("TextBonus"), " x2");
    EXPECT_EQ(bonusCopies(), 0);
    EXPECT_EQ(plays(SoundEvent::LAYOUT_BONUS), 1);
}

TEST_F(InterfaceLayerButtonsTest, TheGrowingCopyStandsOverTheBonusText) {
    eng::ui::Widget* original = widget("TextBonus");
    hud->setBonusRate(3.0f);
    eng::Node* copy = nullptr;
    for (eng::Node* child : hud->getChildren()) {
        if (dynamic_cast<eng::ui::TextBMFont*>(child)) {
            copy = child;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(widget_helper::getText(copy), " x3");
    runFor(0.45);  // the panel has come to rest
    const eng::Size size = original->getContentSize();
    const Vec2 centre = original->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    const Vec2 copied = copy->getParent()->convertToWorldSpace(copy->getPosition());
    // The copy was placed before the panel slid in, 150 to the left of where it rests.
    EXPECT_NEAR(copied.x, centre.x - 150.0f, 0.5f);
    EXPECT_NEAR(copied.y, centre.y, 0.5f);
}

// A second layer is needed because the one from the set-up was laid out without the safe area. The
// flag is set before it is created.
TEST_F(InterfaceLayerButtonsTest, WithTheSafeAreaTheBonusPanelTravelsFurther) {
    s_enableSafeArea = true;
    GPTLInterfaceLayer* safe = GPTLInterfaceLayer::create();
    safe->setGPTLScene(gameScene);
    safe->initLayout(director->getVisibleSize());
    gameScene->addChild(safe);
    // Searched from the new layer, since the scene now holds two panels of this name.
    eng::ui::Widget* panel = eng::ui::Helper::seekWidgetByName(safe, "LayoutBonus");
    const Vec2 home = panel->getPosition();
    safe->setBonusRate(2.0f);
    EXPECT_EQ(panel->getPosition(), home + Vec2(-200.0f, 0.0f));
}

TEST_F(InterfaceLayerButtonsTest, TappingTheBonusPanelExplainsTheRateAndTheTablesLuck) {
    UserData::getInstance()->setLuckyValue(15.0f);
    hud->setBonusRate(2.0f);
    // The panel has to finish its slide, or the tap would be aimed at a moving target.
    runFor(0.45);
    tap(widget("LayoutBonus"));
    const std::vector<InterfacePopupBoard*> notices = gameScene->popupsWithTag(NOTIFY_POPUP);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getLocalZOrder(), 300);
    ASSERT_NE(dynamic_cast<NotifyPopup*>(notices[0]), nullptr);
    // The luck of 15.0 is written without decimals, as 15.
    EXPECT_EQ(textIn(notices[0], "TextContent"),
              GameUtils::formatTemplate(text(148), {text(149), "15"}));
    EXPECT_EQ(contentSizeOf(notices[0]), eng::Size(650.0f, 450.0f));
    EXPECT_EQ(clicks(), 1);
    // Its OK only closes it.
    runFor(0.3);
    tap(widgetIn(notices[0], "ButtonOk"));
    runFor(0.3);
    EXPECT_TRUE(gameScene->popupsWithTag(NOTIFY_POPUP).empty());
    // The notice shares the scene with the quit question, so this makes sure that its OK does not
    // arm quitting.
    EXPECT_FALSE(hud->getQuitState());
    EXPECT_EQ(quits, 0);
}

TEST_F(InterfaceLayerButtonsTest, QuittingOutsideAJackpotRoundArmsAtOnceAndCancellingCallsNothing) {
    // The names tell the state, not the action: ButtonCloseState arms quitting and ButtonOpenState
    // takes it back. Exactly one of the two is visible at a time.
    eng::ui::Widget* quit = widget("ButtonCloseState");
    eng::ui::Widget* cancel = widget("ButtonOpenState");
    EXPECT_FALSE(hud->getQuitState());
    EXPECT_TRUE(quit->isVisible());
    EXPECT_FALSE(cancel->isVisible());

    tap(quit);
    EXPECT_TRUE(hud->getQuitState());
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(quit->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(clicks(), 1);

    tap(cancel);
    EXPECT_FALSE(hud->getQuitState());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(quit->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(clicks(), 2);

    // The scene's back key arms it the same way, every time.
    hud->setQuitState(true);
    // Setting the same state again is not filtered out. One tap and two calls with true make three
    // callbacks, and a call with false makes none.
    hud->setQuitState(true);
    EXPECT_EQ(quits, 3);
    hud->setQuitState(false);
    EXPECT_EQ(quits, 3);
    EXPECT_TRUE(quit->isVisible());
    // The quit callback is not needed: without one nothing is called.
    hud->setQuitCallback({});
    hud->setQuitState(true);
    // Reached without a callback set, so onQuit has to cope with an empty one.
    hud->onQuit();
    EXPECT_EQ(quits, 3);
}

// While a jackpot round runs, the quit button only opens a question. Neither the state nor the
// callback changes until Yes is tapped.
TEST_F(InterfaceLayerButtonsTest, QuittingDuringAJackpotRoundAsksFirst) {
    gameScene->round = true;
    // A question still open is replaced.
    hud->onQuitButtonClick(widget("ButtonCloseState"));
    ASSERT_EQ(gameScene->popupsWithTag(YES_NO_CONFIRM_POPUP).size(), 1u);
    hud->onQuitButtonClick(widget("ButtonCloseState"));
    const std::vector<InterfacePopupBoard*> questions =
        gameScene->popupsWithTag(YES_NO_CONFIRM_POPUP);
    ASSERT_EQ(questions.size(), 1u);
    InterfacePopupBoard* question = questions[0];
    EXPECT_EQ(question->getLocalZOrder(), 300);
    ASSERT_NE(dynamic_cast<YesNoConfirmPopup*>(question), nullptr);
    EXPECT_EQ(textIn(question, "TextContent1"), text(139));
    ASSERT_NE(widgetIn(question, "TextContent2"), nullptr);
    // The popup has room for two texts. This question uses only the first, so the second must be
    // hidden and not left showing its layout text.
    EXPECT_FALSE(widgetIn(question, "TextContent2")->isVisible());
    EXPECT_FALSE(hud->getQuitState());
    EXPECT_EQ(quits, 0);
    runFor(0.3);  // the question opens

    // No: nothing is armed and the question closes.
    tap(widgetIn(question, "ButtonNo"));
    EXPECT_FALSE(hud->getQuitState());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(widget("ButtonCloseState")->isVisible());
    runFor(0.3);
    EXPECT_TRUE(gameScene->popupsWithTag(YES_NO_CONFIRM_POPUP).empty());

    // Yes: armed, and the scene is told.
    hud->onQuitButtonClick(widget("ButtonCloseState"));
    // The earlier question has closed by now, so the front entry is the new one. The old pointer
    // must not be used any longer.
    question = gameScene->popupsWithTag(YES_NO_CONFIRM_POPUP).front();
    // The popup needs its opening time before its buttons are tapped.
    runFor(0.3);
    tap(widgetIn(question, "ButtonYes"));
    EXPECT_TRUE(hud->getQuitState());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(widget("ButtonOpenState")->isVisible());
    EXPECT_FALSE(widget("ButtonCloseState")->isVisible());
    runFor(0.3);
    EXPECT_TRUE(gameScene->popupsWithTag(YES_NO_CONFIRM_POPUP).empty());
}

TEST_F(InterfaceLayerButtonsTest, SettingsOpensOneBoardInItsInMatchMode) {
    tap(widget("ButtonSettings"));
    std::vector<InterfacePopupBoard*> boards = gameScene->popupsWithTag(LOBBY_SETTING_BOARD);
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_NE(dynamic_cast<LobbySettingBoard*>(boards[0]), nullptr);
    ASSERT_NE(widgetIn(boards[0], "ButtonExit"), nullptr);
    // Opened from a match, the board cannot leave the application.
    EXPECT_FALSE(widgetIn(boards[0], "ButtonExit")->isEnabled());
    EXPECT_EQ(boards[0]->getLocalZOrder(), 300);
    EXPECT_EQ(clicks(), 1);
    // The handler is called without a sender, so it must not rely on one. It still makes the click
    // sound, and a board that is already open does not become two.
    hud->onSettingsButtonClick(nullptr);
    // The list is fetched again because the second call may have put a new board in place of the
    // first.
    boards = gameScene->popupsWithTag(LOBBY_SETTING_BOARD);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_FALSE(widgetIn(boards[0], "ButtonExit")->isEnabled());
    EXPECT_EQ(clicks(), 2);
}

TEST_F(InterfaceLayerButtonsTest, HelpContinueAndChooseBetCallTheScene) {
    tap(widget("ButtonHelp"));
    EXPECT_EQ(gameScene->tutorials, std::vector<int>{0});
    hud->showLayoutContinue(true);
    eng::ui::Widget* panel = widget("LayoutContinue");
    EXPECT_TRUE(panel->isVisible());
    // The panel is visible at once but fully transparent, and it reaches full opacity within 0.15
    // s.
    EXPECT_EQ(panel->getOpacity(), 0);
    runFor(0.15);
    EXPECT_EQ(panel->getOpacity(), 255);
    tap(widget("ButtonContinue"));
    tap(widget("ButtonChooseBet"));
    EXPECT_EQ(gameScene->continues, 1);
    EXPECT_EQ(gameScene->chooseBets, 1);
    // One click each for Help, Continue and Choose bet.
    EXPECT_EQ(clicks(), 3);

    // During a jackpot round the bet cannot change: the button greys out and takes no taps.
    hud->setChangeBetEnabled(false);
    eng::ui::Widget* chooseBet = widget("ButtonChooseBet");
    EXPECT_FALSE(chooseBet->isEnabled());
    EXPECT_EQ(chooseBet->getColor(), eng::Color3B(150, 150, 150));
    // The tap goes through the normal dispatch, so it shows that the disabled button really
    // ignores touches and is not merely grey.
    tap(chooseBet);
    EXPECT_EQ(gameScene->chooseBets, 1);
    hud->setChangeBetEnabled(true);
    EXPECT_TRUE(chooseBet->isEnabled());
    EXPECT_EQ(chooseBet->getColor(), eng::Color3B(255, 255, 255));
    tap(chooseBet);
    EXPECT_EQ(gameScene->chooseBets, 2);

    hud->showLayoutContinue(false);
    EXPECT_FALSE(panel->isVisible());
    // A hidden panel takes its buttons out of reach, so the count of continues stays at 1.
    tap(widget("ButtonContinue"));
    EXPECT_EQ(gameScene->continues, 1);
}

TEST_F(InterfaceLayerButtonsTest, TheQuitBadgeBouncesThreeTimesAndRests) {
    // Looked up below the quit button's own panel, so an ImageNotify elsewhere in the layout
    // cannot be picked by mistake.
    eng::Node* badge = widget("LayoutButtonQuit")->getChildByName("ImageNotify");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    hud->showNotifyBack(true);
    EXPECT_TRUE(badge->isVisible());
    runFor(1.08);
    EXPECT_LT(badge->getScaleX(), 0.5f);  // the first bounce's drop
    runFor(2.4);
    EXPECT_FLOAT_EQ(badge->getScaleX(), 0.8f);
    // The bouncing is finite: after about 3.5 s no action is left on the badge, and it rests at a
    // scale of 0.8.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    hud->showNotifyBack(false);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(InterfaceLayerButtonsTest, TheTextsFollowTheLanguage) {
    // The rule is set on the scene only. The layer must ask the scene for it when the language
    // changes, which gives text 179 below.
    gameScene->rule = 2;
    // Vietnamese comes last on purpose, as the literal strings after the loop are in that
    // language.
    for (Language language : {Language::ENGLISH, Language::VIETNAMESE}) {
        // The text manager is switched first, because the layer and the expected values both read
        // from it.
        TextManager::getInstance()->setLanguageType(language);
        hud->changeLanguage(language);
        EXPECT_EQ(textOf("TextBonusLabel"), text(147));
        EXPECT_EQ(textOf("TextBetTitle"), text(5));
        EXPECT_EQ(textOf("TextRuleTitle"), text(6));
        EXPECT_EQ(textOf("TextBMMesage"), text(83));
        EXPECT_EQ(textOf("TextVideoHint"), text(27));
        EXPECT_EQ(widget_helper::getText(widget("ButtonContinue")->getChildByName("Label")),
                  text(183));
        EXPECT_EQ(widget_helper::getText(widget("ButtonChooseBet")->getChildByName("Label")),
                  text(182));
        EXPECT_EQ(textOf("LabelJackpot"), text(134));
        EXPECT_EQ(textOf("LabelRound"), text(135));
        EXPECT_EQ(textOf("TextRule"), text(179));
    }
    EXPECT_EQ(textOf("LabelRound"), "Vòng");
    // The hourly button's title and its get-now label come from the layout's set-up only.
    EXPECT_EQ(textOf("BMLabelTitle"), "Quà theo giờ");
    EXPECT_EQ(textOf("BMLabelGetNow"), "Nhận ngay");
}

TEST_F(InterfaceLayerButtonsTest, LeavingHidesEverythingButTheBackground) {
    // Both panels are opened first so that there is something extra on screen to hide.
    hud->showLayoutContinue(true);
    hud->showLayoutRewards(true);
    hud->hideLayerForQuit();
    for (eng::Node* child : hud->getRoot()->getChildren()) {
        // Each direct child of the root is visible exactly when it is the background. Deeper nodes
        // need no check, as they are not drawn under a hidden parent.
        EXPECT_EQ(child->isVisible(), child->getName() == "Image_1") << child->getName();
        // Running actions must be stopped as well, or one of them could still change a hidden node
        // afterwards.
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u) << child->getName();
    }
    // Without this check the loop would also pass if the background were missing altogether.
    EXPECT_NE(hud->getRoot()->getChildByName("Image_1"), nullptr);
}

}  // namespace
