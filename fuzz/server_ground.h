#pragma once

// The ground the server and match fuzz targets stand on, without a test framework: the
// repository's data files (with an overlay folder searched first, where a target writes the
// input as a data file), a fixed time zone, a virtual wall clock the input moves, a fresh
// in-memory store and writable folder for every input, the engine with a running scene, the
// buses and the transport, and the offline server started, restarted and stopped as the program
// does. Also the invariants every server target checks: the stored money, the money book and the
// stored JSON records.

#include <cstdint>
#include <string>
#include <vector>

#include "core/message_handler.h"

namespace fuzz {

// Once per process.
void setUpServerProcess();

// With TL_FUZZ_TRACE set in the environment, each step (request, clock jump, restart) is written
// to the standard error stream, so that a finding can be read as the steps it took.
void trace(const std::string& step);

// Before each input: a fresh store, empty writable and overlay folders, the process-wide tables
// of the server and the match engine emptied, the clock at its start, the random engine seeded.
void freshRecord(std::uint32_t seed);
// The overlay folder searched before the shipped data files.
std::string overlayFolder();

// The program's start, with or without the match engine; a restart on the same store and files
// (the server and engine dropped, what the process keeps emptied, then a start); the end.
void startServer(bool withMatchEngine);
void restartServer(bool withMatchEngine);
void stopServer();

// The wall clock, in seconds; a jump moves it (backwards too) without stepping frames.
std::int64_t nowSeconds();
void jumpClock(std::int64_t seconds);

// One request handed to the server's end of the transport, as the transport hands it over,
// then one frame so that the replies are delivered.
void ask(const MessageDocument& request);
void askText(const std::string& text);

// Plays the user's turn of the running match as a bot would (the move that beats the table,
// else a lead, else a pass), each through ask(); nothing when the engine waits for no play.
void playUserTurn(int rule);

// The stored money and the money book, watched from a starting point: the money is a whole
// number from 0 to the ceiling, and the book's total changed by exactly as much as the money.
//
// The book holds the changes since its last flush to analytics, which a few replies make at
// their end (and which leaves no trace but empty books). A watch therefore marks the book with
// an entry of 0 (never sent: analytics gets only totals other than 0) before each step; when the
// mark is gone after a step, the book was flushed, and the watch starts again from there.
class MoneyWatch {
  public:
    MoneyWatch();
    // Before each step.
    void mark();
    // After each step.
    void check(const char* when);

  private:
    double money_;
    double book_;
};

// The stored JSON records (store values and encoded files): check() finds each record that
// parsed at the previous check (or when the watch was made) still parsing. A record whose stored
// bytes did not change is not parsed again.
class RecordWatch {
  public:
    RecordWatch();
    void check(const char* when);

  private:
    struct Record {
        std::string name;
        std::string raw;
        bool parses = false;
    };
    std::vector<Record> records_;
};

// The stored record's keys (a stored-record target damages them) and those of them that hold
// JSON texts.
const std::vector<std::string>& storedKeys();
const std::vector<std::string>& storedJsonKeys();

}  // namespace fuzz
