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
};

}  // namespace warden
