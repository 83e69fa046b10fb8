#pragma once
// The buttons of a device picture: "DeviceKeyButton" controls inside
// "SelectPanel" containers, named "prefix_N" (key_3, light_7, light_0_12).

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace warden {

class CControlUI;

inline constexpr std::string_view kSelectPanelClass = "SelectPanel";
inline constexpr std::string_view kKeyButtonClass = "DeviceKeyButton";

struct BindingName {
    std::string_view prefix;  // up to and including the last '_'
    size_t number;
};

// "prefix_N" split at the last '_'; nullopt unless N is a whole decimal
// number that fits, so "key_" or "light_x" bind nothing.
std::optional<BindingName> SplitBindingName(std::string_view name);

// Calls `visit` for every "DeviceKeyButton" inside every "SelectPanel" under
// `root` (the root itself excluded).
void ForEachPictureButton(CControlUI& root, const std::function<void(CControlUI&)>& visit);

// The control named `name` under `root` (root included), or null.
CControlUI* FindNamedControl(CControlUI& root, std::string_view name);

// Shows a preview button white at full level, as a picture starts.
void ShowWhite(CControlUI& button);

}  // namespace warden
