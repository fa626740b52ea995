// The JNI layer with no Java VM (the normal state off Android), and the text conversions it
// uses between UTF-8 and Java's UTF-16.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/jni/jni_helper.h"
#include "engine/jni/utf_convert.h"

using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

TEST(JniHelperWithoutVm, EveryLookupFailsAndEveryCallReturnsItsDefault) {
    // The VM pointer outlives a single test, so this holds only if every test that sets one in
    // this process clears it again.
    ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);

    JniMethodInfo info;
    // A made-up non-null value that is never dereferenced; it makes a lookup that returns early
    // without touching the struct visible.
    info.classID = reinterpret_cast<jclass>(0x1);  // must be reset by a failed lookup
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "java/lang/String", "valueOf",
                                                "(I)Ljava/lang/String;"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);

    const char* cls = "org/hostkit/cpp/AppActivity";
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(cls, "showAlert", "(Ljava/lang/String;)V", "x"));
    // Both defaults are tried, so a fixed true or false can't pass.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(cls, "checkInternet", "()Z", true));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(cls, "checkInternet", "()Z", false));
    EXPECT_EQ(JniHelper::callStaticIntMethod(cls, "getVersionCode", "()I", 77), 77);
    // The default and the argument are both spelled as std::int64_t, to match the J in the
    // signature on platforms where a plain literal is narrower.
    EXPECT_EQ(JniHelper::callStaticLongMethod(cls, "m", "(J)J", std::int64_t{-5}, std::int64_t{1}),
              -5);
    EXPECT_FLOAT_EQ(JniHelper::callStaticFloatMethod(cls, "m", "(F)F", 1.5f, 2.0f), 1.5f);
    EXPECT_DOUBLE_EQ(JniHelper::callStaticDoubleMethod(cls, "m", "(D)D", 2.25, 1.0), 2.25);
    EXPECT_EQ(
        JniHelper::callStaticStringMethod(cls, "getVersionName", "()Ljava/lang/String;", "0.0.0"),
        "0.0.0");
    // With no VM there is no JNIEnv to pass, so these helpers have to take a null one without
    // using it.
    EXPECT_EQ(JniHelper::jstring2string(nullptr, nullptr), "");
    EXPECT_EQ(JniHelper::string2jstring(nullptr, "text"), nullptr);
    EXPECT_FALSE(JniHelper::clearException(nullptr));
}

TEST(JniHelperWithoutVm, JniOnLoadAttachesTheVmItIsGiven) {
    // The host's VM is taken as it is; nothing is called on it until a lookup needs it.
    auto* fake = reinterpret_cast<JavaVM*>(0x1000);
    // The return value tells the VM which JNI version the library needs.
    EXPECT_EQ(JNI_OnLoad(fake, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(JniHelper::getJavaVM(), fake);
    // The fake address must not stay behind: a later getEnv would call through it, and the other
    // test here expects no VM.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
}

TEST(UtfConvert, Utf8ToUtf16Table) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // U+FFFF is the last code point with one unit and U+10FFFF the last of all, DBFF DFFF. In the
    // malformed rows a cut-off sequence counts as one piece, so E1 BA before z gives one U+FFFD
    // and z survives. A complete sequence with a refused value, such as E0 80 80, also gives one,
    // while C0 and F8 start no sequence, so each of their bytes is replaced separately.
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC3\xAA", u"\u00EA"},
        {"\xE1\xBA\xBF", u"\u1EBF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x82\xA1", u"\U0001F0A1"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        // Malformed input: each bad piece becomes U+FFFD and the rest is kept.
        {"\x80", u"\uFFFD"},
        {"a\xFFz", u"a\uFFFDz"},
        {"\xC3", u"\uFFFD"},
        {"\xC3z", u"\uFFFDz"},
        {"\xE1\xBAz", u"\uFFFDz"},
        {"\xF0\x9F\x82", u"\uFFFD"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},    // overlong NUL
        {"\xE0\x80\x80", u"\uFFFD"},      // overlong
        {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate code point
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(UtfConvert, Utf16ToUtf8Table) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // EF BF BD is U+FFFD in UTF-8. A high surrogate without its low one must not swallow the next
    // unit, so x is kept. The last row has both halves in the wrong order, which makes two lone
    // ones and not a pair.
    const Case cases[] = {
        {u"", ""},
        {u"Ti\u1EBFn l\u00EAn", "Ti\xE1\xBA\xBFn l\xC3\xAAn"},
        {std::u16string(u"\0", 1), std::string("\0", 1)},
        {u"\U0001F0A1", "\xF0\x9F\x82\xA1"},
        {std::u16string(1, char16_t(0xD83C)), "\xEF\xBF\xBD"},        // lone high
        {std::u16string(1, char16_t(0xDCA1)), "\xEF\xBF\xBD"},        // lone low
        {std::u16string({char16_t(0xD83C), u'x'}), "\xEF\xBF\xBDx"},  // high then not low
        {std::u16string({char16_t(0xDCA1), char16_t(0xD83C)}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(UtfConvert, SeededRandomTextsRoundTripAndRandomBytesNeverFail) {
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<std::uint32_t> codePoint(0, 0x10FFFF);
    std::uniform_int_distribution<int> length(0, 40);
    // Drawn as int because the standard distribution is not defined for char types; the value is
    // narrowed when it is appended.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            std::uint32_t cp = codePoint(random);
            // Surrogates are moved down to 0xD000..0xD7FF, for example 0xD83C to 0xD03C. Left in,
            // a lone one would turn into U+FFFD and the round trip could not return the same text.
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp -= 0x800;
            }
            if (cp < 0x10000) {
                text.push_back(static_cast<char16_t>(cp));
            } else {
                // Splits the 20 bits above 0x10000 into two tens. For 0x10FFFF the rest is
                // 0xFFFFF, both halves are 0x3FF, and the units are DBFF and DFFF.
                text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            }
        }
        const std::string utf8 = eng::utf16ToUtf8(text);
        ASSERT_EQ(eng::utf8ToUtf16(utf8), text);

        // Reuses n, so noise is between 0 and 40 bytes long and the empty input occurs too.
        std::string noise;
        for (int i = 0; i < n; ++i) {
            noise.push_back(static_cast<char>(byte(random)));
        }
        const std::u16string decoded = eng::utf8ToUtf16(noise);
        // Whatever came in, what goes out is valid and stable under a second round.
        const std::string cleaned = eng::utf16ToUtf8(decoded);
        ASSERT_EQ(eng::utf8ToUtf16(cleaned), decoded);
        // No byte may yield more than one unit: a four-byte sequence gives two, and a bad piece
        // gives one for at least one byte.
        ASSERT_LE(decoded.size(), noise.size());
    }
}

}  // namespace
