/*
 * Checks the Base64 encoder and decoder against known pairs, by round trips and with malformed
 * text. The decoder returns an optional, so a failure stays distinct from an empty result; the
 * tests use a marker text as the fallback where that matters. Large inputs repeat the checks
 * beyond a single piece of decoding.
 */
#include "engine/base/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, EncodesTheRfc4648VectorsWithPaddingAndNoLineBreaks) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("1000\0", 5), "MTAwMAA="},
        {std::string("\0", 1), "AA=="},
        {std::string("\xff\xfe\xfd", 3), "//79"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(eng::base64Encode(bytes), text);
        const auto decoded = eng::base64Decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, bytes) << text;
    }
    // Long inputs get no line breaks (a PEM-style encoder would break at 64 characters).
    const std::string longText = eng::base64Encode(std::string(3000, 'z'));
    // 3000 bytes are 1000 groups of three, each giving four characters, so there is no padding.
    EXPECT_EQ(longText.size(), 4000u);
    EXPECT_EQ(longText.find('\n'), std::string::npos);
}

TEST(Base64Test, RoundTripsEveryByteValueAndLargeInputs) {
    std::string bytes;
    for (int round = 0; round < 3000; ++round) {
        bytes.push_back(static_cast<char>((round * 131 + 7) & 0xff));
    }
    // Lengths 0 to 39 cover each remainder modulo 3, and so endings with no, one and two padding
    // characters.
    for (std::size_t len = 0; len < 40; ++len) {
        const std::string part = bytes.substr(0, len);
        EXPECT_EQ(eng::base64Decode(eng::base64Encode(part)).value_or("<invalid>"), part);
    }
    // The extra byte leaves a remainder of one, so the text ends in two padding characters after
    // 1048576 full groups.
    const std::string big(3 * 1024 * 1024 + 1, '\x5a');  // decoded in several pieces
    EXPECT_EQ(eng::base64Decode(eng::base64Encode(big)).value_or(""), big);
}

TEST(Base64Test, RejectsTextsThatAreNotBase64) {
    for (const char* text :
         {"MTAwMAA", "A", "MT@wMAA=", "MA=A", "MAA=MAA=", "=", "M\x80==", "MTAwMAA=x",
          "====", "A===", "Zg==\nZg==",
          // '-' is no Base64 character: it must not end the text early with the rest ignored.
          "-", "AAAA-", "AAAA-xyz", "MTAw-", "MTAwMAA=-", "Zm9v-Zm9v", "MTAwMA==-"}) {
        EXPECT_FALSE(eng::base64Decode(text).has_value()) << text;
    }
    // The same holds past the first piece the decoder is fed.
    const std::string longValid = eng::base64Encode(std::string(3 * 1024 * 1024, 'q'));
    EXPECT_FALSE(eng::base64Decode(longValid + "-").has_value());
    // The cut at 1048576 characters is a multiple of four and the input has no padding, so both
    // parts are valid alone and only the '-' between them is wrong.
    EXPECT_FALSE(eng::base64Decode(longValid.substr(0, 1 << 20) + "-" + longValid).has_value());
}

TEST(Base64Test, SkipsBlanksAndLineBreaks) {
    EXPECT_EQ(eng::base64Decode("MTAw\nMAA=\n").value_or("<invalid>"), std::string("1000\0", 5));
    EXPECT_EQ(eng::base64Decode(" AA== ").value_or("<invalid>"), std::string("\0", 1));
    EXPECT_EQ(eng::base64Decode("Zm9v\r\nYmFy\t").value_or("<invalid>"), "foobar");
    // Text of blanks alone is a valid empty result, not a failure.
    EXPECT_EQ(eng::base64Decode(" \n").value_or("<invalid>"), "");
}

}  // namespace
