/*
 * Checks the digest helpers against well-known MD5, SHA-1 and SHA-256 results, and md5Hex against
 * the same MD5 value for "abc".
 */
#include "engine/media/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::DigestAlgorithm;

TEST(DigestTest, KnownDigestsInLowercaseHex) {
    const struct {
        DigestAlgorithm algorithm;
        // Held as a string with its own length, so that the case with a NUL inside passes three
        // bytes and not one.
        std::string input;
        const char* hex;
    } cases[] = {
        // RFC 1321's test suite.
        {DigestAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {DigestAlgorithm::MD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {DigestAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {DigestAlgorithm::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {DigestAlgorithm::MD5,
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Bytes, not text: a NUL inside counts.
        {DigestAlgorithm::MD5, std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {DigestAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestAlgorithm::SHA256, "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    // The table is compared as exact text, so uppercase digits would fail too. The eighty-digit
    // input is longer than MD5's 64-byte block and makes it process more than one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(eng::digestHex(c.algorithm, c.input), c.hex);
    }
    EXPECT_EQ(eng::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
