#pragma once

#include <string>
#include <string_view>

namespace eng {

// Conversions between the UTF-8 texts of the game and the UTF-16 of Java strings. Malformed
// input (bad or truncated UTF-8 sequences, overlong forms, surrogate code points, unpaired
// UTF-16 surrogates) never fails: each bad piece becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace eng
