/*
 * Converts between UTF-8 bytes and code points, one code point per call. A caller reads a text by
 * calling the decoder with the same index until it reaches the text's size; the decoder validates
 * what it reads, and the encoder picks the byte count from the value. Neither keeps state between
 * calls.
 */
#include "engine/base/utf8.h"

namespace eng {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& index) {
    const std::size_t n = text.size();
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead byte that no valid sequence starts with.
        ++index;
        return kReplacementCharacter;
    }
    std::size_t consumed = 1;
    bool valid = true;
    while (consumed < length) {
        if (index + consumed >= n ||
            !isContinuation(static_cast<unsigned char>(text[index + consumed]))) {
            valid = false;
            break;
        }
        // Each continuation byte adds six low bits: E2 82 AC starts at 2, becomes 0x82, then
        // 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(text[index + consumed]) & 0x3F);
        ++consumed;
    }
    // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
        valid = false;
    }
    index += consumed;
    // The maximal bad prefix becomes one replacement character.
    return valid ? cp : kReplacementCharacter;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF) {
        cp = kReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // 0x20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace eng
