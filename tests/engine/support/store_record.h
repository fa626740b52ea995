#pragma once

// A player's record as the key-value store keeps it, for the tests of damaged and unwritable
// store files: several hundred short texts (so the table's tree has an interior root above many
// leaf pages), numbers, bools, an empty text, a text with zero bytes and one long text that
// spills over overflow pages; and a run of keys written and then removed. The record knows where
// each of its rows lies in the file, so a test can tell which values a damage left readable.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/kv_store.h"

namespace store_test {

constexpr std::size_t kPageSize = 4096;  // the store's page size

struct Value {
    enum class Type { Integer, Double, Bool, Text };
    Type type = Type::Text;
    long long integer = 0;
    double real = 0.0;
    std::string text;
};

inline std::string numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

class Record {
  public:
    Record() {
        for (int i = 0; i < 300; ++i) {
            values_[numbered("key-%04d", i)] =
                text(numbered("value-%04d-", i) + std::string(30, 'v'));
        }
        for (int i = 0; i < 20; ++i) {
            values_[numbered("int-%02d", i)] = integer(i == 0 ? -2147483647 - 1 : i * 1000 - 5);
        }
        for (int i = 0; i < 10; ++i) {
            values_[numbered("real-%02d", i)] = real(i == 0 ? 1700000000.0 : 1234.5 * i);
        }
        for (int i = 0; i < 4; ++i) {
            values_[numbered("bool-%02d", i)] = boolean(i % 2 == 0);
        }
        values_["empty"] = text("");
        values_["zeros"] = text(std::string("a\0b\0c", 5));
        std::string spill;
        for (int i = 0; i < 750; ++i) {
            spill += numbered("<L%05d>", i);
        }
        values_["long"] = text(spill);
        for (int i = 100; i < 150; ++i) {
            removed_.insert(numbered("key-%04d", i));
            values_.erase(numbered("key-%04d", i));
        }
    }

    const std::map<std::string, Value>& values() const { return values_; }
    const std::set<std::string>& removed() const { return removed_; }

    // Writes the record into the store (the removed keys written, then removed).
    void writeTo(eng::KeyValueStore& store) const {
        for (const auto& [key, value] : values_) {
            set(store, key, value);
        }
        for (const std::string& key : removed_) {
            ASSERT_TRUE(store.setStringForKey(key, "removed " + key));
        }
        for (const std::string& key : removed_) {
            ASSERT_TRUE(store.deleteValueForKey(key));
        }
    }

    // Writes the record into a new store file at the path and closes it.
    void writeFile(const std::string& path) const {
        auto store = eng::KeyValueStore::open(path);
        ASSERT_TRUE(store);
        writeTo(*store);
    }

    static void set(eng::KeyValueStore& store, const std::string& key, const Value& value) {
        switch (value.type) {
            case Value::Type::Integer:
                ASSERT_TRUE(store.setIntegerForKey(key, static_cast<int>(value.integer)));
                break;
            case Value::Type::Double:
                ASSERT_TRUE(store.setDoubleForKey(key, value.real));
                break;
            case Value::Type::Bool:
                ASSERT_TRUE(store.setBoolForKey(key, value.integer != 0));
                break;
            case Value::Type::Text:
                ASSERT_TRUE(store.setStringForKey(key, value.text));
                break;
        }
    }

    // True when the store holds the key with exactly the record's value, of its kind.
    static bool holds(eng::KeyValueStore& store, const std::string& key, const Value& value) {
        if (!store.hasKey(key)) {
            return false;
        }
        switch (value.type) {
            case Value::Type::Integer:
                return store.getIntegerForKey(key, 7) == value.integer &&
                       store.getIntegerForKey(key, 8) == value.integer &&
                       store.getStringForKey(key, "x") == "x";
            case Value::Type::Double:
                return store.getDoubleForKey(key, 7) == value.real &&
                       store.getDoubleForKey(key, 8) == value.real;
            case Value::Type::Bool:
                return store.getBoolForKey(key, false) == (value.integer != 0) &&
                       store.getBoolForKey(key, true) == (value.integer != 0);
            case Value::Type::Text:
                return store.getStringForKey(key, "x") == value.text &&
                       store.getStringForKey(key, "y") == value.text &&
                       store.getIntegerForKey(key, -9) == -9;
        }
        return false;
    }

    // The pages (numbered from 1) of a file's bytes that hold some byte of the key's row: the
    // pages holding its key text and, for the long text, every page holding one of its pieces.
    std::set<std::size_t> pagesOf(const std::string& file, const std::string& key) const {
        std::vector<std::string> pieces = {key};
        if (key == "long") {
            for (int i = 0; i < 750; ++i) {
                pieces.push_back(numbered("<L%05d>", i));
            }
        }
        std::set<std::size_t> pages;
        for (const std::string& piece : pieces) {
            for (std::size_t at = file.find(piece); at != std::string::npos;
                 at = file.find(piece, at + 1)) {
                pages.insert(at / kPageSize + 1);
                pages.insert((at + piece.size() - 1) / kPageSize + 1);
            }
        }
        return pages;
    }

    // The keys whose rows lie wholly on pages that the damage left as they were: a damaged file
    // of the same length or shorter, compared page by page with the intact one.
    std::set<std::string> readableAfter(const std::string& intact,
                                        const std::string& damaged) const {
        std::set<std::size_t> changed;
        for (std::size_t page = 1; (page - 1) * kPageSize < intact.size(); ++page) {
            const std::size_t start = (page - 1) * kPageSize;
            if (damaged.size() < start + kPageSize ||
                intact.compare(start, kPageSize, damaged, start, kPageSize) != 0) {
                changed.insert(page);
            }
        }
        std::set<std::string> readable;
        for (const auto& [key, value] : values_) {
            const std::set<std::size_t> pages = pagesOf(intact, key);
            bool intactPages = !pages.empty();
            for (const std::size_t page : pages) {
                intactPages = intactPages && changed.count(page) == 0;
            }
            if (intactPages) {
                readable.insert(key);
            }
        }
        return readable;
    }

  private:
    static Value text(std::string t) {
        Value v;
        v.type = Value::Type::Text;
        v.text = std::move(t);
        return v;
    }
    static Value integer(long long n) {
        Value v;
        v.type = Value::Type::Integer;
        v.integer = n;
        return v;
    }
    static Value real(double d) {
        Value v;
        v.type = Value::Type::Double;
        v.real = d;
        return v;
    }
    static Value boolean(bool b) {
        Value v;
        v.type = Value::Type::Bool;
        v.integer = b ? 1 : 0;
        return v;
    }

    std::map<std::string, Value> values_;
    std::set<std::string> removed_;
};

// Damages made to a file's bytes.
inline void garblePage(std::string& bytes, std::size_t page, unsigned seed) {
    std::mt19937 random(seed);
    const std::size_t start = (page - 1) * kPageSize;
    for (std::size_t i = start; i < start + kPageSize && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(random() & 0xff);
    }
}

// The first page (numbered from 1) holding the text.
inline std::size_t pageHolding(const std::string& bytes, const std::string& text) {
    const std::size_t at = bytes.find(text);
    return at == std::string::npos ? 0 : at / kPageSize + 1;
}

}  // namespace store_test
