/*
 * Reads light settings from parsed JSON: PageList picks the array stored at a page index under a
 * key, and the page's name lists or one custom light's step list are built from that array's
 * elements. FillLightNameLists replaces only the lists whose page array exists; LoadLightNameLists
 * reads both files and passes their values to it. ReadCustomLightSteps follows the custom light's
 * "Guid" to a ".light" file beside the configuration and turns each element of its "LEDEffectList"
 * into a LightEffectStep, giving up with an empty result at the first element that is not an
 * object.
 */
#include "profiles/LightConfig.h"

#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/Trace.h"
#include "profiles/JsonAccess.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// "key"[pageIndex] when it is a list; nullptr otherwise.
const Json::Value* PageList(const Json::Value& root, const char* key, int pageIndex) {
    // Negative and too large indexes are turned away before the cast to Json::ArrayIndex, so a
    // negative page cannot wrap to a huge unsigned index.
    if (!root.isObject() || pageIndex < 0 || pageIndex > kMaxJsonListIndex) return nullptr;
    const Json::Value* pages = FindMember(root, key);
    if (pages == nullptr || !pages->isArray() ||
        static_cast<Json::ArrayIndex>(pageIndex) >= pages->size()) {
        return nullptr;
    }
    const Json::Value& list = (*pages)[static_cast<Json::ArrayIndex>(pageIndex)];
    // A page entry that is itself not an array counts as missing, so the caller's list stays as it
    // was.
    return list.isArray() ? &list : nullptr;
}

// Member `key` of `item`, or nullptr when `item` is not an object.
const Json::Value* Field(const Json::Value& item, const char* key) {
    return FindMember(item, key);
}

std::vector<std::string> Names(const Json::Value& list) {
    std::vector<std::string> names;
    // One name per element, in order, whatever the element holds, so position i here is entry i of
    // the page.
    for (const Json::Value& item : list) names.push_back(ReadText(Field(item, "LightName")));
    return names;
}

uint8_t Byte(const Json::Value& item, const char* key) {
    return static_cast<uint8_t>(ReadNumber(Field(item, key)));
}

}  // namespace

void FillLightNameLists(const Json::Value& defaultLight, const Json::Value& lightConfig,
                        int pageIndex, LightNameLists& lists) {
    // The visibility flags are rebuilt together with the names, so both vectors get one entry per
    // element of the same array.
    if (const Json::Value* effects = PageList(defaultLight, "DefaultLightName", pageIndex)) {
        lists.effectNames = Names(*effects);
        lists.effectVisible.clear();
        for (const Json::Value& item : *effects) {
            lists.effectVisible.push_back(ReadFlag(Field(item, "visible")));
        }
    }
    if (const Json::Value* areas = PageList(defaultLight, "AreaLightName", pageIndex)) {
        lists.areaNames = Names(*areas);
    }
    if (const Json::Value* custom = PageList(lightConfig, "LightInfo", pageIndex)) {
        lists.customNames = Names(*custom);
    }
}

void LoadLightNameLists(const fs::path& defaultLightFile, const fs::path& lightConfigFile,
                        int pageIndex, LightNameLists& lists) {
    FillLightNameLists(ReadJsonValue(defaultLightFile), ReadJsonValue(lightConfigFile), pageIndex,
                       lists);
}

std::vector<LightEffectStep> ReadCustomLightSteps(const Json::Value& lightConfig,
                                                  const fs::path& folder, int pageIndex,
                                                  int customIndex) {
    const Json::Value* lights = PageList(lightConfig, "LightInfo", pageIndex);
    // A custom index outside the page's list gives no steps rather than reading past its end.
    if (lights == nullptr || customIndex < 0 ||
        static_cast<Json::ArrayIndex>(customIndex) >= lights->size()) {
        return {};
    }
    const std::string guid =
        ReadText(Field((*lights)[static_cast<Json::ArrayIndex>(customIndex)], "Guid"));
    // The name comes from a file: it may only name a file beside it.
    if (!folders::IsSafeFileNameComponent(guid)) {
        if (!guid.empty()) Trace("light step file \"%s\" refused\n", guid.c_str());
        return {};
    }
    const Json::Value file = ReadJsonValue(folder / (guid + ".light"));
    const Json::Value* list = file.isObject() ? FindMember(file, "LEDEffectList") : nullptr;
    if (list == nullptr || !list->isArray()) return {};
    std::vector<LightEffectStep> steps;
    for (const Json::Value& item : *list) {
        if (!item.isObject()) {
            Trace("%s.light: a step is not an object\n", guid.c_str());
            return {};
        }
        LightEffectStep step;
        step.mode = Byte(item, "LEDREGMode");
        step.direction = Byte(item, "LEDDirection");
        step.brightness = Byte(item, "LEDBrightness");
        step.speed = Byte(item, "LEDSpeed");
        step.multiColor = Byte(item, "LEDMultiColor");
        step.red = Byte(item, "red");
        step.green = Byte(item, "green");
        step.blue = Byte(item, "blue");
        // Time and Cyle are kept as 32-bit values, while every other step field keeps only a byte.
        step.time = static_cast<uint32_t>(ReadNumber(FindMember(item, "Time")));
        step.cyle = static_cast<uint32_t>(ReadNumber(FindMember(item, "Cyle")));
        steps.push_back(step);
    }
    return steps;
}

}  // namespace warden
