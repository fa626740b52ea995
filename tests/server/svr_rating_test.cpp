// The rating prompt's condition groups: loading, the values of the keys, the bounds and the
// order of evaluation.

#include "server/svr_rating.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "server/server_offline.h"
#include "server/support/server_road_fixture.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::ServerRoadTest;

// These tests mostly call the rating code directly, without a running server. Conditions come from
// the overlay file, while the values they are compared with come from the store and from the run's
// static counters, which the fixture resets around each test.
class RatingTest : public ServerRoadTest {
  protected:
    // Replaces the loaded groups with those of the given text and returns the name of the first
    // group that holds, or an empty text when none does. The check is made with source 1, the
    // lobby.
    std::string load(const std::string& conditions) {
        writeData("list_condition_rating.json", conditions);
        SvrRating::getDataConditionRatingPopup();
        return SvrRating::checkConditionToShowRatingPopup(1);
    }
    // Writes the stored amount directly; condition "m" reads it from there.
    static void setMoney(double money) {
        GameUtils::setDoubleForKeyUserDefault("user_money", money);
    }
};

TEST_F(RatingTest, TheFirstGroupThatHoldsIsTheAnswer) {
    // g1 asks for level 5 or more, its max of -1 meaning no upper limit. g2 accepts money from 0
    // to 1000, both ends included, so 1000 still gives g2 and 1001 gives no answer.
    const std::string groups = R"({"condition":{"g1":{"lv":{"enabled":1,"min":5,"max":-1}},)"
                               R"("g2":{"m":{"enabled":1,"min":0,"max":1000}}}})";
    struct Case {
        int level;
        double money;
        const char* answer;
    };
    for (const Case& c : {Case{5, 5000, "g1"}, Case{4, 1000, "g2"}, Case{4, 1001, ""}}) {
        SCOPED_TRACE(c.level);
        SvrLevel::setLevel(c.level);
        setMoney(c.money);
        EXPECT_EQ(load(groups), c.answer);
    }
    // Both groups are kept in file order after loading, whether or not they hold; the last case
    // above matched neither.
    ASSERT_EQ(SvrRating::_listRatingCondition.size(), 2u);
    EXPECT_EQ(SvrRating::_listRatingCondition[1].conditions[0].key, "m");
    EXPECT_EQ(SvrRating::_listRatingCondition[1].conditions[0].max, 1000);
}

TEST_F(RatingTest, DisabledConditionsAndOpenBoundsDoNotCount) {
    SvrLevel::setLevel(3);
    setMoney(0);
    // Level 3 is far below the min of 50, but a condition with enabled 0 is skipped. A group left
    // with no condition to fail holds, as the empty group on the next line does too.
    EXPECT_EQ(load(R"({"condition":{"off":{"lv":{"enabled":0,"min":50}},"x":{}}})"), "off");
    EXPECT_EQ(load(R"({"condition":{"empty":{}}})"), "empty");
    EXPECT_EQ(load(R"({"condition":{"open":{"lv":{"enabled":1}}}})"), "open");
    // A max of 0 is a real limit, unlike -1: the group holds with money 0 and fails once the money
    // is 1.
    EXPECT_EQ(load(R"({"condition":{"zero":{"m":{"enabled":1,"min":0,"max":0}}}})"), "zero");
    setMoney(1);
    EXPECT_EQ(load(R"({"condition":{"zero":{"m":{"enabled":1,"min":0,"max":0}}}})"), "");
    EXPECT_EQ(load(R"({"condition":{"edge":{"m":{"enabled":2,"min":1,"max":1}}}})"), "edge");
}

TEST_F(RatingTest, MembersThatAreNoObjectsAreNeitherGroupsNorConditions) {
    SvrLevel::setLevel(3);
    // "a" is a number and makes no group. Inside "b" the text given for lv is passed over, so only
    // the condition on m remains, which is why both sizes below are 1.
    EXPECT_EQ(load(R"({"condition":{"a":5,"b":{"lv":"high","m":{"enabled":1,"max":-1}}}})"), "b");
    ASSERT_EQ(SvrRating::_listRatingCondition.size(), 1u);
    EXPECT_EQ(SvrRating::_listRatingCondition[0].conditions.size(), 1u);
    // A condition member that is a list gives no groups, and the ones loaded before are cleared
    // instead of staying in force.
    EXPECT_EQ(load(R"({"condition":[1,2]})"), "");
    EXPECT_TRUE(SvrRating::_listRatingCondition.empty());
    EXPECT_EQ(load("no json"), "");
    EXPECT_EQ(SvrRating::_ratingStateNeverShow, 100);
}

TEST_F(RatingTest, KeysStandForTheRecordAndTheRunOfThisProcess) {
    SvrUserProfile::setCountWinMatchUser(1);
    SvrUserProfile::setCountLoseMatchUser(2);
    ServerOffline::_consecutiveWin = 4;
    ServerOffline::_winBetMultiple = 2.5f;
    ServerOffline::_matchCountPerOneTimeEnterRoom = 6;
    ServerOffline::_winJackpotRound = 3;
    SvrUserProfile::addMatchCount(1, 2);
    SvrUserProfile::addMatchCount(3, 5);
    SvrRating::setCountShowRatingPopup(7);
    // One win in three matches is a third, as a percentage. The expected digits are 33.33...
    // rounded to single precision; a value worked out in double would fail this exact comparison.
    EXPECT_EQ(SvrRating::getConditionValue("wr", 1), 33.33333206176758);
    EXPECT_EQ(SvrRating::getConditionValue("ws", 1), 4);
    EXPECT_EQ(SvrRating::getConditionValue("wbm", 1), 2.5);
    EXPECT_EQ(SvrRating::getConditionValue("mo", 1), 6);
    EXPECT_EQ(SvrRating::getConditionValue("wjr", 1), 3);
    // The digits after mc pick the count that was added under that number: 2 under 1 and 5 under
    // 3.
    EXPECT_EQ(SvrRating::getConditionValue("mc1", 1), 2);
    EXPECT_EQ(SvrRating::getConditionValue("mc3", 1), 5);
    EXPECT_EQ(SvrRating::getConditionValue("tmlt", 1), 7);
    EXPECT_EQ(SvrRating::getConditionValue("sc", 1), 7);
    EXPECT_EQ(SvrRating::getConditionValue("cu", 1), 1);
    EXPECT_EQ(SvrRating::getConditionValue("Lv", 1), 0);  // keys match exactly
    // With neither wins nor losses the share is 0, so no division by zero matches reaches the
    // comparison.
    SvrUserProfile::setCountWinMatchUser(0);
    SvrUserProfile::setCountLoseMatchUser(0);
    EXPECT_EQ(SvrRating::getConditionValue("wr", 1), 0);
}

// A stored count at its ceiling stays there when the prompt is shown once more.
TEST_F(RatingTest, TheStoredPromptCountStopsAtItsCeiling) {
    startServer();
    writeData("list_condition_rating.json", R"({"condition":{"any":{}}})");
    SvrRating::getDataConditionRatingPopup();
    // One below the largest 32-bit int. The first prompt brings it to 2147483647 and the second
    // must not wrap to a negative number, so both replies are the same text. The group "any" has
    // no conditions and holds each time.
    SvrRating::setCountShowRatingPopup(2147483646);
    const std::string shown = R"({"message_id":37,"result":1,"rating_state":2147483647,)"
                              R"("rating_condition":"any"})";
    EXPECT_EQ(ask(R"({"message_id":36,"rating_open_at":1})"), std::vector<std::string>{shown});
    EXPECT_EQ(ask(R"({"message_id":36,"rating_open_at":1})"), std::vector<std::string>{shown});
    EXPECT_EQ(SvrRating::getCountShowRatingPopup(), 2147483647);
}

TEST_F(RatingTest, MinutesSinceTheLastPromptAreWholeAndCountFromTheEpochBeforeAny) {
    // Before any prompt the last time counts as 0, so the value is the whole minutes since the
    // epoch. now() / 60 divides as integers before the cast, which drops the seconds just as the
    // condition does; 59 seconds later counts as 0 and 60 as 1.
    EXPECT_EQ(SvrRating::getConditionValue("lm", 1), static_cast<double>(now() / 60));
    SvrRating::setLastTimeShowRatingPopup(now());
    clock_.advanceSeconds(59);
    EXPECT_EQ(SvrRating::getConditionValue("lm", 1), 0);
    clock_.advanceSeconds(1);
    EXPECT_EQ(SvrRating::getConditionValue("lm", 1), 1);
}

TEST_F(RatingTest, TheSourceKeysTellTheLobbyFromTheGameplayScreen) {
    struct Case {
        int source;
        double gameplay, lobby;
    };
    // Source 1 is the lobby and 2 the gameplay screen. Any other source, such as 0 or 3, satisfies
    // neither key.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 0}, Case{0, 0, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(SvrRating::getConditionValue("sig", c.source), c.gameplay);
        EXPECT_EQ(SvrRating::getConditionValue("sil", c.source), c.lobby);
    }
}

}  // namespace
