/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, joining and splitting surrogate
 * pairs itself and leaving the UTF-8 side to the shared helpers.
 */
#include "engine/jni/utf_convert.h"

#include <cstdint>

#include "engine/base/utf8.h"

namespace eng {

namespace {

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give 0xD83D and its low ten
        // bits 0x200 give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // decodeUtf8 moves i past what it read, which is what ends the loop.
        appendUtf16(out, decodeUtf8(text, i));
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                appendUtf8(out, cp);
                // Skips the low half just used, which would otherwise be taken for an unpaired
                // one.
                ++i;
            } else {
                // Only the lone high half is replaced; the next unit is read on its own, so 0xD83D
                // 0x0041 becomes U+FFFD and then A.
                appendUtf8(out, kReplacementCharacter);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace eng
