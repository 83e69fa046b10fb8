/*
 * Keeps the process clock as an atomic pointer to a steady-clock SystemClock; GetTickCount and
 * Sleep go through whichever clock it points to, and ScopedClock swaps in another and puts the
 * previous one back. ManualClock moves only when told and after each move calls ClockMoved on
 * every Deadline registered through Watch, which is how waits measured on it wake.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Deadline.h"

namespace warden {
namespace {

class SystemClock : public Clock {
public:
    uint32_t TickCount() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Truncating to 32 bits makes the count wrap after about 49.7 days; Deadline measures with
        // unsigned differences across the wrap.
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

}  // namespace

Clock& CurrentClock() {
    return *g_clock.load();
}
uint32_t GetTickCount() {
    return CurrentClock().TickCount();
}
void Sleep(uint32_t ms) {
    CurrentClock().Sleep(ms);
}

void ManualClock::Advance(uint32_t ms) {
    m_now.fetch_add(ms);
    TellWatchers();
}

void ManualClock::Set(uint32_t now) {
    m_now.store(now);
    TellWatchers();
}

void ManualClock::MoveForwardTo(uint32_t now) {
    uint32_t current = m_now.load();
    // Tick counts wrap: "later" is a step of less than half the range.
    while (static_cast<int32_t>(now - current) > 0 && !m_now.compare_exchange_weak(current, now)) {
    }
    TellWatchers();
}

bool ManualClock::AdvanceToNextDeadline() {
    std::lock_guard lock(m_mutex);
    if (m_watched.empty()) return false;
    uint32_t nearest = kInfinite;
    // Deadlines are watched only with a finite, nonzero time-out, so `nearest` stays finite; a
    // passed one gives 0, and the waits are still woken.
    for (const Deadline* deadline : m_watched) nearest = std::min(nearest, deadline->Remaining());
    m_now.fetch_add(nearest);
    // Told directly rather than through TellWatchers, which takes the same mutex again.
    for (const Deadline* deadline : m_watched) deadline->ClockMoved();
    return true;
}

size_t ManualClock::WaiterCount() const {
    std::lock_guard lock(m_mutex);
    return m_watched.size();
}

void ManualClock::Watch(Deadline& deadline) {
    std::lock_guard lock(m_mutex);
    m_watched.push_back(&deadline);
}

void ManualClock::Unwatch(Deadline& deadline) {
    std::lock_guard lock(m_mutex);
    m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), &deadline), m_watched.end());
}

void ManualClock::TellWatchers() {
    // Under the lock, so that a deadline that has been unwatched is never told.
    std::lock_guard lock(m_mutex);
    for (const Deadline* deadline : m_watched) deadline->ClockMoved();
}

// exchange returns the clock installed before, so nested guards restore in reverse order.
ScopedClock::ScopedClock(Clock& clock) : m_previous(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() {
    g_clock.store(m_previous);
}

}  // namespace warden
