package org.hostkit.cpp;

// Stand-in for the host's remote configuration: answers the values a test put in HostLog, the
// default for any other key. A remote value "<null>" makes getString return null.
public final class FirebaseRC {
    private static final String C = "FirebaseRC";

    private FirebaseRC() {}

    public static String getString(String key, String defaultValue) {
        HostLog.record(C, "getString", key, defaultValue);
        if (!HostLog.hasRemote(key)) {
            return defaultValue;
        }
        String value = HostLog.remote(key);
        return "<null>".equals(value) ? null : value;
    }
    public static int getInteger(String key, int defaultValue) {
        HostLog.record(C, "getInteger", key, defaultValue);
        return HostLog.hasRemote(key) ? Integer.parseInt(HostLog.remote(key)) : defaultValue;
    }
    public static long getLong(String key, long defaultValue) {
        HostLog.record(C, "getLong", key, defaultValue);
        return HostLog.hasRemote(key) ? Long.parseLong(HostLog.remote(key)) : defaultValue;
    }
    public static double getDouble(String key, double defaultValue) {
        HostLog.record(C, "getDouble", key, defaultValue);
        return HostLog.hasRemote(key) ? Double.parseDouble(HostLog.remote(key)) : defaultValue;
    }
    public static boolean getBoolean(String key, boolean defaultValue) {
        HostLog.record(C, "getBoolean", key, defaultValue);
        return HostLog.hasRemote(key) ? Boolean.parseBoolean(HostLog.remote(key)) : defaultValue;
    }
}
