/*
 * Checks how GameUtils turns integers, doubles and texts into strings of the key-value store and
 * reads them back. The fixture swaps in an in-memory store as the shared instance, so writes
 * through GameUtils and raw reads beside it meet in the same place. One group of tests pins the
 * exact stored bytes, another feeds malformed or extreme strings to the three typed readers, and
 * the last closes a file-backed store and reads its values again. That last test stands outside
 * the fixture, because it needs the store to come from the writable folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/game_utils.h"
#include "engine/base/base64.h"
#include "engine/base/file_utils.h"
#include "engine/base/kv_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test runs on a fresh in-memory store.
class StoredValuesTest : public ::testing::Test {
  protected:
    // The store is a process-wide instance, so it has to be replaced before each test; otherwise
    // keys such as "zero", which two tests write, would carry over.
    void SetUp() override { eng::KeyValueStore::setInstance(eng::KeyValueStore::openInMemory()); }
    void TearDown() override { eng::KeyValueStore::destroyInstance(); }

    // The fallback contains '<' and '>', which Base64 does not use, so a missing key cannot pass
    // for an encoded value.
    static std::string raw(const std::string& key) {
        return eng::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }
    // Writes around the encoding in GameUtils, which is the way to plant strings that its setters
    // would not produce.
    static void putRaw(const std::string& key, const std::string& value) {
        eng::KeyValueStore::getInstance()->setStringForKey(key, value);
    }
};

// The zero byte is part of the encoded data: "1000" plus zero is five bytes and gives "MTAwMAA=",
// while "-5" plus zero is exactly three and needs no padding. Without the zero byte the getters
// would treat the value as absent.
TEST_F(StoredValuesTest, ValuesAreStoredByteExactAsBase64OfTheTextAndAZeroByte) {
    GameUtils::setIntegerForKeyUserDefault("user_money_i", 1000);
    EXPECT_EQ(raw("user_money_i"), "MTAwMAA=");
    GameUtils::setIntegerForKeyUserDefault("neg", -5);
    EXPECT_EQ(raw("neg"), "LTUA");
    GameUtils::setIntegerForKeyUserDefault("zero", 0);
    EXPECT_EQ(raw("zero"), "MAA=");
    GameUtils::setStringForKeyUserDefault("empty", "");
    EXPECT_EQ(raw("empty"), "AA==");
    GameUtils::setDoubleForKeyUserDefault("user_money", 1000.0);
    EXPECT_EQ(raw("user_money"), "MTAwMAA=");
    GameUtils::setDoubleForKeyUserDefault("rounded", 1234.6);  // "%.0lf" gives "1235"
    // The explicit length keeps the zero byte, at which construction from a plain C string would
    // stop.
    EXPECT_EQ(raw("rounded"), eng::base64Encode(std::string("1235\0", 5)));
    GameUtils::setStringForKeyUserDefault("json", "{\"a\":1}");
    EXPECT_EQ(raw("json"), "eyJhIjoxfQA=");
    // A text is stored up to its first zero byte.
    GameUtils::setStringForKeyUserDefault("cut", std::string("ab\0cd", 5));
    EXPECT_EQ(raw("cut"), eng::base64Encode(std::string("ab\0", 3)));
}

TEST_F(StoredValuesTest, ValuesReadBack) {
    GameUtils::setIntegerForKeyUserDefault("i", -5);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("i"), -5);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("i", 9), -5);
    GameUtils::setIntegerForKeyUserDefault("zero", 0);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("zero", 9), 0);  // 0 is a value
    GameUtils::setIntegerForKeyUserDefault("min", INT_MIN);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("min"), INT_MIN);

    GameUtils::setDoubleForKeyUserDefault("d", 2999.7);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("d"), 3000.0);
    GameUtils::setDoubleForKeyUserDefault("money", 999999999999999.0);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("money", 1.0), 999999999999999.0);
    // Any double formats without a fixed buffer: 1e300 has 301 digits.
    GameUtils::setDoubleForKeyUserDefault("huge", 1e300);
    EXPECT_EQ(GameUtils::decodeUserDefault("huge").size(), 301u);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("huge"), 1e300);
    GameUtils::setDoubleForKeyUserDefault("lowest", -1.7976931348623157e308);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("lowest"), -1.7976931348623157e308);

    GameUtils::setStringForKeyUserDefault("s", "Xin ch\xc3\xa0o");
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("s"), "Xin ch\xc3\xa0o");
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("s", "dflt"), "Xin ch\xc3\xa0o");
}

TEST_F(StoredValuesTest, EmptyMeansAbsentAndOnlyEmptyFallsBackToTheDefault) {
    // Absent key.
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("absent"), 0);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("absent", 7), 7);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("absent"), 0.0);
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("absent", 7.5), 7.5);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("absent"), "");
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("absent", "dflt"), "dflt");

    struct Case {
        const char* what;
        std::string stored;  // the store's raw string
        int asInt;           // read with default 7
        double asDouble;     // read with default 7.5
        std::string asText;  // read with default "dflt"
    };
    // A string that does not decode, or decodes without a closing zero byte, counts as absent and
    // yields the default. A text that decodes is parsed from its front: "-3.75e2x" gives the int
    // -3, stopping at the point, but the double -375, taking the exponent. "abc" gives 0 and not
    // 7, because it is a value without a number. Integers beyond the range are clamped, so
    // 2147483648 becomes INT_MAX, and 400 nines overflow a double to HUGE_VAL.
    const Case cases[] = {
        {"empty stored string", "", 7, 7.5, "dflt"},
        {"empty text", "AA==", 7, 7.5, "dflt"},
        {"not Base64", "@@@@", 7, 7.5, "dflt"},
        {"missing padding", "MTAwMAA", 7, 7.5, "dflt"},
        {"Base64 then a dash", "MTAw-garbage", 7, 7.5, "dflt"},
        {"no number", GameUtils::encodeString("abc"), 0, 0.0, "abc"},
        {"number then letters", GameUtils::encodeString("12abc"), 12, 12.0, "12abc"},
        {"blanks and sign", GameUtils::encodeString(" \t+42"), 42, 42.0, " \t+42"},
        {"fraction", GameUtils::encodeString("-3.75e2x"), -3, -375.0, "-3.75e2x"},
        // Only bytes that end with the writers' zero byte are a value.
        {"no zero byte", eng::base64Encode("1000"), 7, 7.5, "dflt"},
        {"cut off at a whole group", "MTAw", 7, 7.5, "dflt"},  // "100" of "1000"
        {"a byte after the zero byte", eng::base64Encode(std::string("1000\0x", 6)), 7, 7.5,
         "dflt"},
        {"zero bytes after the zero byte", eng::base64Encode(std::string("1000\0\0", 6)), 1000,
         1000.0, "1000"},
        {"too large for int", GameUtils::encodeString("99999999999"), INT_MAX, 99999999999.0,
         "99999999999"},
        {"too small for int", GameUtils::encodeString("-99999999999"), INT_MIN, -99999999999.0,
         "-99999999999"},
        {"just past int", GameUtils::encodeString("2147483648"), INT_MAX, 2147483648.0,
         "2147483648"},
        {"int minimum", GameUtils::encodeString("-2147483648"), INT_MIN, -2147483648.0,
         "-2147483648"},
        {"many digits", GameUtils::encodeString(std::string(400, '9')), INT_MAX, HUGE_VAL,
         std::string(400, '9')},
    };
    for (const Case& c : cases) {
        putRaw("k", c.stored);
        EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("k", 7), c.asInt) << c.what;
        EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("k", 7.5), c.asDouble) << c.what;
        EXPECT_EQ(GameUtils::getStringForKeyUserDefault("k", "dflt"), c.asText) << c.what;
    }
}

TEST_F(StoredValuesTest, DecodeStringTakesTheBytesUpToTheFirstZeroOfAFormEndedByIt) {
    EXPECT_EQ(GameUtils::decodeString("MTAwMAA="), "1000");
    EXPECT_EQ(GameUtils::decodeString("AA=="), "");
    EXPECT_EQ(GameUtils::decodeString(eng::base64Encode(std::string("ab\0cd\0", 6))), "ab");
    // The bytes end in 'd' and not in zero, so the whole form is refused, even though a zero byte
    // stands after "ab".
    EXPECT_EQ(GameUtils::decodeString(eng::base64Encode(std::string("ab\0cd", 5))), "");
    EXPECT_EQ(GameUtils::decodeString("MTAw"), "");
    EXPECT_EQ(GameUtils::decodeString(""), "");
    EXPECT_EQ(GameUtils::decodeString("!!"), "");
}

// Values written through one store survive closing it and opening the file again, through the
// shared store in the writable folder.
TEST(StoredValuesRestartTest, ValuesSurviveARestart) {
    const test_support::TempFolder temp("tl_storage_restart");
    ASSERT_FALSE(temp.path().empty());
    const fs::path& folder = temp.path();
    // The folder is set before the old instance is dropped, so the next access through GameUtils
    // opens a store there.
    eng::FileUtils::getInstance()->setWritablePath(folder.string());
    eng::KeyValueStore::destroyInstance();

    GameUtils::setDoubleForKeyUserDefault("user_money", 123456789.0);
    GameUtils::setIntegerForKeyUserDefault("total_match", 42);
    GameUtils::setStringForKeyUserDefault("saved_match_data", "{\"match_data\":{\"bet\":5000.0}}");
    eng::KeyValueStore::destroyInstance();  // the process ends here

    // The defaults differ from the written values, so a value lost on closing would show up.
    EXPECT_EQ(GameUtils::getDoubleForKeyUserDefault("user_money", 1000.0), 123456789.0);
    EXPECT_EQ(GameUtils::getIntegerForKeyUserDefault("total_match", -1), 42);
    EXPECT_EQ(GameUtils::getStringForKeyUserDefault("saved_match_data"),
              "{\"match_data\":{\"bet\":5000.0}}");

    // Close the store before the path is reset and before temp goes out of scope, so no later test
    // writes into this folder.
    eng::KeyValueStore::destroyInstance();
    eng::FileUtils::getInstance()->setWritablePath("");
}

}  // namespace
