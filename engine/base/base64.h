#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Base64 (RFC 4648 standard alphabet, "=" padding, no line breaks), done by OpenSSL.
std::string base64Encode(std::string_view bytes);

// Decodes Base64 text. Blanks and line breaks between the characters are skipped; any other
// character outside the alphabet, misplaced padding or a missing final padding makes the text
// invalid, which gives no value. The empty text decodes to the empty byte string.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace eng
