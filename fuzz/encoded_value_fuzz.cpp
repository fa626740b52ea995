// The encoded values of the stored record and the encoded files (Base64 of the text and one zero
// byte): any stored form decodes to a text or to nothing, and what the encoder writes decodes to
// exactly the text it was given.
//
// Invariants: no crash; Base64 decoding of any text either fails or gives bytes that encode back
// to a form decoding to the same bytes; a stored form has a text only when its bytes end with a
// zero byte, and the text is then its bytes up to the first zero byte; a decoded text holds no zero
// byte, and encoding it again gives a form that decodes to it; any text encoded decodes to itself
// up to its first zero byte.

#include <optional>
#include <string>

#include "core/game_utils.h"
#include "engine/base/base64.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as a stored form.
    const std::optional<std::string> decoded = eng::base64Decode(bytes);
    if (decoded) {
        const std::optional<std::string> again = eng::base64Decode(eng::base64Encode(*decoded));
        TL_FUZZ_CHECK(again && *again == *decoded, "Base64 bytes do not survive re-encoding");
    }
    const std::string text = GameUtils::decodeString(bytes);
    TL_FUZZ_CHECK(text.find('\0') == std::string::npos, "a decoded value holds a zero byte");
    if (!text.empty()) {
        TL_FUZZ_CHECK(decoded && !decoded->empty() && decoded->back() == '\0' &&
                          decoded->substr(0, decoded->find('\0')) == text,
                      "a value decoded from bytes that do not hold it");
        TL_FUZZ_CHECK(GameUtils::decodeString(GameUtils::encodeString(text)) == text,
                      "a decoded value does not survive encoding again");
    }

    // The bytes as a text to store.
    const std::string encoded = GameUtils::encodeString(bytes);
    const std::string upToZero = bytes.substr(0, bytes.find('\0'));
    TL_FUZZ_CHECK(GameUtils::decodeString(encoded) == upToZero,
                  "an encoded text decodes to something else");
    return 0;
}
