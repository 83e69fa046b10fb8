#pragma once
// Streams a device's light frames from the lighting thread through its
// sender (the command channel's light stream, or the headset's output
// reports): a frame goes out only when it differs from the last one
// delivered whole, or when the refresh is due; a frame that failed or lost
// parts is sent again after a pause.

#include <array>
#include <cstdint>
#include <span>

#include "transport/CCommandChannel.h"

namespace warden {

// Where a stream's frames go.
class LightFrameSender {
public:
    virtual ~LightFrameSender() = default;
    // False while nothing is to be streamed at all (a wireless device).
    virtual bool Streams() const = 0;
    // Sends `frame`. Returns kResultOk, or the failing result (see
    // CCommandChannel.h); `droppedParts` receives how many parts gave way to
    // a command or a configuration transaction (counted as sent).
    virtual int Send(std::span<const uint8_t> frame, size_t& droppedParts) = 0;
};

// The command channel's light stream (command 0x12), in chunks.
class ChannelLightSender final : public LightFrameSender {
public:
    explicit ChannelLightSender(CCommandChannel& channel) : m_channel(channel) {}
    bool Streams() const override { return !m_channel.IsWireless(); }
    int Send(std::span<const uint8_t> frame, size_t& droppedParts) override {
        return m_channel.StreamLight(frame, &droppedParts);
    }

private:
    CCommandChannel& m_channel;
};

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

    // Sends `frame` (at most kMaxFrame bytes) through `sender` at `now`
    // when it is due. Returns the time until the stream needs another call
    // (the refresh or the retry), or kInfinite when the sender does not
    // stream or for an empty frame.
    uint32_t Deliver(LightFrameSender& sender, std::span<const uint8_t> frame, uint32_t now);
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
