/*
 * Holds frame n in slot n % kCapacity once the ring is full, and counts every frame by its command
 * byte.
 */
#include "emulator/CFrameLog.h"

#include <algorithm>

namespace warden {

void CFrameLog::Add(const Frame& frame) {
    if (m_ring.size() < kCapacity) {
        m_ring.push_back(frame);
    } else {
        m_ring[m_total % kCapacity] = frame;
    }
    ++m_total;
    ++m_perCommand[frame[kFrameCommandByte]];
}

std::vector<Frame> CFrameLog::Since(size_t total) const {
    // Older frames were overwritten, so the start is clamped; e.g. after 5000 frames, Since(100)
    // starts at frame 904.
    const size_t first = std::max(total, m_total - m_ring.size());
    std::vector<Frame> frames;
    frames.reserve(m_total > first ? m_total - first : 0);
    for (size_t n = first; n < m_total; ++n) frames.push_back(m_ring[n % kCapacity]);
    return frames;
}

}  // namespace warden
