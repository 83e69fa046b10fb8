#pragma once
// The macro panel of a device page: where the device's macros live. A control offers it through
// GetInterface(kMacroPanelInterface).

#include <filesystem>
#include <string_view>

namespace warden {

inline constexpr std::string_view kMacroPanelInterface = "MacroPanel";

class IMacroPanel {
public:
    virtual ~IMacroPanel() = default;
    virtual void SetMacroFolder(const std::filesystem::path& userFolder) = 0;
};

}  // namespace warden
