package org.hostkit.cpp;

// Stand-in for the host's activity: records each call and answers with values that differ from
// the native side's defaults.
public final class AppActivity {
    private static final String C = "AppActivity";

    private AppActivity() {}

    public static boolean checkInternet() {
        HostLog.record(C, "checkInternet");
        return HostLog.isOnline();
    }
    public static void showAlert(String text) { HostLog.record(C, "showAlert", text); }
    public static void openAppInStore() { HostLog.record(C, "openAppInStore"); }
    public static void openAnotherAppInStore(String packageId) {
        HostLog.record(C, "openAnotherAppInStore", packageId);
    }
    public static void openAnotherAppInStoreByLink(String link) {
        HostLog.record(C, "openAnotherAppInStoreByLink", link);
    }
    public static void initAds() { HostLog.record(C, "initAds"); }
    public static void copyToClipboard(String text) { HostLog.record(C, "copyToClipboard", text); }
    public static String getMyPackageName() {
        HostLog.record(C, "getMyPackageName");
        return "org.hostkit.velmora";
    }
    public static boolean isPackageInstalled(String packageId) {
        HostLog.record(C, "isPackageInstalled", packageId);
        return true;
    }
    public static int getVersionCode() { HostLog.record(C, "getVersionCode"); return 4242; }
    public static String getVersionName() {
        HostLog.record(C, "getVersionName");
        return "2.7.1";
    }
    public static void scheduleLocalNotification(String json) {
        HostLog.record(C, "scheduleLocalNotification", json);
    }
    public static void cancelAllLocalNotification() {
        HostLog.record(C, "cancelAllLocalNotification");
    }
    public static void cleanAllLocalNotification() {
        HostLog.record(C, "cleanAllLocalNotification");
    }
    public static String getURLAppStore() {
        HostLog.record(C, "getURLAppStore");
        return "market://details?id=org.hostkit.velmora";
    }
    public static String getURLAppStoreTracking(String first, String second) {
        HostLog.record(C, "getURLAppStoreTracking", first, second);
        return first + "|" + second;
    }
    public static void shareDataToMessenger(String title, String text) {
        HostLog.record(C, "shareDataToMessenger", title, text);
    }
    public static void forceToRegisterAudioFocusListenner() {
        HostLog.record(C, "forceToRegisterAudioFocusListenner");
    }
    public static boolean checkStartup() { HostLog.record(C, "checkStartup"); return true; }
    public static boolean willPlayBackgroundMusic() {
        HostLog.record(C, "willPlayBackgroundMusic");
        return true;
    }
}
