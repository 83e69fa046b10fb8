/*
 * Deliver decides on each call whether to send a light frame. It waits out any running retry
 * pause, and it sends an identical frame again only when the refresh is due. After a failure or
 * dropped chunks, it forgets the last frame and pauses before the next try.
 */
#include "devices/LightFrameStream.h"

#include <algorithm>

#include "platform/Trace.h"

namespace warden {

uint32_t LightFrameStream::Deliver(LightFrameSender& sender, std::span<const uint8_t> frame,
                                   uint32_t now) {
    if (frame.empty() || frame.size() > kMaxFrame || !sender.Streams()) return kInfinite;
    if (m_waiting) {
        // The signed difference keeps the wait correct when the tick counter wraps around.
        const auto until = static_cast<int32_t>(m_retryAt - now);
        if (until > 0) return static_cast<uint32_t>(until);
        m_waiting = false;
    }
    const bool same = m_valid && m_lastSize == frame.size() &&
                      std::equal(frame.begin(), frame.end(), m_last.begin());
    if (same && now - m_lastSent < kRefreshMs) return kRefreshMs - (now - m_lastSent);

    size_t dropped = 0;
    const int result = sender.Send(frame, dropped);
    if (result != kResultOk || dropped != 0) {
        if (result != kResultOk) Trace("light frame not delivered (%d)\n", result);
        // Clearing the last frame makes the retry send the frame even if it is unchanged.
        m_valid = false;
        m_waiting = true;
        const uint32_t pause = result != kResultOk ? kFailurePauseMs : kDroppedPauseMs;
        m_retryAt = now + pause;
        return pause;
    }
    std::copy(frame.begin(), frame.end(), m_last.begin());
    m_lastSize = frame.size();
    m_valid = true;
    m_lastSent = now;
    ++m_delivered;
    return kRefreshMs;
}

}  // namespace warden
