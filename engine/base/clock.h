#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

namespace eng {

// The engine's wall clock. Everything that asks for "now" goes through nowMicroseconds(), so a
// test can fix the time with setClock (or the ScopedClock guard below).

// Microseconds since the Unix epoch from the current clock (the system clock unless replaced).
std::int64_t nowMicroseconds();

// Replaces the clock; an empty function restores the system clock.
using ClockFunction = std::function<std::int64_t()>;
void setClock(ClockFunction clock);
void resetClock();

// Fixes the clock for the lifetime of the guard and restores the system clock afterwards.
class ScopedClock {
  public:
    explicit ScopedClock(std::int64_t fixedMicroseconds);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    void setMicroseconds(std::int64_t micros);
    void setSeconds(std::int64_t seconds) { setMicroseconds(seconds * 1000000); }
    void advanceSeconds(std::int64_t seconds);

  private:
    std::shared_ptr<std::atomic<std::int64_t>> now_;
};

// Local-time helpers over the C library (time zone from TZ, see tzset).
// Breaks the epoch seconds down in local time; false when the time cannot be represented.
bool toLocalTime(std::int64_t seconds, std::tm& out);
// The epoch seconds of a local broken-down time (mktime; tm_isdst as given); false on failure.
bool fromLocalTime(std::tm local, std::int64_t& seconds);

}  // namespace eng
