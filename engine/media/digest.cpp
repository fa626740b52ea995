/*
 * Computes a digest with OpenSSL's EVP functions and returns it as lowercase hex, or an empty
 * string when a step fails.
 */
#include "engine/media/digest.h"

#include <openssl/evp.h>

#include <memory>

namespace eng {

namespace {

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

const EVP_MD* method(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::MD5:
            return EVP_md5();
        case DigestAlgorithm::SHA1:
            return EVP_sha1();
        case DigestAlgorithm::SHA256:
            return EVP_sha256();
    }
    // Reached only by a value outside the enumerators; digestHex then returns an empty string.
    return nullptr;
}

}  // namespace

std::string digestHex(DigestAlgorithm algorithm, std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    const EVP_MD* md = method(algorithm);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Short-circuiting keeps the order init, update, final, and stops at the first failure, so a
    // null context is never used.
    if (!context || !md || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, with leading zeros kept: byte 0x0a becomes "0a".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace eng
