#pragma once

// A number member as it was written: the value, and whether it was a JSON integer. One writer
// writes some of these members as integers and others as doubles, and their readers differ in
// what they accept, so the member keeps both and each reader takes it its own way.
struct JsonNumber {
    double value = 0.0;
    bool integer = false;  // written as a JSON integer (within the int range)

    static JsonNumber whole(int value) { return JsonNumber{static_cast<double>(value), true}; }
    static JsonNumber number(double value) { return JsonNumber{value, false}; }

    // The value as an int member read by type: only an integer; otherwise the fallback.
    int typedInt(int fallback) const { return integer ? static_cast<int>(value) : fallback; }
    // The value as an int member read from any number: truncated toward zero when it is within
    // the int range (a missing member reads as 0); otherwise the fallback.
    int anyInt(int fallback) const {
        if (value >= -2147483648.0 && value <= 2147483647.0) {
            return static_cast<int>(value);
        }
        return fallback;
    }

    friend bool operator==(const JsonNumber&, const JsonNumber&) = default;
};
