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

}  // namespace host_classes
