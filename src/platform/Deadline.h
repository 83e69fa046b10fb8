#pragma once
// A time-out measured on the process clock, and the waiter a clock that only
// moves when told wakes each time it moves. Every wait with a time-out (events,
// HID transfers, sleeps that a stop ends) is measured through this, so that
// tests run each time-out path at once on a ManualClock.

#include <atomic>
#include <cstdint>

namespace warden {

class Clock;

class ClockWaiter {
public:
    virtual ~ClockWaiter() = default;
    // Called on the thread that moves the clock; must not block.
    virtual void ClockMoved() = 0;
};

class Deadline {
public:
    // Starts `timeoutMs` (kInfinite: a deadline that never comes) on the
    // process clock now. While the deadline exists, a clock that only moves
    // when told calls `waiter` (may be null) each time it moves.
    Deadline(uint32_t timeoutMs, ClockWaiter* waiter);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // Milliseconds left; 0 once passed, kInfinite for one that never comes.
    uint32_t Remaining() const;
    bool Passed() const { return Remaining() == 0; }
    // How long a wait may block before it looks at the deadline again: the
    // time left on a clock that runs by itself, kInfinite on one that wakes
    // its waiters when it moves.
    uint32_t BlockMs() const;

    // The clock moved (called by the clock).
    void ClockMoved() const;

private:
    Clock& m_clock;
    const uint32_t m_timeout;
    ClockWaiter* const m_waiter;
    bool m_watched = false;
    // Read by the clock's thread while this one sets it.
    std::atomic<uint32_t> m_start{0};
};

}  // namespace warden
