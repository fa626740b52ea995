/*
 * Turns each analytics event into one static call on the host's Java analytics controller. A log
 * operation passes its arguments unchanged to its JNI_ twin, which pairs them with a Java method
 * name and a JNI type signature and hands them through sendEvent to JniHelper. No state is shared
 * and no event depends on another having been sent. The signature is plain text that the compiler
 * does not compare with the arguments, so parameter list, signature, argument order and Java
 * method have to change together.
 */
#include "core/host/firebase.h"

#include "core/host/host_classes.h"
#include "engine/jni/jni_helper.h"

namespace {

// Args is deduced from the call, so each argument keeps its own type: a float stays a float and a
// bool a bool, as F and Z in a signature need. An int literal passed where the signature says D
// would be deduced as int, with no conversion to double.
template <typename... Args>
void sendEvent(const char* event, const char* signature, const Args&... args) {
    // The class is fixed here, so events differ only in method name, signature and arguments.
    // Nothing is returned: the caller cannot tell a delivered event from a dropped one.
    eng::JniHelper::callStaticVoidMethod(host_classes::kFirebaseAnalyticsController, event,
                                         signature, args...);
}

}  // namespace

// Event operations.

void Firebase::logGetMoneyDefault(const std::string& screen, float money) {
    JNI_logGetMoneyDefault(screen, money);
}
void Firebase::logGetMoneyWatchVideo(const std::string& screen, int videoCount, float money) {
    JNI_logGetMoneyWatchVideo(screen, videoCount, money);
}
void Firebase::logGetMoneyWelcomeBack(const std::string& screen, int welcomeBackDay, float money) {
    JNI_logGetMoneyWelcomeBack(screen, welcomeBackDay, money);
}
void Firebase::logOpenAppRating() {
    JNI_logOpenAppRating();
}
void Firebase::logOpenWatchVideo(const std::string& availability) {
    JNI_logOpenWatchVideo(availability);
}
void Firebase::logOpenTutorial() {
    JNI_logOpenTutorial();
}
void Firebase::logContinueToPlay(double bet, float ratio) {
    JNI_logContinueToPlay(bet, ratio);
}
void Firebase::logUnlockCity(const std::string& cityName, double money) {
    JNI_logUnlockCity(cityName, money);
}
void Firebase::logUnlockTable(const std::string& tableId, double money) {
    JNI_logUnlockTable(tableId, money);
}
// The ratio is taken from the caller and not worked out from money and bet here, so the three
// values are sent even if they disagree.
void Firebase::logStartMatch(const std::string& cityText, const std::string& tableText,
                             double money, double bet, float betRatio, float value, int matchCount,
                             int rule) {
    JNI_logStartMatch(cityText, tableText, money, bet, betRatio, value, matchCount, rule);
}
void Firebase::logUserProperties(const std::string& versionName, const std::string& moneyRangeName,
                                 int level, int wins, int losses) {
    JNI_logUserProperties(versionName, moneyRangeName, level, wins, losses);
}
// changeInBets, change and bet travel independently: none is derived from the others or rounded on
// the way.
void Firebase::logWinResult(int changeInBets, const std::string& text, double change, double money,
                            double bet, const std::string& cityText, int matchCount, int rule) {
    JNI_logWinResult(changeInBets, text, change, money, bet, cityText, matchCount, rule);
}
void Firebase::logLoseResult(int changeInBets, const std::string& text, double change, double money,
                             double bet, const std::string& cityText, int matchCount, int rule) {
    JNI_logLoseResult(changeInBets, text, change, money, bet, cityText, matchCount, rule);
}
void Firebase::logTotalWatchVideoNumber(int videoCount) {
    JNI_logTotalWatchVideoNumber(videoCount);
}
void Firebase::logShowFullAds() {
    JNI_logShowFullAds();
}
void Firebase::logOpenApp(const std::string& name) {
    JNI_logOpenApp(name);
}
void Firebase::logOpenRatingPopup(int state, const std::string& condition) {
    JNI_logOpenRatingPopup(state, condition);
}
void Firebase::logClickButtonRatingPopup(int state, const std::string& condition, int stars,
                                         const std::string& button, const std::string& screen) {
    JNI_logClickButtonRatingPopup(state, condition, stars, button, screen);
}
void Firebase::logClickStarPopup(int state, const std::string& condition, int stars) {
    JNI_logClickStarPopup(state, condition, stars);
}
// The status goes out as the raw number; no range is checked and no name is substituted for it.
void Firebase::logGameCenterAction(const std::string& packageId, int status) {
    JNI_logGameCenterAction(packageId, status);
}
void Firebase::logClaimTimeBonus(int step, double money, bool skipped, int level) {
    JNI_logClaimTimeBonus(step, money, skipped, level);
}
void Firebase::logClaimMailboxReward(const std::string& mailId, double money) {
    JNI_logClaimMailboxReward(mailId, money);
}
void Firebase::logWinJackpot(const std::string& gameName, int slotIndex, int round, double share,
                             double bet) {
    JNI_logWinJackpot(gameName, slotIndex, round, share, bet);
}
void Firebase::logChangeAvatar(const std::string& avatar) {
    JNI_logChangeAvatar(avatar);
}
void Firebase::logSpendMoney(const std::string& reason, double total) {
    JNI_logSpendMoney(reason, total);
}
void Firebase::logEarnMoney(const std::string& reason, double total) {
    JNI_logEarnMoney(reason, total);
}
void Firebase::logNetwork(bool internetReachable) {
    JNI_logNetwork(internetReachable);
}

// Host calls: the Java method has the event's name.

void Firebase::JNI_logGetMoneyDefault(const std::string& screen, float money) {
    // In a JNI signature the parameters stand in brackets without separators and the return type
    // follows: here a String, then F for float, then V for void.
    sendEvent("logGetMoneyDefault", "(Ljava/lang/String;F)V", screen, money);
}
void Firebase::JNI_logGetMoneyWatchVideo(const std::string& screen, int videoCount, float money) {
    sendEvent("logGetMoneyWatchVideo", "(Ljava/lang/String;IF)V", screen, videoCount, money);
}
void Firebase::JNI_logGetMoneyWelcomeBack(const std::string& screen, int welcomeBackDay,
                                          float money) {
    // Same signature as logGetMoneyWatchVideo, so the method name alone tells the two events
    // apart; a wrong name copied between them would still match a Java method.
    sendEvent("logGetMoneyWelcomeBack", "(Ljava/lang/String;IF)V", screen, welcomeBackDay, money);
}
void Firebase::JNI_logOpenAppRating() {
    // With no arguments the pack is empty, and the signature is an empty pair of brackets with V.
    sendEvent("logOpenAppRating", "()V");
}
void Firebase::JNI_logOpenWatchVideo(const std::string& availability) {
    sendEvent("logOpenWatchVideo", "(Ljava/lang/String;)V", availability);
}
void Firebase::JNI_logOpenTutorial() {
    sendEvent("logOpenTutorial", "()V");
}
void Firebase::JNI_logContinueToPlay(double bet, float ratio) {
    // D and F are distinct types to JNI: a Java method is found by its exact signature, so
    // changing ratio to double here also means DD in the text and in Java.
    sendEvent("logContinueToPlay", "(DF)V", bet, ratio);
}
void Firebase::JNI_logUnlockCity(const std::string& cityName, double money) {
    sendEvent("logUnlockCity", "(Ljava/lang/String;D)V", cityName, money);
}
void Firebase::JNI_logUnlockTable(const std::string& tableId, double money) {
    sendEvent("logUnlockTable", "(Ljava/lang/String;D)V", tableId, money);
}
void Firebase::JNI_logStartMatch(const std::string& cityText, const std::string& tableText,
                                 double money, double bet, float betRatio, float value,
                                 int matchCount, int rule) {
    // The letters after the two strings map in order: DD is money and bet, FF is betRatio and
    // value, II is matchCount and rule.
    sendEvent("logStartMatch", "(Ljava/lang/String;Ljava/lang/String;DDFFII)V", cityText, tableText,
              money, bet, betRatio, value, matchCount, rule);
}
void Firebase::JNI_logUserProperties(const std::string& versionName,
                                     const std::string& moneyRangeName, int level, int wins,
                                     int losses) {
    // III covers level, wins and losses. Swapping two of them still fits the signature, so only
    // the order written here keeps them apart.
    sendEvent("logUserProperties", "(Ljava/lang/String;Ljava/lang/String;III)V", versionName,
              moneyRangeName, level, wins, losses);
}
void Firebase::JNI_logWinResult(int changeInBets, const std::string& text, double change,
                                double money, double bet, const std::string& cityText,
                                int matchCount, int rule) {
    sendEvent("logWinResult", "(ILjava/lang/String;DDDLjava/lang/String;II)V", changeInBets, text,
              change, money, bet, cityText, matchCount, rule);
}
void Firebase::JNI_logLoseResult(int changeInBets, const std::string& text, double change,
                                 double money, double bet, const std::string& cityText,
                                 int matchCount, int rule) {
    // The argument layout equals that of logWinResult, and the change is sent with the sign the
    // caller gave it; a loss is marked by the method name, not by negating here.
    sendEvent("logLoseResult", "(ILjava/lang/String;DDDLjava/lang/String;II)V", changeInBets, text,
              change, money, bet, cityText, matchCount, rule);
}
void Firebase::JNI_logTotalWatchVideoNumber(int videoCount) {
    sendEvent("logTotalWatchVideoNumber", "(I)V", videoCount);
}
void Firebase::JNI_logShowFullAds() {
    sendEvent("logShowFullAds", "()V");
}
void Firebase::JNI_logOpenApp(const std::string& name) {
    sendEvent("logOpenApp", "(Ljava/lang/String;)V", name);
}
void Firebase::JNI_logOpenRatingPopup(int state, const std::string& condition) {
    sendEvent("logOpenRatingPopup", "(ILjava/lang/String;)V", state, condition);
}
void Firebase::JNI_logClickButtonRatingPopup(int state, const std::string& condition, int stars,
                                             const std::string& button, const std::string& screen) {
    // Each class type starts with L and ends with its own semicolon, the last one included;
    // dropping one makes the signature malformed. The order is state, condition, stars, button,
    // screen.
    sendEvent("logClickButtonRatingPopup",
              "(ILjava/lang/String;ILjava/lang/String;Ljava/lang/String;)V", state, condition,
              stars, button, screen);
}
void Firebase::JNI_logClickStarPopup(int state, const std::string& condition, int stars) {
    sendEvent("logClickStarPopup", "(ILjava/lang/String;I)V", state, condition, stars);
}
void Firebase::JNI_logGameCenterAction(const std::string& packageId, int status) {
    sendEvent("logGameCenterAction", "(Ljava/lang/String;I)V", packageId, status);
}
void Firebase::JNI_logClaimTimeBonus(int step, double money, bool skipped, int level) {
    // Z is the JNI letter for boolean, so IDZI reads step, money, skipped, level.
    sendEvent("logClaimTimeBonus", "(IDZI)V", step, money, skipped, level);
}
void Firebase::JNI_logClaimMailboxReward(const std::string& mailId, double money) {
    sendEvent("logClaimMailboxReward", "(Ljava/lang/String;D)V", mailId, money);
}
void Firebase::JNI_logWinJackpot(const std::string& gameName, int slotIndex, int round,
                                 double share, double bet) {
    // II is slotIndex then round, and DD is share then bet.
    sendEvent("logWinJackpot", "(Ljava/lang/String;IIDD)V", gameName, slotIndex, round, share, bet);
}
void Firebase::JNI_logChangeAvatar(const std::string& avatar) {
    sendEvent("logChangeAvatar", "(Ljava/lang/String;)V", avatar);
}
void Firebase::JNI_logSpendMoney(const std::string& reason, double total) {
    // The spend and earn events share one signature and are told apart by name only; the total is
    // not negated for spending.
    sendEvent("logSpendMoney", "(Ljava/lang/String;D)V", reason, total);
}
void Firebase::JNI_logEarnMoney(const std::string& reason, double total) {
    sendEvent("logEarnMoney", "(Ljava/lang/String;D)V", reason, total);
}
void Firebase::JNI_logNetwork(bool internetReachable) {
    // Z needs a real bool argument, which the parameter type guarantees: an int given by a caller
    // is converted before sendEvent deduces its type.
    sendEvent("logNetwork", "(Z)V", internetReachable);
}
