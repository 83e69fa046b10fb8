#include "platform/Deadline.h"

#include "platform/Clock.h"

namespace warden {

Deadline::Deadline(uint32_t timeoutMs, ClockWaiter* waiter)
    : m_clock(CurrentClock()), m_timeout(timeoutMs), m_waiter(waiter) {
    // Watched before the start is read: a move in between is either counted
    // in the start or told to the waiter, never lost.
    m_watched = m_timeout != kInfinite && m_timeout != 0;
    if (m_watched) m_clock.Watch(*this);
    m_start.store(m_clock.TickCount());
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
    const uint32_t remaining = Remaining();
    if (remaining == 0) return 0;
    return m_clock.MovesOnlyWhenTold() ? kInfinite : remaining;
}

void Deadline::ClockMoved() const {
    if (m_waiter != nullptr) m_waiter->ClockMoved();
}

}  // namespace warden
