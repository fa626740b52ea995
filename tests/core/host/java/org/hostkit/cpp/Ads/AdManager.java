package org.hostkit.cpp.Ads;

import org.hostkit.cpp.HostLog;

// Stand-in for the host's ad manager; its native methods are the game's call-backs.
public final class AdManager {
    private static final String C = "Ads/AdManager";

    private AdManager() {}

    public static void callLoadAllAds() { log("callLoadAllAds"); }
    public static void call_FetchRewardedAds() { log("call_FetchRewardedAds"); }
    public static boolean call_ShowRewardedAds(int source) {
        log("call_ShowRewardedAds", source);
        return true;
    }
    public static boolean call_IsRewardedAdsAvailable() {
        log("call_IsRewardedAdsAvailable");
        return HostLog.isOnline();
    }
    public static boolean call_CanShowInterstitialAds() {
        log("call_CanShowInterstitialAds");
        return true;
    }
    public static void call_LoadInterstitialAds() { log("call_LoadInterstitialAds"); }
    public static void call_ShowInterstitialAds(boolean needCallback, String placement) {
        log("call_ShowInterstitialAds", needCallback, placement);
    }

    public static native void interstitialHide(String name, boolean flag);
    public static native void watchVideoCompleted(int source);

    // Reports from a Java thread of the host's own, as the real ad SDK does.
    public static void reportInterstitialHideFromHostThread(String name, boolean flag)
            throws InterruptedException {
        Thread thread = new Thread(() -> interstitialHide(name, flag), "ads-sdk");
        thread.start();
        thread.join();
    }

    public static void reportWatchVideoCompletedFromHostThread(int source)
            throws InterruptedException {
        Thread thread = new Thread(() -> watchVideoCompleted(source), "ads-sdk");
        thread.start();
        thread.join();
    }

    private static void log(String method, Object... args) { HostLog.record(C, method, args); }
}
