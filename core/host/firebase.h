/*
 * Declares a stateless set of static analytics operations in two matching groups: the log
 * operations game code can call, and the JNI_ operations that name the Java method and its
 * signature. Arguments are passed through as given, with no validation, rounding or totalling on
 * the way. A new event needs a declaration in both groups, two definitions in firebase.cpp, and a
 * Java static method of the same name and parameter types.
 */
#pragma once

#include <string>

// Analytics events, each handed with its parameters to the host's analytics controller. Nothing
// is queued or kept: an event the host cannot take is dropped. Every event operation does
// exactly what its JNI_ twin does; the twin makes the host call. Engine thread only.
class Firebase {
  public:
    // Constant true, so a caller branching on it takes the logging branch. The operations below do
    // not consult it; a caller wanting the condition has to test it first.
    static bool shouldLog() { return true; }

    // Money is a float in the three logGetMoney events and a double in the others. A double
    // argument is narrowed at the call, so 16777217 is sent as 16777216.
    static void logGetMoneyDefault(const std::string& screen, float money);
    static void logGetMoneyWatchVideo(const std::string& screen, int videoCount, float money);
    static void logGetMoneyWelcomeBack(const std::string& screen, int welcomeBackDay, float money);
    static void logOpenAppRating();
    static void logOpenWatchVideo(const std::string& availability);
    static void logOpenTutorial();
    static void logContinueToPlay(double bet, float ratio);
    static void logUnlockCity(const std::string& cityName, double money);
    static void logUnlockTable(const std::string& tableId, double money);
    // Neighbouring parameters of one type, such as money and bet or matchCount and rule, can be
    // swapped without a compile error; follow the declared order.
    static void logStartMatch(const std::string& cityText, const std::string& tableText,
                              double money, double bet, float betRatio, float value, int matchCount,
                              int rule);
    // The second text is the money-range name of the player's money, never the player's name:
    // analytics carry no personal data.
    static void logUserProperties(const std::string& versionName, const std::string& moneyRangeName,
                                  int level, int wins, int losses);
    // The three doubles are, in order, the change, the money and the bet; logLoseResult takes the
    // same list.
    static void logWinResult(int changeInBets, const std::string& text, double change, double money,
                             double bet, const std::string& cityText, int matchCount, int rule);
    static void logLoseResult(int changeInBets, const std::string& text, double change,
                              double money, double bet, const std::string& cityText, int matchCount,
                              int rule);
    // The count is the caller's own total; nothing is added up between calls.
    static void logTotalWatchVideoNumber(int videoCount);
    static void logShowFullAds();
    static void logOpenApp(const std::string& name);
    // State and condition come first, in this order, in all three rating popup events; the two
    // click events add stars after them.
    static void logOpenRatingPopup(int state, const std::string& condition);
    static void logClickButtonRatingPopup(int state, const std::string& condition, int stars,
                                          const std::string& button, const std::string& screen);
    static void logClickStarPopup(int state, const std::string& condition, int stars);
    static void logGameCenterAction(const std::string& packageId, int status);
    // Bool and int convert silently: passing (2, 500.0, 3, true) compiles and sends skipped as
    // true and level as 1.
    static void logClaimTimeBonus(int step, double money, bool skipped, int level);
    static void logClaimMailboxReward(const std::string& mailId, double money);
    static void logWinJackpot(const std::string& gameName, int slotIndex, int round, double share,
                              double bet);
    static void logChangeAvatar(const std::string& avatar);
    // The total is sent as given; neither this event nor logEarnMoney keeps a running sum.
    static void logSpendMoney(const std::string& reason, double total);
    static void logEarnMoney(const std::string& reason, double total);
    // Reports the caller's own reading; no connection is tested here.
    static void logNetwork(bool internetReachable);

    // The twins are public and may be called directly with the same effect. Each parameter type
    // here must agree with the signature text in the definition, so a type changed in one group
    // has to change in the other too.
    static void JNI_logGetMoneyDefault(const std::string& screen, float money);
    static void JNI_logGetMoneyWatchVideo(const std::string& screen, int videoCount, float money);
    static void JNI_logGetMoneyWelcomeBack(const std::string& screen, int welcomeBackDay,
                                           float money);
    static void JNI_logOpenAppRating();
    static void JNI_logOpenWatchVideo(const std::string& availability);
    static void JNI_logOpenTutorial();
    static void JNI_logContinueToPlay(double bet, float ratio);
    static void JNI_logUnlockCity(const std::string& cityName, double money);
    static void JNI_logUnlockTable(const std::string& tableId, double money);
    static void JNI_logStartMatch(const std::string& cityText, const std::string& tableText,
                                  double money, double bet, float betRatio, float value,
                                  int matchCount, int rule);
    static void JNI_logUserProperties(const std::string& versionName,
                                      const std::string& moneyRangeName, int level, int wins,
                                      int losses);
    static void JNI_logWinResult(int changeInBets, const std::string& text, double change,
                                 double money, double bet, const std::string& cityText,
                                 int matchCount, int rule);
    static void JNI_logLoseResult(int changeInBets, const std::string& text, double change,
                                  double money, double bet, const std::string& cityText,
                                  int matchCount, int rule);
    static void JNI_logTotalWatchVideoNumber(int videoCount);
    static void JNI_logShowFullAds();
    static void JNI_logOpenApp(const std::string& name);
    static void JNI_logOpenRatingPopup(int state, const std::string& condition);
    static void JNI_logClickButtonRatingPopup(int state, const std::string& condition, int stars,
                                              const std::string& button, const std::string& screen);
    static void JNI_logClickStarPopup(int state, const std::string& condition, int stars);
    static void JNI_logGameCenterAction(const std::string& packageId, int status);
    static void JNI_logClaimTimeBonus(int step, double money, bool skipped, int level);
    static void JNI_logClaimMailboxReward(const std::string& mailId, double money);
    static void JNI_logWinJackpot(const std::string& gameName, int slotIndex, int round,
                                  double share, double bet);
    static void JNI_logChangeAvatar(const std::string& avatar);
    static void JNI_logSpendMoney(const std::string& reason, double total);
    static void JNI_logEarnMoney(const std::string& reason, double total);
    static void JNI_logNetwork(bool internetReachable);
};
