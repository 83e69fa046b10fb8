#pragma once
// What the emulated headset's lights show: the lighting reports it took,
// decoded into 13 zones x 3 colour bytes per target (0x22, 0x44), the most
// recent reports in a ring of fixed size, and a count of all of them. Its
// memory stays flat however many reports arrive. Not locked: the firmware
// that owns it locks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "transport/HeadsetLightFormat.h"

namespace warden {

class CHeadsetLightState {
public:
    static constexpr size_t kLogCapacity = 64;
    static constexpr size_t kZoneBytes = headsetformat::kZones * 3;
    using Report = std::array<uint8_t, headsetformat::kReportSize>;
    using Zones = std::array<uint8_t, kZoneBytes>;  // red, green, blue of each zone

    // Takes a lighting report: its colour bytes go into the zones of its
    // target. False (nothing taken) for a report of another size, id,
    // target or group code.
    bool Take(std::span<const uint8_t> report);

    // The zones of target 0x22 and of 0x44, in that order.
    std::array<Zones, 2> ZonesByTarget() const { return m_zones; }
    // The most recent reports (kLogCapacity at most), oldest first.
    std::vector<Report> Recent() const;
    // Reports taken since the device was made.
    size_t Count() const { return m_count; }

private:
    std::array<Zones, 2> m_zones{};
    std::array<Report, kLogCapacity> m_log{};
    size_t m_count = 0;
};

}  // namespace warden
