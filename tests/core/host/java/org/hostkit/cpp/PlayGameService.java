package org.hostkit.cpp;

// Stand-in for the host's Play Games service.
public final class PlayGameService {
    private static final String C = "PlayGameService";

    private PlayGameService() {}

    public static void submitLeaderBoardMoney(double money) {
        HostLog.record(C, "submitLeaderBoardMoney", money);
    }
    public static void submitLeaderBoardLevel(double level) {
        HostLog.record(C, "submitLeaderBoardLevel", level);
    }
    public static void showLeaderBoardBillionaireClub() {
        HostLog.record(C, "showLeaderBoardBillionaireClub");
    }
    public static void showLeaderBoardMillionaireClub() {
        HostLog.record(C, "showLeaderBoardMillionaireClub");
    }
    public static void showLeaderBoardLevel() { HostLog.record(C, "showLeaderBoardLevel"); }
    public static void signinPlayGameService() { HostLog.record(C, "signinPlayGameService"); }
    public static void signoutPlayGameService() { HostLog.record(C, "signoutPlayGameService"); }
    public static boolean isSignedIn() { HostLog.record(C, "isSignedIn"); return true; }
    public static boolean havePlayGameService() {
        HostLog.record(C, "havePlayGameService");
        return true;
    }

    public static native void onPlayGameServiceSignedIn();
    public static native void onPlayGameServiceSignedOut();

    public static void reportSignedInFromHostThread() throws InterruptedException {
        Thread thread = new Thread(PlayGameService::onPlayGameServiceSignedIn, "games-sdk");
        thread.start();
        thread.join();
    }
}
