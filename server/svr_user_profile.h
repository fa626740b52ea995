#pragma once

#include <string>
#include <vector>

#include "server/svr_money_table.h"

// The kind of a log-in bonus.
struct LogInBonusType {
    static constexpr int NONE = 0;
    static constexpr int DAILY_BONUS = 1;
    static constexpr int WELCOME_BACK_BONUS = 2;
    static constexpr int STARTUP_BONUS = 3;
};

// The bet table: by rule, city and money threshold, the bet levels a bet board offers. Loaded
// when the server is created.
extern RuleCityMoneyTable s_betRange;

// The server's view of the player, kept in the key-value store so that it survives restarts:
// money, name, avatar, match counters, win and loss counts and two flags. Every change of money
// goes through setMoney, which clamps the balance, stores it and books the change that really
// happened under its reason in the money-change book. Engine thread only.
class SvrUserProfile {
  public:
    SvrUserProfile() = delete;

    // The highest balance a player can hold.
    static constexpr double kMoneyCeiling = 999999999999999.0;
    // The name and avatar of a player who has not chosen any.
    static constexpr const char* kDefaultName = "B\xE1\xBA\xA1n";  // "Bạn"
    static constexpr const char* kDefaultAvatar = "BotAvatar/54.png";

    // "user_money": a whole number 0..kMoneyCeiling (0 when absent; a stored text that is not a
    // number reads as 0 and one outside the range as its nearest bound).
    static double getMoney();
    // Adds the delta, clamped to 0..kMoneyCeiling, stores the balance as a whole number and books
    // the change that was stored under the reason: a gain as earned, a loss as spent, nothing
    // when the stored balance did not change. A delta that is not a number changes nothing.
    static void setMoney(const std::string& reason, double delta);
    // Stores money 0, booking nothing (the first start of an installation).
    static void initUserMoney();

    // Display name and avatar (plain keys "user_name", "user_avatar"), stored as given.
    static std::string getName();
    static std::string getAvatar();
    static void setName(const std::string& name);
    static void setAvatar(const std::string& avatar);

    // Rebuilds the stored city and table catalogues from the asset files and the owned lists.
    static void updateRawData();

    // Matches started per city (1..4); any other city has no counter.
    static void addMatchCount(int city, int n);
    static int getMatchCount(int city);
    static int getTotalMatchCount();
    // Seats at a table of the city: 2, 3, 4, 4 for cities 1..4; 0 for any other value. The one
    // rule of the seats per city: the match engine deals by it and the gameplay screen sets its
    // seat count by it.
    static int getNumberPlayer(int city);

    static void setCountWinMatchUser(int count);
    static int getCountWinMatchUser();
    static void setCountLoseMatchUser(int count);
    static int getCountLoseMatchUser();

    // The app version code last reported in a profile request.
    static void setVersionCode(int versionCode);
    static int getVersionCode();

    // Whether interstitial ads may be shown: true exactly when the stored int (default 1) is 1.
    static void setInterferingAdsEnable(bool enable);
    static bool getInterferingAdsEnable();

    // Reload the bet table s_betRange ("function_bet_data" over "list_bet.json") and the money
    // classes s_moneyRangeName ("function_money_range_name" over "money_range_data.json").
    static void getBetData();
    static void initMoneyRangeName();

    // The log-in bonus of this request: decides, pays and stores the time of the request. The
    // result is [LogInBonusType::NONE] or [kind, money paid, next daily money, welcome-back days].
    static std::vector<double> getLogInBonus();
    // True before the first log-in bonus request ever ("last_login" absent).
    static bool isStartupLogin();
    static void updateLastLogIn(double time);
};
