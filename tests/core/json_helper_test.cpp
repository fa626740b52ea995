/*
 * Checks that JSON text and document values survive parsing, typed reading, writing and copying
 * without a silent change of kind or value. Most tests parse a literal and read it back through a
 * getter whose default differs from the stored value, so a refused read shows up as the default.
 * The later tests turn to limits: nesting depth, number length, integer edges and non-finite
 * numbers. The last test joins these rules by comparing copyAsRead with a real write and parse,
 * using anatomy to describe values exactly and fillRandomly to produce them.
 */
#include "core/json_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(JsonHelperTest, IntegerGettersAcceptOnlyIntegersInRange) {
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(R"({"a":5})"), "a", -1), 5);
    // The spelling decides the kind: 5.0 and 1e3 are whole in value but parse as doubles, so the
    // integer getter gives its default.
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(R"({"a":5.0})"), "a", -1), -1);
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(R"({"a":1e3})"), "a", -1), -1);
    // 3000000000 is above the int maximum of 2147483647 but fits in 64 bits, so getInt refuses the
    // same member that getLong reads.
    const auto big = JsonHelper::parseStringToJson(R"({"a":3000000000})");
    EXPECT_EQ(JsonHelper::getInt(big, "a", -1), -1);
    EXPECT_EQ(JsonHelper::getLong(big, "a", -1), 3000000000LL);
    // 2^64 - 1 fits only an unsigned 64-bit integer. Here -1 is the default, though a wrapped cast
    // of this value would give the same number.
    EXPECT_EQ(JsonHelper::getLong(JsonHelper::parseStringToJson(R"({"a":18446744073709551615})"),
                                  "a", -1),
              -1);
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(R"({"a":-7})"), "a", 0), -7);
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(R"({"a":"12"})"), "a", 0), 0);
}

TEST(JsonHelperTest, DoubleGetterAcceptsAnyNumberAndWidensAFloatDefault) {
    EXPECT_EQ(JsonHelper::getDouble(JsonHelper::parseStringToJson(R"({"a":5})"), "a", -1), 5.0);
    EXPECT_EQ(JsonHelper::getDouble(JsonHelper::parseStringToJson(R"({"a":2.5})"), "a", -1), 2.5);
    EXPECT_EQ(JsonHelper::getDouble(JsonHelper::parseStringToJson(R"({"a":"5"})"), "a", -1), -1.0);
    // The float 0.1f is already rounded before it becomes a double, so the default comes back as
    // 0.10000000149011612 and not as 0.1.
    EXPECT_EQ(JsonHelper::getDouble(JsonHelper::parseStringToJson("{}"), "missing", 0.1f),
              0.10000000149011612);
}

TEST(JsonHelperTest, BoolAndStringGettersDoNotConvertKinds) {
    const auto doc = JsonHelper::parseStringToJson(
        R"({"one":1,"t":true,"text":"true","null":null,"empty":"","name":"Ann"})");
    // Asking twice with opposite defaults shows that the number 1 is not converted: each answer is
    // simply the default that was passed.
    EXPECT_TRUE(JsonHelper::getBool(doc, "one", true));
    EXPECT_FALSE(JsonHelper::getBool(doc, "one", false));
    EXPECT_TRUE(JsonHelper::getBool(doc, "t", false));
    EXPECT_FALSE(JsonHelper::getBool(doc, "text", false));
    EXPECT_EQ(JsonHelper::getString(doc, "null", "dflt"), "dflt");
    // An empty string is a value of the right kind and is returned, while the null member above
    // counts as no string and gives the default.
    EXPECT_EQ(JsonHelper::getString(doc, "empty", "dflt"), "");
    EXPECT_EQ(JsonHelper::getString(doc, "name", "dflt"), "Ann");
    EXPECT_EQ(JsonHelper::getString(doc, "one", "dflt"), "dflt");
}

TEST(JsonHelperTest, StringsStopAtTheirFirstNulAndKeysMatchExactly) {
    const auto doc = JsonHelper::parseStringToJson(R"({"a":"x\u0000y","Key":1})");
    EXPECT_EQ(JsonHelper::getString(doc, "a", ""), "x");
    EXPECT_EQ(JsonHelper::getInt(doc, "key", -1), -1);
    EXPECT_EQ(JsonHelper::getInt(doc, "Key", -1), 1);
    // The key is seven bytes long with a NUL after "Key"; it still finds the member, so a key too
    // is read only up to its first NUL.
    EXPECT_EQ(JsonHelper::getInt(doc, std::string("Key\0zzz", 7), -1), 1);
}

// Parsing keeps both members, and lookup stops at the first match. All the ways of reading must
// agree on this, or one message could give two answers.
TEST(JsonHelperTest, FirstDuplicateMemberWins) {
    const auto doc = JsonHelper::parseStringToJson(R"({"a":1,"a":2})");
    EXPECT_EQ(JsonHelper::getInt(doc, "a", -1), 1);
    EXPECT_EQ(JsonHelper::getDouble(doc, "a", -1), 1.0);
    EXPECT_EQ(JsonHelper::getValue(doc, "a").GetInt(), 1);
}

TEST(JsonHelperTest, ParsingFailuresLeaveAnEmptyObject) {
    // Covers empty text, broken syntax, a trailing comma, text after a complete value, and the NaN
    // and Infinity spellings that JSON does not have.
    for (const char* text : {"", "{bad", "{\"a\":1,}", "[1,2] x", "NaN", "{\"a\":Infinity}"}) {
        const auto doc = JsonHelper::parseStringToJson(text);
        EXPECT_TRUE(doc.IsObject()) << text;
        EXPECT_EQ(doc.MemberCount(), 0u) << text;
        EXPECT_EQ(JsonHelper::convertDocumentToString(doc), "{}") << text;
        EXPECT_TRUE(JsonHelper::parseStringToDocumentType(text).IsObject()) << text;
        // parseStringOrNull is the one to use when a caller must tell a failed parse from a
        // genuine "{}", since the other two parsers give an empty object for both.
        EXPECT_TRUE(JsonHelper::parseStringOrNull(text).IsNull()) << text;
    }
    EXPECT_TRUE(JsonHelper::parseStringOrNull("{}").IsObject());
    EXPECT_EQ(JsonHelper::convertDocumentToString(JsonHelper::parseStringOrNull("[1, 2]")),
              "[1,2]");
    // 300 levels exceed the nesting limit, so well-formed brackets are refused in the same way as
    // a syntax error.
    EXPECT_TRUE(
        JsonHelper::parseStringOrNull(std::string(300, '[') + std::string(300, ']')).IsNull());
}

TEST(JsonHelperTest, DeeplyNestedTextsAreRefusedWithoutRunningTheStackOut) {
    // Wraps inner in the given number of arrays: nested(2, "7") is [[7]].
    const auto nested = [](int depth, const std::string& inner) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    // A remote text nested a million levels deep would overflow the stack while being parsed,
    // written or freed: it reads as an empty object, as any text that is no JSON.
    for (const std::string& text : {nested(1000000, ""), "{\"a\":" + nested(300, "1") + "}"}) {
        EXPECT_EQ(JsonHelper::convertDocumentToString(JsonHelper::parseStringToJson(text)), "{}");
        EXPECT_EQ(JsonHelper::parseStringToDocumentType(text).MemberCount(), 0u);
    }
    // Brackets inside strings do not count, and ordinary nesting still reads.
    const std::string inString =
        "{\"t\":\"" + std::string(1000, '[') + "\\\"\",\"n\":" + nested(200, "7") + "}";
    const auto doc = JsonHelper::parseStringToJson(inString);
    EXPECT_EQ(JsonHelper::getString(doc, "t", ""), std::string(1000, '[') + "\"");
    EXPECT_TRUE(doc["n"].IsArray());
}

TEST(JsonHelperTest, NonObjectContainersHaveNoMembers) {
    const auto array = JsonHelper::parseStringToJson("[1,2]");
    EXPECT_TRUE(array.IsArray());
    // An array is not indexed by a numeric key: "0" is looked up as a member name, and an array
    // has none.
    EXPECT_EQ(JsonHelper::getInt(array, "0", -1), -1);
    EXPECT_TRUE(JsonHelper::getValue(array, "a").IsNull());
    const PoolValue fallback(42);
    // The addresses are compared because getValue returns a reference to the caller's fallback,
    // not a copy. The fallback must therefore outlive the use of the result.
    EXPECT_EQ(&JsonHelper::getValue(array, "a", fallback), &fallback);
    const auto plain = JsonHelper::parseStringToDocumentType(R"({"v":{"n":3}})");
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::getValue(plain, "v"), "n", -1), 3);
    // A missing member yields a null value that the getters accept, so lookups can be chained
    // without checking each step.
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::getValue(plain, "missing"), "n", -1), -1);
}

TEST(JsonHelperTest, CompactTextKeepsOrderAndWritesWholeDoublesWithAFraction) {
    PoolDocument doc;
    // A new document is null, and members can be added only once it has been made an object.
    doc.SetObject();
    doc.AddMember("message_id", 4, doc.GetAllocator());
    doc.AddMember("money", 1000.0, doc.GetAllocator());
    doc.AddMember("name", "a\"b\\c\n", doc.GetAllocator());
    const std::string text = JsonHelper::convertDocumentToString(doc);
    // The double 1000.0 keeps its ".0" in the text. Written as 1000 it would be read back as an
    // integer and change kind.
    EXPECT_EQ(text, R"({"message_id":4,"money":1000.0,"name":"a\"b\\c\n"})");
    const auto back = JsonHelper::parseStringToJson(text);
    // This is the price of keeping the kind: a whole double sent as money must be read with
    // getDouble, as getInt gives its default.
    EXPECT_EQ(JsonHelper::getInt(back, "money", -1), -1);
    EXPECT_EQ(JsonHelper::getDouble(back, "money", -1), 1000.0);
}

TEST(JsonHelperTest, DoublesSurviveTheRoundTripThroughTextBitForBit) {
    // Float values widened to double (0.15f is 0.15000000596046448) and seeded doubles: what the
    // writer writes, the parser reads back exactly, as the transport relies on.
    std::mt19937_64 rng(7);
    // The last two values are the smallest positive subnormal and the largest finite double, the
    // two ends of the range a text has to carry.
    std::vector<double> values = {0.15f, 0.1f, 1.0 / 3.0, 5e-324, 1.7976931348623157e308};
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<float>(std::generate_canonical<double, 64>(rng)));
        // The exponent runs from -40 to 39, so the values cover small and large magnitudes and not
        // just the range from 0 to 1.
        values.push_back(std::ldexp(std::generate_canonical<double, 64>(rng), (i % 80) - 40));
    }
    for (double value : values) {
        PoolDocument doc;
        doc.SetObject();
        doc.AddMember("v", value, doc.GetAllocator());
        const auto back = JsonHelper::parseStringToJson(JsonHelper::convertDocumentToString(doc));
        // The comparison is exact, with no tolerance. The default -1 cannot pass for a success,
        // because the values tested are not negative.
        ASSERT_EQ(JsonHelper::getDouble(back, "v", -1), value)
            << JsonHelper::convertDocumentToString(doc);
    }
}

TEST(JsonHelperTest, NumberTextsFromOutsideReadExactlyOrNotAtAll) {
    // Remote and stored texts are written by others: a zero with a large exponent, a long run
    // of fraction digits and a long number read as their exact values; a number text longer than
    // any a writer makes is refused with the whole text, as any text that is no JSON.
    const std::string zeros400 = "0." + std::string(400, '0');
    const std::string tiny = "0." + std::string(300, '0') + "1";
    const std::string ones = "1." + std::string(800, '1');
    // Read as a number this would underflow to 0.0, so getting the refused marker shows that its
    // length of 1103 characters is what rules it out. The 802 characters of ones are still
    // accepted.
    const std::string overlong = "0." + std::string(1100, '0') + "1";
    // Serves both as the getter's default and as the table's mark for a refused text; it works
    // because no accepted row has the value -7.
    const double refused = -7;
    // Rows worth noting: 2.4703282292062328e-324 lies just above half of the smallest subnormal
    // and rounds up to it, 1e-400 underflows to zero and is accepted, while 1.7976931348623159e308
    // rounds past the largest double and is refused.
    const struct {
        std::string number;
        double value;
    } cases[] = {
        {"0e-117", 0.0},
        {"0e100", 0.0},
        {"0.0e300", 0.0},
        {"-0.0e-300", -0.0},
        {"0E+5", 0.0},
        {zeros400, 0.0},
        {zeros400 + "e400", 0.0},
        {tiny, 1e-301},
        {ones, 1.1111111111111112},
        {"1e-400", 0.0},
        {"-25e-999999999999", -0.0},
        {"5e-324", 5e-324},
        {"2.4703282292062328e-324", 5e-324},
        {"0.15000000596046448", static_cast<double>(0.15f)},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"18446744073709551616", 18446744073709551616.0},
        {"1.7976931348623159e308", refused},
        {"1e309", refused},
        {overlong, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.substr(0, 40));
        // The "ok" member follows the number, so it can be read only if the number did not make
        // the parser refuse the whole text.
        const std::string text = "{\"v\":" + c.number + ",\"ok\":true}";
        const auto doc = JsonHelper::parseStringToJson(text);
        const double value = JsonHelper::getDouble(doc, "v", refused);
        EXPECT_EQ(value, c.value);
        // 0.0 and -0.0 compare equal, so the sign needs its own check: "-25e-999999999999" must
        // underflow to negative zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        EXPECT_EQ(JsonHelper::getBool(doc, "ok", false), c.value != refused);
        EXPECT_EQ(JsonHelper::parseStringOrNull(text).IsNull(), c.value == refused);
        EXPECT_EQ(JsonHelper::getDouble(JsonHelper::parseStringToDocumentType(text), "v", refused),
                  c.value);
    }
}

TEST(JsonHelperTest, IntegerTextsKeepTheirKinds) {
    // The values sit on both sides of the 32-bit and 64-bit limits, where the parser has to move
    // to the next wider kind.
    const auto doc = JsonHelper::parseStringToJson(
        R"({"a":-2147483648,"b":-2147483649,"c":4294967295,"d":-9223372036854775808,)"
        R"("e":18446744073709551615,"f":-9223372036854775809,"g":-0,"h":2147483647})");
    EXPECT_EQ(JsonHelper::getInt(doc, "a", 1), INT32_MIN);
    // One below the int minimum is out of range, so the result is the default 1 and not a wrapped
    // value.
    EXPECT_EQ(JsonHelper::getInt(doc, "b", 1), 1);
    EXPECT_EQ(JsonHelper::getLong(doc, "b", 1), -2147483649LL);
    EXPECT_EQ(JsonHelper::getLong(doc, "c", 1), 4294967295LL);
    EXPECT_EQ(JsonHelper::getLong(doc, "d", 1), INT64_MIN);
    EXPECT_TRUE(doc["e"].IsUint64());
    EXPECT_EQ(doc["e"].GetUint64(), UINT64_MAX);
    // One below the 64-bit minimum fits no integer kind and becomes the nearest double, -2^63. The
    // writer then gives its shortest digits, which is why the text below ends in 6000.0.
    EXPECT_TRUE(doc["f"].IsDouble());
    // "-0" is read as the integer 0, so its sign is gone when the document is written; "-0.0" is a
    // double and keeps it.
    EXPECT_EQ(JsonHelper::getInt(doc, "g", 1), 0);
    EXPECT_EQ(JsonHelper::getInt(doc, "h", 1), INT32_MAX);
    EXPECT_EQ(JsonHelper::convertDocumentToString(doc),
              R"({"a":-2147483648,"b":-2147483649,"c":4294967295,"d":-9223372036854775808,)"
              R"("e":18446744073709551615,"f":-9223372036854776000.0,"g":0,"h":2147483647})");
}

TEST(JsonHelperTest, NonFiniteNumbersAreWrittenAsZeroSoTheTextStaysValid) {
    // JSON has no spelling for NaN or infinity. The members placed after them show that writing
    // carries on to the end of the object.
    PoolDocument doc;
    doc.SetObject();
    doc.AddMember("message_id", 111, doc.GetAllocator());
    doc.AddMember("nan", std::numeric_limits<double>::quiet_NaN(), doc.GetAllocator());
    doc.AddMember("inf", std::numeric_limits<double>::infinity(), doc.GetAllocator());
    doc.AddMember("after", -std::numeric_limits<double>::infinity(), doc.GetAllocator());
    doc.AddMember("last", 1, doc.GetAllocator());
    const std::string text = JsonHelper::convertDocumentToString(doc);
    EXPECT_EQ(text, R"({"message_id":111,"nan":0.0,"inf":0.0,"after":0.0,"last":1})");
    EXPECT_EQ(JsonHelper::getInt(JsonHelper::parseStringToJson(text), "last", -1), 1);
}

TEST(JsonHelperTest, NullDocumentAndValueTexts) {
    // A file that cannot be read gives a null document, unlike a text that fails to parse, which
    // gives an empty object.
    const auto missing = JsonHelper::getDocumentFromFilename("no/such/file.json");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(JsonHelper::convertDocumentToString(missing), "null");
    // A null value on its own is written as an empty string, whereas a null document is written as
    // "null".
    EXPECT_EQ(JsonHelper::convertValueToString(PoolValue()), "");
    const auto doc = JsonHelper::parseStringToJson(R"({"v":[1,2.5,"x"]})");
    EXPECT_EQ(JsonHelper::convertValueToString(JsonHelper::getValue(doc, "v")), R"([1,2.5,"x"])");
}

TEST(JsonHelperTest, CopyDocumentIsDeepAndIndependent) {
    auto original = JsonHelper::parseStringToJson(R"({"list":[1,2],"name":"x"})");
    auto copy = JsonHelper::copyDocument(original);
    // The original is changed inside its array as well as at the top level, so a copy sharing the
    // nested storage would show the 3.
    original["list"].PushBack(3, original.GetAllocator());
    original.RemoveMember("name");
    EXPECT_EQ(JsonHelper::convertDocumentToString(copy), R"({"list":[1,2],"name":"x"})");
}

// Everything a reader of a value can tell: the kind flags of a number with its bits, a string's
// every byte, members in order.
std::string anatomy(const PoolValue& value) {
    std::string out;
    if (value.IsObject()) {
        out += "{";
        // Walking the members in place, without lookups by name, keeps their order and shows
        // duplicates, which a lookup would hide behind the first match.
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            out += anatomy(it->name) + ":" + anatomy(it->value) + ",";
        }
        return out + "}";
    }
    if (value.IsArray()) {
        out += "[";
        for (const PoolValue& element : value.GetArray()) {
            out += anatomy(element) + ",";
        }
        return out + "]";
    }
    if (value.IsString()) {
        // The length goes in front and the bytes are taken by length, so NULs and quotes inside a
        // string cannot make two different strings look alike.
        return "s" + std::to_string(value.GetStringLength()) + "'" +
               std::string(value.GetString(), value.GetStringLength()) + "'";
    }
    if (value.IsNumber()) {
        std::uint64_t bits = 0;
        const double d = value.GetDouble();
        // The bits are copied because comparing doubles would treat 0.0 and -0.0 as equal and a
        // NaN as unequal to itself.
        std::memcpy(&bits, &d, sizeof bits);
        // The integer 5 fits all four integer kinds and gives "niuIU4617315517961601024=5", while
        // the double 5.0 has the same bits but gives "nd4617315517961601024".
        out = std::string("n") + (value.IsInt() ? "i" : "") + (value.IsUint() ? "u" : "") +
              (value.IsInt64() ? "I" : "") + (value.IsUint64() ? "U" : "") +
              (value.IsDouble() ? "d" : "") + std::to_string(bits);
        // Large integers lose digits as doubles: 9007199254740993 has the same double bits as
        // 9007199254740992. The exact integer is added to tell them apart.
        if (value.IsInt64()) {
            out += "=" + std::to_string(value.GetInt64());
        } else if (value.IsUint64()) {
            out += "=" + std::to_string(value.GetUint64());
        }
        return out;
    }
    // Only null, true and false are left at this point, so GetBool is called on a boolean and
    // nothing else.
    return value.IsNull() ? "null" : (value.GetBool() ? "true" : "false");
}

// A seeded document of every kind of value, nested a few levels.
void fillRandomly(PoolValue& value, std::mt19937& rng, PoolDocument::AllocatorType& allocator,
                  int depth) {
    auto& a = allocator;
    // Gives a number from 0 to n - 1. All randomness comes from the caller's generator, so a fixed
    // seed repeats the same documents on the same build.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::int64_t edges[] = {0,
                                  -1,
                                  1,
                                  std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max(),
                                  std::numeric_limits<unsigned>::max(),
                                  std::int64_t{1} << 32,
                                  std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(),
                                  -(std::int64_t{1} << 31) - 1};
    // Below depth 3 only the scalar cases 0 to 8 can be drawn; arrays and objects need 9 or 10.
    // This ends the recursion and keeps random documents far from the nesting limit.
    switch (depth > 3 ? pick(9) : pick(11)) {
        case 0:
            value.SetNull();
            break;
        case 1:
            value.SetBool(pick(2) == 1);
            break;
        case 2:
            value.SetInt(static_cast<int>(rng()));
            break;
        case 3:
            value.SetUint(static_cast<unsigned>(rng()));
            break;
        case 4:
            // An edge and its neighbours, wrapping round at the ends of the range.
            value.SetInt64(static_cast<std::int64_t>(static_cast<std::uint64_t>(edges[pick(10)]) +
                                                     static_cast<std::uint64_t>(pick(3)) - 1u));
            break;
        case 5:
            value.SetUint64((static_cast<std::uint64_t>(rng()) << 32) | rng());
            break;
        case 6: {
            std::uint64_t bits = (static_cast<std::uint64_t>(rng()) << 32) | rng();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);  // any double: NaNs, infinities, subnormals
            // About a third of the values are quarters such as 8 / 4.0 = 2.0, which bring in small
            // whole doubles that must not turn into integers. Random bits would hardly ever
            // produce one.
            value.SetDouble(pick(3) == 0 ? static_cast<double>(pick(2000000)) / 4.0 : d);
            break;
        }
        case 7: {
            std::string text(static_cast<std::size_t>(pick(40)), ' ');
            for (char& c : text) {
                c = static_cast<char>(rng());  // every byte, NULs and invalid UTF-8 included
            }
            // Passing the allocator copies the bytes into the document, which is needed because
            // text is gone at the end of this case.
            value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), a);
            break;
        }
        case 8:
            // This string is only referred to, not copied, which works because a literal lives as
            // long as the program. It gives the copy a string that its source does not own.
            value.SetString(rapidjson::StringRef("a constant text"));
            break;
        case 9: {
            value.SetArray();
            for (int i = pick(6); i > 0; --i) {
                PoolValue element;
                fillRandomly(element, rng, a, depth + 1);
                // PushBack moves the element and leaves it null, so each round starts with a new
                // one.
                value.PushBack(element, a);
            }
            break;
        }
        default: {
            value.SetObject();
            for (int i = pick(6); i > 0; --i) {
                PoolValue element;
                fillRandomly(element, rng, a, depth + 1);
                // One name in four is "dup", so objects often hold repeated names, and a copy that
                // merged or reordered them would be noticed.
                const std::string name = pick(4) == 0 ? "dup" : std::to_string(rng() % 100);
                PoolValue key(name.data(), static_cast<rapidjson::SizeType>(name.size()), a);
                value.AddMember(key, element, a);
            }
            break;
        }
    }
}

// The transport hands the other end copyAsRead of a message instead of the parse of its text:
// the two must be the same document in every kind, bit and byte, and write the same text.
TEST(JsonHelperTest, ACopyAsReadIsTheParseOfTheDocumentsText) {
    std::vector<PoolDocument> documents;
    // Texts whose parse makes the edge cases.
    documents.push_back(JsonHelper::parseStringToJson(
        R"({"message_id":111,"a":-2147483648,"b":-2147483649,"c":4294967295,)"
        R"("d":-9223372036854775808,"e":18446744073709551615,"f":-0.0,"g":1e300,)"
        R"("h":5e-324,"i":0.15000000596046448,"j":"\u0000x\"\\\n\u001f","":[],)"
        R"("dup":{},"dup":true,"k":null})"));
    // A document's root need not be an object: a bare number, string or empty array must be copied
    // in the same way.
    for (const char* text : {"7", "\"x\"", "[]"}) {
        documents.push_back(JsonHelper::parseStringToJson(text));
    }
    // Built nestings: of 256 levels a text reads, of 257 it does not.
    for (const int levels : {256, 257}) {
        for (const bool inObject : {false, true}) {
            PoolDocument deep;
            auto& a = deep.GetAllocator();
            PoolValue inner(1);
            // The outer object counts as one level, so the loop then adds one array fewer: 256
            // levels are either 256 arrays or an object around 255.
            for (int level = inObject ? 1 : 0; level < levels; ++level) {
                PoolValue outer(rapidjson::kArrayType);
                outer.PushBack(inner, a);
                // Assigning a value moves it, so inner takes over the whole nest and outer is left
                // null, at no cost of copying the levels built so far.
                inner = outer;
            }
            if (inObject) {
                deep.SetObject();
                deep.AddMember("a", inner, a);
            } else {
                // The cast assigns only the root value. The document keeps its allocator, which
                // owns the memory of the nested arrays.
                static_cast<PoolValue&>(deep) = inner;
            }
            documents.push_back(std::move(deep));
        }
    }
    documents.emplace_back();  // null
    {
        PoolDocument built;  // values as code builds them: not parsed, kinds as set
        built.SetObject();
        auto& a = built.GetAllocator();
        built.AddMember("nan", std::numeric_limits<double>::quiet_NaN(), a);
        built.AddMember("inf", -std::numeric_limits<double>::infinity(), a);
        built.AddMember("int64", PoolValue(static_cast<std::int64_t>(5)), a);
        built.AddMember("uint64", PoolValue(static_cast<std::uint64_t>(1) << 40), a);
        built.AddMember("float", 0.1f, a);
        built.AddMember("whole", 1300.0, a);
        // The last two bytes are not valid UTF-8, so the writer, the parser and the copy must all
        // treat such bytes alike.
        const std::string owned = "owned\xff\xfe";
        built.AddMember(
            "s", PoolValue(owned.data(), static_cast<rapidjson::SizeType>(owned.size()), a), a);
        documents.push_back(std::move(built));
    }
    std::mt19937 rng(2024);
    for (int i = 0; i < 3000; ++i) {
        PoolDocument random;
        // Values are allocated from the document that will hold them, and moving the document into
        // the list takes the allocator along.
        fillRandomly(random, rng, random.GetAllocator(), 0);
        documents.push_back(std::move(random));
    }
    int refused = 0;
    for (const PoolDocument& document : documents) {
        const std::string text = JsonHelper::convertDocumentToString(document);
        // The parse of the written text is the reference. A NaN, for instance, is written as 0.0,
        // so the copy must hold 0.0 and not the NaN of its source.
        const PoolDocument parsed = JsonHelper::parseStringToJson(text);
        const PoolDocument copied = JsonHelper::copyAsRead(document);
        ASSERT_EQ(anatomy(copied), anatomy(parsed)) << text.substr(0, 300);
        // The pool is declared before the copy that uses it, so it is destroyed after it; the
        // copy's values live in the pool's memory.
        PoolAllocator pool;  // a pool shared by copies, as the transport's
        const PoolDocument pooled = JsonHelper::copyAsRead(document, pool);
        ASSERT_EQ(anatomy(pooled), anatomy(parsed)) << text.substr(0, 300);
        // The copy writes the text the document writes (the transport's pending texts).
        const bool tooDeep = text != "{}" && JsonHelper::convertDocumentToString(parsed) == "{}";
        refused += tooDeep ? 1 : 0;
        // For a refused text the copy has to be an empty object as well, so the receiver gets the
        // same answer by either route.
        ASSERT_EQ(JsonHelper::convertDocumentToString(copied), tooDeep ? "{}" : text)
            << text.substr(0, 300);
    }
    // The count guards the test itself: it shows that both nestings of 257 levels were refused and
    // that no other document, random ones included, was lost that way.
    EXPECT_EQ(refused, 2);  // the two nested past the limit
}

}  // namespace
