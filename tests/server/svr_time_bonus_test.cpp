// The time-bonus ladder: tiers by level, steps and count-downs, the lottery box, rounds, skips,
// the new-day reset, and bad or short configuration.

#include "server/svr_time_bonus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "engine/base/random.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_level.h"

namespace {

using server_test::ServerRoadTest;

// A tier with six paid steps of 1000..6000, a 300 s count-down, skips from step 2 and two rounds.
constexpr const char* kSixSteps =
    R"({"lv":0,"max_step":6,"reward_moneys":[1000,2000,3000,4000,5000,6000],)"
    R"("count_down_time":300,"skippable_step":2,"max_round":2,)"
    R"("bonus_reward_moneys":[{"ratio":0.5,"money":70000},{"ratio":0.3,"money":80000},)"
    R"({"ratio":0.2,"money":90000}]})";

// The ladder lives in two stored texts: "video_reward_data" holds the tier chosen for the level,
// and "video_reward_user_data" the player's step, round and next available time.
// initVideoRewardDatas writes both, and claims and skips then update the second. The helpers parse
// them afresh on each call, so they show what was really stored.
class TimeBonusTest : public ServerRoadTest {
  protected:
    // Only replaces the data file. The stored tier stays in use until the ladder is set up again,
    // so the tests call initVideoRewardDatas afterwards.
    void useTiers(const std::string& tiers) { writeData("video_reward_master_data.json", tiers); }
    static PoolDocument state() {
        return JsonHelper::parseStringToJson(
            GameUtils::getStringForKeyUserDefault("video_reward_user_data"));
    }
    static PoolDocument tier() {
        return JsonHelper::parseStringToJson(
            GameUtils::getStringForKeyUserDefault("video_reward_data"));
    }
    // -99 marks a missing member. -1 would not do, since that is what available_at holds once the
    // ladder is disabled.
    static int stateInt(const char* member) { return JsonHelper::getInt(state(), member, -99); }
    static double stateNumber(const char* member) {
        return JsonHelper::getDouble(state(), member, -99);
    }
    // Replaces the whole state, which lets a test start from a step or a wait without claiming its
    // way there.
    static void putState(const std::string& text) {
        GameUtils::setStringForKeyUserDefault("video_reward_user_data", text);
    }
    // lottery is written by the call: true when the amount came from the box at the end of a
    // round, false for an ordinary step and for a claim that pays nothing.
    static double claim(bool& lottery) { return SvrTimeBonus::claimVideoRewardBonus(lottery); }
    // 300 s is the count-down of kSixSteps, so the claim comes in the very second the wait ends.
    double claimAfterWait(bool& lottery) {
        clock_.advanceSeconds(300);
        return claim(lottery);
    }
    // A shared-engine seed whose first draw, in single precision, lies in [from, to).
    static std::uint32_t seedDrawing(float from, float to) {
        // Tries seeds until one fits and has no upper limit, so the range must be one a draw can
        // hit. The trial uses up the engine's first draw, so the caller has to seed again with the
        // result.
        for (std::uint32_t seed = 1;; ++seed) {
            eng::seedSharedRandomEngine(seed);
            const float draw = static_cast<float>(GameUtils::randomDoubleInRange(0.0, 1.0));
            if (draw >= from && draw < to) {
                return seed;
            }
        }
    }
};

TEST_F(TimeBonusTest, TheTierIsTheLastOneNotAboveTheLevel) {
    useTiers(R"([{"lv":5,"max_step":1},{"lv":10,"max_step":2}])");
    // Tiers start at levels 5 and 10. Level 3 is below both and still gets the first one; 7 stays
    // in the tier of 5, and 10 is already in the second.
    for (const auto& [level, maxStep] :
         std::vector<std::pair<int, int>>{{3, 1}, {7, 1}, {10, 2}, {30, 2}}) {
        SCOPED_TRACE(level);
        SvrLevel::setLevel(level);
        SvrTimeBonus::initVideoRewardDatas();
        EXPECT_EQ(JsonHelper::getInt(tier(), "max_step", -1), maxStep);
    }
}

TEST_F(TimeBonusTest, WithoutATierListTheSingleTierFileIsStoredAsItIs) {
    // An object instead of a list does not count as a tier list. The single-tier file is then
    // stored byte for byte: its spaces and line break would be gone if it had been parsed and
    // written again.
    useTiers(R"({"lv":0})");
    writeData("video_reward_data.json", "{ \"max_step\" : 9 }\n");
    SvrTimeBonus::initVideoRewardDatas();
    EXPECT_EQ(text("video_reward_data"), "{ \"max_step\" : 9 }\n");
    EXPECT_EQ(stateNumber("last_reward_claimed_at"), static_cast<double>(now()));
}

TEST_F(TimeBonusTest, StepsPayInTurnThenTheLotteryStartsTheNextRound) {
    useTiers(std::string("[") + kSixSteps + "]");
    SvrTimeBonus::initVideoRewardDatas();
    // Starts as true so that the check for false proves the claim wrote it.
    bool lottery = true;
    EXPECT_EQ(claim(lottery), 1000);  // step 0 is claimable at once
    EXPECT_FALSE(lottery);
    EXPECT_EQ(claim(lottery), 0);  // the next one only after the count-down
    EXPECT_EQ(stateInt("current_step"), 1);
    EXPECT_EQ(stateNumber("available_at"), static_cast<double>(now() + 300));
    for (int step = 1; step < 6; ++step) {
        EXPECT_EQ(claimAfterWait(lottery), 1000.0 * (step + 1));
        EXPECT_FALSE(lottery);
    }
    // Six paid steps leave current_step at max_step, 6, so the seventh claim opens the box. It
    // goes back to step 0 and raises the round to 1; as max_round is 2 the ladder stays enabled,
    // and the first step of the new round has to wait its 300 s too.
    const double prize = claimAfterWait(lottery);
    EXPECT_TRUE(lottery);
    EXPECT_TRUE(prize == 70000 || prize == 80000 || prize == 90000) << prize;
    EXPECT_EQ(stateInt("current_step"), 0);
    EXPECT_EQ(stateInt("current_round"), 1);
    EXPECT_TRUE(JsonHelper::getBool(state(), "enable", false));
    EXPECT_EQ(stateNumber("available_at"), static_cast<double>(now() + 300));
}

TEST_F(TimeBonusTest, TheLastRoundDisablesTheLadderUntilTheNextDay) {
    useTiers(std::string("[") + kSixSteps + "]");
    SvrTimeBonus::initVideoRewardDatas();
    bool lottery = false;
    // Two rounds of six steps and one box make 14 paying claims. Each waits first, which the first
    // claim would not need.
    for (int claimNumber = 0; claimNumber < 14; ++claimNumber) {
        EXPECT_GT(claimAfterWait(lottery), 0) << claimNumber;
    }
    EXPECT_TRUE(lottery);
    EXPECT_EQ(stateInt("current_round"), 2);
    EXPECT_FALSE(JsonHelper::getBool(state(), "enable", true));
    EXPECT_EQ(stateNumber("available_at"), -1);
    EXPECT_EQ(SvrTimeBonus::getCurrentVideoRewardAvailableAt(true), -1);
    EXPECT_EQ(claimAfterWait(lottery), 0);
    clock_.advanceSeconds(3600);
    EXPECT_EQ(SvrTimeBonus::getCurrentVideoRewardAvailableAt(true), -1);  // still today
    // On the next day asking for the available time is enough to start over: the round is already
    // 0 before the claim that follows.
    setNow(server_test::localTime(2024, 6, 13, 8));
    EXPECT_EQ(SvrTimeBonus::getCurrentVideoRewardAvailableAt(true), static_cast<double>(now()));
    EXPECT_EQ(stateInt("current_round"), 0);
    EXPECT_EQ(claim(lottery), 1000);
}

TEST_F(TimeBonusTest, TheBoxPaysThePrizeWhoseRunningShareFirstPassesTheDraw) {
    // max_step 0 makes each claim a box. The running shares are 0.5, 0.8 and 1.0, and the first
    // one above the draw wins: a draw of 0.6 is past 0.5 but below 0.8 and pays 2, while a draw of
    // exactly 0.5 already belongs to the second prize.
    useTiers(R"([{"max_step":0,"max_round":5,"bonus_reward_moneys":[)"
             R"({"ratio":0.5,"money":1},{"ratio":0.3,"money":2},{"ratio":0.2,"money":3}]}])");
    struct Case {
        float from, to;
        double prize;
    };
    for (const Case& c : {Case{0.0f, 0.5f, 1}, Case{0.5f, 0.8f, 2}, Case{0.8f, 1.0f, 3}}) {
        SCOPED_TRACE(c.prize);
        // Resets the round and the wait, so the claim is open at once. It comes before the
        // seeding, which leaves the first draw of the chosen seed to the claim.
        SvrTimeBonus::initVideoRewardDatas();
        eng::seedSharedRandomEngine(seedDrawing(c.from, c.to));
        bool lottery = false;
        EXPECT_EQ(claim(lottery), c.prize);
        EXPECT_TRUE(lottery);
    }
}

TEST_F(TimeBonusTest, AShareOfZeroIsNeverDrawnAndADrawPastAllSharesPaysNothing) {
    useTiers(R"([{"max_step":0,"max_round":9,"count_down_time":0,"bonus_reward_moneys":[)"
             R"({"ratio":0,"money":5},{"ratio":0.25,"money":7}]}])");
    SvrTimeBonus::initVideoRewardDatas();
    bool lottery = false;
    // The shares add up to 0.25 only, so a draw from 0.25 upwards passes them all and pays 0.
    eng::seedSharedRandomEngine(seedDrawing(0.25f, 1.0f));
    EXPECT_EQ(claim(lottery), 0);
    EXPECT_EQ(stateInt("current_round"), 1);  // the round is used all the same
    // The prize of 5 has a share of 0, and its running share of 0 is never above a draw. Fifty
    // seeds may give 7 or nothing, never 5.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        SvrTimeBonus::initVideoRewardDatas();
        eng::seedSharedRandomEngine(seed);
        const double prize = claim(lottery);
        EXPECT_TRUE(prize == 0 || prize == 7) << seed;
    }
}

TEST_F(TimeBonusTest, AClaimOnALaterDayPaysItsStepThenStartsTheLadderOver) {
    useTiers(std::string("[") + kSixSteps + "]");
    SvrTimeBonus::initVideoRewardDatas();
    bool lottery = false;
    claim(lottery);
    claimAfterWait(lottery);
    ASSERT_EQ(stateInt("current_step"), 2);
    setNow(server_test::localTime(2024, 6, 13, 9));
    // The claim pays the step reached the day before, step 2 with 3000, and resets afterwards.
    // Resetting first would have paid 1000 and left the ladder at step 1.
    EXPECT_EQ(claim(lottery), 3000);
    EXPECT_EQ(stateInt("current_step"), 0);
    EXPECT_EQ(stateInt("current_round"), 0);
    EXPECT_EQ(stateNumber("last_reward_claimed_at"), static_cast<double>(now()));
}

TEST_F(TimeBonusTest, AvailabilityFollowsTheWaitAndTheSkippableStep) {
    useTiers(std::string("[") + kSixSteps + "]");
    SvrTimeBonus::initVideoRewardDatas();
    const double t = static_cast<double>(now());
    struct Case {
        const char* name;
        double availableAt;
        int step;
        double expected;
    };
    // Less than a second left counts as no wait. At step 1 the full wait is reported; at step 2,
    // the skippable step, the same wait is reported as now. A time already past is raised to now,
    // so the result is never earlier than the clock.
    for (const Case& c :
         {Case{"half a second left", t + 0.5, 0, t},
          Case{"wait below the skippable step", t + 300, 1, t + 300},
          Case{"wait at the skippable step", t + 300, 2, t}, Case{"past", t - 50, 1, t}}) {
        SCOPED_TRACE(c.name);
        // The last claim is set to now so that the new-day reset does not replace this state
        // before it is read.
        putState(R"({"enable":true,"available_at":)" + std::to_string(c.availableAt) +
                 R"(,"current_step":)" + std::to_string(c.step) +
                 R"(,"current_round":0,"current_step_skipped":false,"last_reward_claimed_at":)" +
                 std::to_string(t) + "}");
        EXPECT_EQ(SvrTimeBonus::getCurrentVideoRewardAvailableAt(true), c.expected);
    }
}

TEST_F(TimeBonusTest, ASkipEndsTheWaitOnlyFromTheSkippableStepOn) {
    useTiers(std::string("[") + kSixSteps + "]");
    SvrTimeBonus::initVideoRewardDatas();
    bool lottery = false;
    claim(lottery);
    const std::string before = text("video_reward_user_data");
    // Below the skippable step the call changes nothing and returns the stored state as it is, so
    // the returned text does not by itself show that a skip took place.
    EXPECT_EQ(SvrTimeBonus::skipVideoRewardStep(), before);  // step 1 < 2
    EXPECT_EQ(text("video_reward_user_data"), before);
    claimAfterWait(lottery);
    clock_.advanceSeconds(10);
    const std::string skipped = SvrTimeBonus::skipVideoRewardStep();
    EXPECT_EQ(skipped, text("video_reward_user_data"));
    // 290 of the 300 seconds were left; the skip moves the available time to now, and step 2 pays
    // its 3000 without more waiting. The flag it sets is cleared by that claim.
    EXPECT_EQ(stateNumber("available_at"), static_cast<double>(now()));
    EXPECT_TRUE(JsonHelper::getBool(state(), "current_step_skipped", false));
    EXPECT_EQ(claim(lottery), 3000);
    EXPECT_FALSE(JsonHelper::getBool(state(), "current_step_skipped", true));
}

TEST_F(TimeBonusTest, MissingTextsAreSetUpAgainAndPayNothing) {
    useTiers(std::string("[") + kSixSteps + "]");
    bool lottery = true;
    // No set-up was done here. The first claim finds no stored texts, creates them and pays
    // nothing; the second is an ordinary claim of step 0.
    EXPECT_EQ(claim(lottery), 0);
    EXPECT_FALSE(lottery);
    EXPECT_EQ(stateInt("current_step"), 0);  // the ladder is set up now
    EXPECT_EQ(claim(lottery), 1000);
    GameUtils::setStringForKeyUserDefault("video_reward_data", "");
    // Without the tier text the whole ladder is set up again, not just the tier, so the step falls
    // from 1 back to 0. The call returns the fresh state.
    const std::string fresh = SvrTimeBonus::skipVideoRewardStep();
    EXPECT_EQ(fresh, text("video_reward_user_data"));
    EXPECT_EQ(stateInt("current_step"), 0);
}

TEST_F(TimeBonusTest, ATierWithFewerAmountsThanStepsPaysZeroForTheMissingOnesAndMovesOn) {
    // One amount for three steps. The count-down of 0 lets the second claim follow at once; it
    // pays 0 for the missing amount but still moves to step 2, so a short list cannot hold the
    // player on one step.
    useTiers(R"([{"max_step":3,"reward_moneys":[500],"count_down_time":0,"max_round":1}])");
    SvrTimeBonus::initVideoRewardDatas();
    bool lottery = false;
    EXPECT_EQ(claim(lottery), 500);
    EXPECT_EQ(claim(lottery), 0);
    EXPECT_EQ(stateInt("current_step"), 2);
    // A text in place of the amounts is treated like an empty list: step 0 pays 0 and the ladder
    // moves on.
    useTiers(R"([{"max_step":2,"reward_moneys":"none","max_round":1}])");
    SvrTimeBonus::initVideoRewardDatas();
    EXPECT_EQ(claim(lottery), 0);
    EXPECT_EQ(stateInt("current_step"), 1);
}

TEST_F(TimeBonusTest, AStateThatLacksAMemberGainsOnlyTheClaimTime) {
    useTiers(R"([{"max_step":2,"reward_moneys":[10,20],"count_down_time":60,"max_round":1}])");
    SvrTimeBonus::initVideoRewardDatas();
    // The state has no available_at, round or skip flag, and a missing available time does not
    // block the claim. The step rises to 1 and the claim time is added as a double, hence the .0;
    // the tier's 60 s count-down is not written, because the member that would hold it is absent.
    putState(R"({"enable":true,"current_step":0})");
    bool lottery = false;
    EXPECT_EQ(claim(lottery), 10);
    EXPECT_EQ(text("video_reward_user_data"),
              R"({"enable":true,"current_step":1,"last_reward_claimed_at":)" +
                  std::to_string(now()) + ".0}");
}

}  // namespace
