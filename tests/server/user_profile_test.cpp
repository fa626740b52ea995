// The player's record: the one money path (clamp, store, book the stored change), the plain and
// encoded keys with their defaults, and bad stored values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/base64.h"
#include "server/svr_user_profile.h"
#include "support/server_fixture.h"

namespace {

using server_test::ServerTest;

// Adds nothing to ServerTest. The cases seed the store through GameUtils or putRaw, act through
// SvrUserProfile, and then compare three views of the result: the balance, the stored text and the
// books in SvrLog.
class UserProfileTest : public ServerTest {};

// One call of setMoney with the balance before it and what must hold after it. Both book columns
// hold amounts without a sign: a delta of -1500 on 5000 leaves 3500 and books 1500 as spent.
struct MoneyCase {
    const char* what;
    double before;
    // Passed to setMoney and also the key under which the booked amounts are looked up.
    const char* reason;
    double delta;
    // Has to be a whole number, because the check of the stored text casts it to long long.
    double after;
    double earned;  // booked under the reason
    double spent;
};

TEST_F(UserProfileTest, MoneyIsClampedStoredWholeAndTheStoredChangeIsBooked) {
    // The ceiling cases are built from the constant, so they follow it when it changes.
    const double top = SvrUserProfile::kMoneyCeiling;
    const MoneyCase cases[] = {
        {"a charge above the balance books only the balance", 100, "BuyTable", -250, 0, 0, 100},
        {"a gain past the ceiling books up to the ceiling", top - 1000, "DailyBonus", 5000, top,
         1000, 0},
        {"a gain at the ceiling books nothing", top, "HitPot", 1, top, 0, 0},
        {"a zero change books nothing", 500, "EndMatch", 0, 500, 0, 0},
        {"a fraction is stored whole and the stored change is booked", 10, "VideoBonus", 2.6, 13, 3,
         0},
        {"a fraction that rounds away books nothing", 10, "VideoBonus", 0.4, 10, 0, 0},
        {"a charge from nothing books nothing", 0, "ForceQuitMatch", -3000, 0, 0, 0},
        {"an ordinary loss", 5000, "EndMatch", -1500, 3500, 0, 1500},
        {"an infinite gain stops at the ceiling", 0, "Jackpot", HUGE_VAL, top, top, 0},
        {"an infinite charge empties the balance", 700, "Jackpot", -HUGE_VAL, 0, 0, 700},
        {"not a number changes nothing", 700, "EndMatch", std::nan(""), 700, 0, 0},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has to start with empty books, since the last check of the loop counts the
        // entries of all reasons, not only this one's.
        freshStore();
        server_test::resetServerStatics();
        // The starting balance is written straight to its key. Going through setMoney would book
        // it, and the entry count at the end would be off.
        GameUtils::setDoubleForKeyUserDefault("user_money", c.before);
        SvrUserProfile::setMoney(c.reason, c.delta);
        // The sum is rounded before it is stored, and the booked amount is the difference of the
        // stored balances, not the delta: 10 + 2.6 is stored as 13 and books 3, while 10 + 0.4
        // stays 10 and books nothing.
        EXPECT_EQ(SvrUserProfile::getMoney(), c.after);
        // The text has to be plain digits, without a decimal point or an exponent, also for a
        // balance at the ceiling.
        EXPECT_EQ(GameUtils::getStringForKeyUserDefault("user_money"),
                  std::to_string(static_cast<long long>(c.after)));
        EXPECT_EQ(earned(c.reason), c.earned);
        EXPECT_EQ(spent(c.reason), c.spent);
        // An amount of 0 reads the same whether the entry is absent or holds 0, so the sizes are
        // compared too: a change that moves nothing must not leave an entry behind.
        EXPECT_EQ(SvrLog::_mapEarnMoney.size() + SvrLog::_mapSpendMoney.size(),
                  (c.earned != 0 ? 1u : 0u) + (c.spent != 0 ? 1u : 0u));
    }
}

TEST_F(UserProfileTest, TheBookSumsEachReasonSeparately) {
    SvrUserProfile::initUserMoney();
    SvrUserProfile::setMoney("StartupBonus", 100000);
    SvrUserProfile::setMoney("BuyCity", -30000);
    SvrUserProfile::setMoney("EndMatch", 2000);
    SvrUserProfile::setMoney("EndMatch", -5000);
    SvrUserProfile::setMoney("EndMatch", 1000);
    // 100000 - 30000 + 2000 - 5000 + 1000 = 68000.
    EXPECT_EQ(SvrUserProfile::getMoney(), 68000);
    EXPECT_EQ(earned("StartupBonus"), 100000);
    EXPECT_EQ(spent("BuyCity"), 30000);
    // Gains and losses of one reason are not set off against each other: 2000 + 1000 are earned
    // and 5000 are spent, although the three matches together lose 2000.
    EXPECT_EQ(earned("EndMatch"), 3000);
    EXPECT_EQ(spent("EndMatch"), 5000);
    SvrLog::logEarnSpendMoney();  // no host: the events are dropped, the books emptied
    EXPECT_TRUE(SvrLog::_mapEarnMoney.empty());
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());
}

TEST_F(UserProfileTest, MoneyIsStoredInTheEncodedForm) {
    SvrUserProfile::setMoney("StartupBonus", 1000);
    // raw gives the text as it lies in the store, while the GameUtils getter gives it decoded.
    // Changing the encoding would break the reading of balances already stored, so the exact text
    // is pinned here.
    EXPECT_EQ(raw("user_money"), "MTAwMAA=");
    // The reset takes a balance of 1000 down to 0 without passing through the booking, so the 1000
    // must not turn up as spent.
    SvrUserProfile::initUserMoney();
    EXPECT_EQ(raw("user_money"), "MAA=");
    EXPECT_TRUE(SvrLog::_mapSpendMoney.empty());  // the reset books nothing
}

TEST_F(UserProfileTest, BadStoredMoneyReadsInsideTheRange) {
    // Reading cuts a fraction off, whereas setMoney rounds its result: a stored 99.999 reads as
    // 99, but 10 + 2.6 is stored as 13. Values outside the range are pulled to its nearer end, and
    // text that gives no number counts as 0.
    const struct {
        const char* stored;
        double money;
    } cases[] = {
        {"abc", 0},
        {"nan", 0},
        {"-500", 0},
        {"1e300", SvrUserProfile::kMoneyCeiling},
        {"", 0},
        // A fraction is read as the whole number towards zero.
        {"1234.7", 1234},
        {"99.999", 99},
        {"0.5", 0},
        {"-0.5", 0},
        {"2e3", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // This setter encodes the text, so the decoding succeeds and only the number inside is
        // bad.
        GameUtils::setStringForKeyUserDefault("user_money", c.stored);
        EXPECT_EQ(SvrUserProfile::getMoney(), c.money);
    }
    // Here the encoding itself is broken: putRaw bypasses the encoding, so the failure comes one
    // step earlier than in the table above.
    putRaw("user_money", "not base64 !");
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    GameUtils::setStringForKeyUserDefault("user_money", "nan");
    SvrUserProfile::setMoney("DailyBonus", 100);  // a damaged balance counts as 0
    EXPECT_EQ(SvrUserProfile::getMoney(), 100);
    EXPECT_EQ(earned("DailyBonus"), 100);
}

// A stored balance with a fraction: the change after it is whole, so the book and the balance
// agree.
TEST_F(UserProfileTest, AStoredFractionIsReadWholeSoTheBookMatchesTheBalance) {
    // The balance counts as 1000 before the charge, so 900 is stored. Were the fraction carried
    // along, 900.9 would round to 901, and the balance would have dropped by 99 from the 1000
    // shown while 100 was charged.
    GameUtils::setStringForKeyUserDefault("user_money", "1000.9");
    SvrUserProfile::setMoney("EndMatch", -100);
    EXPECT_EQ(SvrUserProfile::getMoney(), 900);
    EXPECT_EQ(spent("EndMatch"), 100);
    GameUtils::setStringForKeyUserDefault("user_money", "1000.4");
    SvrUserProfile::setMoney("DailyBonus", 500);
    EXPECT_EQ(SvrUserProfile::getMoney(), 1500);
    EXPECT_EQ(earned("DailyBonus"), 500);
}

TEST_F(UserProfileTest, NameAndAvatarArePlainKeysWithTheirDefaults) {
    // The escapes are the UTF-8 bytes of a single letter. A hex escape runs on as long as hex
    // digits follow; it ends here because n is not one, so a following letter from a to f would
    // need a split literal.
    EXPECT_EQ(SvrUserProfile::getName(), "B\xE1\xBA\xA1n");
    EXPECT_EQ(SvrUserProfile::getAvatar(), "BotAvatar/54.png");
    SvrUserProfile::setName("");
    SvrUserProfile::setAvatar("https://example.org/a.png");
    EXPECT_EQ(SvrUserProfile::getName(), "");
    EXPECT_EQ(SvrUserProfile::getAvatar(), "https://example.org/a.png");
    EXPECT_EQ(raw("user_name"), "");  // plain, not encoded
    EXPECT_EQ(raw("user_avatar"), "https://example.org/a.png");
}

TEST_F(UserProfileTest, MatchCountersAreKeyedBySeats) {
    // Cities 3 and 4 both seat four players but count under different keys, so the seat number
    // alone does not determine the key.
    const struct {
        int city;
        const char* key;
        int seats;
    } cities[] = {{1, "match_count_2", 2},
                  {2, "match_count_3", 3},
                  {3, "match_count_4", 4},
                  {4, "match_count_jackpot", 4}};
    int total = 0;
    for (const auto& c : cities) {
        SCOPED_TRACE(c.key);
        // Two additions show that the counter accumulates. The sums differ by city, 2, 3, 4 and 5,
        // so counters that were mixed up would show; the total is 14.
        SvrUserProfile::addMatchCount(c.city, c.city);
        SvrUserProfile::addMatchCount(c.city, 1);
        total += c.city + 1;
        EXPECT_EQ(SvrUserProfile::getMatchCount(c.city), c.city + 1);
        EXPECT_EQ(GameUtils::getStringForKeyUserDefault(c.key), std::to_string(c.city + 1));
        EXPECT_EQ(SvrUserProfile::getNumberPlayer(c.city), c.seats);
    }
    EXPECT_EQ(SvrUserProfile::getTotalMatchCount(), total);
    // Outside cities 1 to 4 an addition is dropped and reads give 0. The total checked after the
    // loop shows that no valid counter was touched instead.
    for (int other : {0, 5, -1}) {
        SvrUserProfile::addMatchCount(other, 1);
        EXPECT_EQ(SvrUserProfile::getMatchCount(other), 0);
        EXPECT_EQ(SvrUserProfile::getNumberPlayer(other), 0);
    }
    EXPECT_EQ(SvrUserProfile::getTotalMatchCount(), total);
    // Damaged or huge counters stay ints.
    GameUtils::setStringForKeyUserDefault("match_count_2", "nan");
    // Two counters are made huge on purpose: each is capped at the largest int, and their sum
    // would overflow unless the total is capped as well.
    GameUtils::setStringForKeyUserDefault("match_count_3", "1e30");
    GameUtils::setStringForKeyUserDefault("match_count_4", "1e30");
    EXPECT_EQ(SvrUserProfile::getMatchCount(1), 0);
    EXPECT_EQ(SvrUserProfile::getMatchCount(2), std::numeric_limits<int>::max());
    EXPECT_EQ(SvrUserProfile::getTotalMatchCount(), std::numeric_limits<int>::max());
    // An unreadable counter counts as 0, so the next match repairs it: 0 + 1 is stored as 1.
    SvrUserProfile::addMatchCount(1, 1);
    EXPECT_EQ(SvrUserProfile::getMatchCount(1), 1);
}

TEST_F(UserProfileTest, CountsVersionAndAdsFlag) {
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), 0);
    EXPECT_EQ(SvrUserProfile::getCountLoseMatchUser(), 0);
    EXPECT_EQ(SvrUserProfile::getVersionCode(), 0);
    SvrUserProfile::setCountWinMatchUser(12);
    SvrUserProfile::setCountLoseMatchUser(7);
    SvrUserProfile::setVersionCode(120);
    EXPECT_EQ(SvrUserProfile::getCountWinMatchUser(), 12);
    EXPECT_EQ(SvrUserProfile::getCountLoseMatchUser(), 7);
    EXPECT_EQ(SvrUserProfile::getVersionCode(), 120);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("user_win_match_count"), "12");

    EXPECT_TRUE(SvrUserProfile::getInterferingAdsEnable());  // default 1
    SvrUserProfile::setInterferingAdsEnable(false);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("interfering_ads"), "0");
    EXPECT_FALSE(SvrUserProfile::getInterferingAdsEnable());
    // A stored 2 reads as off, so the flag is not a test for nonzero.
    GameUtils::setIntegerForKeyUserDefault("interfering_ads", 2);
    EXPECT_FALSE(SvrUserProfile::getInterferingAdsEnable());
    SvrUserProfile::setInterferingAdsEnable(true);
    EXPECT_TRUE(SvrUserProfile::getInterferingAdsEnable());
}

}  // namespace
