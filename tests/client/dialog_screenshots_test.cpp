// Screenshots of the dialogs whose layout matters most, drawn headless and compared with the
// stored pictures (engine/render/support/golden.h says how they are written again on purpose):
// the yes/no question and the out-of-money popup filled as their owners fill them.

#include <gtest/gtest.h>

#include <string>

#include "client/board_manager.h"
#include "client/get_money_to_play_popup.h"
#include "client/support/dialog_fixture.h"
#include "client/yes_no_confirm_popup.h"
#include "engine/layer.h"
#include "engine/render/renderer.h"
#include "engine/render/support/golden.h"

namespace {

using client_test::DialogTest;

class DialogScreenshotsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A plain table-green screen under the dialogs.
        scene->addChild(eng::LayerColor::create(eng::Color4B(18, 70, 48, 255)), -10);
    }
    eng::Image shot() {
        runFor(0.5);  // past the opening animation
        return renderer.captureFrame();
    }
    eng::Renderer renderer;
};

TEST_F(DialogScreenshotsTest, TheQuestionWithTwoLinesAndItsAnswers) {
    YesNoConfirmPopup* question = BoardManager::createYesNoConfirmPopup();
    question->setContent("Bạn có muốn rời bàn chơi không?", "Bạn sẽ mất tiền cược của ván này.");
    question->attach(scene, 300);
    EXPECT_TRUE(golden::matches(shot(), "client_yes_no_question"));
}

TEST_F(DialogScreenshotsTest, TheOutOfMoneyPopupWithFreeGoldAndTheLaddersGift) {
    GetMoneyToPlayPopup* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    popup->attach(scene, 300);
    popup->setEnableFreeGold(true);
    popup->setTextOfGetGold("+10.000");
    popup->onVideoRewardEnable(true, -1);
    EXPECT_TRUE(golden::matches(shot(), "client_out_of_money"));
}

}  // namespace
