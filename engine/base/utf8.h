#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// UTF-8 code points one at a time. Malformed input never fails: a bad or truncated sequence, an
// overlong form or a surrogate code point reads as U+FFFD.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `index`, which moves past it (one byte at least, the maximal bad
// prefix for a malformed sequence). `index` must be below text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& index);

// Appends the UTF-8 form of a code point (U+FFFD for one above U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace eng
