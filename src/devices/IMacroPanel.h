#pragma once
// The macro panel of a device page: where the device's macros live. A control offers it through
// GetInterface(kMacroPanelInterface).

#include <filesystem>
#include <functional>
#include <string_view>

namespace warden {

inline constexpr std::string_view kMacroPanelInterface = "MacroPanel";

class IMacroPanel {
public:
    virtual ~IMacroPanel() = default;
    // The device's user folder; the panel shows its macro list.
    virtual void SetMacroFolder(const std::filesystem::path& userFolder) = 0;
    // Called after the panel changed the macro list (a macro added), so
    // that the device offers the new names in its key panel.
    virtual void SetListChanged(std::function<void()> changed) = 0;
    // Reads the macro list again; the macro selected before stays selected
    // when it is still there.
    virtual void RefreshMacroList() = 0;
    // Selects and shows the macro at `index` of the list (-1: none). False
    // when there is no such macro or a recording runs.
    virtual bool SelectMacro(int index) = 0;
    // The selected macro's index in the list, -1 without one.
    virtual int SelectedMacro() const = 0;
};

}  // namespace warden
