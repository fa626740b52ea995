// The video-reward ladder opened from the lobby and claimed on the real offline server: the rows
// show the server's steps (the first claimable, the last the lottery), a claim pays the step
// once through the reward popup and rebuilds the ladder with the step collected and the next one
// counting, the popup cannot be closed while the reward waits, a claim the server refuses pays
// nothing and leaves the row claimable again, and closing asks for the ladder's state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "engine/ui/helper.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_scene.h"
#include "lobby/reward_item.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"
#include "server/svr_user_profile.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::Contains;
using ::testing::Not;

class VideoRewardsTest : public LobbySceneTest {
  protected:
    VideoRewardsPopup* openLadder() {
        tap(widget("ButtonVideoBonusReward"));
        EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_INFO, 0.0), R"({"message_id":48})");
        runFor(0.7);  // the popup fades in, the rows after it
        takeRequests();
        takeEffects();
        return dynamic_cast<VideoRewardsPopup*>(popup(VIDEO_REWARDS_POPUP));
    }
    static std::vector<RewardItem*> rowsOf(VideoRewardsPopup* ladder) {
        std::vector<RewardItem*> rows;
        if (ladder && ladder->getList()) {
            for (eng::ui::Widget* item : ladder->getList()->getItems()) {
                if (auto* row = dynamic_cast<RewardItem*>(item)) {
                    rows.push_back(row);
                }
            }
        }
        return rows;
    }
    // What a row shows: "title|amount|button" with the button "get:<caption>", "video" or "-".
    static std::string rowOf(RewardItem* row) {
        if (row == nullptr) {
            return "<none>";
        }
        std::string button = "-";
        if (row->getButtonGet() && row->getButtonGet()->isVisible()) {
            button = "get:" + textIn(row->getButtonGet(), "LabelText");
        } else if (row->getButtonVideo() && row->getButtonVideo()->isVisible()) {
            button = "video";
        }
        return textIn(row, "LabelText1") + "|" + textIn(row, "LabelText2") + "|" + button;
    }
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !condition(); ++i) {
            frame();
        }
        return condition();
    }
    static bool shown(const eng::Node* node) {
        for (const eng::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return node != nullptr;
    }
    static std::string step(int number) {
        return GameUtils::formatTemplate(text(67), {std::to_string(number)});
    }
};

TEST_F(VideoRewardsTest, AClaimPaysTheStepOnceAndTheLadderMovesOnToTheNextStep) {
    enterWithGift();
    VideoRewardsPopup* ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->getLocalZOrder(), 300);
    std::vector<RewardItem*> rows = rowsOf(ladder);
    // Five steps and the lottery box; the first step is claimable at once.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rowOf(rows[0]), step(1) + "|+10.000|get:" + text(70));
    EXPECT_EQ(rowOf(rows[1]), step(2) + "|+20.000|-");
    EXPECT_EQ(rowOf(rows[4]), step(5) + "|+80.000|-");
    EXPECT_TRUE(rows[5]->isLottery());
    EXPECT_EQ(textIn(rows[5], "LabelText1"), text(68));
    EXPECT_EQ(ladder->getCurrentStep(), 0);

    const double before = SvrUserProfile::getMoney();
    ASSERT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before);
    tap(rows[0]->getButtonGet());
    EXPECT_EQ(clicksIn(takeEffects()), 1);
    EXPECT_FALSE(rows[0]->getButtonGet()->isEnabled());  // no second claim while it is asked
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_CLAIM, 0.0),
              R"({"message_id":50,"is_skip_waiting_phase":false})");
    runFor(0.3);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 10000);
    ASSERT_TRUE(ladder->isBusy());
    eng::Node* reward = ladder->getChildByTag(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(textIn(reward, "TextContent"), text(73));
    EXPECT_EQ(textIn(eng::ui::Helper::seekWidgetByName(reward, "ButtonGetGold"), "Label"),
              "+10.000");
    EXPECT_EQ(awaitRequest(REQUEST_USER_DATA, 0.0), R"({"message_id":13})");

    // While the reward waits, neither the close button nor the back key closes the ladder.
    backKey();
    tap(eng::ui::Helper::seekWidgetByName(ladder, "ButtonClose"));
    runFor(0.3);
    EXPECT_EQ(popup(VIDEO_REWARDS_POPUP), ladder);
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_ENABLE, 0.0), "");

    claim(reward);
    runFor(1.2);  // the money counts up
    EXPECT_FALSE(ladder->isBusy());
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before + 10000);
    EXPECT_EQ(textIn(ladder, "TextBMMoneyUser"), GameUtils::MoneyFormat(before + 10000, ""));
    // Rebuilt from the claim's answer: the first step collected, the second counting its wait
    // with a video to skip it.
    rows = rowsOf(ladder);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(ladder->getCurrentStep(), 1);
    EXPECT_EQ(rowOf(rows[0]), step(1) + "|" + text(72) + "|-");
    EXPECT_TRUE(eng::ui::Helper::seekWidgetByName(rows[0], "ImageCheck")->isVisible());
    EXPECT_EQ(rowOf(rows[1]), step(2) + "|+20.000|video");
    EXPECT_EQ(rows[1]->getRemainingSeconds(), 300 - 1);

    // A claim before the wait is over is refused by the server: nothing is paid and nothing
    // changes but the claim button, enabled again.
    MessageSender::requestVideoRewardClaim(false);
    runFor(0.2);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 10000);
    EXPECT_EQ(ladder->getChildByTag(REWARD_POPUP), nullptr);
    EXPECT_FALSE(ladder->isBusy());
    EXPECT_EQ(ladder->getCurrentStep(), 1);

    // Closing asks for the ladder's state for the lobby's button.
    takeRequests();
    tap(eng::ui::Helper::seekWidgetByName(ladder, "ButtonClose"));
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_ENABLE, 0.3), R"({"message_id":46})");
    runFor(0.3);
    EXPECT_EQ(popup(VIDEO_REWARDS_POPUP), nullptr);
}

TEST_F(VideoRewardsTest, TheSecondStepBecomesClaimableWhenItsWaitIsOver) {
    enterWithGift();
    VideoRewardsPopup* ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    tap(rowsOf(ladder)[0]->getButtonGet());
    runFor(0.3);
    claim(ladder->getChildByTag(REWARD_POPUP));
    runFor(1.2);
    RewardItem* second = rowsOf(ladder)[1];
    ASSERT_EQ(rowOf(second), step(2) + "|+20.000|video");
    const double before = SvrUserProfile::getMoney();
    runFor(300.0);
    EXPECT_EQ(rowOf(second), step(2) + "|+20.000|get:" + text(70));
    tap(second->getButtonGet());
    runFor(0.3);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 20000);
    ASSERT_NE(ladder->getChildByTag(REWARD_POPUP), nullptr);
}

TEST_F(VideoRewardsTest, TheLastStepIsALotteryBoxThatRevealsThePrizeTheServerDrew) {
    enterWithGift();
    VideoRewardsPopup* ladder = openLadder();
    ASSERT_NE(ladder, nullptr);
    // The five normal steps, each after its wait.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        RewardItem* row = ladder->getRow(step);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(runUntil([row] { return row->getButtonGet()->isVisible(); }, 301.0));
        tap(row->getButtonGet());
        runFor(0.3);
        eng::Node* reward = ladder->getChildByTag(REWARD_POPUP);
        ASSERT_NE(reward, nullptr);
        claim(reward);
        runFor(1.5);
    }
    ASSERT_EQ(ladder->getCurrentStep(), 5);
    RewardItem* box = ladder->getRow(5);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isLottery());
    ASSERT_TRUE(runUntil([box] { return box->getButtonGet()->isVisible(); }, 301.0));

    const double before = SvrUserProfile::getMoney();
    takeReplies();
    ladder->getList()->jumpToRight();  // the player scrolls to the box at the end
    frame();
    tap(box->getButtonGet());
    runFor(0.3);
    // The server drew the prize and paid it; no reward popup, the box drops in instead.
    double prize = 0;
    for (const auto& [id, reply] : takeReplies()) {
        if (id == RESPONSE_VIDEO_REWARD_CLAIM) {
            const PoolDocument document = JsonHelper::parseStringToJson(reply);
            EXPECT_TRUE(JsonHelper::getBool(document, "is_lottery", false));
            prize = JsonHelper::getDouble(document, "bonus_money", 0);
        }
    }
    ASSERT_GT(prize, 0);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + prize);
    EXPECT_EQ(ladder->getChildByTag(REWARD_POPUP), nullptr);
    EXPECT_TRUE(ladder->isBusy());
    eng::Node* page = eng::ui::Helper::seekWidgetByName(ladder, "PanelLotteryAnim");
    eng::ui::Widget* open = eng::ui::Helper::seekWidgetByName(ladder, "ButtonOpen");
    ASSERT_TRUE(runUntil([open] { return shown(open) && open->isEnabled(); }, 2.0));
    EXPECT_TRUE(shown(page));
    EXPECT_EQ(textIn(page, "LabelValue"), GameUtils::MoneyFormat(prize, "+"));
    // The back key is swallowed while the prize waits.
    backKey();
    runFor(0.3);
    EXPECT_EQ(popup(VIDEO_REWARDS_POPUP), ladder);

    const std::string opened = SoundManager::getInstance()->getMaps().at(SoundEvent::LOTTERY_OPEN);
    takeEffects();
    tap(open);
    runFor(1.7);
    EXPECT_THAT(takeEffects(), Not(Contains(opened)));
    runFor(0.2);  // the box opens 1.8 s after the tap
    EXPECT_THAT(takeEffects(), Contains(opened));
    EXPECT_TRUE(ladder->isBusy());
    runFor(3.6);  // the ladder page comes back 5.5 s after the tap
    EXPECT_FALSE(ladder->isBusy());
    EXPECT_FALSE(shown(page));
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before + prize);
    runFor(1.2);
    EXPECT_EQ(textIn(ladder, "TextBMMoneyUser"), GameUtils::MoneyFormat(before + prize, ""));
    // The next round starts over at the first step.
    EXPECT_EQ(ladder->getCurrentStep(), 0);
    // Collected, the back key closes the ladder again.
    backKey();
    runFor(0.3);
    EXPECT_EQ(popup(VIDEO_REWARDS_POPUP), nullptr);
}

}  // namespace
