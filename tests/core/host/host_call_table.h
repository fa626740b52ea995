/*
 * Describes calls into the host as data, so that one loop in a test can run them all and compare
 * plain text. A row holds a closure that makes the call and the texts expected from it; building a
 * table therefore calls nothing, and the host is reached only when a test invokes the closure. The
 * show overloads turn results of different types into text, and action and query use them to give
 * all closures one signature. One table covers general operations with and without a host, the
 * other analytics events, each paired with a twin that must leave the same record.
 */
#pragma once

// The whole table of calls into the host application: for each operation the answer with no
// host, the exact call the stand-in host classes record (class, Java method, arguments as Java
// received them) and the answer the stand-in host gives. Shared by the test without a Java VM
// and the test with an embedded one.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"

namespace host_table {

// A call that returned const char* would select this overload, because pointer to bool is a
// standard conversion and ranks above building a std::string. Text results must therefore arrive
// here as std::string.
inline std::string show(bool value) {
    return value ? "true" : "false";
}
inline std::string show(int value) {
    return std::to_string(value);
}
// Without this overload a 64-bit result would not compile, as int, bool and double would be
// equally good matches. The getLong row uses 1 << 40 = 1099511627776, which does not fit in 32
// bits, so any narrowing on the way changes the text.
inline std::string show(std::int64_t value) {
    return std::to_string(value);
}
// The quotes make an empty text visible as "" and keep it distinct from the mark for no result.
// Quotes inside the value are not escaped.
inline std::string show(const std::string& value) {
    return "\"" + value + "\"";
}
// 17 significant digits are enough to tell any two doubles apart. The format drops a zero
// fraction, so 250000.0 becomes 250000, while the host's record of the same number reads 250000.0.
// The longest output is about 24 characters, well within the buffer.
inline std::string show(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
// Stands for the result of a call that returns nothing. It cannot be mistaken for a real result:
// texts are shown in quotes, and no number or truth value is shown as a lone hyphen.
inline const std::string kNothing = "-";

// One row of either table. All expectations are texts compared whole, so a changed space, suffix
// or quote in one makes the comparison fail.
struct HostCall {
    // In the analytics table this is also the Java method name from which the record is built; in
    // the general table it only labels the row, and the Java name may differ, as with
    // showRewardedAds and call_ShowRewardedAds.
    std::string name;
    std::function<std::string()> call;  // makes the call, shows its result (kNothing for void)
    std::string withoutHost;            // result when the host cannot be reached
    std::string record;                 // what the stand-in host records
    std::string withHost;               // result from the stand-in host
    // False unless a row passes the sixth constructor argument, so a new Play Games row has to end
    // in true.
    bool gameService = false;           // a Play Games operation
    // Empty in rows from hostCalls; invoking an empty std::function throws std::bad_function_call,
    // so only analytics rows may have their twin called.
    std::function<std::string()> twin;  // the JNI_ twin of an analytics event

    // Needed by analyticsCalls, which starts from an empty row and assigns the fields one by one.
    HostCall() = default;
    // Lets the general table write a row as a braced list, in the order name, call, result without
    // a host, record, result with a host. The twin cannot be given here.
    HostCall(std::string name_, std::function<std::string()> call_, std::string withoutHost_,
             std::string record_, std::string withHost_, bool gameService_ = false)
        : name(std::move(name_)),
          call(std::move(call_)),
          withoutHost(std::move(withoutHost_)),
          record(std::move(record_)),
          withHost(std::move(withHost_)),
          gameService(gameService_) {}
};

// Wraps a call without a result so that it fits the same type as one with a result. It runs f
// afresh on each invocation, so a test may call it more than once.
template <typename F>
std::function<std::string()> action(F f) {
    // f is captured by value because the closure outlives this function and is kept in the table.
    return [f] {
        f();
        return kNothing;
    };
}

// Wraps a call whose result matters. The show overload is chosen at compile time from the return
// type of f, so an int and a bool are told apart without the row saying so.
template <typename F>
std::function<std::string()> query(F f) {
    return [f] { return show(f()); };
}

using C = CallToOtherLanguage;

// Builds the table of general operations anew on each call. A row's record must match the Java
// class, method and arguments exactly, so renaming a Java method means changing its text here as
// well.
inline std::vector<HostCall> hostCalls() {
    // Prefixes for the records, joined into each row's own string while the table is built. The
    // closures do not capture them, so they need not outlive this function.
    const std::string A = "AppActivity.";
    const std::string M = "Ads/AdManager.";
    const std::string P = "PlayGameService.";
    // Outside the remote configuration rows, a query's answer from the host always differs from
    // its answer without one (true against false, 4242 against 0), so a call that silently falls
    // back cannot pass for a successful one. Keep that when adding a row. Where both answers are
    // the same, only the record shows that the host was asked. The non-ASCII text in showAlert
    // checks that multi-byte UTF-8 characters survive the way into Java and back.
    return {
        {"checkInternet", query([] { return C::checkInternet(); }), "false", A + "checkInternet()",
         "true"},
        {"showAlert", action([] { C::showAlert("Ti\xE1\xBA\xBFn l\xC3\xAAn!"); }), kNothing,
         A + "showAlert(\"Ti\xE1\xBA\xBFn l\xC3\xAAn!\")", kNothing},
        {"openAppInStore", action([] { C::openAppInStore(); }), kNothing, A + "openAppInStore()",
         kNothing},
        {"openAnotherAppInStore", action([] { C::openAnotherAppInStore("com.other.game"); }),
         kNothing, A + "openAnotherAppInStore(\"com.other.game\")", kNothing},
        {"openAnotherAppInStoreByLink",
         action([] { C::openAnotherAppInStoreByLink("market://details?id=x"); }), kNothing,
         A + "openAnotherAppInStoreByLink(\"market://details?id=x\")", kNothing},
        {"initAds", action([] { C::initAds(); }), kNothing, A + "initAds()", kNothing},
        {"loadAllAds", action([] { C::loadAllAds(); }), kNothing, M + "callLoadAllAds()", kNothing},
        {"fetchRewardedAds", action([] { C::fetchRewardedAds(); }), kNothing,
         M + "call_FetchRewardedAds()", kNothing},
        {"showRewardedAds", query([] {
             // The enumerator is passed as its number and the record expects 2, so this row also
             // fixes the numeric value of VIDEO_REWARD_SKIP: reordering the enum would make it
             // fail.
             return C::showRewardedAds(
                 static_cast<int>(VideoAdsRequestSourceEnum::VIDEO_REWARD_SKIP));
         }),
         "false", M + "call_ShowRewardedAds(2)", "true"},
        {"isRewardedAdsAvailable", query([] { return C::isRewardedAdsAvailable(); }), "false",
         M + "call_IsRewardedAdsAvailable()", "true"},
        {"canShowInterstitialAds", query([] { return C::canShowInterstitialAds(); }), "false",
         M + "call_CanShowInterstitialAds()", "true"},
        {"loadInterstitialAds", action([] { C::loadInterstitialAds(); }), kNothing,
         M + "call_LoadInterstitialAds()", kNothing},
        {"showInterstitialAds", action([] { C::showInterstitialAds(true, "EndMatch"); }), kNothing,
         M + "call_ShowInterstitialAds(true, \"EndMatch\")", kNothing},
        {"submitLeaderboardMoney", action([] { C::submitLeaderboardMoney(2500000.5); }), kNothing,
         P + "submitLeaderBoardMoney(2500000.5)", kNothing, true},
        {"submitLeaderboardLevel", action([] { C::submitLeaderboardLevel(17.0); }), kNothing,
         P + "submitLeaderBoardLevel(17.0)", kNothing, true},
        {"showLeaderBoardBillionaireClub", action([] { C::showLeaderBoardBillionaireClub(); }),
         kNothing, P + "showLeaderBoardBillionaireClub()", kNothing, true},
        {"showLeaderBoardMillionaireClub", action([] { C::showLeaderBoardMillionaireClub(); }),
         kNothing, P + "showLeaderBoardMillionaireClub()", kNothing, true},
        {"showLeaderBoardLevel", action([] { C::showLeaderBoardLevel(); }), kNothing,
         P + "showLeaderBoardLevel()", kNothing, true},
        {"signinPlayGameService", action([] { C::signinPlayGameService(); }), kNothing,
         P + "signinPlayGameService()", kNothing, true},
        {"signoutPlayGameService", action([] { C::signoutPlayGameService(); }), kNothing,
         P + "signoutPlayGameService()", kNothing, true},
        {"isPlayGameServiceSignedIn", query([] { return C::isPlayGameServiceSignedIn(); }), "false",
         P + "isSignedIn()", "true", true},
        {"havePlayGameService", query([] { return C::havePlayGameService(); }), "false",
         P + "havePlayGameService()", "true", true},
        {"copyToClipboard", action([] { C::copyToClipboard("code: 1234"); }), kNothing,
         A + "copyToClipboard(\"code: 1234\")", kNothing},
        {"getMyPackageName", query([] { return C::getMyPackageName(); }), "\"\"",
         A + "getMyPackageName()", "\"org.hostkit.velmora\""},
        {"isPackageInstalled", query([] { return C::isPackageInstalled("com.other.game"); }),
         "false", A + "isPackageInstalled(\"com.other.game\")", "true"},
        {"getVersionCode", query([] { return C::getVersionCode(); }), "0", A + "getVersionCode()",
         "4242"},
        {"getVersionName", query([] { return C::getVersionName(); }), "\"0.0.0\"",
         A + "getVersionName()", "\"2.7.1\""},
        {"scheduleLocalNotification",
         action([] { C::scheduleLocalNotification("[{\"id\":1,\"time\":3600}]"); }), kNothing,
         A + "scheduleLocalNotification(\"[{\"id\":1,\"time\":3600}]\")", kNothing},
        {"cancelAllLocalNotification", action([] { C::cancelAllLocalNotification(); }), kNothing,
         A + "cancelAllLocalNotification()", kNothing},
        {"cleanAllLocalNotification", action([] { C::cleanAllLocalNotification(); }), kNothing,
         A + "cleanAllLocalNotification()", kNothing},
        {"getURLAppStore", query([] { return C::getURLAppStore(); }), "\"\"",
         A + "getURLAppStore()", "\"market://details?id=org.hostkit.velmora\""},
        {"getURLAppStoreTracking", query([] { return C::getURLAppStoreTracking("src", "camp"); }),
         "\"\"", A + "getURLAppStoreTracking(\"src\", \"camp\")", "\"src|camp\""},
        {"shareDataToMessenger", action([] { C::shareDataToMessenger("Velmora", "Play with me"); }),
         kNothing, A + "shareDataToMessenger(\"Velmora\", \"Play with me\")", kNothing},
        {"forceToRegisterAudioFocusListenner",
         action([] { C::forceToRegisterAudioFocusListenner(); }), kNothing,
         A + "forceToRegisterAudioFocusListenner()", kNothing},
        {"checkStartup", query([] { return C::checkStartup(); }), "false", A + "checkStartup()",
         "true"},
        {"willPlayBackgroundMusic", query([] { return C::willPlayBackgroundMusic(); }), "false",
         A + "willPlayBackgroundMusic()", "true"},
        {"showInAppReview", action([] { C::showInAppReview(3, "win_streak"); }), kNothing,
         "StoreService.showInAppReview(3, \"win_streak\")", kNothing},
        {"JNI_getDeviceLanguage", query([] { return JNI_getDeviceLanguage(); }), "\"\"",
         "DeviceInfo.getDeviceLanguage()", "\"vi\""},
        {"JNI_getDeviceLanguageCountry", query([] { return JNI_getDeviceLanguageCountry(); }),
         "\"\"", "DeviceInfo.getDeviceLanguageCountry()", "\"vi-VN\""},
        // Remote configuration: the stand-in host answers the default for keys it does not
        // hold, so with and without a host the result is the default here.
        {"RemoteConfig::getString",
         query([] { return RemoteConfig::getString("function_developer_name", "Quillmoor"); }),
         "\"Quillmoor\"", "FirebaseRC.getString(\"function_developer_name\", \"Quillmoor\")",
         "\"Quillmoor\""},
        {"RemoteConfig::getInteger",
         query([] { return RemoteConfig::getInteger("bot_sort_deal_card", 80); }), "80",
         "FirebaseRC.getInteger(\"bot_sort_deal_card\", 80)", "80"},
        {"RemoteConfig::getLong",
         query([] { return RemoteConfig::getLong("function_long", std::int64_t{1} << 40); }),
         "1099511627776", "FirebaseRC.getLong(\"function_long\", 1099511627776)", "1099511627776"},
        {"RemoteConfig::getDouble", query([] {
             // The same amount appears in two notations in this row: the result goes through show
             // and reads 250000, while the record has the Java form 250000.0.
             return RemoteConfig::getDouble("function_jackpot_require_money_minimum", 250000.0);
         }),
         "250000", "FirebaseRC.getDouble(\"function_jackpot_require_money_minimum\", 250000.0)",
         "250000"},
        {"RemoteConfig::getBoolean",
         query([] { return RemoteConfig::getBoolean("function_show_ads", true); }), "true",
         "FirebaseRC.getBoolean(\"function_show_ads\", true)", "true"},
    };
}

// Analytics events with each parameter given a value the record shows unambiguously.
inline std::vector<HostCall> analyticsCalls() {
    using F = Firebase;
    // Every event goes to this one Java class, so its name is written once and event puts it in
    // front of each record.
    const std::string X = "FirebaseAnalyticsController.";
    // Builds a row from the event's name, its two calls and the argument text expected between the
    // parentheses. X may be captured by reference because this lambda is used only inside the
    // function; the row itself receives copies.
    auto event = [&X](std::string name, std::function<void()> op, std::function<void()> twin,
                      std::string args) {
        HostCall call;
        call.name = name;
        // action turns the event into a closure that answers kNothing, the same as in the general
        // table.
        call.call = action(op);
        // The twin has no record of its own: both calls are held against the one below, so they
        // must be given the same arguments.
        call.twin = action(twin);
        // An event returns nothing, so its result is the same with and without a host and only the
        // record can tell whether it arrived.
        call.withoutHost = kNothing;
        // For example logNetwork with the argument text false gives
        // FirebaseAnalyticsController.logNetwork(false). An empty argument text leaves a bare pair
        // of parentheses.
        call.record = X + name + "(" + args + ")";
        call.withHost = kNothing;
        return call;
    };
    // The argument texts follow Java's notation, which reveals the type received: 500.5f is a
    // float, 5000.0 a double, 21 an integer and "4" a text. A float passed on as a double would
    // lose its suffix and fail. Java writes doubles from ten million upwards with an exponent, so
    // 999999999999.0 is expected as 9.99999999999E11. Neighbouring arguments of one type mostly
    // get different values, so that swapping two of them changes the record; choose values for a
    // new event in the same way.
    return {
        event(
            "logGetMoneyDefault", [] { F::logGetMoneyDefault("lobby", 500.5f); },
            [] { F::JNI_logGetMoneyDefault("lobby", 500.5f); }, "\"lobby\", 500.5f"),
        event(
            "logGetMoneyWatchVideo", [] { F::logGetMoneyWatchVideo("gameplay", 3, 2000.0f); },
            [] { F::JNI_logGetMoneyWatchVideo("gameplay", 3, 2000.0f); },
            "\"gameplay\", 3, 2000.0f"),
        event(
            "logGetMoneyWelcomeBack", [] { F::logGetMoneyWelcomeBack("lobby", 7, 0.25f); },
            [] { F::JNI_logGetMoneyWelcomeBack("lobby", 7, 0.25f); }, "\"lobby\", 7, 0.25f"),
        event(
            "logOpenAppRating", [] { F::logOpenAppRating(); }, [] { F::JNI_logOpenAppRating(); },
            ""),
        event(
            "logOpenWatchVideo", [] { F::logOpenWatchVideo("not available"); },
            [] { F::JNI_logOpenWatchVideo("not available"); }, "\"not available\""),
        event(
            "logOpenTutorial", [] { F::logOpenTutorial(); }, [] { F::JNI_logOpenTutorial(); }, ""),
        event(
            "logContinueToPlay", [] { F::logContinueToPlay(5000.0, 0.125f); },
            [] { F::JNI_logContinueToPlay(5000.0, 0.125f); }, "5000.0, 0.125f"),
        event(
            "logUnlockCity", [] { F::logUnlockCity("Hanoi", 150000.0); },
            [] { F::JNI_logUnlockCity("Hanoi", 150000.0); }, "\"Hanoi\", 150000.0"),
        event(
            "logUnlockTable", [] { F::logUnlockTable("4", 30000.0); },
            [] { F::JNI_logUnlockTable("4", 30000.0); }, "\"4\", 30000.0"),
        event(
            "logStartMatch",
            [] { F::logStartMatch("City2", "Table3", 80000.0, 2000.0, 0.025f, 1.5f, 12, 1); },
            [] { F::JNI_logStartMatch("City2", "Table3", 80000.0, 2000.0, 0.025f, 1.5f, 12, 1); },
            "\"City2\", \"Table3\", 80000.0, 2000.0, 0.025f, 1.5f, 12, 1"),
        event(
            "logUserProperties", [] { F::logUserProperties("2.7.1", "Rich", 9, 40, 31); },
            [] { F::JNI_logUserProperties("2.7.1", "Rich", 9, 40, 31); },
            "\"2.7.1\", \"Rich\", 9, 40, 31"),
        event(
            "logWinResult",
            [] { F::logWinResult(3, "first", 6000.0, 86000.0, 2000.0, "City2", 13, 0); },
            [] { F::JNI_logWinResult(3, "first", 6000.0, 86000.0, 2000.0, "City2", 13, 0); },
            "3, \"first\", 6000.0, 86000.0, 2000.0, \"City2\", 13, 0"),
        event(
            "logLoseResult",
            [] { F::logLoseResult(-2, "third", -4000.0, 76000.0, 2000.0, "City3", 14, 2); },
            [] { F::JNI_logLoseResult(-2, "third", -4000.0, 76000.0, 2000.0, "City3", 14, 2); },
            "-2, \"third\", -4000.0, 76000.0, 2000.0, \"City3\", 14, 2"),
        event(
            "logTotalWatchVideoNumber", [] { F::logTotalWatchVideoNumber(21); },
            [] { F::JNI_logTotalWatchVideoNumber(21); }, "21"),
        event(
            "logShowFullAds", [] { F::logShowFullAds(); }, [] { F::JNI_logShowFullAds(); }, ""),
        event(
            "logOpenApp", [] { F::logOpenApp("MoreGames"); },
            [] { F::JNI_logOpenApp("MoreGames"); }, "\"MoreGames\""),
        event(
            "logOpenRatingPopup", [] { F::logOpenRatingPopup(2, "win_3"); },
            [] { F::JNI_logOpenRatingPopup(2, "win_3"); }, "2, \"win_3\""),
        event(
            "logClickButtonRatingPopup",
            [] { F::logClickButtonRatingPopup(2, "win_3", 4, "Submit", "RatingPopup"); },
            [] { F::JNI_logClickButtonRatingPopup(2, "win_3", 4, "Submit", "RatingPopup"); },
            "2, \"win_3\", 4, \"Submit\", \"RatingPopup\""),
        event(
            "logClickStarPopup", [] { F::logClickStarPopup(1, "level_5", 5); },
            [] { F::JNI_logClickStarPopup(1, "level_5", 5); }, "1, \"level_5\", 5"),
        event(
            "logGameCenterAction", [] { F::logGameCenterAction("com.other.game", -1); },
            [] { F::JNI_logGameCenterAction("com.other.game", -1); }, "\"com.other.game\", -1"),
        event(
            "logClaimTimeBonus", [] { F::logClaimTimeBonus(4, 12000.0, true, 6); },
            [] { F::JNI_logClaimTimeBonus(4, 12000.0, true, 6); }, "4, 12000.0, true, 6"),
        event(
            "logClaimMailboxReward", [] { F::logClaimMailboxReward("mail_07", 50000.0); },
            [] { F::JNI_logClaimMailboxReward("mail_07", 50000.0); }, "\"mail_07\", 50000.0"),
        event(
            "logWinJackpot", [] { F::logWinJackpot("Velmora", 2, 5, 125000.0, 10000.0); },
            [] { F::JNI_logWinJackpot("Velmora", 2, 5, 125000.0, 10000.0); },
            "\"Velmora\", 2, 5, 125000.0, 10000.0"),
        event(
            "logChangeAvatar", [] { F::logChangeAvatar("BotAvatar/avatar_12.png"); },
            [] { F::JNI_logChangeAvatar("BotAvatar/avatar_12.png"); },
            "\"BotAvatar/avatar_12.png\""),
        event(
            "logSpendMoney", [] { F::logSpendMoney("BuyCity", 3000.0); },
            [] { F::JNI_logSpendMoney("BuyCity", 3000.0); }, "\"BuyCity\", 3000.0"),
        event(
            "logEarnMoney", [] { F::logEarnMoney("EndMatch", 999999999999.0); },
            [] { F::JNI_logEarnMoney("EndMatch", 999999999999.0); },
            "\"EndMatch\", 9.99999999999E11"),
        event(
            "logNetwork", [] { F::logNetwork(false); }, [] { F::JNI_logNetwork(false); }, "false"),
    };
}

}  // namespace host_table
