#include "core/json_helper.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/file_utils.h"

namespace {

template <typename ValueT>
const ValueT& sharedNull() {
    static const ValueT null;
    return null;
}

// The first member whose name has the key's bytes (up to the key's first NUL), or null.
template <typename ValueT>
const ValueT* findMember(const ValueT& container, const std::string& key) {
    if (!container.IsObject()) {
        return nullptr;
    }
    const char* keyBytes = key.c_str();
    const std::size_t keyLength = std::strlen(keyBytes);
    for (auto it = container.MemberBegin(); it != container.MemberEnd(); ++it) {
        if (it->name.GetStringLength() == keyLength &&
            std::memcmp(it->name.GetString(), keyBytes, keyLength) == 0) {
            return &it->value;
        }
    }
    return nullptr;
}

template <typename ValueT>
std::string stringOf(const ValueT& container, const std::string& key, const std::string& fallback) {
    const ValueT* member = findMember(container, key);
    if (member && member->IsString()) {
        return std::string(member->GetString());
    }
    return fallback;
}

template <typename ValueT>
int intOf(const ValueT& container, const std::string& key, int fallback) {
    const ValueT* member = findMember(container, key);
    return member && member->IsInt() ? member->GetInt() : fallback;
}

template <typename ValueT>
std::int64_t longOf(const ValueT& container, const std::string& key, std::int64_t fallback) {
    const ValueT* member = findMember(container, key);
    return member && member->IsInt64() ? member->GetInt64() : fallback;
}

template <typename ValueT>
double doubleOf(const ValueT& container, const std::string& key, float fallback) {
    const ValueT* member = findMember(container, key);
    return member && member->IsNumber() ? member->GetDouble() : static_cast<double>(fallback);
}

template <typename ValueT>
bool boolOf(const ValueT& container, const std::string& key, bool fallback) {
    const ValueT* member = findMember(container, key);
    return member && member->IsBool() ? member->GetBool() : fallback;
}

// The plain writer, except that a number JSON cannot express becomes 0.0 instead of ending the
// output (the default writer stops there and leaves a truncated, invalid text).
class FiniteWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
  public:
    using Base = rapidjson::Writer<rapidjson::StringBuffer>;
    using Base::Base;
    bool Double(double d) { return Base::Double(std::isfinite(d) ? d : 0.0); }
};

// The buffer and the writer's level stack are kept by the thread between texts: a message is
// written without growing either again.
template <typename ValueT>
std::string compactText(const ValueT& value) {
    thread_local rapidjson::StringBuffer buffer;
    thread_local FiniteWriter writer;
    buffer.Clear();
    writer.Reset(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Our messages and data files nest a few levels deep. Reading, copying, writing and freeing a
// document all recurse once per level, so a text nested deeper than this (a damaged or hostile
// remote text) is refused before it is parsed instead of running the stack out.
constexpr int kMaxNestingDepth = 256;

// True when no array or object of the text (outside its strings) is nested deeper than the limit.
// The text is read up to its first NUL, as the parser reads it.
bool nestingWithinLimit(const char* text) {
    int depth = 0;
    bool inString = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (inString) {
            if (*c == '\\') {
                if (*++c == '\0') {
                    break;
                }
            } else if (*c == '"') {
                inString = false;
            }
        } else if (*c == '"') {
            inString = true;
        } else if (*c == '[' || *c == '{') {
            if (++depth > kMaxNestingDepth) {
                return false;
            }
        } else if (*c == ']' || *c == '}') {
            --depth;
        }
    }
    return true;
}

// The longest number text accepted. The shortest text of any double has at most 24 characters;
// a longer one is written by hand or by a hostile source, and one past this is no number at all.
constexpr std::size_t kMaxNumberLength = 1024;

// The value of a number text the reader has already checked against JSON's grammar, converted by
// std::from_chars (correctly rounded: the shortest text of a double reads back to exactly that
// double, however many digits a text has). False when the text is too long or its value lies
// beyond the largest double.
bool doubleOfNumberText(const char* text, std::size_t length, double& value) {
    if (length > kMaxNumberLength) {
        return false;
    }
    const char* end = text + length;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (stop != end) {
        return false;
    }
    if (error == std::errc()) {
        return true;
    }
    if (error != std::errc::result_out_of_range) {
        return false;
    }
    // Out of range: too large (refused, as a text past the largest double always was) or too
    // small, which reads as a zero of its sign. The decimal magnitude tells them apart: the place
    // of the first non-zero digit plus the exponent.
    const char* c = text;
    const bool minus = *c == '-';
    c += minus ? 1 : 0;
    long magnitude = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    for (; c != end && *c != 'e' && *c != 'E'; ++c) {
        if (*c == '.') {
            afterPoint = true;
        } else if (!seenDigit && *c == '0') {
            magnitude -= afterPoint ? 1 : 0;
        } else {
            seenDigit = true;
            magnitude += afterPoint ? 0 : 1;
        }
    }
    long exponent = 0;
    if (c != end) {
        ++c;
        const bool exponentMinus = *c == '-';
        c += (*c == '-' || *c == '+') ? 1 : 0;
        for (; c != end; ++c) {
            exponent = std::min<long>(exponent * 10 + (*c - '0'), 1L << 40);
        }
        exponent = exponentMinus ? -exponent : exponent;
    }
    if (!seenDigit || magnitude + exponent < 0) {
        value = minus ? -0.0 : 0.0;
        return true;
    }
    return false;
}

// Builds a document from the reader's events, numbers converted above instead of by the
// reader's own number parser. Integers keep their kinds as the reader would give them (int,
// unsigned, 64-bit); a number with a fraction or an exponent, or an integer past 64 bits, is a
// double.
template <typename DocumentT>
class ExactNumbers {
  public:
    using Ch = char;
    explicit ExactNumbers(DocumentT& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool String(const Ch* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool) {
        if (length > kMaxNumberLength) {
            return false;
        }
        if (std::memchr(text, '.', length) == nullptr &&
            std::memchr(text, 'e', length) == nullptr &&
            std::memchr(text, 'E', length) == nullptr) {
            const char* end = text + length;
            if (text[0] == '-') {
                std::int64_t i = 0;
                if (std::from_chars(text, end, i).ec == std::errc()) {
                    return i >= std::numeric_limits<int>::min() ? Int(static_cast<int>(i))
                                                                : Int64(i);
                }
            } else {
                std::uint64_t u = 0;
                if (std::from_chars(text, end, u).ec == std::errc()) {
                    return u <= std::numeric_limits<unsigned>::max()
                               ? Uint(static_cast<unsigned>(u))
                               : Uint64(u);
                }
            }
        }
        double d = 0.0;
        return doubleOfNumberText(text, length, d) && Double(d);
    }

  private:
    DocumentT& document_;
};

// True when the text holds no more opening brackets, in or out of strings, than the nesting
// limit: then nothing in it can nest deeper, and the exact scan above is not needed. This is
// the case of every message and data file, and the library's byte search finds their few
// brackets many times faster than the scan walks the text.
bool fewOpenings(const std::string& text) {
    const std::size_t limit = static_cast<std::size_t>(kMaxNestingDepth);
    std::size_t openings = 0;
    for (const char opening : {'[', '{'}) {
        const char* at = text.data();
        const char* const end = at + text.size();
        while (openings <= limit &&
               (at = static_cast<const char*>(std::memchr(at, opening, end - at))) != nullptr) {
            ++openings;
            ++at;
        }
    }
    return openings <= limit;
}

// Parses the text into `parsed`; false when it is too deeply nested or no valid JSON. Numbers
// are read as texts by the reader and converted exactly by ExactNumbers.
template <typename DocumentT>
bool parseInto(DocumentT& parsed, const std::string& text) {
    if (!fewOpenings(text) && !nestingWithinLimit(text.c_str())) {
        return false;
    }
    bool ok = false;
    auto generator = [&](DocumentT& document) {
        rapidjson::StringStream stream(text.c_str());
        rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>
            reader;
        ExactNumbers<DocumentT> handler(document);
        ok = !reader.template Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, handler)
                  .IsError();
        return ok;
    };
    parsed.Populate(generator);
    return ok;
}

// A number held in one value, as ExactNumbers makes it of the number's text.
struct NumberInto {
    PoolValue& value;
    bool Int(int i) {
        value.SetInt(i);
        return true;
    }
    bool Uint(unsigned u) {
        value.SetUint(u);
        return true;
    }
    bool Int64(std::int64_t i) {
        value.SetInt64(i);
        return true;
    }
    bool Uint64(std::uint64_t u) {
        value.SetUint64(u);
        return true;
    }
    bool Double(double d) {
        value.SetDouble(d);
        return true;
    }
};

// `to` made as a reader of the compact text of `from` makes it (within `depth` enclosing
// arrays and objects): an integer of the kind its decimal text reads as (ExactNumbers::RawNumber),
// a double as its text (written as FiniteWriter writes it) reads back, every string copied; false
// when the nesting goes past the limit a text may have.
bool copyAsText(const PoolValue& from, PoolValue& to, PoolAllocator& allocator, int depth) {
    switch (from.GetType()) {
        case rapidjson::kNullType:
            to.SetNull();
            return true;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            to.SetBool(from.GetBool());
            return true;
        case rapidjson::kStringType:
            to.SetString(from.GetString(), from.GetStringLength(), allocator);
            return true;
        case rapidjson::kNumberType: {
            if (from.IsDouble()) {
                const double d = from.GetDouble();
                char text[32];
                const char* end = rapidjson::internal::dtoa(std::isfinite(d) ? d : 0.0, text);
                NumberInto into{to};
                ExactNumbers<NumberInto> numbers(into);
                return numbers.RawNumber(text, static_cast<rapidjson::SizeType>(end - text), true);
            }
            if (from.IsUint64()) {
                const std::uint64_t u = from.GetUint64();
                if (u <= std::numeric_limits<unsigned>::max()) {
                    to.SetUint(static_cast<unsigned>(u));
                } else {
                    to.SetUint64(u);
                }
                return true;
            }
            const std::int64_t i = from.GetInt64();
            if (i >= std::numeric_limits<int>::min()) {
                to.SetInt(static_cast<int>(i));
            } else {
                to.SetInt64(i);
            }
            return true;
        }
        case rapidjson::kArrayType: {
            if (depth >= kMaxNestingDepth) {
                return false;
            }
            to.SetArray();
            to.Reserve(from.Size(), allocator);
            for (const PoolValue& element : from.GetArray()) {
                PoolValue copied;
                if (!copyAsText(element, copied, allocator, depth + 1)) {
                    return false;
                }
                to.PushBack(copied, allocator);
            }
            return true;
        }
        case rapidjson::kObjectType: {
            if (depth >= kMaxNestingDepth) {
                return false;
            }
            to.SetObject();
            for (auto it = from.MemberBegin(); it != from.MemberEnd(); ++it) {
                PoolValue name(it->name.GetString(), it->name.GetStringLength(), allocator);
                PoolValue copied;
                if (!copyAsText(it->value, copied, allocator, depth + 1)) {
                    return false;
                }
                to.AddMember(name, copied, allocator);
            }
            return true;
        }
    }
    return false;
}

template <typename DocumentT>
DocumentT parseOrEmptyObject(const std::string& text) {
    if (!text.empty()) {
        DocumentT parsed;
        if (parseInto(parsed, text)) {
            return parsed;
        }
    }
    DocumentT empty;  // no trace of a failed parse
    empty.SetObject();
    return empty;
}

}  // namespace

const PoolValue& JsonHelper::getValue(const PoolValue& container, const std::string& key) {
    const PoolValue* member = findMember(container, key);
    return member ? *member : sharedNull<PoolValue>();
}

const PlainValue& JsonHelper::getValue(const PlainValue& container, const std::string& key) {
    const PlainValue* member = findMember(container, key);
    return member ? *member : sharedNull<PlainValue>();
}

const PoolValue& JsonHelper::getValue(const PoolValue& container, const std::string& key,
                                      const PoolValue& defaultValue) {
    const PoolValue* member = findMember(container, key);
    return member ? *member : defaultValue;
}

const PlainValue& JsonHelper::getValue(const PlainValue& container, const std::string& key,
                                       const PlainValue& defaultValue) {
    const PlainValue* member = findMember(container, key);
    return member ? *member : defaultValue;
}

std::string JsonHelper::getString(const PoolValue& container, const std::string& key,
                                  const std::string& defaultText) {
    return stringOf(container, key, defaultText);
}
std::string JsonHelper::getString(const PlainValue& container, const std::string& key,
                                  const std::string& defaultText) {
    return stringOf(container, key, defaultText);
}
int JsonHelper::getInt(const PoolValue& container, const std::string& key, int defaultValue) {
    return intOf(container, key, defaultValue);
}
int JsonHelper::getInt(const PlainValue& container, const std::string& key, int defaultValue) {
    return intOf(container, key, defaultValue);
}
std::int64_t JsonHelper::getLong(const PoolValue& container, const std::string& key,
                                 std::int64_t defaultValue) {
    return longOf(container, key, defaultValue);
}
std::int64_t JsonHelper::getLong(const PlainValue& container, const std::string& key,
                                 std::int64_t defaultValue) {
    return longOf(container, key, defaultValue);
}
double JsonHelper::getDouble(const PoolValue& container, const std::string& key,
                             float defaultValue) {
    return doubleOf(container, key, defaultValue);
}
double JsonHelper::getDouble(const PlainValue& container, const std::string& key,
                             float defaultValue) {
    return doubleOf(container, key, defaultValue);
}
bool JsonHelper::getBool(const PoolValue& container, const std::string& key, bool defaultValue) {
    return boolOf(container, key, defaultValue);
}
bool JsonHelper::getBool(const PlainValue& container, const std::string& key, bool defaultValue) {
    return boolOf(container, key, defaultValue);
}

PoolDocument JsonHelper::getDocumentFromFilename(const std::string& path) {
    return parseStringOrNull(eng::FileUtils::getInstance()->getStringFromFile(path));
}

PoolDocument JsonHelper::parseStringOrNull(const std::string& text) {
    if (!text.empty()) {
        PoolDocument parsed;
        if (parseInto(parsed, text)) {
            return parsed;
        }
    }
    return PoolDocument();  // null
}

PoolDocument JsonHelper::parseStringToJson(const std::string& text) {
    return parseOrEmptyObject<PoolDocument>(text);
}

PlainDocument JsonHelper::parseStringToDocumentType(const std::string& text) {
    return parseOrEmptyObject<PlainDocument>(text);
}

std::string JsonHelper::convertDocumentToString(const PoolDocument& document) {
    return compactText(document);
}

std::string JsonHelper::convertDocumentToString(const PlainDocument& document) {
    return compactText(document);
}

void JsonHelper::convertDocumentToString(const PoolDocument& document, std::string& text) {
    thread_local rapidjson::StringBuffer buffer;
    thread_local FiniteWriter writer;
    buffer.Clear();
    writer.Reset(buffer);
    document.Accept(writer);
    text.assign(buffer.GetString(), buffer.GetSize());
}

std::string JsonHelper::convertValueToString(const PoolValue& value) {
    if (value.IsNull()) {
        return std::string();
    }
    return compactText(value);
}

PoolDocument JsonHelper::copyAsRead(const PoolDocument& document) {
    PoolDocument copy;
    if (!copyAsText(document, copy, copy.GetAllocator(), 0)) {
        PoolDocument empty;  // no trace of the refused copy
        empty.SetObject();
        return empty;
    }
    return copy;
}

PoolDocument JsonHelper::copyAsRead(const PoolDocument& document, PoolAllocator& memory) {
    PoolDocument copy(&memory);
    if (!copyAsText(document, copy, memory, 0)) {
        copy.SetObject();  // what was copied stays in the pool, unreachable
    }
    return copy;
}

PoolDocument JsonHelper::copyDocument(const PoolDocument& document) {
    PoolDocument copy;
    copy.CopyFrom(document, copy.GetAllocator());
    return copy;
}
