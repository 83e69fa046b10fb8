/*
 * Finds and names the buttons of a device picture. SplitBindingName splits a button name into its
 * prefix and number. ForEachPictureButton visits the key buttons inside select panels.
 * FindNamedControl looks a control up by name, and ShowWhite sets a preview button to full white.
 */
#include "devices/PictureBinding.h"

#include <charconv>

#include "devices/ILightPreview.h"
#include "ui/controls/CControlUI.h"

namespace warden {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFullLevel = 255;

}  // namespace

std::optional<BindingName> SplitBindingName(std::string_view name) {
    // The cut is at the last '_', so "light_0_12" gives the prefix "light_0_" and the number 12.
    const size_t cut = name.rfind('_');
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(cut + 1);
    size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // An empty tail, an overflow and trailing non-digits such as "12a" all give nullopt.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return BindingName{name.substr(0, cut + 1), number};
}

void ForEachPictureButton(CControlUI& root, const std::function<void(CControlUI&)>& visit) {
    root.ForEach([&](CControlUI* panel) {
        // The walk reaches the root too, so the root is skipped here. Returning false from each
        // callback keeps the walk going.
        if (panel == &root || panel->GetClass() != kSelectPanelClass) return false;
        panel->ForEach([&](CControlUI* button) {
            if (button->GetClass() == kKeyButtonClass) visit(*button);
            return false;
        });
        return false;
    });
}

CControlUI* FindNamedControl(CControlUI& root, std::string_view name) {
    CControlUI* found = nullptr;
    root.ForEach([&](CControlUI* control) {
        if (control->GetName() != name) return false;
        found = control;
        // Returns true on the first control whose name matches, which is the one stored in found.
        return true;
    });
    return found;
}

void ShowWhite(CControlUI& button) {
    // A button without the preview interface is left as it is.
    if (auto* preview = static_cast<ILightPreview*>(button.GetInterface(kLightPreviewInterface))) {
        preview->SetLightColor(kWhite, kFullLevel, true);
    }
}

}  // namespace warden
