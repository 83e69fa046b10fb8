#pragma once
// The profile panel of a device page: where the device's profiles live. A control offers it through
// GetInterface(kProfilePanelInterface).

#include <filesystem>
#include <string>
#include <string_view>

namespace warden {

inline constexpr std::string_view kProfilePanelInterface = "ProfilePanel";

class IProfilePanel {
public:
    virtual ~IProfilePanel() = default;
    // The user folder, the kind's default profile and the profile base name.
    virtual void SetProfileFolders(const std::filesystem::path& userFolder,
                                   const std::filesystem::path& defaultProfile,
                                   const std::string& profileBaseName) = 0;
};

}  // namespace warden
