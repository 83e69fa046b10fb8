#pragma once
// --list without a window: one discovery pass over the HID interfaces (real
// or emulated) against the slot table, each found device's firmware version
// and the profile its list has selected.

#include <cstdint>
#include <string>
#include <vector>

namespace warden {

struct ListedDevice {
    // A name of kDeviceKindNames.
    std::string kind;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    // Every interface path of the device that discovery claimed.
    std::vector<std::string> paths;
    // The HID version number of its command interface.
    uint16_t firmware = 0;
    // The selected profile's name; empty when its list could not be read.
    std::string profile;
};

struct DeviceListing {
    bool ok = false;  // false: the HID interfaces could not be listed
    std::vector<ListedDevice> devices;
};

// Kinds in page order (mouse, keyboard, mousepad, headset). A device whose
// profile list is missing gets its first profile as the window would.
DeviceListing ListDevices();

// One block per device for people, or {"devices": [...]} for scripts; names
// and paths travel as they are (JSON escapes them, UTF-8 intact).
std::string FormatDeviceList(const std::vector<ListedDevice>& devices, bool json);

}  // namespace warden
