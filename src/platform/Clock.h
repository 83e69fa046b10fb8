#pragma once
// Millisecond tick count and sleep, replaceable as a whole so that tests run
// time-driven logic (lighting steps, timers, time-outs) deterministically.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace warden {

// A time-out that never passes.
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class Deadline;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like GetTickCount.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;

    // False for a clock that runs by itself: a wait blocks for the time its
    // deadline has left. True for one that only moves when told: a wait
    // blocks until the clock tells its deadline that it moved.
    virtual bool MovesOnlyWhenTold() const { return false; }
    // Deadlines to tell when the clock moves, from Watch until Unwatch (a
    // clock that runs by itself tells nobody).
    virtual void Watch(Deadline&) {}
    virtual void Unwatch(Deadline&) {}
};

// The process clock: the monotonic system clock unless a test installed
// another one.
Clock& CurrentClock();
uint32_t GetTickCount();
void Sleep(uint32_t ms);

// A clock that only moves when told to. Sleep advances it, so code that
// sleeps in a loop runs at full speed under test; every move wakes the waits
// measured on it, so their time-outs pass exactly when the test says. It must
// outlive every wait measured on it.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : m_now(start) {}
    uint32_t TickCount() override { return m_now.load(); }
    void Sleep(uint32_t ms) override { Advance(ms); }
    void Advance(uint32_t ms);
    void Set(uint32_t now);
    // Moves the clock to `now` unless it already is there or later (another
    // thread's waits moved it further): it never goes back.
    void MoveForwardTo(uint32_t now);
    // Moves the clock to the nearest deadline of a wait measured on it (not
    // backwards) and wakes the waits. False, with the clock unmoved, when no
    // wait with a time-out is measured on it.
    bool AdvanceToNextDeadline();
    // Waits with a time-out currently measured on this clock.
    size_t WaiterCount() const;

    bool MovesOnlyWhenTold() const override { return true; }
    void Watch(Deadline& deadline) override;
    void Unwatch(Deadline& deadline) override;

private:
    void TellWatchers();

    std::atomic<uint32_t> m_now;
    mutable std::mutex m_mutex;
    std::vector<Deadline*> m_watched;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

}  // namespace warden
