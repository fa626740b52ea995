#pragma once

// A number that its writer writes as an integer in some replies and as a double in others; the
// readers take its value, and the flag keeps the writing.
struct JsonNumber {
    double value = 0.0;
    bool integer = false;  // written as a JSON integer

    static JsonNumber whole(int value) { return JsonNumber{static_cast<double>(value), true}; }
    static JsonNumber number(double value) { return JsonNumber{value, false}; }
    friend bool operator==(const JsonNumber&, const JsonNumber&) = default;
};
