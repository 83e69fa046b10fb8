#pragma once
// The headset's lighting output: its 13 zones as one frame of colour bytes
// and the twelve 17-byte output reports that carry it, sent on the command
// interface with SetOutputReport from the lighting thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/LightFrameStream.h"
#include "devices/LightingEngine.h"
#include "transport/HeadsetLightFormat.h"

namespace warden::headsetlight {

using headsetformat::kReportSize;
using headsetformat::kZones;

inline constexpr size_t kFrameSize = kZones * 3;  // red, green, blue of each zone
inline constexpr size_t kReportCount = 12;
// The device takes no colour byte above this.
inline constexpr uint8_t kMaxColourByte = 247;

using Frame = std::array<uint8_t, kFrameSize>;
using Report = std::array<uint8_t, kReportSize>;

// The colour bytes of the engine's first 13 zones: c x level / 256, at most
// 247; zones past the engine's count are dark.
Frame MakeFrame(const LightingEngine& engine);

// Report `index` (0-11) of `frame`: colour byte index / 4, zone group
// index % 2, target index / 2 % 2 (the order the headset takes them in).
Report MakeReport(const Frame& frame, size_t index);

// Sends a frame as the twelve reports on `channel`'s connection. A report
// gives way (counted as dropped) while a command is exchanged or a
// configuration transaction is open; a closed or unanswering channel sends
// nothing.
class HeadsetLightSender final : public LightFrameSender {
public:
    explicit HeadsetLightSender(CCommandChannel& channel) : m_channel(channel) {}
    bool Streams() const override { return true; }
    // `frame` must hold kFrameSize bytes (else 0, nothing sent). Returns 1,
    // 0 for a closed or unanswering channel, -1 when a report was refused.
    int Send(std::span<const uint8_t> frame, size_t& droppedParts) override;

private:
    CCommandChannel& m_channel;
};

}  // namespace warden::headsetlight
