package org.hostkit.cpp;

// Stand-in for the host's store service.
public final class StoreService {
    private static final String C = "StoreService";

    private StoreService() {}

    public static void showInAppReview(int state, String condition) {
        HostLog.record(C, "showInAppReview", state, condition);
    }

    public static native void completedAppReview();
}
