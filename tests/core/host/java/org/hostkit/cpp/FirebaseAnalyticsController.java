package org.hostkit.cpp;

// Stand-in for the host's analytics controller: one static method per event, each recorded.
public final class FirebaseAnalyticsController {
    private static final String C = "FirebaseAnalyticsController";

    private FirebaseAnalyticsController() {}

    public static void logGetMoneyDefault(String screen, float money) {
        HostLog.record(C, "logGetMoneyDefault", screen, money);
    }
    public static void logGetMoneyWatchVideo(String screen, int count, float money) {
        HostLog.record(C, "logGetMoneyWatchVideo", screen, count, money);
    }
    public static void logGetMoneyWelcomeBack(String screen, int day, float money) {
        HostLog.record(C, "logGetMoneyWelcomeBack", screen, day, money);
    }
    public static void logOpenAppRating() {
        HostLog.record(C, "logOpenAppRating");
    }
    public static void logOpenWatchVideo(String availability) {
        HostLog.record(C, "logOpenWatchVideo", availability);
    }
    public static void logOpenTutorial() {
        HostLog.record(C, "logOpenTutorial");
    }
    public static void logContinueToPlay(double bet, float ratio) {
        HostLog.record(C, "logContinueToPlay", bet, ratio);
    }
    public static void logUnlockCity(String city, double money) {
        HostLog.record(C, "logUnlockCity", city, money);
    }
    public static void logUnlockTable(String table, double money) {
        HostLog.record(C, "logUnlockTable", table, money);
    }
    public static void logStartMatch(String city, String table, double money, double bet, float ratio, float value, int matches, int rule) {
        HostLog.record(C, "logStartMatch", city, table, money, bet, ratio, value, matches, rule);
    }
    public static void logUserProperties(String version, String moneyRange, int level, int wins, int losses) {
        HostLog.record(C, "logUserProperties", version, moneyRange, level, wins, losses);
    }
    public static void logWinResult(int bets, String text, double change, double money, double bet, String city, int matches, int rule) {
        HostLog.record(C, "logWinResult", bets, text, change, money, bet, city, matches, rule);
    }
    public static void logLoseResult(int bets, String text, double change, double money, double bet, String city, int matches, int rule) {
        HostLog.record(C, "logLoseResult", bets, text, change, money, bet, city, matches, rule);
    }
    public static void logTotalWatchVideoNumber(int count) {
        HostLog.record(C, "logTotalWatchVideoNumber", count);
    }
    public static void logShowFullAds() {
        HostLog.record(C, "logShowFullAds");
    }
    public static void logOpenApp(String name) {
        HostLog.record(C, "logOpenApp", name);
    }
    public static void logOpenRatingPopup(int state, String condition) {
        HostLog.record(C, "logOpenRatingPopup", state, condition);
    }
    public static void logClickButtonRatingPopup(int state, String condition, int stars, String button, String screen) {
        HostLog.record(C, "logClickButtonRatingPopup", state, condition, stars, button, screen);
    }
    public static void logClickStarPopup(int state, String condition, int stars) {
        HostLog.record(C, "logClickStarPopup", state, condition, stars);
    }
    public static void logGameCenterAction(String packageId, int status) {
        HostLog.record(C, "logGameCenterAction", packageId, status);
    }
    public static void logClaimTimeBonus(int step, double money, boolean skipped, int level) {
        HostLog.record(C, "logClaimTimeBonus", step, money, skipped, level);
    }
    public static void logClaimMailboxReward(String id, double money) {
        HostLog.record(C, "logClaimMailboxReward", id, money);
    }
    public static void logWinJackpot(String game, int slot, int round, double share, double bet) {
        HostLog.record(C, "logWinJackpot", game, slot, round, share, bet);
    }
    public static void logChangeAvatar(String avatar) {
        HostLog.record(C, "logChangeAvatar", avatar);
    }
    public static void logSpendMoney(String reason, double total) {
        HostLog.record(C, "logSpendMoney", reason, total);
    }
    public static void logEarnMoney(String reason, double total) {
        HostLog.record(C, "logEarnMoney", reason, total);
    }
    public static void logNetwork(boolean reachable) {
        HostLog.record(C, "logNetwork", reachable);
    }
}
