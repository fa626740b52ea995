#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

// The memory pool of the pool documents: chunks of about a kilobyte (a message takes one or two;
// the library's default of 64 KB made every message a large allocation), taken from the plain
// allocator, which holds no state and is shared.
class PoolAllocator : public rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator> {
  public:
    static constexpr std::size_t kChunkCapacity = 1000;
    PoolAllocator() : MemoryPoolAllocator(kChunkCapacity, &plain()) {}
    // A pool whose first chunk is the caller's buffer, kept by Clear (and never freed by it).
    PoolAllocator(void* buffer, std::size_t size)
        : MemoryPoolAllocator(buffer, size, kChunkCapacity, &plain()) {}

  private:
    static rapidjson::CrtAllocator& plain() {
        static rapidjson::CrtAllocator allocator;
        return allocator;
    }
};

// The two document kinds of the program: the pool document (memory-pool allocator) carries every
// message and nearly every data file; the plain document (plain allocator) a few stored texts.
using PoolDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, PoolAllocator>;
using PoolValue = PoolDocument::ValueType;
using PlainDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::CrtAllocator>;
using PlainValue = PlainDocument::ValueType;

// Typed access to JSON. Every getter takes a document or a value of either kind and never fails:
// a container that is not an object has no members, a missing member or one of another JSON type
// yields the caller's default. Keys match member names byte by byte; of two members with the same
// name the first is found.
class JsonHelper {
  public:
    JsonHelper() = delete;

    static const PoolValue& getValue(const PoolValue& container, const std::string& key);
    static const PlainValue& getValue(const PlainValue& container, const std::string& key);
    static const PoolValue& getValue(const PoolValue& container, const std::string& key,
                                     const PoolValue& defaultValue);
    static const PlainValue& getValue(const PlainValue& container, const std::string& key,
                                      const PlainValue& defaultValue);

    // A JSON string: its text up to its first NUL character.
    static std::string getString(const PoolValue& container, const std::string& key,
                                 const std::string& defaultText);
    static std::string getString(const PlainValue& container, const std::string& key,
                                 const std::string& defaultText);
    // An integer number within the signed 32-bit range (a number with a fraction or an exponent
    // is a double and gives the default).
    static int getInt(const PoolValue& container, const std::string& key, int defaultValue);
    static int getInt(const PlainValue& container, const std::string& key, int defaultValue);
    // An integer number within the signed 64-bit range.
    static std::int64_t getLong(const PoolValue& container, const std::string& key,
                                std::int64_t defaultValue);
    static std::int64_t getLong(const PlainValue& container, const std::string& key,
                                std::int64_t defaultValue);
    // Any number. The default passes through float precision, as callers have always seen it.
    static double getDouble(const PoolValue& container, const std::string& key, float defaultValue);
    static double getDouble(const PlainValue& container, const std::string& key,
                            float defaultValue);
    // `true` or `false` only.
    static bool getBool(const PoolValue& container, const std::string& key, bool defaultValue);
    static bool getBool(const PlainValue& container, const std::string& key, bool defaultValue);

    // The file read through the engine's file utilities (search paths apply) and parsed; a null
    // document when it is missing, empty or not JSON.
    static PoolDocument getDocumentFromFilename(const std::string& path);
    // An empty object, replaced by the parsed value when the text is not empty and parses.
    static PoolDocument parseStringToJson(const std::string& text);
    // The parsed text; a null document when the text is empty or no JSON, so a caller can tell
    // a text that does not parse from one that holds an empty object.
    static PoolDocument parseStringOrNull(const std::string& text);
    static PlainDocument parseStringToDocumentType(const std::string& text);

    // Compact text (no blanks; whole doubles keep a fraction, "1000.0"). A number that is not
    // finite, which JSON cannot express, is written as 0.0 so the text stays valid.
    static std::string convertDocumentToString(const PoolDocument& document);
    static std::string convertDocumentToString(const PlainDocument& document);
    // The same text written into `text` (its earlier content replaced), which keeps its room.
    static void convertDocumentToString(const PoolDocument& document, std::string& text);
    // Compact text of a value; the empty text for a null value.
    static std::string convertValueToString(const PoolValue& value);

    static PoolDocument copyDocument(const PoolDocument& document);
    // The document the other end reads from this one's compact text: the same document as
    // parseStringToJson(convertDocumentToString(document)) in every value, kind and byte (a
    // number is what its text reads back as, one that is not finite 0.0, a document nested
    // deeper than a text may be an empty object), made without writing and reading the text.
    static PoolDocument copyAsRead(const PoolDocument& document);
    // The same, its memory taken from the pool given, which must outlive it.
    static PoolDocument copyAsRead(const PoolDocument& document, PoolAllocator& memory);
};
