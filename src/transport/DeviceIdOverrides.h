#pragma once
// USB ids for the catalogue rows that carry none (0:0: keyboard, mousepad,
// headset). The user sets them in settings.json ("deviceIds": {"keyboard":
// "1a2b:3c4d"}); the emulator sets ids of its own in memory. They replace
// the ids of those rows, in the catalogue and in the kind rows alike; rows
// with real ids (the mouse) are never touched.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "transport/DeviceCatalogue.h"
#include "transport/DeviceKindTable.h"

namespace warden {

struct UsbIds {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// The settings key and the kind names it maps.
inline constexpr std::string_view kDeviceIdsSetting = "deviceIds";

struct DeviceIdKindName {
    std::string_view name;
    uint16_t kind;
};
inline constexpr std::array<DeviceIdKindName, 3> kDeviceIdKindNames{{
    {"keyboard", kKindKeyboard},
    {"mousepad", kKindMousePad},
    {"headset", kKindHeadset},
}};

// "vvvv:pppp" in hexadecimal (1-4 digits each, case-insensitive); nullopt
// for anything else, including 0:0.
std::optional<UsbIds> ParseUsbIds(std::string_view text);

// Process-wide overrides by device kind. Thread-safe.
class DeviceIdOverrides {
public:
    // Sets the ids of `kind` (one of kDeviceIdKindNames); false otherwise.
    static bool Set(uint16_t kind, UsbIds ids);
    static void Clear();
    static std::optional<UsbIds> For(uint16_t kind);
    // Takes the kinds of a "deviceIds" map that are not set yet; unknown
    // names and malformed ids are traced and skipped. Returns how many were
    // taken.
    static int Load(const std::map<std::string, std::string>& map);
};

// The row with the override of its kind when it carries 0:0.
DeviceCatalogueRow EffectiveCatalogueRow(const DeviceCatalogueRow& row);
DeviceKindRow EffectiveKindRow(const DeviceKindRow& row);

}  // namespace warden
