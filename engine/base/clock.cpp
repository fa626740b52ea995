/*
 * Supplies the engine's current time from a replaceable function held in one process-wide slot
 * behind a mutex, and converts between epoch seconds and local calendar time. An empty slot means
 * the system clock. ScopedClock fills the slot with a function that reads its own atomic counter,
 * and its destructor empties the slot, so an inner guard does not bring an outer one back.
 */
#include "engine/base/clock.h"

#include <chrono>
#include <mutex>

namespace eng {

namespace {

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

ClockFunction& currentClock() {
    static ClockFunction clock;
    return clock;
}

std::int64_t systemMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t nowMicroseconds() {
    ClockFunction clock;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        // The function is copied out and called after the lock is released, so a clock that calls
        // setClock itself does not deadlock.
        clock = currentClock();
    }
    return clock ? clock() : systemMicroseconds();
}

void setClock(ClockFunction clock) {
    std::lock_guard<std::mutex> lock(clockMutex());
    currentClock() = std::move(clock);
}

void resetClock() {
    setClock(nullptr);
}

ScopedClock::ScopedClock(std::int64_t fixedMicroseconds)
    : now_(std::make_shared<std::atomic<std::int64_t>>(fixedMicroseconds)) {
    // The lambda shares ownership of the counter, so a copy of the clock still in use outlives the
    // guard.
    std::shared_ptr<std::atomic<std::int64_t>> now = now_;
    setClock([now] { return now->load(); });
}

ScopedClock::~ScopedClock() {
    resetClock();
}

void ScopedClock::setMicroseconds(std::int64_t micros) {
    now_->store(micros);
}

void ScopedClock::advanceSeconds(std::int64_t seconds) {
    now_->fetch_add(seconds * 1000000);
}

bool toLocalTime(std::int64_t seconds, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    if (static_cast<std::int64_t>(t) != seconds) {
        return false;
    }
    return localtime_r(&t, &out) != nullptr;
}

bool fromLocalTime(std::tm local, std::int64_t& seconds) {
    // mktime answers -1 both for failure and for one second before the epoch; tell them apart
    // by whether it normalised the fields (it sets tm_wday on success).
    local.tm_wday = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && local.tm_wday == -1) {
        return false;
    }
    seconds = static_cast<std::int64_t>(t);
    return true;
}

}  // namespace eng
