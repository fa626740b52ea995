// The offline server seen from the screens' end: requests built by the request builders travel
// the per-frame transport, the server answers inside the transport's update, and every reply
// reaches the screens in the same frame, in the order the server queued them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/message_sender.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::ServerRoadTest;

// Records what a screen would receive. One node is registered for the reply ids, and each delivery
// is logged as "id@frame" beside its JSON text, so a test can compare the order, the frame and the
// content of the replies.
class RoadTest : public ServerRoadTest {
  protected:
    struct Screen : eng::Node {};

    void SetUp() override {
        startServer();
        // Every reply id: the even ones up to 24, the odd ones from 27 on, and the quit reply.
        for (int id = RESPONSE_USER_PROFILE; id <= RESPONSE_GOLD_BONUS_POPUP; id += 2) {
            watch(static_cast<MessageID>(id));
        }
        for (int id = RESPONSE_VIDEO_ADS_MONEY; id <= RESPONSE_LOCAL_NOTIFICATION_DATA; id += 2) {
            watch(static_cast<MessageID>(id));
        }
        watch(RESPONSE_TL_QUIT_GAME);
    }
    void watch(MessageID id) {
        MessageHandler::getInstance()->registerHandleMessage(
            &screen_, id, [this](MessageID replyId, const MessageDocument& reply) {
                // A reply with id 33 delivered in frame 1 is logged as "33@1", so one comparison
                // checks both order and timing.
                seen_.push_back(std::to_string(replyId) + "@" +
                                std::to_string(director_->getTotalFrames()));
                texts_.push_back(JsonHelper::convertDocumentToString(reply));
                // The follow-up is moved out and cleared before it is called, so it runs for the
                // first reply only. The explicit nullptr is needed because a moved-from
                // std::function is left in an unspecified state.
                if (then_) {
                    auto next = std::move(then_);
                    then_ = nullptr;
                    next();
                }
            });
    }
    // Hands over the log and leaves it empty for the next check. texts_ is not cleared, so its
    // indexes keep counting from the start of the test.
    std::vector<std::string> take() {
        std::vector<std::string> seen;
        seen.swap(seen_);
        return seen;
    }

    Screen screen_;
    std::vector<std::string> seen_;
    std::vector<std::string> texts_;
    // A one-time action to run inside the handler of the next reply; empty when there is nothing
    // to do.
    std::function<void()> then_;
};

TEST_F(RoadTest, EveryRequestIsAnsweredInTheFrameThatCarriesIt) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<int> replies;
    };
    // The cases share one server, so their order matters. The mailbox is listed before its mail is
    // claimed, the second claim gets no reply because the first one took the gift, and the log-in
    // bonus lifts the money over the thousand below which the savior offer would be made.
    const std::vector<Case> cases = {
        {"saved match", [] { MessageSender::requestLoadSavedMatch(); }, {31}},
        {"profile", [] { MessageSender::requestUserProfile("lobby", 17); }, {33, 4}},
        {"log-in bonus", [] { MessageSender::requestLogInBonus(); }, {33, 29}},
        {"hourly bonus", [] { MessageSender::requestHourlyBonus(); }, {33}},
        {"ticket", [] { MessageSender::requestOpenTicket(1, 1); }, {6}},
        {"join with no match engine", [] { MessageSender::requestFlightNow(1, 1, 100, 0); }, {8}},
        {"city", [] { MessageSender::requestUnlockCity(2); }, {10}},
        {"table", [] { MessageSender::requestUnlockTable(2); }, {12}},
        {"user data", [] { MessageSender::requestUserData(); }, {14}},
        {"name", [] { MessageSender::requestChangeName("An"); }, {16}},
        {"avatar", [] { MessageSender::requestChangeProfilePicture("BotAvatar/1.png"); }, {18}},
        {"video bonus", [] { MessageSender::requestBonusMoneyWatchVideo(); }, {20}},
        {"savior money", [] { MessageSender::requestGoldBonus(); }, {22}},
        {"savior offer at 1000 or more", [] { MessageSender::requestShowGoldBonusPopup(); }, {}},
        {"next video", [] { MessageSender::requestVideoAdsMoney(); }, {27}},
        {"rating check", [] { MessageSender::requestCheckShowRatingPopup(1); }, {37}},
        {"rating", [] { MessageSender::requestRatingSubmit(5); }, {39}},
        {"update suggestion", [] { MessageSender::requestCheckSuggestUpdate(); }, {}},
        {"mailbox", [] { MessageSender::requestMailbox(); }, {43}},
        {"mail claim",
         [] { MessageSender::requestClaimMailboxReward("reward", "welcome_gift"); },
         {45}},
        {"mail claimed already",
         [] { MessageSender::requestClaimMailboxReward("reward", "welcome_gift"); },
         {}},
        {"time bonus switch", [] { MessageSender::requestVideoRewardEnable(); }, {47}},
        {"time bonus info", [] { MessageSender::requestVideoRewardInfo(); }, {49}},
        {"time bonus claim", [] { MessageSender::requestVideoRewardClaim(false); }, {51}},
        {"time bonus skip", [] { MessageSender::requestVideoRewardSkip(); }, {53}},
        {"notifications", [] { MessageSender::requestLocalNotificationData(); }, {55}},
        {"developer cards", [] { MessageSender::requestCheatCards(-1, CLEAR_ALL, -1); }, {}},
        {"start with no table", [] { MessageSender::requestTienLenStartGame(); }, {}},
        {"quit with no table", [] { MessageSender::requestQuitInGame(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director_->stepFrames(1);
        // The frame after the current one should carry both the request and its replies. Each case
        // takes four frames, so the first expects frame 2 and the profile case expects "33@6" and
        // "4@6".
        const std::string frame = std::to_string(director_->getTotalFrames() + 1);
        c.send();
        EXPECT_TRUE(take().empty());  // nothing before the transport's next update
        // Stepping three frames instead of one also catches a late or repeated reply, which would
        // show up in the log with a higher frame number.
        director_->stepFrames(3);
        std::vector<std::string> expected;
        for (int id : c.replies) {
            expected.push_back(std::to_string(id) + "@" + frame);
        }
        EXPECT_EQ(take(), expected);
    }
}

TEST_F(RoadTest, RequestsOfOneFrameAreAllHandledBeforeTheirRepliesAreDelivered) {
    MessageSender::requestUserProfile("lobby", 17);
    MessageSender::requestLogInBonus();
    MessageSender::requestUserData();
    director_->stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"33@1", "4@1", "33@1", "29@1", "14@1"}));
    // The profile was answered before the log-in bonus was paid; the user data after it.
    EXPECT_NE(texts_[1].find(R"("money":0.0)"), std::string::npos);
    // The fifth reply is the user data. Its 100000.0 is the log-in bonus, paid by the request sent
    // just before it in the same frame.
    EXPECT_EQ(texts_[4],
              R"({"message_id":14,"money":100000.0,"name":"Bạn","img_path":"BotAvatar/54.png",)"
              R"("level":1,"level_exp":0,"next_exp":36,"interfering_ads":true})");
}

TEST_F(RoadTest, ALogInLeavingLessThanAThousandIsFollowedByTheSaviorOffer) {
    MessageSender::requestLogInBonus();
    director_->stepFrames(1);
    take();
    MessageSender::requestLogInBonus();  // the same day, with the money spent
    // Set after the request is sent but before the frame is stepped: the server handles the
    // request during the step and so finds 999, the largest whole amount that still brings the
    // offer.
    GameUtils::setDoubleForKeyUserDefault("user_money", 999);
    director_->stepFrames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"33@2", "29@2", "24@2"}));
    EXPECT_EQ(texts_.back(),
              R"({"message_id":24,"result":1,"savior_list":[{"savior_status":1,)"
              R"("free_money":10000,"savior_type":0},{"savior_status":1,"free_money":50000.0,)"
              R"("savior_type":1,"video_reward_enable":true,)"
              R"("video_reward_available_at":1718200800.0}]})");
}

TEST_F(RoadTest, ARequestSentWhileAReplyIsHandledIsAnsweredNextFrame) {
    // The reply to the saved match request arrives in frame 1 and sends the profile request from
    // inside its handler. That request waits for the transport's next update, so its two replies
    // carry frame 2.
    then_ = [] { MessageSender::requestUserProfile("lobby", 17); };
    MessageSender::requestLoadSavedMatch();  // as the start-up scene does once
    director_->stepFrames(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"31@1", "33@2", "4@2"}));
}

// A bet data file with numbers written as others might write them (a zero with an exponent, long
// runs of zeros): the server starts and reads their values.
TEST_F(ServerRoadTest, ABetDataFileWithLongNumbersStartsTheServerWithTheirValues) {
    // The numbers are 0e-117 = 0, 2.000...e2 = 200, and a 1 in decimal place 401 scaled by 1e405,
    // which gives 10 to the power 4 = 10000. Cutting off the long run of zeros or reading the
    // exponent on its own would lose the last value.
    writeData("list_bet.json",
              R"([{"rule":0,"cities":[{"city":1,"bet":[["min_money",["bet_levels"]],)"
              R"([0e-117,[100,2.)" +
                  std::string(400, '0') + R"(e2]],[0.)" + std::string(400, '0') +
                  R"(1e405,[1e3]]]}]}])");
    // The file has to be in place before the restart, because the table checked below is filled
    // when the server starts.
    restartServer();
    EXPECT_EQ(s_betRange[0][1], (MoneyClassTable{{0, {100, 200}}, {10000, {1000}}}));
}

}  // namespace
