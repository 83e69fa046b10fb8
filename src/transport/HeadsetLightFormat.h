#pragma once
// The headset's lighting output report, the program's and the emulated
// headset's one description of it: report id 0xFF, a target, a group code,
// a zero, then one colour byte of each zone of the group.

#include <array>
#include <cstddef>
#include <cstdint>

namespace warden::headsetformat {

inline constexpr uint8_t kReportId = 0xFF;
inline constexpr size_t kReportSize = 17;
inline constexpr size_t kTargetByte = 1;
inline constexpr size_t kGroupByte = 2;
inline constexpr size_t kDataByte = 4;
inline constexpr size_t kZones = 13;
// Zones 0-6 are the first group of every colour byte, zones 7-12 the second.
inline constexpr size_t kFirstGroupZones = 7;
// The two targets every colour byte goes to, in sending order.
inline constexpr std::array<uint8_t, 2> kTargets{0x22, 0x44};
// The group codes of colour byte 1, 2, 3: {zones 0-6, zones 7-12}.
inline constexpr std::array<std::array<uint8_t, 2>, 3> kGroupCodes{
    {{0xAA, 0xAD}, {0xAB, 0xAE}, {0xAC, 0xAF}}};

}  // namespace warden::headsetformat
