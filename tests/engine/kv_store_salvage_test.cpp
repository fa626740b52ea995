// Reading the store's rows from the bytes of its file when SQLite cannot: every row of an intact
// file exactly, the committed frames of the log, and from damaged bytes only values that were
// really written, never out of bounds.
#include "engine/base/kv_store_salvage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>

#include "engine/base/kv_store.h"
#include "engine/support/store_record.h"
#include "support/child_process.h"
#include "support/raw_file.h"
#include "support/temp_folder.h"

namespace {

using store_test::kPageSize;
using store_test::Record;
using store_test::Value;
using test_support::readRaw;

// The salvaged rows as values of the record's kinds, by key.
std::map<std::string, Value> valuesOf(const eng::SalvageResult& result) {
    std::map<std::string, Value> out;
    for (const eng::SalvagedRow& row : result.rows) {
        Value v;
        switch (row.kind) {
            case 0:
                v.type = Value::Type::Bool;
                break;
            case 1:
                v.type = Value::Type::Integer;
                break;
            case 2:
            case 3:
                v.type = Value::Type::Double;
                break;
            default:
                v.type = Value::Type::Text;
                break;
        }
        v.integer = row.type == eng::SalvagedRow::Type::Integer ? row.integer : 0;
        v.real = row.type == eng::SalvagedRow::Type::Real ? row.real : 0.0;
        v.text = row.bytes;
        EXPECT_TRUE(out.emplace(row.key, v).second) << "twice: " << row.key;
    }
    return out;
}

bool same(const Value& a, const Value& b) {
    return a.type == b.type && a.integer == b.integer && a.real == b.real && a.text == b.text;
}

class SalvageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record_.writeFile(path_);
        intact_ = readRaw(path_);
        ASSERT_GT(intact_.size(), 8 * kPageSize);
        ASSERT_EQ(intact_.size() % kPageSize, 0u);
    }

    // Every salvaged row is a value the record holds (no removed key, no made-up value).
    void expectOnlyTrueValues(const eng::SalvageResult& result, const std::string& what) {
        for (const auto& [key, value] : valuesOf(result)) {
            const auto found = record_.values().find(key);
            ASSERT_NE(found, record_.values().end()) << what << ": " << key;
            EXPECT_TRUE(same(found->second, value)) << what << ": " << key;
        }
    }

    test_support::TempFolder folder_{"tl_salvage"};
    const std::string path_ = (folder_.path() / "UserDefault.sqlite").string();
    Record record_;
    std::string intact_;
};

TEST_F(SalvageTest, AnIntactFileGivesEveryRowExactlyAsWritten) {
    const eng::SalvageResult result = eng::salvageStoreRows(intact_, "");
    EXPECT_TRUE(result.complete);
    const std::map<std::string, Value> salvaged = valuesOf(result);
    EXPECT_EQ(salvaged.size(), record_.values().size());
    for (const auto& [key, value] : record_.values()) {
        const auto found = salvaged.find(key);
        ASSERT_NE(found, salvaged.end()) << key;
        EXPECT_TRUE(same(found->second, value)) << key;
    }
    // The rows come in key order, and the long text came from its overflow pages.
    for (std::size_t i = 1; i < result.rows.size(); ++i) {
        EXPECT_LT(result.rows[i - 1].key, result.rows[i].key);
    }
    EXPECT_EQ(salvaged.at("long").text.size(), 6000u);
}

// A writer killed before the log was folded into the file: its committed frames are part of the
// record (as SQLite reads them); a transaction whose commit frame never reached the log is not.
TEST_F(SalvageTest, TheLogsCommittedFramesAreReadAndAnUncommittedTailIsNot) {
    const int status = test_support::runInChild([&]() {
        auto store = eng::KeyValueStore::open(path_);
        if (!store || !store->setIntegerForKey("int-05", 555) ||
            !store->setStringForKey("late", "written last") ||
            !store->setStringForKey("big", std::string(20000, 'b'))) {
            return 1;
        }
        ::_exit(0);  // no close: the log stays as the writes left it
    });
    ASSERT_EQ(status, 0);
    const std::string database = readRaw(path_);
    const std::string log = readRaw(path_ + "-wal");
    ASSERT_GT(log.size(), 32u);

    const std::map<std::string, Value> withLog = valuesOf(eng::salvageStoreRows(database, log));
    EXPECT_EQ(withLog.at("int-05").integer, 555);
    EXPECT_EQ(withLog.at("late").text, "written last");
    EXPECT_EQ(withLog.at("big").text, std::string(20000, 'b'));
    EXPECT_EQ(withLog.at("key-0007").text, record_.values().at("key-0007").text);

    // The file alone is the record before those writes.
    const std::map<std::string, Value> fileOnly = valuesOf(eng::salvageStoreRows(database, ""));
    EXPECT_EQ(fileOnly.at("int-05").integer, 4995);
    EXPECT_EQ(fileOnly.count("late"), 0u);

    // The last transaction (the 20,000-byte text, several frames) cut before its commit frame.
    const std::size_t frame = 24 + kPageSize;
    const std::string torn = log.substr(0, log.size() - frame / 2);
    const std::map<std::string, Value> tornLog = valuesOf(eng::salvageStoreRows(database, torn));
    EXPECT_EQ(tornLog.at("late").text, "written last");
    EXPECT_EQ(tornLog.count("big"), 0u);

    // A log whose header checksum is wrong belongs to nothing.
    std::string badLog = log;
    badLog[25] = static_cast<char>(badLog[25] ^ 0x55);
    EXPECT_EQ(valuesOf(eng::salvageStoreRows(database, badLog)).count("late"), 0u);
}

// Cut at every length (in steps) and every page in turn overwritten: nothing read is ever a value
// that was not written, and all that lay elsewhere is read; bytes flipped all over the file; the
// reader stays within the bytes throughout (the sanitizer builds run this too).
TEST_F(SalvageTest, DamagedBytesNeverGiveAValueThatWasNotWritten) {
    for (std::size_t size = 0; size <= intact_.size(); size += 397) {
        expectOnlyTrueValues(eng::salvageStoreRows(intact_.substr(0, size), ""),
                             "cut to " + std::to_string(size));
    }
    for (std::size_t page = 1; page <= intact_.size() / kPageSize; ++page) {
        std::string damaged = intact_;
        store_test::garblePage(damaged, page, static_cast<unsigned>(page));
        const eng::SalvageResult result = eng::salvageStoreRows(damaged, "");
        expectOnlyTrueValues(result, "page " + std::to_string(page) + " garbled");
        // What lay on the other pages is all there.
        const std::map<std::string, Value> salvaged = valuesOf(result);
        for (const std::string& key : record_.readableAfter(intact_, damaged)) {
            EXPECT_EQ(salvaged.count(key), 1u) << key << " with page " << page << " garbled";
        }
    }
    // Bytes flipped anywhere: a flip inside a row changes that row (the format has no checksums),
    // but every row on the pages no flip touched is read as written.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = intact_;
        for (int flips = 0; flips < 8; ++flips) {
            damaged[random() % damaged.size()] = static_cast<char>(random() & 0xff);
        }
        const std::map<std::string, Value> salvaged = valuesOf(eng::salvageStoreRows(damaged, ""));
        for (const std::string& key : record_.readableAfter(intact_, damaged)) {
            const auto found = salvaged.find(key);
            ASSERT_NE(found, salvaged.end()) << key << " lost in round " << round;
            EXPECT_TRUE(same(found->second, record_.values().at(key))) << key;
        }
    }
}

TEST_F(SalvageTest, BytesThatAreNoStoreGiveNoRows) {
    std::mt19937 random(11);
    for (const std::size_t size : {0u, 1u, 99u, 100u, 512u, 4096u, 3u * 4096u + 17u}) {
        std::string noise(size, '\0');
        for (char& c : noise) {
            c = static_cast<char>(random() & 0xff);
        }
        EXPECT_TRUE(eng::salvageStoreRows(noise, noise).rows.empty()) << size;
        // A valid header over noise.
        std::string headed = intact_.substr(0, std::min<std::size_t>(100, size)) +
                             noise.substr(std::min<std::size_t>(100, size));
        EXPECT_TRUE(eng::salvageStoreRows(headed, "").rows.empty()) << size;
    }
}

}  // namespace
