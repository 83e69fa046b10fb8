/*
 * Decodes headset lighting reports into colour bytes per target and zone, and keeps accepted
 * reports in a fixed ring. A report is taken only when its group code matches one colour byte and
 * one zone group; otherwise nothing changes and it is not logged.
 */
#include "emulator/CHeadsetLightState.h"

#include <algorithm>

namespace warden {

using namespace headsetformat;

bool CHeadsetLightState::Take(std::span<const uint8_t> report) {
    if (report.size() != kReportSize || report[0] != kReportId) return false;
    const auto target = std::find(kTargets.begin(), kTargets.end(), report[kTargetByte]);
    if (target == kTargets.end()) return false;
    for (size_t colourByte = 0; colourByte < kGroupCodes.size(); ++colourByte) {
        for (size_t group = 0; group < 2; ++group) {
            // Each colour byte has two group codes: the first feeds zones 0 to kFirstGroupZones -
            // 1, the second the rest, each from consecutive data bytes.
            if (kGroupCodes[colourByte][group] != report[kGroupByte]) continue;
            Zones& zones = m_zones[static_cast<size_t>(target - kTargets.begin())];
            const size_t first = group == 0 ? 0 : kFirstGroupZones;
            const size_t last = group == 0 ? kFirstGroupZones : kZones;
            for (size_t zone = first; zone < last; ++zone)
                zones[3 * zone + colourByte] = report[kDataByte + zone - first];
            std::copy(report.begin(), report.end(), m_log[m_count % kLogCapacity].begin());
            ++m_count;
            return true;
        }
    }
    return false;
}

std::vector<CHeadsetLightState::Report> CHeadsetLightState::Recent() const {
    // Before the ring fills, all m_count reports are kept; after, the oldest kept is m_count -
    // kLogCapacity.
    const size_t kept = std::min(m_count, kLogCapacity);
    std::vector<Report> out;
    out.reserve(kept);
    for (size_t i = m_count - kept; i < m_count; ++i) out.push_back(m_log[i % kLogCapacity]);
    return out;
}

}  // namespace warden
