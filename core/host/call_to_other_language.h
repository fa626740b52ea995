#pragma once

#include <string>

#include "engine/node.h"

// Why a rewarded video is shown; passed to the host as an int and handed back when the video
// has been watched.
enum class VideoAdsRequestSourceEnum : int {
    BONUS_MONEY_WATCH_VIDEO = 1,
    VIDEO_REWARD_SKIP = 2,
};

// While false every Play Games operation is skipped: actions do nothing and queries are false.
// Set by the start-up scene from the remote switch "function_game_service_enable".
extern bool s_enableGameService;

// The one place through which the game asks the host application for ads, Play Games, store
// pages, in-app review, local notifications, clipboard, sharing, package and version queries and
// audio focus. Every operation is one static call into the host, looked up afresh each time;
// when the host cannot answer a query returns its fixed default and an action does nothing,
// but for the store pages: without a host (the desktop) they open as web pages in the browser
// through the application (a package name only of letters, digits, dots and underscores; a link
// only when it is an http or https address). Engine thread only.
class CallToOtherLanguage : public eng::Node {
  public:
    static CallToOtherLanguage* getInstance();
    static void destroyInstance();

    static bool checkInternet();
    static void showAlert(const char* text);
    static void openAppInStore();
    static void openAnotherAppInStore(const std::string& packageId);
    static void openAnotherAppInStoreByLink(const std::string& link);

    static void initAds();
    static void loadAllAds();
    static void fetchRewardedAds();
    static bool showRewardedAds(int source);
    static bool isRewardedAdsAvailable();
    static bool canShowInterstitialAds();
    static void loadInterstitialAds();
    static void showInterstitialAds(bool needCallback, const std::string& placement);
    // Banners are not shown on this platform.
    static void showBannerAds(const std::string& placement, int position, float x, float y);
    static void hideBannerAds(const std::string& placement);

    static void submitLeaderboardMoney(double money);
    static void submitLeaderboardLevel(double level);
    static void showLeaderBoardBillionaireClub();
    static void showLeaderBoardMillionaireClub();
    static void showLeaderBoardLevel();
    static void signinPlayGameService();
    static void signoutPlayGameService();
    static bool isPlayGameServiceSignedIn();
    static bool havePlayGameService();

    static void copyToClipboard(const std::string& text);
    static std::string getMyPackageName();
    static bool isPackageInstalled(const std::string& packageId);
    static int getVersionCode();
    static std::string getVersionName();

    static void scheduleLocalNotification(const std::string& notificationsJson);
    static void cancelAllLocalNotification();
    static void cleanAllLocalNotification();

    static std::string getURLAppStore();
    static std::string getURLAppStoreTracking(const std::string& first, const std::string& second);
    static void shareDataToMessenger(const std::string& title, const std::string& text);
    static void forceToRegisterAudioFocusListenner();
    static bool checkStartup();
    static bool willPlayBackgroundMusic();
    static void showInAppReview(int ratingState, const std::string& condition);

    // Not applicable on this platform.
    static void showAppTrackingTransparency();
    static bool hasSafeArea() { return false; }

  private:
    CallToOtherLanguage() = default;
    ~CallToOtherLanguage() override = default;

    static CallToOtherLanguage* s_instance;
};

// The device language and language-country codes from the host; "" when it cannot answer.
std::string JNI_getDeviceLanguage();
std::string JNI_getDeviceLanguageCountry();
