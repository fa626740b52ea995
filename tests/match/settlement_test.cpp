// The settlement of a match: places by rule, player count and banned count, penalties for the
// cards left and who receives them, the multiplier, the booking of the user's entries one by one
// with clamping, the finish messages of the places completed, push 111, and the instant wins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "core/svr_log.h"
#include "engine/base/kv_store.h"
#include "match/support/match_fixture.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

namespace {

using aitest::cards;
using match_test::MatchTest;

class SettlementTest : public MatchTest {
  protected:
    // A running match of `bots` bots at bet, rule; the user's hand and the bots' hands given by
    // name ("" for a finished player); the finishing order and the banned as given.
    TienLenGameMatchManager& table(int bots, double bet, int rule,
                                   const std::vector<std::string>& hands,
                                   const std::vector<int>& finished,
                                   const std::vector<int>& banned = {}, float multiplier = 1.0f) {
        TienLenGameMatchManager& e = engine();
        GameMatchBundle bundle;
        bundle.cityId = bots == 3 ? 3 : bots;
        bundle.bet = bet;
        bundle.humanCount = 1;
        bundle.botCount = bots;
        bundle.rule = rule;
        Access::bundle(e) = bundle;
        Access::state(e) = TienLenGameMatchManager::State::PLAYING;
        Access::userHand(e) = cards(hands[0]);
        Access::bots(e).clear();
        for (int b = 0; b < bots; ++b) {
            SvrBotData bot;
            bot.id = b;
            bot.money = 1000000;
            bot.hand = cards(hands[static_cast<std::size_t>(b + 1)]);
            Access::bots(e).push_back(bot);
        }
        Access::playOrder(e).clear();
        Access::playOrder(e).push_back(-1);
        for (int b = bots - 1; b >= 0; --b) {
            Access::playOrder(e).push_back(b);
        }
        Access::winOrder(e) = finished;
        Access::bannedPlayers(e) = banned;
        Access::matchMultiplier(e) = multiplier;
        return e;
    }

    // The last message of the id the engine queued, parsed.
    static MessageDocument lastQueued(MessageID id) {
        const auto& pending = AdapterClientServer::getInstance()->pendingServerMessages();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            MessageDocument document = JsonHelper::parseStringToJson(*it);
            if (JsonHelper::getInt(document, "message_id", 0) == id) {
                return document;
            }
        }
        return MessageDocument();
    }
    static std::vector<int> queuedIds() {
        std::vector<int> ids;
        for (const std::string& text :
             AdapterClientServer::getInstance()->pendingServerMessages()) {
            ids.push_back(JsonHelper::getInt(JsonHelper::parseStringToJson(text), "message_id", 0));
        }
        return ids;
    }
    // (type, money) of every entry of a player in 111.
    static std::vector<std::pair<int, double>> entries(const MessageDocument& result, int slot) {
        std::vector<std::pair<int, double>> out;
        const PoolValue* rewards = nullptr;
        if (slot == -1) {
            rewards = &JsonHelper::getValue(JsonHelper::getValue(result, "list_user_data"),
                                            "user_reward");
        } else {
            rewards = &JsonHelper::getValue(
                JsonHelper::getValue(result, "list_bot_data")[static_cast<unsigned>(slot)],
                "bot_reward");
        }
        for (const PoolValue& entry : rewards->GetArray()) {
            out.emplace_back(JsonHelper::getInt(entry, "reward_type", -9),
                             JsonHelper::getDouble(entry, "reward_money", 0));
        }
        return out;
    }
    static int winOrderOf(const MessageDocument& result, int slot) {
        if (slot == -1) {
            return JsonHelper::getInt(JsonHelper::getValue(result, "list_user_data"), "win_order",
                                      -9);
        }
        return JsonHelper::getInt(
            JsonHelper::getValue(result, "list_bot_data")[static_cast<unsigned>(slot)], "win_order",
            -9);
    }
};

using Entries = std::vector<std::pair<int, double>>;

// Hands without 2s, fours or runs of pairs: no penalty.
const char* kPlain[] = {"3s 5c 7d", "4s 6c 8d 9h", "Ts Jc", "Qd"};
const char* kBannedPlain[] = {"3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 3c",
                              "3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 4c",
                              "3h 4h 5h 6h 7h 8h 9h Th Jh Qh Kh Ah 5c"};

TEST_F(SettlementTest, PlacesPayByRulePlayerCountAndBannedCount) {
    // The user finishes first; bots follow in bot order; the banned at the end in banning order.
    const struct {
        int bots;
        int rule;
        int banned;
        std::vector<double> places;  // in bets, first place first
    } cases[] = {
        {3, 0, 0, {3, 2, -2, -3}},   {3, 0, 1, {4, 2, -2, -4}},  {3, 0, 2, {8, 0, -4, -4}},
        {3, 0, 3, {12, -4, -4, -4}}, {2, 0, 0, {2, 0, -2}},      {2, 0, 1, {3, 0, -3}},
        {2, 0, 2, {6, -3, -3}},      {1, 0, 0, {1, -1}},         {1, 0, 1, {2, -2}},
        {3, 1, 0, {3, -1, -1, -1}},  {3, 1, 1, {5, -1, -1, -3}}, {3, 1, 2, {7, -1, -3, -3}},
        {3, 1, 3, {9, -3, -3, -3}},  {2, 1, 0, {2, -1, -1}},     {2, 1, 1, {4, -1, -3}},
        {2, 1, 2, {6, -3, -3}},      {1, 1, 0, {1, -1}},         {1, 1, 1, {3, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bots + 1) + " players, rule " + std::to_string(c.rule) +
                     ", " + std::to_string(c.banned) + " banned");
        std::vector<std::string> hands = {""};
        std::vector<int> banned;
        for (int b = 0; b < c.bots; ++b) {
            // The last `banned` bots are banned, the highest id first.
            const bool isBanned = b >= c.bots - c.banned;
            hands.push_back(isBanned ? kBannedPlain[b] : kPlain[b]);
        }
        for (int b = c.bots - 1; b >= c.bots - c.banned; --b) {
            banned.push_back(b);
        }
        TienLenGameMatchManager& e = table(c.bots, 100, c.rule, hands, {-1}, banned);
        e.onResult();
        const MessageDocument result = lastQueued(TL_RESULT);
        const std::vector<int>& order = e.getWinOrder();
        ASSERT_EQ(order.size(), static_cast<std::size_t>(c.bots + 1));
        for (std::size_t place = 0; place < order.size(); ++place) {
            const Entries expected = {{0, c.places[place] * 100}};
            EXPECT_EQ(entries(result, order[place]), expected) << "place " << place;
            EXPECT_EQ(winOrderOf(result, order[place]), static_cast<int>(place));
        }
        // Non-banned bots take their places in bot order, the banned last in banning order.
        std::vector<int> expectedOrder = {-1};
        for (int b = 0; b < c.bots - c.banned; ++b) {
            expectedOrder.push_back(b);
        }
        expectedOrder.insert(expectedOrder.end(), banned.begin(), banned.end());
        EXPECT_EQ(order, expectedOrder);
        AdapterClientServer::getInstance()->update(0);
        log.clear();
    }
}

TEST_F(SettlementTest, PerCardEveryLoserPaysItsCardsAndTheBannedDouble) {
    // Bet 100, losers holding 5 and 7 cards and a banned loser holding 13: 500, 700 and 2,600,
    // and the winner (the user, multiplier 2) receives 3,800 times 2.
    TienLenGameMatchManager& e =
        table(3, 100, 2, {"", "3s 5c 7d 9h Js", "4s 6c 8d Th Qs Kd Ac", kBannedPlain[2]}, {-1}, {2},
              2.0f);
    const double before = SvrUserProfile::getMoney();
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(entries(result, -1), (Entries{{0, 7600}}));
    EXPECT_EQ(entries(result, 0), (Entries{{0, -500}}));
    EXPECT_EQ(entries(result, 1), (Entries{{0, -700}}));
    EXPECT_EQ(entries(result, 2), (Entries{{0, -2600}}));
    EXPECT_EQ(SvrUserProfile::getMoney(), before + 7600);
    const PoolValue& userEntry =
        JsonHelper::getValue(JsonHelper::getValue(result, "list_user_data"), "user_reward")[0];
    EXPECT_EQ(JsonHelper::getDouble(userEntry, "bonus_multi", 0), 2.0);
}

TEST_F(SettlementTest, TheMultiplierRaisesOnlyTheUsersWinnings) {
    // Four players, classic, nobody banned, bet 100, the user first with multiplier 2.
    TienLenGameMatchManager& e =
        table(3, 100, 0, {"", kPlain[0], kPlain[1], kPlain[2]}, {-1}, {}, 2.0f);
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(entries(result, -1), (Entries{{0, 600}}));
    EXPECT_EQ(entries(result, 0), (Entries{{0, 200}}));
    EXPECT_EQ(entries(result, 1), (Entries{{0, -200}}));
    EXPECT_EQ(entries(result, 2), (Entries{{0, -300}}));
    // A loss is never multiplied; "bonus_multi" shows the multiplier on the place entry anyway.
    log.clear();
    TienLenGameMatchManager& again =
        table(3, 100, 0, {kPlain[0], "", "", kPlain[2]}, {0, 1}, {}, 3.0f);
    again.onResult();
    const MessageDocument second = lastQueued(TL_RESULT);
    EXPECT_EQ(entries(second, -1), (Entries{{0, -300}}));
    EXPECT_EQ(
        JsonHelper::getDouble(
            JsonHelper::getValue(JsonHelper::getValue(second, "list_user_data"), "user_reward")[0],
            "bonus_multi", 0),
        3.0);
}

TEST_F(SettlementTest, PenaltiesGoToTheNearestEarlierUnbannedPlaceOrToTheFirst) {
    // Four players, classic, one banned: the banned bot 2 holds a red 2 (paid to the first place,
    // the user); bot 1 holds cards and a black 2 (third place, paid to the second place, bot 0).
    TienLenGameMatchManager& e = table(
        3, 100, 0, {"", "", "3s 5c 2s", "3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2h"}, {-1, 0}, {2});
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(e.getWinOrder(), (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(entries(result, 2), (Entries{{0, -400}, {1, -200}}));
    EXPECT_EQ(entries(result, 1), (Entries{{0, -200}, {1, -100}}));
    EXPECT_EQ(entries(result, 0), (Entries{{0, 200}, {1, 100}}));
    EXPECT_EQ(entries(result, -1), (Entries{{0, 400}, {1, 200}}));
    // The last place is banned: no 110 or 113 for the third place either.
    const std::vector<int> ids = queuedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), TL_BOT_DONE), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), TL_USER_WIN_RESULT), 0);
}

TEST_F(SettlementTest, AFirstOutRuleSendsTheLastPlaceIndexToEveryUnbannedLoser) {
    // Four players, first out flat, two banned: 7, -1, -3, -3 bets; the one loser not banned gets
    // 110 with "win_order" 3 although it stands in place 1.
    TienLenGameMatchManager& e =
        table(3, 100, 1, {"", kPlain[0], kBannedPlain[1], kBannedPlain[2]}, {-1}, {2, 1});
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(entries(result, -1), (Entries{{0, 700}}));
    EXPECT_EQ(entries(result, 0), (Entries{{0, -100}}));
    EXPECT_EQ(entries(result, 2), (Entries{{0, -300}}));
    EXPECT_EQ(entries(result, 1), (Entries{{0, -300}}));
    EXPECT_EQ(messagesOf(TL_BOT_DONE).size(), 0u);  // not yet delivered
    stepFrames(1);
    EXPECT_EQ(messagesOf(TL_BOT_DONE),
              std::vector<std::string>{R"({"message_id":110,"bot_id":0,"win_order":3})"});
}

TEST_F(SettlementTest, ClassicLastPlaceGetsItsOwnFinishMessage) {
    TienLenGameMatchManager& e = table(2, 100, 0, {"3s 4c", "", "9h"}, {0});
    e.onResult();
    stepFrames(1);
    // Bot 1 takes place 1, the user the last place 2.
    EXPECT_EQ(messagesOf(TL_USER_WIN_RESULT),
              std::vector<std::string>{R"({"message_id":113,"win_order":2})"});
    EXPECT_TRUE(messagesOf(TL_BOT_DONE).empty());
}

TEST_F(SettlementTest, SetsChargedAsALongerKindAreNotChargedAgain) {
    const struct {
        const char* hand;
        Entries penalties;  // after the place entry
    } cases[] = {
        // A black 2 and a red 2: one entry listing both, three bets.
        {"2s 2d 9h", {{1, -300}}},
        // 55 66 77 88 is charged; its two 5s leave the copy, so 5555 forms no four.
        {"5s 5c 5d 5h 6s 6c 7s 7c 8s 8c", {{3, -500}}},
        // 5555 is charged; 66 77 left over forms no run.
        {"5s 5c 5d 5h 6s 6c 7s 7c", {{4, -400}}},
        // The 2s on the whole hand, independently of the sets.
        {"2s 2c 2d 2h 9s", {{1, -600}, {4, -400}}},
        {"5s 5c 6s 6c 7s 7c 9h", {{5, -300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        TienLenGameMatchManager& e = table(1, 100, 0, {"", c.hand}, {-1});
        e.onResult();
        const MessageDocument result = lastQueued(TL_RESULT);
        Entries expected = {{0, -100}};
        expected.insert(expected.end(), c.penalties.begin(), c.penalties.end());
        EXPECT_EQ(entries(result, 0), expected);
        AdapterClientServer::getInstance()->update(0);
        log.clear();
    }
}

TEST_F(SettlementTest, TheUsersEntriesAreBookedOneByOneWithClamping) {
    // Classic, bet 100, the user third with 50 money and the last place holding one red 2: the
    // user's list is -200 then +200; the first booking clamps at 0, the second leaves 200.
    setMoney(50);
    SvrLog::clearEarnMoney();
    SvrLog::clearSpendMoney();
    const int levelExp = SvrLevel::getLevelExp();
    TienLenGameMatchManager& e = table(3, 100, 0, {"", "", "", "6d 2h"}, {0, 1, -1});
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(entries(result, -1), (Entries{{0, -200}, {1, 200}}));
    EXPECT_EQ(entries(result, 2), (Entries{{0, -300}, {1, -200}}));
    EXPECT_EQ(SvrUserProfile::getMoney(), 200);
    EXPECT_EQ(JsonHelper::getDouble(JsonHelper::getValue(result, "list_user_data"), "money", 0),
              200);
    // What really changed is booked: 50 spent, 200 earned.
    EXPECT_EQ(spent("EndMatch"), 50);
    EXPECT_EQ(earned("EndMatch"), 200);
    // The total was 0: no experience, no won or lost match counted.
    EXPECT_EQ(SvrLevel::getLevelExp(), levelExp);
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), 0);
    EXPECT_EQ(SvrUserProfile::getCountLoseMatchUser(), 1);
    EXPECT_EQ(ServerOffline::_consecutiveLose, 1);
}

// The stored counts of won and lost matches stop at their ceiling instead of running over.
TEST_F(SettlementTest, StoredResultCountsStopAtTheirCeiling) {
    constexpr int kTop = 2147483647;
    SvrUserProfile::setCountWinMatchUser(kTop);
    SvrUserProfile::setCountLoseMatchUser(kTop - 1);
    table(1, 100, 0, {"", "9h"}, {-1}).onResult();  // the user wins
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), kTop);
    table(1, 100, 0, {"9h", ""}, {0}).onResult();  // the user loses
    table(1, 100, 0, {"9h", ""}, {0}).onResult();
    EXPECT_EQ(SvrUserProfile::getCountLoseMatchUser(), kTop);
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), kTop);
}

TEST_F(SettlementTest, AWinIsCountedWithItsExperienceAndTheRecordDeleted) {
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
    GameUtils::setStringForKeyUserDefault("saved_match_data", "x");
    ServerOffline::_consecutiveLose = 4;
    const int exp = SvrLevel::getLevelExp();
    const int level = SvrLevel::getLevel();
    TienLenGameMatchManager& e = table(1, 100, 0, {"", "9h"}, {-1});
    e.onResult();
    const MessageDocument result = lastQueued(TL_RESULT);
    EXPECT_EQ(e.getState(), TienLenGameMatchManager::State::RESULT);
    EXPECT_EQ(e.getLastWinIndex(), -1);
    EXPECT_EQ(ServerOffline::_consecutiveLose, 0);
    EXPECT_EQ(ServerOffline::_consecutiveWin, 1);
    EXPECT_EQ(ServerOffline::_winBetMultiple, 1.0f);
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), 1);
    // 111 already carries this match's 10 experience.
    const PoolValue& user = JsonHelper::getValue(result, "list_user_data");
    if (SvrLevel::getLevel() == level) {
        EXPECT_EQ(JsonHelper::getInt(user, "level_exp", -1), exp + 10);
    }
    EXPECT_EQ(JsonHelper::getInt(user, "level_exp", -1), SvrLevel::getLevelExp());
    EXPECT_EQ(JsonHelper::getInt(user, "next_exp", -1),
              SvrLevel::getLevelExp(SvrLevel::getLevel() + 1).needExp);
    EXPECT_FALSE(eng::KeyValueStore::getInstance()->getBoolForKey("has_saved_match", true));
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("saved_match_data"), "");
}

TEST_F(SettlementTest, TheResultMessageLayout) {
    TienLenGameMatchManager& e = table(1, 100, 0, {"", "2h 3s"}, {-1});
    setMoney(1000);
    e.onResult();
    stepFrames(1);
    const std::string level = std::to_string(SvrLevel::getLevel());
    const std::string exp = std::to_string(SvrLevel::getLevelExp());
    const std::string next =
        std::to_string(SvrLevel::getLevelExp(SvrLevel::getLevel() + 1).needExp);
    EXPECT_EQ(messagesOf(TL_RESULT),
              std::vector<std::string>{
                  R"({"message_id":111,"list_user_data":{"money":1300.0,"win_order":0,)"
                  R"("user_reward":[{"reward_type":0,"reward_money":100.0,"penalty_card":[],)"
                  R"("bonus_multi":1.0,"instance_win_type":-1},{"reward_type":1,)"
                  R"("reward_money":200.0,"penalty_card":[3],"bonus_multi":1.0,)"
                  R"("instance_win_type":-1}],"hand_cards":[],"level":)" +
                  level + R"(,"level_exp":)" + exp + R"(,"next_exp":)" + next +
                  R"(},"list_bot_data":[{"bot_id":0,"money":999700.0,"win_order":1,)"
                  R"("bot_reward":[{"reward_type":0,"reward_money":-100.0,"instance_win_type":-1,)"
                  R"("penalty_card":[]},{"reward_type":1,"reward_money":-200.0,)"
                  R"("instance_win_type":-1,"penalty_card":[3]}],"hand_cards":[4,3]}]})"});
}

// ---- Instant wins ---------------------------------------------------------------------------

class InstantWinTest : public SettlementTest {
  protected:
    // Four players at bet 1000, the hands of the user and bots 0 to 2, checked at a ready.
    MessageDocument check(const std::vector<std::string>& hands, int lastWin = -2) {
        TienLenGameMatchManager& e = table(3, 1000, 0, hands, {});
        Access::lastWinIndex(e) = lastWin;
        e.onInstanceWin();
        return lastQueued(TL_RESULT);
    }
};

// Hands: four 2s (type 12), a dragon (13), four 3s (8, counting only without a previous winner),
// and one without an instant win.
const char* kFourTwos = "2s 2c 2d 2h 3s 5c 7d 9h Js Kc 4d 6h 8s";
const char* kDragon = "3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 5d";
const char* kFourThrees = "3s 3c 3d 3h 6s 8c Td Qh As 4s 7h 9s Jd";
const char* kNothing = "4h 6d 8h Th Qs Ah 5s 7s 9d Jh Kh 6c 8d";

TEST_F(InstantWinTest, LosersPayTwoBetsAndWinnersShareWhatIsPaid) {
    const struct {
        std::vector<std::string> hands;  // user, bot 0, bot 1, bot 2
        std::vector<int> winners;
        double loss;
        double share;
    } cases[] = {
        {{kNothing, kFourTwos, kNothing, kNothing}, {0}, -2000, 6000},
        {{kFourTwos, kNothing, kDragon, kNothing}, {-1, 1}, -2000, 2000},
        {{kFourTwos, kDragon, kFourThrees, kNothing}, {-1, 0, 1}, -2000, 2000.0 / 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winners.size());
        const MessageDocument result = check(c.hands);
        for (int slot = -1; slot < 3; ++slot) {
            const bool won = std::count(c.winners.begin(), c.winners.end(), slot) > 0;
            EXPECT_EQ(entries(result, slot), (Entries{{6, won ? c.share : c.loss}}))
                << "slot " << slot;
            EXPECT_EQ(winOrderOf(result, slot), won ? 0 : -1) << "slot " << slot;
        }
        EXPECT_EQ(engine().getState(), TienLenGameMatchManager::State::RESULT);
        EXPECT_EQ(engine().getLastWinIndex(), -2);
        AdapterClientServer::getInstance()->update(0);
        log.clear();
    }
}

TEST_F(InstantWinTest, EverybodyWinningPaysNothingAndStillPushesTheResult) {
    const MessageDocument result =
        check({kFourTwos, kDragon, kFourThrees, "Ts Tc Td Js Jc Jd Qs Qc Qd Ks Kc Kd 4c"});
    for (int slot = -1; slot < 3; ++slot) {
        EXPECT_EQ(entries(result, slot), (Entries{{6, 0}}));
    }
}

TEST_F(InstantWinTest, FourThreesWinOnlyWithoutAPreviousWinner) {
    const MessageDocument result = check({kFourThrees, kNothing, kNothing, kNothing});
    EXPECT_EQ(entries(result, -1), (Entries{{6, 6000}}));
    const PoolValue& entry =
        JsonHelper::getValue(JsonHelper::getValue(result, "list_user_data"), "user_reward")[0];
    EXPECT_EQ(JsonHelper::getInt(entry, "instance_win_type", 0), 8);
    EXPECT_EQ(JsonHelper::getDouble(entry, "bonus_multi", 0), 1.0);

    AdapterClientServer::getInstance()->update(0);
    TienLenGameMatchManager& e = table(3, 1000, 0, {kFourThrees, kNothing, kNothing, kNothing}, {});
    Access::lastWinIndex(e) = 1;  // the previous match was won by play
    e.onInstanceWin();
    EXPECT_TRUE(lastQueued(TL_RESULT).IsNull());
    EXPECT_EQ(e.getState(), TienLenGameMatchManager::State::PLAYING);
    EXPECT_TRUE(e.getWinOrder().empty());
}

TEST_F(InstantWinTest, ABotsInstantWinIsRememberedForTheNextDeal) {
    check({kNothing, kNothing, kNothing, kDragon});
    // The next deal reads it (no bot may be dealt an instant win then) and clears it.
    EXPECT_NE(engine().describeState().find("lastInstantWinBot 2"), std::string::npos);
}

}  // namespace
