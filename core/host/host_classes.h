#pragma once

// Full class paths of the host application's Java classes.
namespace host_classes {

inline constexpr const char* kAppActivity = "org/hostkit/cpp/AppActivity";
inline constexpr const char* kAdManager = "org/hostkit/cpp/Ads/AdManager";
inline constexpr const char* kPlayGameService = "org/hostkit/cpp/PlayGameService";
inline constexpr const char* kStoreService = "org/hostkit/cpp/StoreService";
inline constexpr const char* kDeviceInfo = "org/hostkit/cpp/DeviceInfo";
inline constexpr const char* kFirebaseAnalyticsController =
    "org/hostkit/cpp/FirebaseAnalyticsController";
inline constexpr const char* kFirebaseRC = "org/hostkit/cpp/FirebaseRC";

// The game's own package name, for its store page when no host can say it.
inline constexpr const char* kOwnPackageName = "org.hostkit.velmora";
// A store page by package name, as a web page.
inline constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";

}  // namespace host_classes
