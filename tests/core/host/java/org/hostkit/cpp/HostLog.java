package org.hostkit.cpp;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Records every call the native side makes into the stand-in host classes, with its arguments,
// and holds the answers the tests choose.
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> remote = new HashMap<>();
    private static boolean throwing = false;
    private static boolean online = true;

    private HostLog() {}

    public static synchronized void record(String owner, String method, Object... args) {
        StringBuilder line = new StringBuilder(owner).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) {
                line.append(", ");
            }
            Object arg = args[i];
            if (arg == null) {
                line.append("null");
            } else if (arg instanceof String) {
                line.append('"').append((String) arg).append('"');
            } else if (arg instanceof Float) {
                line.append(arg).append('f');
            } else {
                line.append(arg);
            }
        }
        line.append(')');
        calls.add(line.toString());
        if (throwing) {
            throw new IllegalStateException("host failure in " + method);
        }
    }

    // Every call recorded since the last take, one per line, oldest first.
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized void setThrowing(boolean value) { throwing = value; }

    // Offline, the device has no connection and no rewarded video can be ready.
    public static synchronized void setOnline(boolean value) { online = value; }

    public static synchronized boolean isOnline() { return online; }

    public static synchronized void setRemote(String key, String value) { remote.put(key, value); }

    public static synchronized void clearRemote() { remote.clear(); }

    public static synchronized boolean hasRemote(String key) { return remote.containsKey(key); }

    public static synchronized String remote(String key) { return remote.get(key); }

    // The UTF-16 length of the last text a test handed in, to check conversions exactly.
    public static int length(String text) { return text == null ? -1 : text.length(); }

    public static String codeUnits(String text) {
        StringBuilder units = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            if (i > 0) {
                units.append(' ');
            }
            units.append(Integer.toHexString(text.charAt(i)));
        }
        return units.toString();
    }

    public static String fromCodeUnits(int[] units) {
        StringBuilder text = new StringBuilder();
        for (int unit : units) {
            text.append((char) unit);
        }
        return text.toString();
    }
}
