#pragma once
// The lighting panel of a device page as the device drives it: the light
// words, zone list and effect lists it shows, and the custom colour group
// it has selected. A control offers it through GetInterface(kLightingPanelInterface).

#include <json/json.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "profiles/ProfileRecords.h"

namespace warden {

inline constexpr std::string_view kLightingPanelInterface = "LightingPanel";

class ILightingPanel {
public:
    virtual ~ILightingPanel() = default;
    // The device kind whose effects and controls the panel offers.
    virtual void SetDeviceKind(int kind) = 0;
    // Shows the three words of the current light settings.
    virtual void SetLightWords(uint32_t word1, uint32_t word2, uint32_t word3) = 0;
    // The per-zone settings of the profile.
    virtual void SetZoneList(const std::vector<LightZoneRecord>& zones) = 0;
    // The built-in effect names ("default_light.json") and the custom
    // lights of the light configuration; either may be null.
    virtual void FillEffectLists(const Json::Value& defaultLights,
                                 const Json::Value& lightConfig) = 0;
    // The custom colour group shown; -1 when none is selected.
    virtual void SetCustomGroup(int group) = 0;
    virtual int GetCustomGroup() const = 0;

    // What the user's choice means: the effect number that row `row` of the
    // effect list (the logo list with `logo`) stands for; -1 for no row.
    virtual int EffectOfRow(int row, bool logo) const = 0;
    // Shows and enables the controls effect `effect` uses.
    virtual void UpdateControlsForEffect(int effect) = 0;
    // Shows a chosen single colour: the edits, the palette and the colour
    // button take it, the colourful box is cleared. Nothing is notified.
    virtual void ShowColour(uint8_t red, uint8_t green, uint8_t blue) = 0;
};

}  // namespace warden
