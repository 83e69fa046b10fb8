#pragma once
// The pictures and tooltip of a device list entry by device kind and
// variant. Image names are "common/device_ico/" + base + one of the four
// suffixes.

#include <array>
#include <optional>
#include <string_view>

namespace warden {

struct DeviceIconRow {
    int kind;
    int variant;  // -1: any variant
    std::string_view imageBase;
    std::string_view tooltipKey;
};

inline constexpr std::string_view kDeviceIconFolder = "common/device_ico/";
inline constexpr std::string_view kIconNormalSuffix = "_normal.svg";
inline constexpr std::string_view kIconSelectedSuffix = "_selected.svg";
inline constexpr std::string_view kIconSynchroNormalSuffix = "_synchro_normal.svg";
inline constexpr std::string_view kIconSynchroSelectedSuffix = "_synchro_selected.svg";

inline constexpr DeviceIconRow kUnknownDeviceIcon{0, -1, "unknow_device",
                                                  "unknow_device_name_text"};

// First match wins. A mousepad of another variant keeps its pictures.
inline constexpr std::array<DeviceIconRow, 7> kDeviceIcons{{
    {1, -1, "kb_device", "kb_device_name_text"},
    {2, -1, "ms_device", "ms_device_name_text"},
    {3, 0, "hard_mp_device", "hard_mp_device_name_text"},
    {3, 1, "soft_mp_device", "soft_mp_device_name_text"},
    {4, -1, "hd_device", "hd_device_name_text"},
    {7, -1, "hd_device", "hd_device_name_text"},
    {5, -1, "hub_device", "hub_device_name_text"},
}};

inline constexpr int kKindMousePadIcon = 3;

// The row of (kind, variant): nullopt for a mousepad of another variant
// (pictures unchanged), the unknown-device row for any other kind.
constexpr std::optional<DeviceIconRow> FindDeviceIcon(int kind, int variant) {
    for (const DeviceIconRow& row : kDeviceIcons) {
        if (row.kind == kind && (row.variant < 0 || row.variant == variant)) return row;
    }
    if (kind == kKindMousePadIcon) return std::nullopt;
    return kUnknownDeviceIcon;
}

}  // namespace warden
