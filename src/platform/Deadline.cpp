#include "platform/Deadline.h"

#include "platform/Clock.h"

namespace warden {

Deadline::Deadline(uint32_t timeoutMs, ClockWaiter* waiter)
    : m_clock(CurrentClock()), m_timeout(timeoutMs), m_waiter(waiter) {
    // The start is read before the clock can see the deadline: a clock that
    // looked for the nearest deadline in between would take an unset start
    // and move too little, and the wait would then need a second move. A
    // move between the two is counted from the start, so it is not lost.
    if (m_timeout == kInfinite) return;  // never asks its clock (BlockMs)
    m_start.store(m_clock.TickCount());
    m_watched = m_timeout != 0;
    if (m_watched) m_clock.Watch(*this);
}

Deadline::~Deadline() {
    if (m_watched) m_clock.Unwatch(*this);
}

uint32_t Deadline::Remaining() const {
    if (m_timeout == kInfinite) return kInfinite;
    // Unsigned difference: right across the tick count's wrap.
    const uint32_t elapsed = m_clock.TickCount() - m_start.load();
    return elapsed >= m_timeout ? 0 : m_timeout - elapsed;
}

uint32_t Deadline::BlockMs() const {
    // A deadline that never comes never asks its clock: a thread idle for
    // good (a writer waiting for work) may outlive the clock it started on.
    if (m_timeout == kInfinite) return kInfinite;
    const uint32_t remaining = Remaining();
    if (remaining == 0) return 0;
    return m_clock.MovesOnlyWhenTold() ? kInfinite : remaining;
}

void Deadline::ClockMoved() const {
    if (m_waiter != nullptr) m_waiter->ClockMoved();
}

}  // namespace warden
