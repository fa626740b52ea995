/*
 * Passes the game's requests to static Java methods of the host, grouped by the host class that
 * answers them. Each forwarded call gives JniHelper a class, a method name, a JNI signature and
 * the arguments, and calls that return a value also give a fallback answer. The store and link
 * methods use the success result of the call to decide whether to open a browser instead.
 * Leaderboard and sign-in calls first consult one shared switch. The methods belong to a single
 * object created on demand, while the device language functions at the end need no object.
 */
#include "core/host/call_to_other_language.h"

#include "core/host/host_classes.h"
#include "engine/application.h"
#include "engine/jni/jni_helper.h"

using eng::JniHelper;
using host_classes::kAdManager;
using host_classes::kAppActivity;
using host_classes::kDeviceInfo;
using host_classes::kPlayGameService;
using host_classes::kStoreService;

// While this is false, the games service methods return before any JNI call and the queries among
// them answer false. It has external linkage, so code elsewhere can declare it and switch it.
bool s_enableGameService = true;

// Null until the first getInstance() and again after destroyInstance().
CallToOtherLanguage* CallToOtherLanguage::s_instance = nullptr;

// Creates the object on first use, and again if it was destroyed in between. There is no lock, so
// creating and destroying must be kept to one thread.
CallToOtherLanguage* CallToOtherLanguage::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new CallToOtherLanguage();
    }
    return s_instance;
}

// Does nothing when no object exists, so repeated calls are harmless. The shared pointer is
// cleared before release(), so code that asks for the instance during the release does not get the
// object being given up. Pointers kept from earlier getInstance() calls must not be used
// afterwards.
void CallToOtherLanguage::destroyInstance() {
    if (s_instance != nullptr) {
        CallToOtherLanguage* instance = s_instance;
        s_instance = nullptr;
        instance->release();
    }
}

// AppActivity

bool CallToOtherLanguage::checkInternet() {
    // "()Z" means no arguments and a boolean result. The last argument is the fallback answer, so
    // without an answer from the host the game counts as offline.
    return JniHelper::callStaticBooleanMethod(kAppActivity, "checkInternet", "()Z", false);
}

void CallToOtherLanguage::showAlert(const char* text) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty text.
    JniHelper::callStaticVoidMethod(kAppActivity, "showAlert", "(Ljava/lang/String;)V",
                                    std::string(text != nullptr ? text : ""));
}

namespace {

// Without a host (the desktop) a link opens in the browser, when there is an application to
// ask; the application takes only web addresses.
void openInBrowser(const std::string& link) {
    // With no application object the link is dropped silently.
    if (eng::Application* application = eng::Application::getInstance()) {
        application->openURL(link);
    }
}

// A package name as the store knows it: dot-separated names of letters, digits and
// underscores. Anything else would change the address it is put into.
bool isPackageName(const std::string& id) {
    // The empty test must come first, because front() and back() need at least one character.
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') {
        return false;
    }
    for (const char c : id) {
        // Explicit ASCII ranges keep the test independent of the locale. "com.example.game"
        // passes, while "com.example.game&x=1" stops at the ampersand.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The id is appended to the store address without any escaping, so it has to pass the name check
// first. A refused id opens nothing.
void openStorePageInBrowser(const std::string& packageId) {
    if (isPackageName(packageId)) {
        openInBrowser(host_classes::kStoreWebPage + packageId);
    }
}

}  // namespace

// A false result means the host did not take the call, and only then is the browser used. Ignoring
// the result would open the page twice or not at all.
void CallToOtherLanguage::openAppInStore() {
    if (!JniHelper::callStaticVoidMethod(kAppActivity, "openAppInStore", "()V")) {
        openStorePageInBrowser(host_classes::kOwnPackageName);
    }
}

void CallToOtherLanguage::openAnotherAppInStore(const std::string& packageId) {
    if (!JniHelper::callStaticVoidMethod(kAppActivity, "openAnotherAppInStore",
                                         "(Ljava/lang/String;)V", packageId)) {
        openStorePageInBrowser(packageId);
    }
}

// The link is already a whole address, so the browser path uses it unchanged, without the package
// name check.
void CallToOtherLanguage::openAnotherAppInStoreByLink(const std::string& link) {
    if (!JniHelper::callStaticVoidMethod(kAppActivity, "openAnotherAppInStoreByLink",
                                         "(Ljava/lang/String;)V", link)) {
        openInBrowser(link);
    }
}

void CallToOtherLanguage::initAds() {
    JniHelper::callStaticVoidMethod(kAppActivity, "initAds", "()V");
}

// Ads/AdManager

void CallToOtherLanguage::loadAllAds() {
    JniHelper::callStaticVoidMethod(kAdManager, "callLoadAllAds", "()V");
}

void CallToOtherLanguage::fetchRewardedAds() {
    JniHelper::callStaticVoidMethod(kAdManager, "call_FetchRewardedAds", "()V");
}

// The "I" in the signature stands for a Java int and the "Z" after the bracket for a boolean
// result. The false before source is the fallback and is not passed to Java.
bool CallToOtherLanguage::showRewardedAds(int source) {
    return JniHelper::callStaticBooleanMethod(kAdManager, "call_ShowRewardedAds", "(I)Z", false,
                                              source);
}

bool CallToOtherLanguage::isRewardedAdsAvailable() {
    return JniHelper::callStaticBooleanMethod(kAdManager, "call_IsRewardedAdsAvailable", "()Z",
                                              false);
}

bool CallToOtherLanguage::canShowInterstitialAds() {
    return JniHelper::callStaticBooleanMethod(kAdManager, "call_CanShowInterstitialAds", "()Z",
                                              false);
}

void CallToOtherLanguage::loadInterstitialAds() {
    JniHelper::callStaticVoidMethod(kAdManager, "call_LoadInterstitialAds", "()V");
}

// The arguments must follow the signature in order and type: "Z" takes needCallback and the String
// takes placement. The compiler does not compare them with the signature text, so a change to one
// needs the same change in the other and in the Java method.
void CallToOtherLanguage::showInterstitialAds(bool needCallback, const std::string& placement) {
    JniHelper::callStaticVoidMethod(kAdManager, "call_ShowInterstitialAds",
                                    "(ZLjava/lang/String;)V", needCallback, placement);
}

void CallToOtherLanguage::showBannerAds(const std::string& /*placement*/, int /*position*/,
                                        float /*x*/, float /*y*/) {}

void CallToOtherLanguage::hideBannerAds(const std::string& /*placement*/) {}

// PlayGameService: skipped entirely while the games service is switched off.

void CallToOtherLanguage::submitLeaderboardMoney(double money) {
    if (!s_enableGameService) {
        return;
    }
    // "D" is a Java double, which holds whole numbers exactly up to 2^53, about 9 * 10^15. Larger
    // amounts may be rounded.
    JniHelper::callStaticVoidMethod(kPlayGameService, "submitLeaderBoardMoney", "(D)V", money);
}

// The level travels as a double as well, because the signature asks for "D". Passing an int to JNI
// here would not match.
void CallToOtherLanguage::submitLeaderboardLevel(double level) {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "submitLeaderBoardLevel", "(D)V", level);
}

void CallToOtherLanguage::showLeaderBoardBillionaireClub() {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "showLeaderBoardBillionaireClub", "()V");
}

void CallToOtherLanguage::showLeaderBoardMillionaireClub() {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "showLeaderBoardMillionaireClub", "()V");
}

void CallToOtherLanguage::showLeaderBoardLevel() {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "showLeaderBoardLevel", "()V");
}

void CallToOtherLanguage::signinPlayGameService() {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "signinPlayGameService", "()V");
}

void CallToOtherLanguage::signoutPlayGameService() {
    if (!s_enableGameService) {
        return;
    }
    JniHelper::callStaticVoidMethod(kPlayGameService, "signoutPlayGameService", "()V");
}

// Switched off and signed out both give false, so callers cannot tell them apart by this answer.
// The Java method is called isSignedIn, unlike the method here.
bool CallToOtherLanguage::isPlayGameServiceSignedIn() {
    if (!s_enableGameService) {
        return false;
    }
    return JniHelper::callStaticBooleanMethod(kPlayGameService, "isSignedIn", "()Z", false);
}

// False covers the switch being off as well as a host that gives no answer.
bool CallToOtherLanguage::havePlayGameService() {
    if (!s_enableGameService) {
        return false;
    }
    return JniHelper::callStaticBooleanMethod(kPlayGameService, "havePlayGameService", "()Z",
                                              false);
}

// AppActivity: clipboard, packages, versions, notifications, sharing, audio focus, start-up.

void CallToOtherLanguage::copyToClipboard(const std::string& text) {
    JniHelper::callStaticVoidMethod(kAppActivity, "copyToClipboard", "(Ljava/lang/String;)V", text);
}

// An empty name stands for no answer, so callers should test for it before using the name.
std::string CallToOtherLanguage::getMyPackageName() {
    return JniHelper::callStaticStringMethod(kAppActivity, "getMyPackageName",
                                             "()Ljava/lang/String;", "");
}

bool CallToOtherLanguage::isPackageInstalled(const std::string& packageId) {
    return JniHelper::callStaticBooleanMethod(kAppActivity, "isPackageInstalled",
                                              "(Ljava/lang/String;)Z", false, packageId);
}

// The fallback 0 is lower than any positive version code, so a check for a minimum version fails
// when there is no answer.
int CallToOtherLanguage::getVersionCode() {
    return JniHelper::callStaticIntMethod(kAppActivity, "getVersionCode", "()I", 0);
}

// The fallback keeps the dotted three-number form, so code that splits the name at the dots still
// finds three parts.
std::string CallToOtherLanguage::getVersionName() {
    return JniHelper::callStaticStringMethod(kAppActivity, "getVersionName", "()Ljava/lang/String;",
                                             "0.0.0");
}

// The JSON goes to the host as plain text and is not parsed here, so a malformed text is not
// noticed on this side.
void CallToOtherLanguage::scheduleLocalNotification(const std::string& notificationsJson) {
    JniHelper::callStaticVoidMethod(kAppActivity, "scheduleLocalNotification",
                                    "(Ljava/lang/String;)V", notificationsJson);
}

void CallToOtherLanguage::cancelAllLocalNotification() {
    JniHelper::callStaticVoidMethod(kAppActivity, "cancelAllLocalNotification", "()V");
}

void CallToOtherLanguage::cleanAllLocalNotification() {
    JniHelper::callStaticVoidMethod(kAppActivity, "cleanAllLocalNotification", "()V");
}

std::string CallToOtherLanguage::getURLAppStore() {
    return JniHelper::callStaticStringMethod(kAppActivity, "getURLAppStore", "()Ljava/lang/String;",
                                             "");
}

std::string CallToOtherLanguage::getURLAppStoreTracking(const std::string& first,
                                                        const std::string& second) {
    // The empty string after the signature is the fallback, and the Java arguments start with
    // first. All three are strings, so swapping them would still compile.
    return JniHelper::callStaticStringMethod(
        kAppActivity, "getURLAppStoreTracking",
        "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "", first, second);
}

// Both parameters are Strings, so neither the compiler nor the signature would notice title and
// text changing places.
void CallToOtherLanguage::shareDataToMessenger(const std::string& title, const std::string& text) {
    JniHelper::callStaticVoidMethod(kAppActivity, "shareDataToMessenger",
                                    "(Ljava/lang/String;Ljava/lang/String;)V", title, text);
}

// Java methods are looked up by name at run time, so the spelling "Listenner" must stay the same
// as on the Java side. Correcting it here alone would break the call without a compile error.
void CallToOtherLanguage::forceToRegisterAudioFocusListenner() {
    JniHelper::callStaticVoidMethod(kAppActivity, "forceToRegisterAudioFocusListenner", "()V");
}

bool CallToOtherLanguage::checkStartup() {
    return JniHelper::callStaticBooleanMethod(kAppActivity, "checkStartup", "()Z", false);
}

// Without an answer from the host the result is false, the same as a refusal.
bool CallToOtherLanguage::willPlayBackgroundMusic() {
    return JniHelper::callStaticBooleanMethod(kAppActivity, "willPlayBackgroundMusic", "()Z",
                                              false);
}

// StoreService

void CallToOtherLanguage::showInAppReview(int ratingState, const std::string& condition) {
    // ratingState fills the "I" and condition the String, in that order.
    JniHelper::callStaticVoidMethod(kStoreService, "showInAppReview", "(ILjava/lang/String;)V",
                                    ratingState, condition);
}

void CallToOtherLanguage::showAppTrackingTransparency() {}

// DeviceInfo

std::string JNI_getDeviceLanguage() {
    // An empty text means the host gave no language, so callers need a default of their own.
    return JniHelper::callStaticStringMethod(kDeviceInfo, "getDeviceLanguage",
                                             "()Ljava/lang/String;", "");
}

std::string JNI_getDeviceLanguageCountry() {
    return JniHelper::callStaticStringMethod(kDeviceInfo, "getDeviceLanguageCountry",
                                             "()Ljava/lang/String;", "");
}
