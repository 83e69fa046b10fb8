#pragma once
// Streams a device's light frames over its command channel from the
// lighting thread: a frame goes out only when it differs from the last one
// delivered whole, or when the refresh is due; a frame that failed or lost
// chunks is sent again after a pause.

#include <array>
#include <cstdint>
#include <span>

#include "transport/CCommandChannel.h"

namespace warden {

class LightFrameStream {
public:
    static constexpr size_t kMaxFrame = kMaxTableSize;
    // An unchanged frame is sent again this often, so a device that lost it
    // (reset, replug) shows it again.
    static constexpr uint32_t kRefreshMs = 1000;
    // A frame that failed waits this long before the next try.
    static constexpr uint32_t kFailurePauseMs = 200;
    // A frame whose chunks were dropped for a command waits this long.
    static constexpr uint32_t kDroppedPauseMs = 10;

    // Sends `frame` (at most kMaxFrame bytes) at `now` when it is due.
    // Returns the time until the stream needs another call (the refresh or
    // the retry), or kInfinite in wireless mode or for an empty frame.
    uint32_t Deliver(CCommandChannel& channel, std::span<const uint8_t> frame, uint32_t now);
    // The next frame goes out whatever it holds.
    void Forget() { m_valid = false; }
    // Frames delivered whole so far.
    uint64_t FramesDelivered() const { return m_delivered; }

private:
    std::array<uint8_t, kMaxFrame> m_last{};
    size_t m_lastSize = 0;
    bool m_valid = false;
    uint32_t m_lastSent = 0;
    uint32_t m_retryAt = 0;
    bool m_waiting = false;
    uint64_t m_delivered = 0;
};

}  // namespace warden
