/*
 * Builds events from a mutex and a flag each. A caller of WaitAny registers a private Waiter with
 * every event and, as the ClockWaiter of its Deadline, with a manual clock; Set or a clock move
 * wakes it, and it then checks the events in order and its deadline again. Wait is WaitAny over
 * one event.
 */
#include "platform/Event.h"

#include <algorithm>
#include <chrono>

#include "platform/Deadline.h"

namespace warden {

// One blocked caller of Wait/WaitAny. Events that fire, and a manual clock
// that moves, notify every waiter registered with them; the waiter then
// re-checks its events and its deadline itself.
struct Event::Waiter : ClockWaiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;

    void Wake() {
        {
            std::lock_guard lock(mutex);
            // Set under the waiter's mutex, so a wake between the check of `woken` and cv.wait is
            // not lost.
            woken = true;
        }
        cv.notify_all();
    }
    void ClockMoved() override { Wake(); }
};

Event::Event(ResetMode mode, bool initiallySet) : m_mode(mode), m_signalled(initiallySet) {}

Event::~Event() = default;

void Event::Set() {
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    // Wake takes only the waiter's mutex, and WaitAny never holds that while taking an event's
    // mutex, so the two locks cannot deadlock.
    for (Waiter* waiter : m_waiters) waiter->Wake();
}

void Event::Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_signalled;
}

bool Event::TryConsumeLocked() {
    if (!m_signalled) return false;
    // An auto-reset event is cleared by the first caller that consumes it, so one Set releases one
    // wait.
    if (m_mode == ResetMode::Auto) m_signalled = false;
    return true;
}

bool Event::Wait(uint32_t timeoutMs) {
    Event* self = this;
    return WaitAny(std::span<Event* const>(&self, 1), timeoutMs) == 0;
}

int Event::WaitAny(std::span<Event* const> events, uint32_t timeoutMs) {
    Waiter waiter;

    auto tryConsume = [&]() -> int {
        for (size_t i = 0; i < events.size(); ++i) {
            std::lock_guard lock(events[i]->m_mutex);
            // The lowest index wins; a set auto-reset event later in the span stays set for a
            // later wait.
            if (events[i]->TryConsumeLocked()) return static_cast<int>(i);
        }
        return kWaitTimeout;
    };
    auto enrol = [&](bool add) {
        for (Event* event : events) {
            std::lock_guard lock(event->m_mutex);
            auto& list = event->m_waiters;
            if (add) {
                list.push_back(&waiter);
            } else {
                list.erase(std::remove(list.begin(), list.end(), &waiter), list.end());
            }
        }
    };

    int fired = tryConsume();
    // The first try needs neither deadline nor registration; an empty span returns kWaitTimeout at
    // once.
    if (fired != kWaitTimeout || timeoutMs == 0 || events.empty()) return fired;

    const Deadline deadline(timeoutMs, &waiter);
    // Registered before the loop's first check, so a Set after the check above still wakes this
    // wait.
    enrol(true);
    while (true) {
        // Events first: a Set racing the deadline still counts.
        fired = tryConsume();
        if (fired != kWaitTimeout || deadline.Passed()) break;
        std::unique_lock lock(waiter.mutex);
        if (!waiter.woken) {
            const uint32_t blockMs = deadline.BlockMs();
            // On a manual clock BlockMs is kInfinite: only an event or a clock move wakes the
            // wait. On the system clock it wakes after the time left and checks Passed.
            if (blockMs == kInfinite) {
                waiter.cv.wait(lock, [&] { return waiter.woken; });
            } else {
                waiter.cv.wait_for(lock, std::chrono::milliseconds(blockMs),
                                   [&] { return waiter.woken; });
            }
        }
        // Cleared under the lock, so the next round waits for a new wake.
        waiter.woken = false;
    }
    // Removed before `waiter` goes out of scope, because the events hold raw pointers to it.
    enrol(false);
    return fired;
}

}  // namespace warden
