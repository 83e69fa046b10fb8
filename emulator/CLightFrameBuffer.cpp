/*
 * Copies lighting chunks into a fixed buffer and snapshots it whenever a non-empty chunk ends at
 * its last byte.
 */
#include "emulator/CLightFrameBuffer.h"

#include <algorithm>

namespace warden {

bool CLightFrameBuffer::Write(size_t offset, std::span<const uint8_t> data) {
    // The offset is tested first so that size() - offset cannot wrap.
    if (offset > m_buffer.size() || data.size() > m_buffer.size() - offset) return false;
    std::copy(data.begin(), data.end(), m_buffer.begin() + static_cast<ptrdiff_t>(offset));
    if (!data.empty() && offset + data.size() == m_buffer.size()) {
        m_lastFrame = m_buffer;
        ++m_frames;
    }
    return true;
}

}  // namespace warden
