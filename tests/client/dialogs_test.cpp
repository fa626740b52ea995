// The yes/no question and the notice: their layouts and texts, every answer (buttons, the back
// key, taps outside and inside), who closes them, the states in which they answer, resizing, and
// the jackpot notices of the screen short-cuts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/screen_shortcuts.h"
#include "client/support/dialog_fixture.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "server/svr_jackpot.h"

namespace {

using client_test::DialogTest;
using Result = YesNoConfirmResult;
using State = InterfacePopupBoard::State;

// Opens the yes/no question and the notice in a running scene, answers them with buttons, the back
// key or taps outside, and checks what the owner hears and whether the dialog stays. The open
// helpers run past the opening animation and drain the sounds, so a test sees what its own input
// caused. Callbacks write into the fixture: the question's answers in order, the notice's as a
// count. The question waits for its owner to close it, while the notice closes itself. Closing
// takes effect at once but removal follows an animation, so tests retain a dialog before asking
// for its parent.
class DialogsTest : public DialogTest {
  protected:
    void TearDown() override {
        // The jackpot requirement is a global that outlives the test, so it goes back to its
        // defaults here.
        s_jackpotRequire = JackpotRequire{};
        DialogTest::TearDown();
    }

    // The callback records the result and does not close the question, so one test can give
    // several answers to the same dialog.
    YesNoConfirmPopup* openQuestion() {
        YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
        question->setCallback([this](Result result) { answers.push_back(result); });
        question->attach(scene, 300);
        runFor(0.3);  // past the opening animation
        takeEffects();
        return question;
    }
    NotifyPopup* openNotice() {
        NotifyPopup* notice = BoardManager::createNotifyPopup();
        // The callback drains the sounds and keeps their number. A click played before it would
        // therefore show up in that number and be missing from the test's later check, which is
        // how the order of the two is told.
        notice->initValue("Hello", [this] {
            ++notified;
            effectsAtCallback = takeEffects().size();
        });
        notice->attach(scene, 300);
        runFor(0.3);
        takeEffects();
        return notice;
    }
    // Counts the key events that reach the screen under the dialogs.
    void listenUnder() {
        // The layer has order 0 and the dialogs 300. Scene graph priority serves the upper node
        // first, so a key gets here only when no dialog above has stopped it.
        auto* layer = eng::Layer::create();
        scene->addChild(layer, 0);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](eng::KeyCode, eng::Event*) { ++keysBelow; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    }
    // Both buttons of the question have a child named Label, so the search has to start from the
    // button and not from the popup.
    static std::string labelOf(eng::Node* popup, const std::string& button) {
        return textOf(find(popup, button), "Label");
    }

    std::vector<Result> answers;
    int notified = 0;
    // Starts at a number that no test expects, so the check for 0 cannot pass unless the callback
    // has run.
    std::size_t effectsAtCallback = 99;
    int keysBelow = 0;
};

TEST_F(DialogsTest, TheQuestionIsBuiltFromItsLayoutWithTheYesAndNoTextsAndItsLines) {
    YesNoConfirmPopup* question = openQuestion();
    EXPECT_EQ(question->getTag(), YES_NO_CONFIRM_POPUP);
    // Black at 175 of 255, about 69 percent, over the whole window.
    EXPECT_EQ(question->getColor(), eng::Color4B(0, 0, 0, 175));
    EXPECT_EQ(question->getContentSize(), director->getWinSize());
    // Both sides come from the same text table, so they would agree even if it had failed to load;
    // the literal below rules that out.
    EXPECT_EQ(labelOf(question, "ButtonYes"), text(1));
    EXPECT_EQ(labelOf(question, "ButtonNo"), text(2));
    EXPECT_EQ(labelOf(question, "ButtonYes"), "Có");  // the text table's Vietnamese

    // The same question is filled three times because the second line's visibility must follow the
    // latest call: a line shown once must not stay for the next content.
    question->setContent("Leave the table?", "");
    EXPECT_EQ(textOf(question, "TextContent1"), "Leave the table?");
    EXPECT_FALSE(find(question, "TextContent2")->isVisible());
    question->setContent("Leave the table?", "You lose the bet.");
    EXPECT_TRUE(find(question, "TextContent2")->isVisible());
    EXPECT_EQ(textOf(question, "TextContent2"), "You lose the bet.");
    question->setContent("Again?", "");
    EXPECT_FALSE(find(question, "TextContent2")->isVisible());

    // The first label goes to the yes button and the second to the no button.
    question->setButtonLabel("Stay", "Go");
    EXPECT_EQ(labelOf(question, "ButtonYes"), "Stay");
    EXPECT_EQ(labelOf(question, "ButtonNo"), "Go");
}

TEST_F(DialogsTest, EveryAnswerOfTheQuestionPlaysTheClickAndLeavesTheDialogToItsOwner) {
    listenUnder();
    YesNoConfirmPopup* question = openQuestion();
    const std::string click = effect(SoundEvent::BUTTON_CLICK);

    // Five inputs give four answers: YES from its button, then NO from the other button, from the
    // back key and from the tap outside.
    tap(find(question, "ButtonYes"));
    tap(find(question, "ButtonNo"));
    back();
    tapOutside();
    tap(find(question, "TextContent1"));  // inside the dialog, on no button: no answer
    EXPECT_EQ(answers, (std::vector<Result>{Result::YES, Result::NO, Result::NO, Result::NO}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>(4, click));
    EXPECT_EQ(keysBelow, 0);  // the back key stops at the dialog
    // A second is far longer than the closing animation, so a question that had closed itself
    // would be gone by now.
    runFor(1.0);
    EXPECT_EQ(question->getParent(), scene);  // it never closes itself
    EXPECT_EQ(question->getState(), State::OPEN);

    // The owner closes it from the callback.
    question->setCallback([question](Result) { question->close(false); });
    question->retain();  // held here so the closed dialog can still be asked for its parent
    tap(find(question, "ButtonYes"));
    // The close came from inside the tap; the node leaves its parent once the closing animation
    // has run in these frames.
    runFor(0.2);
    EXPECT_EQ(question->getParent(), nullptr);
    question->release();
}

TEST_F(DialogsTest, AQuestionWithoutCallbackOnlyClicksAndAClosingOneHearsNoKeyOrTapOutside) {
    // Made by hand, since openQuestion() would install a callback.
    YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
    question->attach(scene, 300);
    runFor(0.3);
    takeEffects();
    tap(find(question, "ButtonYes"));
    back();
    EXPECT_EQ(takeEffects().size(), 2u);
    EXPECT_EQ(question->getParent(), scene);

    question->setCallback([this](Result result) { answers.push_back(result); });
    question->retain();
    question->close(false);  // CLOSED at once, removed after its animation
    // The question is still waiting for its animation here, so it is the CLOSED state that makes
    // it ignore the key and the tap, not its removal.
    back();
    tapOutside();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(takeEffects().empty());
    runFor(0.2);
    EXPECT_EQ(question->getParent(), nullptr);
    question->release();
}

TEST_F(DialogsTest, ResizingTheQuestionLaysItOutAgainWithTheButtonsKeptAtItsLowerCorners) {
    YesNoConfirmPopup* question = openQuestion();
    EXPECT_EQ(question->getSize(), eng::Size(600, 360));
    question->setSize(800, 420);
    EXPECT_EQ(question->getSize(), eng::Size(800, 420));
    auto* no = find(question, "ButtonNo");
    auto* background = find(question, "Background");
    // The position is the button's centre, so half the width more gives its right edge, 800 - 65 =
    // 735. Half the height less gives the lower edge, 25 above the bottom.
    EXPECT_FLOAT_EQ(no->getPositionX() + no->getContentSize().width * 0.5f, 800.0f - 65.0f);
    EXPECT_FLOAT_EQ(no->getPositionY() - no->getContentSize().height * 0.5f, 25.0f);
    EXPECT_EQ(background->getContentSize(), eng::Size(800, 420));
    tap(no);  // it still answers where it now lies
    EXPECT_EQ(answers, std::vector<Result>{Result::NO});
}

TEST_F(DialogsTest, TheNoticeRunsItsCallbackThenClosesItselfAndClicksAfterwards) {
    NotifyPopup* notice = openNotice();
    EXPECT_EQ(notice->getTag(), NOTIFY_POPUP);
    EXPECT_EQ(labelOf(notice, "ButtonOk"), "OK");
    EXPECT_EQ(textOf(notice, "TextContent"), "Hello");
    notice->retain();
    // One tap runs three steps in a fixed order, checked below: the callback, then the click
    // sound, with the notice CLOSED when the tap returns.
    tap(find(notice, "ButtonOk"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(effectsAtCallback, 0u);  // the click comes after the callback
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effect(SoundEvent::BUTTON_CLICK)});
    EXPECT_EQ(notice->getState(), State::CLOSED);
    // A second tap on OK, the back key or a tap outside while it closes does nothing more.
    tap(find(notice, "ButtonOk"));
    back();
    tapOutside();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(takeEffects().empty());
    runFor(0.2);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
}

TEST_F(DialogsTest, TheBackKeyAndATapOutsideAnswerTheNoticeAndOneWithoutCallbackStillCloses) {
    listenUnder();
    NotifyPopup* byKey = openNotice();
    byKey->retain();
    // The notice takes the key as its answer and stops it, so the count of the layer below stays
    // at 0.
    back();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(keysBelow, 0);
    runFor(0.2);
    EXPECT_EQ(byKey->getParent(), nullptr);
    back();
    EXPECT_EQ(keysBelow, 1);  // gone: the key reaches the screen again
    byKey->release();

    NotifyPopup* byTap = openNotice();
    tap(find(byTap, "TextContent"));  // inside: nothing
    EXPECT_EQ(notified, 1);
    tapOutside();
    EXPECT_EQ(notified, 2);

    NotifyPopup* silent = BoardManager::createNotifyPopup();
    silent->initValue("No callback", nullptr);
    silent->attach(scene, 300);
    // These frames also carry the notice before this one past its closing animation, so the OK
    // tapped next belongs to the silent notice.
    runFor(0.3);
    silent->retain();
    tap(find(silent, "ButtonOk"));
    runFor(0.2);
    EXPECT_EQ(silent->getParent(), nullptr);
    silent->release();
}

TEST_F(DialogsTest, TheNoticeTakesItsButtonLabelAndSize) {
    NotifyPopup* notice = openNotice();
    notice->setButtonLable("Got it");
    EXPECT_EQ(labelOf(notice, "ButtonOk"), "Got it");
    notice->setSize(700, 470);
    auto* root = find(notice, "Root");
    EXPECT_EQ(root->getContentSize(), eng::Size(700, 470));
    EXPECT_EQ(find(notice, "Background")->getContentSize(), eng::Size(700, 470));
    // The content stays in the middle of the window.
    const eng::Vec2 centre = root->convertToWorldSpace(eng::Vec2(350, 235));
    // (350, 235) is the middle of a root of 700 by 470, so it must fall on the middle of the
    // window. A resize that left the root where it was would move this point by half of the
    // growth.
    EXPECT_NEAR(centre.x, director->getWinSize().width * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, director->getWinSize().height * 0.5f, 0.5f);
}

TEST_F(DialogsTest, TheJackpotNoticesExplainTheTableWithItsRequirementsAndRunTheCallback) {
    // The notice's text is filled from this global when it is made, so the values have to be set
    // before the short-cut is called. The minimum of 25000000 is written as $25M.
    s_jackpotRequire.consecutive = 3;
    s_jackpotRequire.requireMoneyMinimum = 25000000;
    ScreenShortcuts::showJackpotExplain(nullptr, [this] { ++notified; });  // no parent: nothing
    EXPECT_EQ(scene->getChildByTag(NOTIFY_POPUP), nullptr);

    ScreenShortcuts::showJackpotExplain(scene, [this] { ++notified; });
    auto* notice = dynamic_cast<NotifyPopup*>(scene->getChildByTag(NOTIFY_POPUP));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 300);
    EXPECT_EQ(textOf(notice, "TextContent"), GameUtils::formatTemplate(text(141), {"3", "$25M"}));
    EXPECT_EQ(labelOf(notice, "ButtonOk"), text(143));
    EXPECT_EQ(find(notice, "Root")->getContentSize(), eng::Size(700, 460));
    runFor(0.3);
    tap(find(notice, "ButtonOk"));
    // A count of 1 also shows that the call without a parent did not run its callback.
    EXPECT_EQ(notified, 1);
    // Lets the first notice leave the scene; otherwise the next lookup by the same tag could
    // return it.
    runFor(0.2);

    ScreenShortcuts::showJackpotExplain2(scene, nullptr, 1, 50000, 2500);
    notice = dynamic_cast<NotifyPopup*>(scene->getChildByTag(NOTIFY_POPUP));
    ASSERT_NE(notice, nullptr);
    // The text does not follow the order of the arguments: 2500 comes first as $2,5K, then the
    // name of rule 1, then 50000 as 50K without the dollar sign, and last the two values of the
    // global requirement.
    EXPECT_EQ(textOf(notice, "TextContent"),
              GameUtils::formatTemplate(text(142),
                                        {"$2,5K", GameUtils::getRuleName(1), "50K", "3", "$25M"}));
    EXPECT_EQ(find(notice, "Root")->getContentSize(), eng::Size(700, 470));
}

}  // namespace
