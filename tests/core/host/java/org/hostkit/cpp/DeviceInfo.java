package org.hostkit.cpp;

// Stand-in for the host's device information.
public final class DeviceInfo {
    private static final String C = "DeviceInfo";

    private DeviceInfo() {}

    public static String getDeviceLanguage() { HostLog.record(C, "getDeviceLanguage"); return "vi"; }
    public static String getDeviceLanguageCountry() {
        HostLog.record(C, "getDeviceLanguageCountry");
        return "vi-VN";
    }
}
