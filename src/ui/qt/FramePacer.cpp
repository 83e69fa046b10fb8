#include "ui/qt/FramePacer.h"

namespace warden {

uint32_t FramePacer::Schedule(uint32_t now) {
    // Unsigned difference: right across the tick count's wrap. A request
    // more than 24 days after the last slot is far enough in any case.
    const uint64_t since = uint64_t{now - m_slot} * 3;
    if (!m_started || since >= m_thirds + kFrameThirds) {
        m_started = true;
        m_slot = now;
        m_thirds = 0;
        return 0;
    }
    const uint32_t next = m_thirds + kFrameThirds;
    m_slot += next / 3;
    m_thirds = next % 3;
    // The slot starts inside millisecond m_slot when it has thirds left:
    // wait until the next whole one.
    return m_slot - now + (m_thirds != 0 ? 1 : 0);
}

}  // namespace warden
