#pragma once

#include <string>
#include <string_view>

namespace eng {

// Message digests from OpenSSL's libcrypto, as lowercase hexadecimal text.
enum class DigestAlgorithm { MD5, SHA1, SHA256 };

std::string digestHex(DigestAlgorithm algorithm, std::string_view bytes);

// The MD5 digest (RFC 1321) of the bytes: 32 lowercase hexadecimal digits.
inline std::string md5Hex(std::string_view bytes) {
    return digestHex(DigestAlgorithm::MD5, bytes);
}

}  // namespace eng
