#pragma once
// The light configuration files, read and never written: the built-in effect
// and area names per device page ("default_light.json" beside the program),
// the user's custom lights ("tavix_light.config" in the device's user folder)
// and one ".light" step file per custom light, beside the configuration.
// Everything is chosen by the page index (keyboard 0, mouse 1, mousepad 2,
// headset 3). Missing or damaged files, keys or elements never throw.

#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profiles/ProfileRecords.h"

namespace warden {

inline constexpr const char* kDefaultLightFileName = "default_light.json";

// The name lists a device page shows. Names are UTF-8 (language keys for
// the built-in effects).
struct LightNameLists {
    std::vector<std::string> effectNames;
    std::vector<bool> effectVisible;
    std::vector<std::string> areaNames;
    std::vector<std::string> customNames;
};

// Replaces each list of `lists` whose array exists for `pageIndex` in the
// parsed default light file or light configuration; a list whose array is
// missing (or not an array) stays as it was. An element that is not an
// object keeps its place as an empty, hidden name, so later effects keep
// their numbers.
void FillLightNameLists(const Json::Value& defaultLight, const Json::Value& lightConfig,
                        int pageIndex, LightNameLists& lists);

// As above, reading the two files.
void LoadLightNameLists(const std::filesystem::path& defaultLightFile,
                        const std::filesystem::path& lightConfigFile, int pageIndex,
                        LightNameLists& lists);

// The steps of custom light `customIndex` of page `pageIndex`: its "Guid"
// names "<Guid>.light" in `folder`. Empty when anything on the way is
// missing, when the "Guid" is not one safe file-name component, or when a
// step is not an object.
std::vector<LightEffectStep> ReadCustomLightSteps(const Json::Value& lightConfig,
                                                  const std::filesystem::path& folder,
                                                  int pageIndex, int customIndex);

}  // namespace warden
