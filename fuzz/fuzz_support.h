#pragma once

// What every fuzz target shares: the check of an invariant, and a reader that turns the input's
// bytes into the choices a target makes (which request, which cards, how far the clock jumps).
//
// A target defines LLVMFuzzerTestOneInput. It is linked with libFuzzer in the clang fuzz build
// and with the plain driver (replay_main.cpp) in the normal build, where the test fuzz.<target>
// runs every file of fuzz/corpus/<target>/ through it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Reports a broken invariant and aborts, so that libFuzzer keeps the input and the plain driver
// fails its test.
[[noreturn]] inline void fail(const char* file, int line, const char* condition,
                              const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n  (%s)\n", file, line, what.c_str(),
                 condition);
    std::fflush(stderr);
    std::abort();
}

// The input's bytes, read front to back; once they run out every read gives zero, an empty
// text or false, so a target always runs to its end.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return offset_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - offset_; }

    std::uint8_t byte() { return empty() ? 0 : data_[offset_++]; }
    bool flag() { return (byte() & 1) != 0; }
    // A number from 0 to below - 1 (0 when below is 0), from as few bytes as it needs.
    std::uint32_t below(std::uint32_t limit) {
        if (limit <= 1) {
            return 0;
        }
        std::uint64_t value = 0;
        for (std::uint64_t span = 1; span < limit; span <<= 8) {
            value = (value << 8) | byte();
        }
        return static_cast<std::uint32_t>(value % limit);
    }
    // A number from low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // A text of at most maxLength bytes: a length byte (scaled to the limit), then the bytes.
    std::string text(std::size_t maxLength) {
        const std::size_t wanted = below(static_cast<std::uint32_t>(maxLength + 1));
        const std::size_t length = wanted < remaining() ? wanted : remaining();
        std::string out(reinterpret_cast<const char*>(data_ + offset_), length);
        offset_ += length;
        return out;
    }
    // Everything not read yet.
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(data_ + offset_), remaining());
        offset_ = size_;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace fuzz

// Aborts with the message when the invariant does not hold.
#define TL_FUZZ_CHECK(condition, what)                          \
    do {                                                        \
        if (!(condition)) {                                     \
            ::fuzz::fail(__FILE__, __LINE__, #condition, what); \
        }                                                       \
    } while (false)
