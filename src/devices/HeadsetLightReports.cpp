/*
 * Builds the headset's lighting output and sends it. A frame holds each zone's colour scaled by
 * its level. Each report carries one colour byte of one zone group for one target, and the sender
 * pushes the twelve reports of a raw frame through the command channel, dropping those that would
 * collide with a running exchange or transaction.
 */
#include "devices/HeadsetLightReports.h"

#include <algorithm>

#include "platform/CriticalSection.h"

namespace warden::headsetlight {

using namespace headsetformat;

Frame MakeFrame(const LightingEngine& engine) {
    Frame frame{};
    const size_t zones = std::min(kZones, engine.ZoneCount());
    for (size_t i = 0; i < zones; ++i) {
        const ZoneColour zone = engine.Zone(i);
        const std::array<uint8_t, 3> colour{zone.red, zone.green, zone.blue};
        for (size_t c = 0; c < colour.size(); ++c) {
            // Level 128 halves the colour, so 200 becomes 100. The result is capped at
            // kMaxColourByte.
            frame[3 * i + c] = static_cast<uint8_t>(
                std::min<unsigned>(colour[c] * zone.level / 256u, kMaxColourByte));
        }
    }
    return frame;
}

Report MakeReport(const Frame& frame, size_t index) {
    // Index 5 gives colour byte 1, group 1, target 0. Indices 0-3 cover colour byte 0 for both
    // groups and both targets.
    const size_t colourByte = index / 4 % 3;
    const size_t group = index % 2;
    const size_t target = index / 2 % 2;
    Report report{};
    report[0] = kReportId;
    report[kTargetByte] = kTargets[target];
    report[kGroupByte] = kGroupCodes[colourByte][group];
    // Group 0 carries zones below kFirstGroupZones and group 1 the rest up to kZones, each packed
    // from kDataByte.
    const size_t first = group == 0 ? 0 : kFirstGroupZones;
    const size_t last = group == 0 ? kFirstGroupZones : kZones;
    for (size_t zone = first; zone < last; ++zone) {
        report[kDataByte + zone - first] = frame[3 * zone + colourByte];
    }
    return report;
}

int HeadsetLightSender::Send(std::span<const uint8_t> bytes, size_t& droppedParts) {
    droppedParts = 0;
    if (bytes.size() != kFrameSize) return kResultNoReply;
    Frame frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    for (size_t index = 0; index < kReportCount; ++index) {
        const Report report = MakeReport(frame, index);
        // A running exchange holds the I/O lock until its reply: give way
        // rather than wait for it.
        if (m_channel.IsBusy()) {
            ++droppedParts;
            continue;
        }
        ScopedLock io(m_channel.IoLock());
        // A closed or unanswering channel stops the whole frame, while a busy channel drops only
        // the current report.
        if (!m_channel.IsOpen() || m_channel.IsUnresponsive()) return kResultNoReply;
        // Looked at under the I/O lock, which BeginConfig takes after
        // opening its transaction: no report lands inside one.
        if (m_channel.InTransaction()) {
            ++droppedParts;
            continue;
        }
        if (!m_channel.Connection().SetOutputReport(report.data(), kReportSize)) {
            // A refused report ends the frame at once; reports already sent stay sent.
            return kResultWriteFailed;
        }
    }
    return kResultOk;
}

}  // namespace warden::headsetlight
