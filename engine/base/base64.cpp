#include "engine/base/base64.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace eng {

namespace {

struct EncodeCtxDeleter {
    void operator()(EVP_ENCODE_CTX* ctx) const { EVP_ENCODE_CTX_free(ctx); }
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// The decoder of the library stops quietly at a '-' (its end-of-data mark) and ignores the
// rest, so the shape of the text is checked here first: only alphabet characters and blanks,
// a whole number of 4-character groups, and at most two '=' that close the last group.
bool isWellFormed(std::string_view text) {
    std::size_t count = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (isBlank(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
        } else if (!isAlphabet(c) || padding > 0) {
            return false;
        }
        ++count;
    }
    return count % 4 == 0 && padding <= 2;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    if (bytes.empty()) {
        return out;
    }
    // EVP_EncodeBlock writes 4 characters per 3 input bytes plus a terminating zero and no line
    // breaks. Its length argument is an int, so very long inputs go in whole 3-byte chunks.
    constexpr std::size_t kChunk = (INT_MAX / 4 / 3) * 3;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string buffer;
    while (!bytes.empty()) {
        const std::size_t take = bytes.size() < kChunk ? bytes.size() : kChunk;
        buffer.resize((take + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(take));
        out.append(buffer.data(), static_cast<std::size_t>(written));
        bytes.remove_prefix(take);
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    if (text.empty()) {
        return out;
    }
    if (!isWellFormed(text)) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_ENCODE_CTX, EncodeCtxDeleter> ctx(EVP_ENCODE_CTX_new());
    if (!ctx) {
        return std::nullopt;
    }
    EVP_DecodeInit(ctx.get());
    // Update decodes complete 4-character groups and keeps a partial group for the next call;
    // feed bounded pieces so the int lengths never overflow.
    constexpr std::size_t kPiece = 1 << 20;
    std::string buffer;
    while (!text.empty()) {
        const std::size_t take = text.size() < kPiece ? text.size() : kPiece;
        buffer.resize(take / 4 * 3 + 80);
        int produced = 0;
        const int rc = EVP_DecodeUpdate(
            ctx.get(), reinterpret_cast<unsigned char*>(buffer.data()), &produced,
            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(take));
        if (rc < 0) {
            return std::nullopt;
        }
        out.append(buffer.data(), static_cast<std::size_t>(produced));
        text.remove_prefix(take);
        if (rc == 0) {
            break;  // the closing padding was seen; only blanks can follow a well-formed text
        }
    }
    buffer.resize(80);
    int produced = 0;
    if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(buffer.data()), &produced) <
        0) {
        return std::nullopt;
    }
    out.append(buffer.data(), static_cast<std::size_t>(produced));
    return out;
}

}  // namespace eng
