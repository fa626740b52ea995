// The gameplay scene between matches on the real road: the money boundary of a normal table at
// exactly 1000 (a start, and the after-match panel instead of the rescue), a new music track
// after every third match of the run while the music is on, and the video-reward ladder opened
// from the table by the server's reply and claimed there into the player's seat.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/user_data.h"
#include "engine/media/silent_audio_engine.h"
#include "engine/ui/helper.h"
#include "engine/ui/list_view.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_info.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "lobby/reward_item.h"
#include "lobby/video_rewards_popup.h"

namespace gameplay_test {
namespace {

class SceneBetweenMatchesTest : public SceneTest {
  protected:
    eng::ui::Widget* interfaceWidget(const std::string& name) const {
        return eng::ui::Helper::seekWidgetByName(
            dynamic_cast<eng::ui::Widget*>(game()->getInterfaceLayer()->getRoot()), name);
    }
    // One whole match through the hand controls, up to the after-match panel.
    void playToPanel() {
        takeReplies();
        takeRequests();
        ASSERT_TRUE(playMatch(300.0));
        ASSERT_TRUE(runUntil(
            [this] {
                return hasRequest(REQUEST_VIDEO_REWARD_ENABLE) && game()->isBetweenMatches();
            },
            40.0));
        runFor(0.2);
    }
    // The music operations since the last take: "stop", or "play <track>".
    std::vector<std::string> takeMusic() {
        std::vector<std::string> music;
        for (const eng::AudioCall& call : audio()->getCalls()) {
            if (call.operation == "playBackgroundMusic") {
                music.push_back("play " + call.path);
            } else if (call.operation == "stopBackgroundMusic") {
                music.push_back("stop");
            }
        }
        audio()->clearCalls();
        return music;
    }
    static bool startsNewTrack(const std::vector<std::string>& music, const std::string& old) {
        return music.size() >= 2 && music.front() == "stop" &&
               music.back().rfind("play ", 0) == 0 && music.back() != old;
    }
    // The track playing now, as "play <track>".
    std::string track() const {
        auto* silent = dynamic_cast<eng::SilentAudioEngine*>(eng::AudioEngine::getInstance());
        std::string last;
        for (const eng::AudioCall& call : silent->getCalls()) {
            if (call.operation == "playBackgroundMusic") {
                last = "play " + call.path;
            }
        }
        return last;
    }
};

TEST_F(SceneBetweenMatchesTest, ANormalTableStartsWithExactlyOneThousand) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 500, 0);
    ASSERT_NE(scene, nullptr);
    setMoney(1000);
    runFor(1.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_START_GAME));
    EXPECT_FALSE(hasRequest(REQUEST_GOLD_BONUS_POPUP));
    // The server deals: the match is on.
    EXPECT_TRUE(runUntil([this] { return hasReply(TL_DEAL_CARDS); }, 2.0));
    EXPECT_EQ(scene->getChildByTag(BoardID::GET_MONEY_TO_PLAY_POPUP), nullptr);
}

// The money a match leaves the player, and whether the after-match panel follows (else the
// rescue).
struct MoneyAfterMatch {
    double money;
    bool panel;
};

void PrintTo(const MoneyAfterMatch& c, std::ostream* out) {
    *out << c.money;
}

class SceneMoneyAfterMatchTest : public SceneBetweenMatchesTest,
                                 public ::testing::WithParamInterface<MoneyAfterMatch> {};

TEST_P(SceneMoneyAfterMatchTest, ExactlyOneThousandShowsThePanelAndLessAsksForTheRescue) {
    const MoneyAfterMatch c = GetParam();
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 500, 0);
    ASSERT_NE(scene, nullptr);
    // The result comes before the first start and leaves the player c.money, on the server too.
    setMoney(c.money);
    takeRequests();
    post(TL_RESULT, R"({"list_user_data":{"money":)" + std::to_string(c.money) +
                        R"(,"hand_cards":[],"user_reward":[{"reward_type":0,)"
                        R"("reward_money":-500}]},"list_bot_data":[{"bot_id":0,)"
                        R"("hand_cards":[],"bot_reward":[]}]})");
    ASSERT_TRUE(runUntil(
        [this] {
            return hasRequest(REQUEST_VIDEO_REWARD_ENABLE) || hasRequest(REQUEST_GOLD_BONUS_POPUP);
        },
        15.0));
    runFor(0.5);
    EXPECT_TRUE(scene->isBetweenMatches());
    EXPECT_EQ(hasRequest(REQUEST_VIDEO_REWARD_ENABLE), c.panel);
    EXPECT_EQ(hasRequest(REQUEST_GOLD_BONUS_POPUP), !c.panel);
    EXPECT_FALSE(hasRequest(REQUEST_TL_START_GAME));
    eng::ui::Widget* next = interfaceWidget("ButtonContinue");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->isVisible() && next->getParent()->isVisible(), c.panel);
    // Below 1000 the server offers the rescue.
    EXPECT_EQ(scene->getChildByTag(BoardID::GET_MONEY_TO_PLAY_POPUP) != nullptr, !c.panel);
}

INSTANTIATE_TEST_SUITE_P(Boundary, SceneMoneyAfterMatchTest,
                         ::testing::Values(MoneyAfterMatch{1000.0, true},
                                           MoneyAfterMatch{999.0, false}),
                         [](const ::testing::TestParamInfo<MoneyAfterMatch>& info) {
                             return "Money" + std::to_string(static_cast<int>(info.param.money));
                         });

TEST_F(SceneBetweenMatchesTest, EveryThirdMatchOfTheRunStartsANewTrackWhileTheMusicIsOn) {
    setMoney(500000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(UserData::getInstance()->getSoundBackground());
    s_startMatchCount = 2;  // two matches earlier in this run, at another table
    runFor(0.1);
    const std::string before = track();
    ASSERT_FALSE(before.empty());
    takeMusic();

    playToPanel();
    EXPECT_EQ(s_startMatchCount, 3);
    const std::vector<std::string> third = takeMusic();
    EXPECT_TRUE(startsNewTrack(third, before)) << ::testing::PrintToString(third);

    // The fourth match leaves the track playing.
    scene->onContinue();
    playToPanel();
    EXPECT_EQ(s_startMatchCount, 4);
    EXPECT_TRUE(takeMusic().empty());

    // With the music switched off the sixth match plays nothing.
    UserData::getInstance()->setSoundBackground(false);
    s_startMatchCount = 5;
    scene->onContinue();
    playToPanel();
    EXPECT_EQ(s_startMatchCount, 6);
    EXPECT_TRUE(takeMusic().empty());
}

TEST_F(SceneBetweenMatchesTest, TheLadderOpensFromTheTableAndItsClaimReachesTheSeat) {
    setMoney(200000);
    GPTienLenScene* scene = join(1, 1, 1000, 0);
    ASSERT_NE(scene, nullptr);
    playToPanel();
    eng::ui::Widget* ladderButton = interfaceWidget("ButtonVideoBonusReward");
    ASSERT_NE(ladderButton, nullptr);
    ASSERT_TRUE(ladderButton->isVisible());  // the server's reply 47 after the match
    takeRequests();
    tap(centreOf(ladderButton));
    runFor(0.7);
    EXPECT_TRUE(hasRequest(REQUEST_VIDEO_REWARD_INFO));
    auto* ladder =
        dynamic_cast<VideoRewardsPopup*>(scene->getChildByTag(BoardID::VIDEO_REWARDS_POPUP));
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->getLocalZOrder(), 300);
    ASSERT_NE(ladder->getList(), nullptr);
    EXPECT_EQ(ladder->getList()->getItems().size(), 6u);

    // A second reply replaces the ladder: one answers the claim.
    MessageSender::requestVideoRewardInfo();
    runFor(0.7);
    int ladders = 0;
    for (eng::Node* child : scene->getChildren()) {
        ladders += dynamic_cast<VideoRewardsPopup*>(child) != nullptr;
    }
    EXPECT_EQ(ladders, 1);
    ladder = dynamic_cast<VideoRewardsPopup*>(scene->getChildByTag(BoardID::VIDEO_REWARDS_POPUP));
    ASSERT_NE(ladder, nullptr);

    const double before = SvrUserProfile::getMoney();
    RewardItem* first = ladder->getRow(0);
    ASSERT_NE(first, nullptr);
    tap(centreOf(first->getButtonGet()));
    runFor(0.3);
    EXPECT_DOUBLE_EQ(SvrUserProfile::getMoney(), before + 10000);
    eng::Node* reward = ladder->getChildByTag(BoardID::REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    tap(centreOf(eng::ui::Helper::seekWidgetByName(reward, "ButtonGetGold")));
    runFor(1.5);
    EXPECT_EQ(ladder->getCurrentStep(), 1);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), before + 10000);
    EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(), before + 10000);
}

}  // namespace
}  // namespace gameplay_test
