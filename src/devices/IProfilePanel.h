#pragma once
// What a device asks of the profile strip on its page when it builds the
// page (the strip itself lives in a higher layer). The strip is the page's
// control "DeviceProfileItem"; it offers this interface through
// GetInterface(kProfilePanelInterface).

#include <filesystem>
#include <string>
#include <string_view>

namespace warden {

inline constexpr std::string_view kProfilePanelName = "DeviceProfileItem";
inline constexpr std::string_view kProfilePanelInterface = "ProfilePanel";

class IProfilePanel {
public:
    virtual ~IProfilePanel() = default;
    virtual void SetDeviceKind(int kind) = 0;
    // The device's user folder and its kind's default profile file.
    virtual void SetFolders(const std::filesystem::path& userFolder,
                            const std::filesystem::path& defaultProfile) = 0;
    // Reads (or on first use makes) the profile list and shows it.
    virtual void LoadProfileList() = 0;
    // Selects function tab `n` (1 lighting ... 8 virtual surround).
    virtual void SelectTab(int n) = 0;
    // The selected profile's UUID; empty before a list was loaded.
    virtual std::string GetSelectedUUID() const = 0;
};

}  // namespace warden
